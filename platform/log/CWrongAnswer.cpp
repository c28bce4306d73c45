/*
 * Builds the wrong answer record: the numeric log id first, then question and answer as text.
 */
#include "platform/log/CWrongAnswer.h"

namespace LogData {
namespace Corvel {

CWrongAnswer::CWrongAnswer(std::uint32_t logId, const char* question, const char* answer) : CLogData("WrongAnswer") {
    AddNumber(logId);
    AddText(question);
    AddText(answer);
}

} // namespace Corvel
} // namespace LogData
