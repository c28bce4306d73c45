#ifndef MW_CONTROLLERSTATE_H
#define MW_CONTROLLERSTATE_H

#include <cstdint>

namespace mw {

// The raw input of one frame for a controller.
struct ControllerState {
    std::uint32_t m_Buttons; // raw button bits down this frame
    std::uint32_t m_Second;  // 0 from the device; a script controller may add bits

    ControllerState() : m_Buttons(0), m_Second(0) {}
    ControllerState(std::uint32_t buttons, std::uint32_t second) : m_Buttons(buttons), m_Second(second) {}
};

} // namespace mw

#endif
