/*
 * Builds a record of three texts; a null one still takes its place.
 */
#include "platform/log/CActivityStart.h"

namespace LogData {
namespace Corvel {

CActivityStart::CActivityStart(const char* activity, const char* mode, const char* level) : CLogData("ActivityStart") {
    AddText(activity);
    AddText(mode);
    AddText(level);
}

} // namespace Corvel
} // namespace LogData
