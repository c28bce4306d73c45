#ifndef MW_SCREEN_PF_H
#define MW_SCREEN_PF_H

namespace mw {

// Device half of the screen: nothing on this device.
class Screen_pf {};

} // namespace mw

#endif
