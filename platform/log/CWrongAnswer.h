#ifndef PLATFORM_LOG_CWRONGANSWER_H
#define PLATFORM_LOG_CWRONGANSWER_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A question answered wrongly. Written as "WrongAnswer" and its fields in this order.
class CWrongAnswer : public CLogData {
public:
    CWrongAnswer(std::uint32_t logId, const char* question, const char* answer);
};

} // namespace Corvel
} // namespace LogData

#endif
