/*
 * Reports the buttons down now and which changed since this object's last read; constructing one
 * calls the input service's Start.
 */
#include "platform/input/CButtonKiv.h"

#include "platform/input/InputService.h"

namespace Vornak {
namespace Tavi {

CButtonKiv::CButtonKiv() : m_lastRead(0) { platform::input::Start(); }

tButtonState CButtonKiv::GetButtonState2() const {
    tButtonState state;
    state.buttons = platform::input::Buttons();
    // 0x30 after 0x10 gives 0x20; the first read compares with 0.
    state.changed = state.buttons ^ m_lastRead;
    m_lastRead = state.buttons;
    return state;
}

} // namespace Tavi
} // namespace Vornak
