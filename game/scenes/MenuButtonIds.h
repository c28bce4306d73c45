#ifndef GAME_MENUBUTTONIDS_H
#define GAME_MENUBUTTONIDS_H

#include <cstdint>

namespace game {

// The button ids of the menus whose choice the game's scene manager reads (GetSelectedId)
// to pick the next scene. The menus build their buttons with these; they live here, below
// the menus, because the scene manager may not include a menu. Menus whose choice only
// the menu itself reads keep their ids in their own class.

// The main menu (scene 29).
struct MainMenuButton {
    enum eMainMenuButton : std::int32_t { eActivities = 1, eStory = 2, eExtras = 3, eBadgeBook = 4 };
};

// The activity picker (scene 30): the three mini games and the way back.
struct ActivityPickerButton {
    enum eActivityPickerButton : std::int32_t { eShellGame = 1, eFireworks = 2, eFossilPairs = 3, eBack = 8 };
};

// The theme select (scene 35): one button per theme, its id the theme + 1.
struct ThemeSelectButton {
    enum eThemeSelectButton : std::int32_t { ePark = 1, eCity = 2, eDig = 3, eBack = 4 };
};

// The level select (scene 34): one button per level, its id the level.
struct LevelSelectButton {
    enum eLevelSelectButton : std::int32_t { eLevel1 = 1, eLevel2 = 2, eLevel3 = 3, eBack = 4 };
};

} // namespace game

#endif
