/*
 * Writes each line at level 4 through a debug object made for that call; asset lines are marked
 * first.
 */
#include "engine/core/AutomationPrintf_pf.h"

#include "platform/debug/CDebugKiv.h"
#include "platform/debug/Report.h"

namespace mw {

void AutomationPrintf_pf(const char* line) {
    Vornak::Tavi::CDebugKiv debug(0x400);
    debug.SetDebugLevel(4);
    debug.DebugOut(4, line);
}

void AutomationPrintfAsset_pf(const std::string& line) {
    AutomationPrintf_pf(platform::AssetFaultLine(line).c_str());
}

} // namespace mw
