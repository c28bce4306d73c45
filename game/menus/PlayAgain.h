#ifndef GAME_PLAYAGAIN_H
#define GAME_PLAYAGAIN_H

#include <cstdint>
#include <string>

#include "framework/scene/ExitReason.h"
#include "game/menus/YesNoMenu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The menu after a mini game (scene 32): a spoken question, a yes and a no button over
// "M5_Background". Yes ends the scene with eBonus (the game again), no with eBack (the
// way back). The d-pad does not move the selection, the menu key does nothing, and
// every frame's input stops here. The game's scene manager builds it for scene 32
// through CreateSceneMenu (GameSceneManager::RegisterMenu).
class PlayAgain : public YesNoMenu {
public:
    static const char* const kBackground;
    static const char* const kQuestion;
    static const char* const kPromptSound;
    static const char* const kSelectSound;

    // Both arguments are not used.
    PlayAgain(const char* dataFile, const char* background);

    // The menu of scene 32 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    // Queues the prompt sound and then the question; nothing is selected.
    void Open() override;
    bool HandleInput() override;
    // Once: cuts the question, plays the select sound and ends the scene.
    void Activate() override;

    const std::string& GetQuestion() const { return m_Question; }

private:
    std::string m_Question;
};

} // namespace game

#endif
