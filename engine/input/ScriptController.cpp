/*
 * Lets program code press buttons through a stored script state, which Update either uses instead
 * of the device's or merges into it. The script's own masks are kept beside the base ones, and the
 * getters combine both.
 */
#include "engine/input/ScriptController.h"

namespace mw {

ScriptController::ScriptController(bool mergeWithDevice)
    : m_ScriptCurrent(0), m_ScriptPrevious(0), m_ScriptTriggered(0), m_ScriptReleased(0), m_ScriptHeld(0),
      m_ScriptState(), m_bMergeWithDevice(mergeWithDevice) {}

ScriptController::~ScriptController() {}

// Takes raw bits and changes only the stored state; the masks follow at the next Update. Pressing
// 0x10, then 0x20, stores 0x30.
void ScriptController::SetButtonPressed(std::uint32_t bits, bool pressed) {
    if (pressed) {
        m_ScriptState.m_Buttons |= bits;
    } else {
        m_ScriptState.m_Buttons &= ~bits;
    }
}

void ScriptController::SetState(const ControllerState& state) {
    m_ScriptState = state;
    UpdateScriptButtons(m_ScriptState.m_Buttons);
    ControllerState copy = m_ScriptState;
    Update(copy);
}

// Uses the same button map as the base class, but applies neither the enable mask nor the screen
// turn.
void ScriptController::UpdateScriptButtons(std::uint32_t bits) {
    m_ScriptPrevious = m_ScriptCurrent;
    m_ScriptCurrent = 0;
    for (unsigned i = 0; i < ButtonMap::kEntries; ++i) {
        if (bits & ButtonMap::kRawBits[i]) m_ScriptCurrent |= m_ButtonMap.m_Buttons[i];
    }
    m_ScriptHeld = m_ScriptCurrent & m_ScriptPrevious;
    m_ScriptTriggered = m_ScriptCurrent & ~m_ScriptPrevious;
    m_ScriptReleased = m_ScriptPrevious & ~m_ScriptCurrent;
}

void ScriptController::Clear() {
    m_ScriptState = ControllerState();
    UpdateScriptButtons(0);
    m_ScriptCurrent = 0;
    m_ScriptPrevious = 0;
    m_ScriptTriggered = 0;
    m_ScriptReleased = 0;
    m_ScriptHeld = 0;
    if (m_bMergeWithDevice) Controller::Clear();
}

void ScriptController::Update(ControllerState& state) {
    if (!m_bMergeWithDevice) {
        // The device's buttons are ignored and the d-pad is not turned.
        UpdateScriptButtons(m_ScriptState.m_Buttons);
        UpdateButtons(m_ScriptState.m_Buttons, false);
        return;
    }
    // The caller passes the same state to the other players' controllers, so the script's bits are
    // added only for the base update and the device's values are then restored.
    const ControllerState device = state;
    state.m_Buttons |= m_ScriptState.m_Buttons;
    state.m_Second |= m_ScriptState.m_Second;
    UpdateScriptButtons(m_ScriptState.m_Buttons);
    Controller::Update(state);
    state = device;
}

std::uint32_t ScriptController::GetTriggeredButtons(std::uint32_t mask) {
    return (mask & m_Triggered) | m_ScriptTriggered;
}

std::uint32_t ScriptController::GetHeldButtons(std::uint32_t mask) { return (mask & m_Held) | m_ScriptHeld; }

std::uint32_t ScriptController::GetReleasedButtons(std::uint32_t mask) {
    return (mask & m_Released) | m_ScriptReleased;
}

} // namespace mw
