#include "platform/log/CLevelUp.h"

namespace LogData {
namespace Corvel {

CLevelUp::CLevelUp(const char* level) : CLogData("LevelUp") {
    AddText(level);
}

} // namespace Corvel
} // namespace LogData
