#include "platform/log/CTitleExit.h"

namespace LogData {
namespace Corvel {

CTitleExit::CTitleExit(std::uint32_t exitCode) : CLogData("TitleExit") {
    AddNumber(exitCode);
}

} // namespace Corvel
} // namespace LogData
