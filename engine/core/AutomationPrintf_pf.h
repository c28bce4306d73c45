#ifndef MW_AUTOMATIONPRINTF_PF_H
#define MW_AUTOMATIONPRINTF_PF_H

namespace mw {

// Device half of AutomationPrintf: hands one finished line to the debug service.
void AutomationPrintf_pf(const char* line);

} // namespace mw

#endif
