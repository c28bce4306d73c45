#ifndef PLATFORM_SCRIPTPLAYER_H
#define PLATFORM_SCRIPTPLAYER_H

#include <cstdint>
#include <vector>

#include "platform/input/InputScript.h"

// Plays an input script into the input service frame by frame (the headless backend's
// source of buttons and touches; it works the same in the window).
namespace platform {
namespace input {

class ScriptPlayer {
public:
    ScriptPlayer() {}
    explicit ScriptPlayer(const InputScript& script) : m_events(script.Events()) {}

    // From now on buttons and stylus go in as the window's own key and mouse events
    // (PushWindowButtons, PushWindowTouch), so a window run takes the path of a person's
    // hand; Step then comes before the frame's pump of the window's events.
    void PlayThroughWindow() { m_throughWindow = true; }

    // Applies every command of frames up to this one not applied yet. Returns the
    // suspend and resume commands among them, in order, for the host to carry out.
    std::vector<ScriptEvent::Kind> Step(std::uint32_t frame);
    bool Done() const { return m_next >= m_events.size(); }

private:
    void ChangeButtons(ScriptEvent::Kind kind, std::uint32_t bits);
    void Touch(std::uint16_t state, std::int16_t x, std::int16_t y) const;

    std::vector<ScriptEvent> m_events;
    std::size_t m_next = 0;
    bool m_throughWindow = false;
    std::uint32_t m_buttons = 0; // the script's buttons, when played through the window
    std::int16_t m_lastX = 0;
    std::int16_t m_lastY = 0;
};

} // namespace input
} // namespace platform

#endif
