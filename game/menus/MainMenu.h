#ifndef GAME_MAINMENU_H
#define GAME_MAINMENU_H

#include <cstdint>

#include "game/menus/GameMenu.h"
#include "game/menus/M1Dialogue.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The title's main menu (scene 29): four buttons over "M1_Background" leading to the
// activity picker (1), the story (2), the downloaded extras (3) and the badge book (4),
// with looping bubbles. The first menu of a run gives the spoken tour of the buttons
// once per save, else greets; later visits point at the extras when new content came,
// or at the badge book when a badge was won. A choice speaks the button's name and ends
// the scene with eCompleted; the game's scene manager reads the chosen id. There is no way
// back: B speaks the hint.
class MainMenu : public GameMenu {
public:
    // The tour's last step, which survives a hint's cut of the queue.
    static constexpr std::uint32_t kTourEndItemId = 1;
    static const char* const kBackground;
    static const char* const kBubbles;
    static const char* const kModContentKey;

    // The two names are not used.
    MainMenu(bool firstVisit, bool newBadge, bool newContent, const char* dataFile, const char* background);

    // The menu of scene 29 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    // The "Mod" look, then the tour, the greeting or the pointer at what is new.
    void Open() override;
    bool HandleInput() override;
    // Speaks the chosen button's name and ends the scene; nothing without a selection.
    void Activate() override;
    // The main menu has no way back.
    void Back() override;

    mwfw::Button* GetActivitiesButton() const { return m_pActivitiesButton; }
    mwfw::Button* GetStoryButton() const { return m_pStoryButton; }
    mwfw::Button* GetExtrasButton() const { return m_pExtrasButton; }
    mwfw::Button* GetBadgeBookButton() const { return m_pBadgeBookButton; }
    mw::TileAnimation* GetBubbles() const { return m_pBubbles; }
    const M1Dialogue& GetDialogue() const { return m_Dialogue; }

private:
    mwfw::Button* MakeButton(const char* file, const char* point, std::uint32_t id);
    void QueueSelect(mwfw::Button* button);
    void QueueTour();
    void Hint();

    M1Dialogue m_Dialogue;
    mwfw::Button* m_pActivitiesButton;
    mwfw::Button* m_pStoryButton;
    mwfw::Button* m_pExtrasButton;
    mwfw::Button* m_pBadgeBookButton;
    mw::TileAnimation* m_pBubbles;
    bool m_bFirstVisit;
    bool m_bNewBadge;
    bool m_bNewContent;
};

} // namespace game

#endif
