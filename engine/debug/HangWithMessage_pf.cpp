#include "engine/debug/HangWithMessage_pf.h"

#include "platform/display/Display.h"

namespace mw {

void HangWithMessage_pf::PumpDeviceEvents() {
    // Window events (close, focus) are the host's; while a message waits they are dropped.
    if (platform::display::IsOpen()) (void)platform::display::PumpEvents();
}

} // namespace mw
