/*
 * Builds a two-field record; AddSigned keeps the minus of a negative value.
 */
#include "platform/log/CActivityExit.h"

namespace LogData {
namespace Corvel {

CActivityExit::CActivityExit(std::int32_t value, std::uint32_t exitCode) : CLogData("ActivityExit") {
    AddSigned(value);
    AddNumber(exitCode);
}

} // namespace Corvel
} // namespace LogData
