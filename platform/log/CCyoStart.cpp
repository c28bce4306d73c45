/*
 * Builds a two-text record with the same field layout as CCyoExit.
 */
#include "platform/log/CCyoStart.h"

namespace LogData {
namespace Corvel {

CCyoStart::CCyoStart(const char* id, const char* level) : CLogData("CyoStart") {
    AddText(id);
    AddText(level);
}

} // namespace Corvel
} // namespace LogData
