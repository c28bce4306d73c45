/*
 * Builds a record of three fields, the decimal logId ahead of the two texts.
 */
#include "platform/log/CCorrectAnswer.h"

namespace LogData {
namespace Corvel {

CCorrectAnswer::CCorrectAnswer(std::uint32_t logId, const char* question, const char* answer)
    : CLogData("CorrectAnswer") {
    AddNumber(logId);
    AddText(question);
    AddText(answer);
}

} // namespace Corvel
} // namespace LogData
