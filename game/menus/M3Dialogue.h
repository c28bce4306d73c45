#ifndef GAME_M3DIALOGUE_H
#define GAME_M3DIALOGUE_H

#include <cstddef>

#include "game/menus/VoiceLines.h"
#include "game/scenes/GameBadge.h"

namespace game {

// The badge book's descriptions: entry b (0 to 24) says what badge b is for while it is
// not earned, entry 25 + b what it was earned for. Entry k is the clip numbered 23 + k.
class M3Dialogue : public VoiceLines<2 * GameBadge::eNumBadges> {
public:
    static constexpr int kFirstClip = 23;

    M3Dialogue();

    // The line for a badge, earned or not.
    const char* ForBadge(std::size_t badge, bool earned) const;
};

} // namespace game

#endif
