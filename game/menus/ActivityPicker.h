#ifndef GAME_ACTIVITYPICKER_H
#define GAME_ACTIVITYPICKER_H

#include <cstdint>

#include "framework/ui/Menu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneMenu.h"

namespace mw {
class TileAnimData;
class TileAnimation;
} // namespace mw

namespace mwfw {
class Button;
}

namespace game {

// The menu of the three mini games outside the story (scene 30): the shell game (1),
// counting fireworks (2), the fossil pairs game (3) and a back button (8) over
// "M2_Background", with the main menu's bubbles. It greets on every visit, names the
// selected game on the hint key, and a choice speaks the game's name while the scene
// ends at once with eCompleted; the game's scene manager starts the game from the id. B
// and home end the scene with eBack, once.
class ActivityPicker : public mwfw::Menu {
public:
    // The hint's lines, which a later hint cuts; the greeting (0) survives it.
    static constexpr std::uint32_t kHintItemId = 123;
    static constexpr std::uint32_t kSoundPriority = 100;
    static const char* const kBackground;
    static const char* const kGreeting;

    // The flag and the names are not used.
    ActivityPicker(bool firstVisit, const char* dataFile, const char* background);
    ~ActivityPicker() override;

    // The menu of scene 30 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    bool HandleInput() override;
    void Activate() override;
    // A disabled button touched: what was being said stops.
    void Invalid(mwfw::Button* button) override;

    // A game's button by its id (ActivityPickerButton); null for any other id.
    mwfw::Button* GetGameButton(int game) const;
    mwfw::Button* GetBackButton() const { return m_pBackButton; }
    mw::TileAnimation* GetBubbles() const { return m_pBubbles; }

private:
    mwfw::Button* MakeButton(const char* file, const mw::Vector3& at, std::uint32_t id, mw::TileAnimData*& data);
    void Hint();
    void QueueLine(const char* name, std::uint32_t category, std::uint32_t id, bool waits);
    // The name of a game by its id; null for the back button and no selection.
    static const char* GameName(int id);

    mwfw::Button* m_pGame1Button;
    mw::TileAnimData* m_pGame1Data;
    mwfw::Button* m_pGame2Button;
    mw::TileAnimData* m_pGame2Data;
    mwfw::Button* m_pGame3Button;
    mw::TileAnimData* m_pGame3Data;
    mwfw::Button* m_pBackButton;
    mw::TileAnimData* m_pBackData;
    mw::TileAnimation* m_pBubbles;
};

} // namespace game

#endif
