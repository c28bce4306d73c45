/*
 * Turns a frame's raw button bits into mapped bits and compares them with the previous frame's to
 * find presses, holds and releases. Update feeds UpdateButtons, and the mask getters answer from
 * its result until the next update. Updating twice with the same input turns a fresh press into a
 * hold.
 */
#include "engine/input/Controller.h"

#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/input/Input_pf.h"

namespace mw {

namespace {

// Map entries used for raw right, left, up, down, right shoulder, left shoulder.
const unsigned kTurnEntries[4][6] = {
    {4, 5, 6, 7, 8, 9}, // none
    {7, 6, 4, 5, 8, 9}, // quarter A
    {5, 4, 7, 6, 9, 8}, // half
    {6, 7, 5, 4, 8, 9}, // quarter B
};
// Same order as the columns of kTurnEntries, so both must change together. In a half turn, raw
// right (0x4) is column 0 and takes map entry 5, the one raw left uses when upright.
const std::uint32_t kTurnedRawBits[6] = {0x4, 0x8, 0x1, 0x2, 0x80, 0x40};

} // namespace

Controller::Controller()
    : m_Current(0), m_Previous(0), m_Triggered(0), m_Released(0), m_Held(0), m_EnableMask(0xFFFFFFFFu),
      m_ButtonMap(ButtonMapNormal) {
    Controller::Clear();
    Controller::SetButtonMap(ButtonMapNormal);
}

Controller::~Controller() {}

// Also opens the enable mask again, so a caller that narrowed it must set it anew, after a map
// change too. With previous at 0, a button still down counts as triggered in the next update.
void Controller::Clear() {
    m_Current = 0;
    m_Previous = 0;
    m_Triggered = 0;
    m_Released = 0;
    m_Held = 0;
    m_EnableMask = 0xFFFFFFFFu;
}

void Controller::Update(ControllerState& state) { UpdateButtons(state.m_Buttons, true); }

void Controller::SetButtonMap(ButtonMap map) {
    m_ButtonMap = map;
    Clear();
}

std::uint64_t Controller::GetButtonState() const {
    return (static_cast<std::uint64_t>(m_Current & 0xFFFFu) << 48) |
           (static_cast<std::uint64_t>(m_Previous & 0xFFFFu) << 32) |
           (static_cast<std::uint64_t>(m_Triggered & 0xFFFFu) << 16) | static_cast<std::uint64_t>(m_Released & 0xFFFFu);
}

void Controller::SetButtonState(std::uint64_t state) {
    m_Current = static_cast<std::uint32_t>((state >> 48) & 0xFFFFu);
    m_Previous = static_cast<std::uint32_t>((state >> 32) & 0xFFFFu);
    m_Triggered = static_cast<std::uint32_t>((state >> 16) & 0xFFFFu);
    m_Released = static_cast<std::uint32_t>(state & 0xFFFFu);
    m_Held = m_Current & m_Previous;
}

std::uint32_t Controller::GetTriggeredButtons(std::uint32_t mask) { return mask & m_Triggered; }
std::uint32_t Controller::GetHeldButtons(std::uint32_t mask) { return mask & m_Held; }
std::uint32_t Controller::GetReleasedButtons(std::uint32_t mask) { return mask & m_Released; }

Controller::eDpadTurn Controller::ChooseDpadTurn(bool rotate, std::uint32_t orientation, bool capability5) {
    if (!rotate) return eTurnNone;
    switch (orientation) {
    case 0: return capability5 ? eTurnQuarterA : eTurnNone;
    case 1: return capability5 ? eTurnNone : eTurnQuarterB;
    case 2: return capability5 ? eTurnHalf : eTurnQuarterA;
    case 3: return capability5 ? eTurnQuarterB : eTurnHalf;
    default: return eTurnDropped;
    }
}

void Controller::UpdateButtons(std::uint32_t raw, bool rotate) {
    m_Previous = m_Current;
    m_Current = 0;
    // The enable mask filters raw bits, before the map and the turn.
    const std::uint32_t m = raw & m_EnableMask;
    if (m & 0x10) m_Current |= m_ButtonMap.m_Buttons[0];
    if (m & 0x20) m_Current |= m_ButtonMap.m_Buttons[1];
    if (m & 0x200) m_Current |= m_ButtonMap.m_Buttons[2];
    if (m & 0x100) m_Current |= m_ButtonMap.m_Buttons[3];

    eDpadTurn turn = eTurnNone;
    if (rotate) {
        // Without a screen the d-pad is taken as upright.
        const Screen* screen = ScreenManager::Get();
        const std::uint32_t orientation = screen ? screen->GetOrientation() : 0u;
        turn = ChooseDpadTurn(true, orientation, Input_pf::DpadFollowsOrientation());
    }
    // eTurnDropped has no row in kTurnEntries, so this test also keeps the index inside the table.
    if (turn != eTurnDropped) {
        for (unsigned i = 0; i < 6; ++i) {
            if (m & kTurnedRawBits[i]) m_Current |= m_ButtonMap.m_Buttons[kTurnEntries[turn][i]];
        }
    }

    if (m & 0x400) m_Current |= m_ButtonMap.m_Buttons[10];
    if (m & 0x800) m_Current |= m_ButtonMap.m_Buttons[11];

    // Compared after mapping: previous 0x10 and current 0x30 give held 0x10, triggered 0x20,
    // released 0. A direction held while the screen turns can therefore read as a release and a
    // new press.
    m_Held = m_Current & m_Previous;
    m_Triggered = m_Current & ~m_Previous;
    m_Released = m_Previous & ~m_Current;
}

} // namespace mw
