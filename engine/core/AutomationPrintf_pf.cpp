#include "engine/core/AutomationPrintf_pf.h"

#include "platform/debug/CDebugKiv.h"

namespace mw {

void AutomationPrintf_pf(const char* line) {
    Vornak::Tavi::CDebugKiv debug(0x400);
    debug.SetDebugLevel(4);
    debug.DebugOut(4, line);
}

} // namespace mw
