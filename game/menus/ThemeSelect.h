#ifndef GAME_THEMESELECT_H
#define GAME_THEMESELECT_H

#include <cstdint>

#include "framework/scene/ExitReason.h"
#include "game/menus/GameMenu.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneMenu.h"

namespace game {

// The entry to story mode (scene 35): three theme buttons (park, city, dinosaur dig) and a
// back button over "M7_Background". Activating a theme speaks its two lines and slides in
// a panel of that theme's three levels under a dark overlay; the levels the save's theme
// progress has opened can be touched. A level ends the scene with eCompleted (the manager
// starts the story of the selected theme at m_Level); back leaves with eBack from the
// theme buttons, eSettings from a panel (scene 35 again, so the theme buttons come back).
//
// After a trip the manager's m_PathFinished hands over to this menu: it opens the finished
// theme's panel at once, raises the theme's progress and celebrates the level just opened,
// or, after a third level, names a theme still to finish or awards badge 9.
class ThemeSelect : public GameMenu {
public:
    static constexpr std::uint32_t kThemes = 3;
    static constexpr std::uint32_t kLevels = 3;
    // Given when the third level of the last theme to finish is finished.
    static constexpr std::uint32_t kCompletionBadge = 9;
    static const char* const kBackground;
    static const char* const kSelectSound;
    static const char* const kBackSound;
    static const char* const kHintSound;
    static const char* const kFanfare;
    static const char* const kIntroLine;
    static const char* const kPanelLine;
    static const char* const kNewLevelLine;
    static constexpr std::uint32_t kFanfareVolume = 100;

    // firstVisit: the first creation of scene 35 in this run (the intro line). The two
    // names are not used.
    ThemeSelect(bool firstVisit, const char* dataFile, const char* background);

    // The menu of scene 35 as the game's scene manager hosts it.
    static SceneMenu* CreateSceneMenu(const GameSceneManager::MenuFlags& flags);

    bool HandleInput() override;
    // A theme button opens its panel (after its lines); the back button leaves.
    void Activate() override;
    // Touching a disabled button silences the menu.
    void Invalid(mwfw::Button* button) override;
    // Once: selects the back button and ends the scene (1 from a panel, else 5).
    void Back() override;

    // Opens the level panel of the chosen theme; runs from the sequencer.
    void LevelSelect();

    mwfw::Button* GetThemeButton(std::uint32_t index) const { return index < kThemes ? m_pThemeButtons[index] : nullptr; }
    mw::TileAnimation* GetLevelButton(std::uint32_t index) const { return index < kLevels ? m_pLevelButtons[index] : nullptr; }
    mwfw::Button* GetBackButton() const { return m_pBackButton; }
    mwfw::Button* GetChosenThemeButton() const { return m_pChosenTheme; }
    mw::TileAnimation* GetBubbles() const { return m_pBubbles; }
    mw::TileAnimation* GetDarkOverlay() const { return m_pDarkOverlay; }
    bool IsPanelShown() const { return m_bPanelShown; }
    bool IsLevelUnlocked(std::uint32_t index) const { return index < kLevels && m_bLevelUnlocked[index]; }
    bool IsDone() const { return m_bDone; }

private:
    // The theme of the chosen theme button (0 to 2), or kThemes for none.
    std::uint32_t ChosenTheme() const;
    // The hand-over needs a theme and a level in range; anything else is ignored.
    void TakeHandOver(GameSceneManager* manager);
    void QueueHandOver();
    // Step 7 of the input: a new touch while a panel shows.
    bool HandlePanelTouch();
    bool InsideLevelButton(std::uint32_t index, const mw::Vector2& point) const;
    bool ChooseLevel(std::uint32_t level);
    bool BackFromPanel();
    void QueueVoice(const char* name, bool wait);

    mwfw::Button* m_pThemeButtons[kThemes];
    mw::TileAnimation* m_pLevelButtons[kLevels];
    bool m_bPanelShown;
    bool m_bPathFinished;
    bool m_bLevelUnlocked[kLevels];
    mwfw::Button* m_pChosenTheme;
    mwfw::Button* m_pBackButton;
    mw::TileAnimation* m_pBubbles;
    mw::TileAnimation* m_pDarkOverlay;
    bool m_bFirstVisit;
    bool m_bDone;
    std::uint32_t m_FinishedLevel;
    std::uint32_t m_FinishedTheme;
};

} // namespace game

#endif
