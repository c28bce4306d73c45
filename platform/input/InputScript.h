#ifndef PLATFORM_INPUTSCRIPT_H
#define PLATFORM_INPUTSCRIPT_H

#include <cstdint>
#include <string>
#include <vector>

// Buttons and stylus per frame, as plain text. One command per line, '#' starts a
// comment, frames count from 1:
//   <frame> press <buttons>     the buttons go down
//   <frame> release <buttons>   the buttons go up
//   <frame> buttons <buttons>   exactly these buttons are down ("none" for none)
//   <frame> down <x> <y>        the stylus touches device pixel (x, y), y from the top
//   <frame> move <x> <y>        the stylus drags to (x, y)
//   <frame> up [<x> <y>]        the stylus lifts (where it last was without a position)
//   <frame> tap <x> <y>         down in this frame, up in the next
//   <frame> suspend | resume    the host suspends or resumes the title
// Buttons are names or numbers joined by '+': up down right left a b l r home hint
// pause x12 (the twelfth button), or 0x.. / decimal bit masks. Names are not case
// sensitive. Commands run in frame order, those of one frame in the order written.
namespace platform {
namespace input {

struct ScriptEvent {
    enum Kind { kPress, kRelease, kButtons, kDown, kMove, kUp, kUpHere, kSuspend, kResume };
    std::uint32_t frame;
    Kind kind;
    std::uint32_t buttons;
    std::int16_t x;
    std::int16_t y;
};

class InputScript {
public:
    // False, with "line N: why" in error and no events kept, for any line it cannot read.
    bool Parse(const std::string& text, std::string& error);
    // Parse of a whole file; false when it is not a regular file or cannot be read whole,
    // with the cause.
    bool Load(const std::string& path, std::string& error);

    const std::vector<ScriptEvent>& Events() const { return m_events; }
    std::uint32_t LastFrame() const { return m_events.empty() ? 0 : m_events.back().frame; }

    // One button name or number ("a", "0x30"); false when it is neither.
    static bool ParseButtons(const std::string& text, std::uint32_t& bits);

private:
    std::vector<ScriptEvent> m_events;
};

} // namespace input
} // namespace platform

#endif
