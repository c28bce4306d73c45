#ifndef GAME_ACTIVITYPICKER_H
#define GAME_ACTIVITYPICKER_H

#include <cstdint>

#include "game/menus/GameMenu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The menu of the three mini games outside the story (scene 30): the shell game (1),
// counting fireworks (2), the fossil pairs game (3) and a back button (8) over
// "M2_Background", with the main menu's bubbles. It greets on every visit, names the
// selected game on the hint key, and a choice speaks the game's name while the scene
// ends at once with eCompleted; the game's scene manager starts the game from the id. B
// and home end the scene with eBack, once.
class ActivityPicker : public GameMenu {
public:
    // The hint's lines, which a later hint cuts; the greeting (0) survives it.
    static constexpr std::uint32_t kHintItemId = 123;
    static const char* const kBackground;
    static const char* const kGreeting;

    // The flag and the names are not used.
    ActivityPicker(bool firstVisit, const char* dataFile, const char* background);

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
    void Hint();
    // The name of a game by its id; null for the back button and no selection.
    static const char* GameName(int id);

    mwfw::Button* m_pGame1Button;
    mwfw::Button* m_pGame2Button;
    mwfw::Button* m_pGame3Button;
    mwfw::Button* m_pBackButton;
    mw::TileAnimation* m_pBubbles;
};

} // namespace game

#endif
