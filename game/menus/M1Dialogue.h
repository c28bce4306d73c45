#ifndef GAME_M1DIALOGUE_H
#define GAME_M1DIALOGUE_H

#include <cstddef>

#include "game/menus/VoiceLines.h"

namespace game {

// The main menu's voice lines: the four buttons' names and the hint.
class M1Dialogue : public VoiceLines<5> {
public:
    static constexpr std::size_t kBadgeBook = 0;
    static constexpr std::size_t kActivities = 1;
    static constexpr std::size_t kStory = 2;
    static constexpr std::size_t kExtras = 3;
    static constexpr std::size_t kHint = 4;
    static_assert(kLineCount == kHint + 1, "one line per entry");

    M1Dialogue();
};

} // namespace game

#endif
