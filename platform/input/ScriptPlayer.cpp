#include "platform/input/ScriptPlayer.h"

#include "platform/input/InputService.h"

namespace platform {
namespace input {

std::vector<ScriptEvent::Kind> ScriptPlayer::Step(std::uint32_t frame) {
    std::vector<ScriptEvent::Kind> hostCommands;
    for (; m_next < m_events.size() && m_events[m_next].frame <= frame; ++m_next) {
        const ScriptEvent& e = m_events[m_next];
        switch (e.kind) {
        case ScriptEvent::kPress: PressButtons(e.buttons); break;
        case ScriptEvent::kRelease: ReleaseButtons(e.buttons); break;
        case ScriptEvent::kButtons: SetButtons(e.buttons); break;
        case ScriptEvent::kDown:
        case ScriptEvent::kMove:
            m_lastX = e.x;
            m_lastY = e.y;
            PostTouch(kStylusPressure, e.x, e.y);
            break;
        case ScriptEvent::kUp:
            m_lastX = e.x;
            m_lastY = e.y;
            PostTouch(0, e.x, e.y);
            break;
        case ScriptEvent::kUpHere: PostTouch(0, m_lastX, m_lastY); break;
        case ScriptEvent::kSuspend:
        case ScriptEvent::kResume: hostCommands.push_back(e.kind); break;
        }
    }
    return hostCommands;
}

} // namespace input
} // namespace platform
