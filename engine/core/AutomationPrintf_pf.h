#ifndef MW_AUTOMATIONPRINTF_PF_H
#define MW_AUTOMATIONPRINTF_PF_H

#include <string>

namespace mw {

// Device half of AutomationPrintf: hands one finished line to the debug service.
void AutomationPrintf_pf(const char* line);
// The same for the line of an asset the game cannot use: the device's asset mark is added.
void AutomationPrintfAsset_pf(const std::string& line);

} // namespace mw

#endif
