#ifndef GAME_M4DIALOGUE_H
#define GAME_M4DIALOGUE_H

#include <cstddef>

#include "game/menus/VoiceLines.h"

namespace game {

// The extras menu's lines: entry i (0 to 4) says extra i + 1 is still locked, entry
// 5 + i speaks about it once downloaded.
class M4Dialogue : public VoiceLines<10> {
public:
    static constexpr std::size_t kExtras = 5;
    static_assert(kLineCount == 2 * kExtras, "a locked and a downloaded line per extra");

    M4Dialogue();
};

} // namespace game

#endif
