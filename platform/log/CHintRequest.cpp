/*
 * Builds a record of two fields, the decimal logId and then the question.
 */
#include "platform/log/CHintRequest.h"

namespace LogData {
namespace Corvel {

CHintRequest::CHintRequest(std::uint32_t logId, const char* question) : CLogData("HintRequest") {
    AddNumber(logId);
    AddText(question);
}

} // namespace Corvel
} // namespace LogData
