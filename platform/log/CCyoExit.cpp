/*
 * Builds a record of two texts, id first, then level.
 */
#include "platform/log/CCyoExit.h"

namespace LogData {
namespace Corvel {

CCyoExit::CCyoExit(const char* id, const char* level) : CLogData("CyoExit") {
    AddText(id);
    AddText(level);
}

} // namespace Corvel
} // namespace LogData
