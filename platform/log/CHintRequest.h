#ifndef PLATFORM_LOG_CHINTREQUEST_H
#define PLATFORM_LOG_CHINTREQUEST_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A hint asked for on a question. Written as "HintRequest" and its fields in this order.
class CHintRequest : public CLogData {
public:
    CHintRequest(std::uint32_t logId, const char* question);
};

} // namespace Corvel
} // namespace LogData

#endif
