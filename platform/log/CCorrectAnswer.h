#ifndef PLATFORM_LOG_CCORRECTANSWER_H
#define PLATFORM_LOG_CCORRECTANSWER_H

#include <cstdint>

#include "platform/log/CLogData.h"

namespace LogData {
namespace Corvel {

// A question answered correctly. Written as "CorrectAnswer" and its fields in this order.
class CCorrectAnswer : public CLogData {
public:
    CCorrectAnswer(std::uint32_t logId, const char* question, const char* answer);
};

} // namespace Corvel
} // namespace LogData

#endif
