#ifndef GAME_PLAYAGAIN_H
#define GAME_PLAYAGAIN_H

#include <cstdint>
#include <string>

#include "framework/scene/ExitReason.h"
#include "framework/ui/Menu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneMenu.h"

namespace mw {
class TileAnimData;
}

namespace mwfw {
class Button;
}

namespace game {

// The menu after a mini game (scene 32): a spoken question, a yes and a no button over
// "M5_Background". Yes ends the scene with eBonus (the game again), no with eBack (the
// way back). The d-pad does not move the selection, the menu key does nothing, and
// every frame's input stops here. Each button stands at the background's point named for
// the other one. The game's scene manager builds it for scene 32 through CreateSceneMenu
// (GameSceneManager::RegisterMenu).
class PlayAgain : public mwfw::Menu {
public:
    static constexpr std::uint32_t kYesId = 1;
    static constexpr std::uint32_t kNoId = 2;
    static const char* const kBackground;
    static const char* const kQuestion;
    static const char* const kPromptSound;
    static const char* const kSelectSound;
    static const char* const kClickSound;
    static constexpr std::uint32_t kSoundPriority = 100;

    // Both arguments are not used.
    PlayAgain(const char* dataFile, const char* background);
    ~PlayAgain() override;

    // The menu of scene 32 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    // Queues the prompt sound and then the question; nothing is selected.
    void Open() override;
    bool HandleInput() override;
    // Once: cuts the question, plays the select sound and ends the scene.
    void Activate() override;

    const std::string& GetQuestion() const { return m_Question; }
    mwfw::Button* GetYesButton() const { return m_pYesButton; }
    mwfw::Button* GetNoButton() const { return m_pNoButton; }

private:
    static void PlayClick();

    std::string m_Question;
    mwfw::Button* m_pYesButton;
    mw::TileAnimData* m_pYesData;
    mwfw::Button* m_pNoButton;
    mw::TileAnimData* m_pNoData;
};

} // namespace game

#endif
