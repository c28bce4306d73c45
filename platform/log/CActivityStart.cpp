#include "platform/log/CActivityStart.h"

namespace LogData {
namespace Corvel {

CActivityStart::CActivityStart(const char* activity, const char* level, const char* mode) : CLogData("ActivityStart") {
    AddText(activity);
    AddText(level);
    AddText(mode);
}

} // namespace Corvel
} // namespace LogData
