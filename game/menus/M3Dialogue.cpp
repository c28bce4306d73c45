/*
 * Builds the clip codes by number and picks one by badge and earned state.
 */
#include "game/menus/M3Dialogue.h"

#include <cstdio>

namespace game {

M3Dialogue::M3Dialogue() {
    for (std::size_t k = 0; k < kLineCount; ++k) {
        char code[16];
        std::snprintf(code, sizeof code, "PKNA%04d", kFirstClip + static_cast<int>(k));
        m_Lines[k] = code;
    }
}

// With 25 badges, earned badge 3 reads entry 28, PKNA0051.
const char* M3Dialogue::ForBadge(std::size_t badge, bool earned) const {
    return badge < GameBadge::eNumBadges ? Get(earned ? GameBadge::eNumBadges + badge : badge) : "";
}

} // namespace game
