/*
 * Walks a list of events with a cursor that only moves forward, turning each one into a button
 * change, a touch or a command handed back to the host. m_throughWindow decides whether buttons
 * and touches go straight to the input service or through the window functions.
 */
#include "platform/input/ScriptPlayer.h"

#include "platform/input/InputService.h"

namespace platform {
namespace input {

void ScriptPlayer::ChangeButtons(ScriptEvent::Kind kind, std::uint32_t bits) {
    if (!m_throughWindow) {
        if (kind == ScriptEvent::kPress) PressButtons(bits);
        if (kind == ScriptEvent::kRelease) ReleaseButtons(bits);
        if (kind == ScriptEvent::kButtons) SetButtons(bits);
        return;
    }
    // The window's keys say what is down, so the script keeps its own word.
    if (kind == ScriptEvent::kPress) m_buttons |= bits;
    if (kind == ScriptEvent::kRelease) m_buttons &= ~bits;
    if (kind == ScriptEvent::kButtons) m_buttons = bits;
    // The window function wants the whole set, not the change: with 0x1 held, a press of 0x10
    // sends 0x11.
    PushWindowButtons(m_buttons);
}

void ScriptPlayer::Touch(std::uint16_t state, std::int16_t x, std::int16_t y) const {
    if (m_throughWindow) {
        PushWindowTouch(state, x, y);
    } else {
        PostTouch(state, x, y);
    }
}

std::vector<ScriptEvent::Kind> ScriptPlayer::Step(std::uint32_t frame) {
    std::vector<ScriptEvent::Kind> hostCommands;
    // Stops at the first event of a later frame, so events must be sorted by frame. Skipped frames
    // are caught up: Step(5) after Step(2) plays frames 3 to 5.
    for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
        const ScriptEvent& e = m_events[m_next];
        switch (e.kind) {
        case ScriptEvent::kPress:
        case ScriptEvent::kRelease:
        case ScriptEvent::kButtons: ChangeButtons(e.kind, e.buttons); break;
        case ScriptEvent::kDown:
        case ScriptEvent::kMove:
            m_lastX = e.x;
            m_lastY = e.y;
            Touch(kStylusPressure, e.x, e.y);
            break;
        case ScriptEvent::kUp:
            m_lastX = e.x;
            m_lastY = e.y;
            Touch(0, e.x, e.y);
            break;
        // Lifts at the last scripted position, or at (0, 0) if there was none.
        case ScriptEvent::kUpHere: Touch(0, m_lastX, m_lastY); break;
        // Later events of the same step are still applied before the host sees this command.
        case ScriptEvent::kSuspend:
        case ScriptEvent::kResume: hostCommands.push_back(e.kind); break;
        }
    }
    return hostCommands;
}

} // namespace input
} // namespace platform
