#ifndef GAME_BADGEMENU_H
#define GAME_BADGEMENU_H

#include <cstdint>

#include "game/menus/GameMenu.h"
#include "game/menus/M3Dialogue.h"
#include "game/scenes/GameBadge.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The badge book (scene 31): the 25 badges five to a page on five pages over
// "M3_Background", each earned ("Achieved") or not ("Unachieved"), a tally of the badges
// held, page-turn (2) and previous-page (3) buttons that wrap, and a back button (1).
// Touching a badge speaks what it is for, or what it was earned for. The book leaves only
// by Back, with eExitConfirmed, once; it never locks its own input.
class BadgeMenu : public GameMenu {
public:
    static constexpr std::uint32_t kBackId = 1;
    static constexpr std::uint32_t kPageTurnId = 2;
    static constexpr std::uint32_t kPreviousId = 3;
    static constexpr std::uint8_t kPageCount = 5;
    static constexpr std::uint8_t kSlots = 5;
    static_assert(kPageCount * kSlots == GameBadge::eNumBadges, "every badge on a page, every slot a badge");
    static const char* const kBackground;

    // The names are not used.
    BadgeMenu(bool firstVisit, const char* dataFile, const char* background);

    // The menu of scene 31 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    // The first visit's line, and the line for all 25 badges held.
    void Open() override;
    bool HandleInput() override;
    // The back button goes back; the page buttons turn the page either way, wrapping.
    void Activate() override;
    // Ends the scene with eExitConfirmed, once.
    void Back() override;
    // Clears the selected look.
    void Resume() override;

    void ShowPage();
    void ShowTally();
    // Speaks the description of the badge in slot 0 to 4 of the page.
    void SayBadge(std::uint8_t slot);

    std::uint8_t GetPage() const { return m_Page; }
    mwfw::Button* GetBackButton() const { return m_pBackButton; }
    mwfw::Button* GetPageTurnButton() const { return m_pPageTurnButton; }
    mwfw::Button* GetPreviousButton() const { return m_pPreviousButton; }
    mw::TileAnimation* GetSlot(int slot) const { return slot >= 0 && slot < kSlots ? m_pSlots[slot] : nullptr; }
    mw::TileAnimation* GetTally() const { return m_pTally; }
    const M3Dialogue& GetDialogue() const { return m_Dialogue; }
    // Whether the badge shows as earned (the debug setting "Award All Badges" too).
    static bool IsEarned(std::uint32_t badge);

private:
    void TurnPage(bool forward);
    static std::uint32_t HeldBadges();

    M3Dialogue m_Dialogue;
    mwfw::Button* m_pBackButton;
    mw::TileAnimation* m_pSlots[kSlots];
    mw::TileAnimation* m_pTally;
    mwfw::Button* m_pPageTurnButton;
    mwfw::Button* m_pPreviousButton;
    std::uint8_t m_Page;
    std::uint8_t m_PageCount;
    bool m_bFirstVisit;
    bool m_bDone;
};

} // namespace game

#endif
