#include "platform/log/CLevelDown.h"

namespace LogData {
namespace Corvel {

CLevelDown::CLevelDown(const char* level) : CLogData("LevelDown") {
    AddText(level);
}

} // namespace Corvel
} // namespace LogData
