#ifndef GAME_THEME_H
#define GAME_THEME_H

#include <cstdint>

namespace game {

// The story's three themes, each a field trip of three levels: the game scene manager's
// m_Theme, the index of the save record's per-theme tables, and what the trip's scenes,
// the world and the activities tell apart. Kept beside the save record, the lowest of the
// game's folders, so that every folder reads the same names.
struct Theme {
    enum eTheme : std::uint32_t {
        ePark = 0,
        eCity = 1,
        eDig = 2
    };

    static constexpr std::uint32_t kCount = 3;
};

} // namespace game

#endif
