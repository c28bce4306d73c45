#ifndef GAME_LEVELSELECT_H
#define GAME_LEVELSELECT_H

#include <cstdint>

#include "game/menus/GameMenu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The level choice of the manager's current story theme (scene 34): three level buttons
// down "M6_Background" and a back button. The levels the theme's progress has opened are
// enabled, the others locked. A choice ends the scene with eCompleted once its select sound
// has played (the manager then sets m_Level to the id and continues the story at the
// current step; the back button leads to the main menu); B and home end it at once
// with eBack. The story picks its level in the theme select, so only the debug settings
// and tests reach this menu today.
class LevelSelect : public GameMenu {
public:
    static constexpr std::uint32_t kLevels = 3;
    static const char* const kBackground;
    static const char* const kGreeting;

    // Both names are not used.
    LevelSelect(const char* dataFile, const char* background);

    // The menu of scene 34 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    bool HandleInput() override;
    // Once: the select sound, the level's line, then the scene ends.
    void Activate() override;
    // Touching a locked level silences the menu: its queue and its voice category.
    void Invalid(mwfw::Button* button) override;
    // Once: ends the scene with eBack.
    void Back() override;

    mwfw::Button* GetLevelButton(std::uint32_t index) const { return index < kLevels ? m_pLevelButtons[index] : nullptr; }
    mwfw::Button* GetBackButton() const { return m_pBackButton; }

private:
    void ApplyLocks();

    mwfw::Button* m_pLevelButtons[kLevels];
    mwfw::Button* m_pBackButton;
};

} // namespace game

#endif
