// The theme select as scene 35 of the game's scene manager, built through its menu
// registration. The main menu that leads here in the game is a blank menu in this rig,
// so each test starts in scene 35 directly; a chosen level leads to a probe of the
// story's scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/TileAnimation.h"
#include "engine/input/Buttons.h"
#include "framework/ui/Button.h"
#include "game/menus/ThemeSelect.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/menus/StoryMenuKit.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::ThemeSelect;
using gamemenutest::StartedSince;
using mwfw::ExitReason;
using storymenutest::ButtonRgba;
using storymenutest::Hash;
using gamemenutest::ToRgba;
using Reasons = std::vector<ExitReason::eExitReason>;
using Names = std::vector<std::string>;

// The tests fill in progress, hand-over and settings first, then call Enter, and only then drive
// the menu. Enter sets the two values most of them lean on: menu, the object under test, and
// entered, the frame number from which started clips are listed. A test that writes the record
// after Enter would test a different path.
class ThemeSelectTest : public ::testing::Test {
protected:
    // kit and manager are references into rig, so they work only because rig is built before them.
    // The art and sounds are written and the scene registered here, before a test can start it.
    ThemeSelectTest() : kit(*rig.kit), manager(*rig.manager) {
        services.Create();
        storymenutest::WriteStoryMenuArt(kit);
        storymenutest::WriteStoryMenuSounds(kit);
        storymenutest::RegisterStoryProbes(rig);
        manager.RegisterMenu(game::SceneId::eThemeSelect, &ThemeSelect::CreateSceneMenu);
        manager.SetGameMode(game::GameSceneManager::GameMode::eStory);
    }

    // Between the cases of a table: whatever scene stands is ended and gone.
    void Reset() {
        // A scene change still under way is allowed to finish first, so that the scene destroyed
        // is the one that stays. Both records of exit reasons are emptied after the destroy, which
        // keeps this teardown out of the next case's list. The menu pointer is not touched and
        // must not be used until Enter sets it again.
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        if (kit.CurrentScene()) manager.DestroyScene();
        manager.reasons.clear();
        manager.reasonFrames.clear();
        kit.ClearClips();
    }
    // Scene 35 made current; its first frame has run.
    void Enter() {
        ASSERT_TRUE(kit.Start(game::SceneId::eThemeSelect));
        // Taken before the first frame runs, so that Started and StartedSince(kit, entered) also
        // see what the menu starts in that frame.
        entered = kit.Frame();
        kit.Pump();
        menu = Menu();
        ASSERT_NE(nullptr, menu);
    }
    // The cast is unchecked, so the scene id is compared first: only scene 35 is registered with
    // ThemeSelect's menu. With no current menu, or in another scene such as the main menu, the
    // result is null.
    ThemeSelect* Menu() const {
        game::SceneMenu* m = manager.GetCurrentMenu();
        return m && manager.GetSceneId() == game::SceneId::eThemeSelect
                   ? static_cast<game::SceneMenuOf<ThemeSelect>*>(m)->GetMenu()
                   : nullptr;
    }
    // Theme n (1..3) chosen with the d-pad and A; pumps until its panel is open and the
    // input unlocked again.
    void OpenPanel(int theme) {
        // A key held two frames running is pressed once: each tap gets a frame of its own.
        kit.TapButtons(mw::BUTTON_DPAD_UP); // selects theme 1
        // Works only while nothing is selected, when the first d-pad press selects theme 1
        // whatever its direction. With theme 1 already selected, up would move on to theme 2. The
        // second frame has no key down, so the next tap counts as a new press. For theme 3 the
        // loop then presses right twice: 1 to 2, 2 to 3.
        kit.Pump(2);
        for (int i = 1; i < theme; ++i) {
            kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
            kit.Pump(2);
        }
        kit.TapButtons(mw::BUTTON_A);
        kit.Pump();
        WaitForPanel();
    }
    void WaitForPanel() {
        // All three conditions are needed: the panel can be shown while input is still locked, and
        // lines can still be queued after that. Tests that compare the whole list of clips would
        // otherwise read it too early. The limit of 200 frames turns a panel that never opens into
        // a failure.
        ASSERT_TRUE(kit.PumpUntil(
            [this] { return menu->IsPanelShown() && !menu->IsInputLocked() && menu->GetSequencer().IsEmpty(); }, 200));
        kit.Pump(); // the last line starts
    }
    // Levels count from 1 here but from 0 in GetLevelButton and IsLevelUnlocked: LevelSequence(3)
    // and IsLevelUnlocked(2) speak of the same button.
    std::uint32_t LevelSequence(int level) const { return menu->GetLevelButton(level - 1)->GetCurrentSequenceHash(); }
    // A value from 1 to 3 is the number of levels open in that theme, and 0 opens none. 4 also has
    // all three open and marks the theme as finished.
    void SetProgress(std::uint32_t park, std::uint32_t city, std::uint32_t dig) {
        services.Data().ThemeProgress[0] = park;
        services.Data().ThemeProgress[1] = city;
        services.Data().ThemeProgress[2] = dig;
    }
    // The theme counts from 0 and the level from 1, so HandOver(2, 1) says that level 1 of the
    // third theme was finished. The menu sets m_PathFinished back to 0 once it has dealt with the
    // hand-over.
    void HandOver(std::uint32_t theme, std::uint32_t level) {
        manager.Story().m_PathFinished = 1;
        manager.Story().m_FinishedTheme = theme;
        manager.Story().m_FinishedLevel = level;
    }
    // The setting is global and Reset leaves it alone, so a table that uses it has to set it in
    // every case, to false as well as to true.
    static void UnlockAll(bool on) { mw::Settings::s_pSettings->SetBoolValue("Unlock All Games", on); }
    bool Started(const std::string& name) const {
        const Names s = StartedSince(kit, entered);
        return std::find(s.begin(), s.end(), name) != s.end();
    }

    storymenutest::StoryServices services; // gone after the rig
    gamemenutest::GameMenuRig rig;
    testsupport::SceneKit& kit;
    gamemenutest::RecordingGameSceneManager& manager;
    // Belongs to the scene that is current. When the scene is destroyed or rebuilt the pointer is
    // stale and has to be fetched again with Menu().
    ThemeSelect* menu = nullptr;
    int entered = 0;
};

TEST_F(ThemeSelectTest, LaysOutThemesAndHeldLevelButtonsAndSpeaksTheIntroOnTheFirstVisit) {
    Enter();
    const mw::FixedPoint themeZ(100), levelZ(70);
    const int themeX[] = {90, 240, 390}, levelX[] = {110, 240, 370};
    // Theme 1 wears the second button's art and theme 2 the first's.
    const int art[] = {2, 1, 3};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        mwfw::Button* theme = menu->GetThemeButton(i);
        EXPECT_EQ(std::uint32_t(i + 1), theme->m_Id);
        EXPECT_EQ(mw::Vector3(mw::FixedPoint(themeX[i]), mw::FixedPoint(80), themeZ), theme->GetPosition());
        EXPECT_TRUE(theme->IsEnabled());
        EXPECT_EQ(ToRgba(ButtonRgba(0, art[i], 0)), kit.Pixel(themeX[i], 80));
        mw::TileAnimation* level = menu->GetLevelButton(i);
        EXPECT_EQ(mw::Vector3(mw::FixedPoint(levelX[i]), mw::FixedPoint(215), levelZ), level->GetPosition());
        EXPECT_EQ(Hash("SlideOn"), level->GetCurrentSequenceHash());
        EXPECT_EQ(0, level->GetCurrentFrame());
        EXPECT_EQ(ToRgba(ButtonRgba(1, i + 1, 6)), kit.Pixel(levelX[i], 215));
    }
    EXPECT_EQ(4u, menu->GetBackButton()->m_Id);
    EXPECT_FALSE(menu->GetDarkOverlay()->GetVisible());
    EXPECT_EQ(-1, menu->GetSelectedId());
    // The graph: up, down, left, right, shoulders.
    mwfw::Button* t[] = {menu->GetThemeButton(0), menu->GetThemeButton(1), menu->GetThemeButton(2),
                         menu->GetBackButton()};
    // A row is the button left, a column the direction, and the value an index into t, where 3 is
    // the back button. Right and up step forward, left and down step backward, and both wrap:
    // right from theme 3 (row 2, column 3) gives 0, theme 1. Both shoulders lead to back, and
    // every direction from back leads to theme 1.
    const int graph[4][6] = {{1, 2, 2, 1, 3, 3}, {2, 0, 0, 2, 3, 3}, {0, 1, 1, 0, 3, 3}, {0, 0, 0, 0, 0, 0}};
    const mwfw::eMenuDirection dirs[] = {mwfw::eMenuUp,    mwfw::eMenuDown,         mwfw::eMenuLeft,
                                         mwfw::eMenuRight, mwfw::eMenuLeftShoulder, mwfw::eMenuRightShoulder};
    for (int b = 0; b < 4; ++b)
        for (int d = 0; d < 6; ++d) EXPECT_EQ(t[graph[b][d]], menu->GetMenuItem(t[b])->GetNeighbour(dirs[d])) << b << d;
    ASSERT_TRUE(kit.PumpUntil([this] { return Started("PKNA0009"); }, 5));
}

// D-pad with nothing selected selects theme 1 and does nothing else that frame; A then
// speaks the theme's lines and opens its panel.
TEST_F(ThemeSelectTest, ActivatingAThemeSpeaksItsLinesThenSlidesInItsPanel) {
    SetProgress(1, 1, 1);
    Enter();
    kit.ClearClips();
    const int before = kit.Frame();
    kit.TapButtons(mw::BUTTON_DPAD_DOWN);
    kit.Pump();
    EXPECT_EQ(game::ThemeSelectButton::ePark, menu->GetSelectedId());
    EXPECT_EQ("Select", menu->GetThemeButton(0)->GetState());
    EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, StartedSince(kit, before + 1));
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Pump();
    EXPECT_EQ(game::ThemeSelectButton::eCity, menu->GetSelectedId());
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    // The frame that handled the A press. StartedSince counts from this frame on, this one
    // included, which is why the press's own click heads the list checked below.
    const int chosen = kit.Frame();
    EXPECT_EQ("Activate", menu->GetThemeButton(1)->GetState());
    EXPECT_TRUE(menu->IsInputLocked());
    EXPECT_FALSE(menu->IsPanelShown());
    WaitForPanel();
    EXPECT_EQ((Names{"h_TROM_MenuSelectSfx_6", "PKNA0101", "PKNA0102", "PKNA0015"}), StartedSince(kit, chosen));
    EXPECT_EQ(menu->GetThemeButton(1), menu->GetChosenThemeButton());
    // Deselected, but the theme's id stays the selection.
    EXPECT_EQ(game::ThemeSelectButton::eCity, menu->GetSelectedId());
    EXPECT_EQ("Active", menu->GetThemeButton(1)->GetState());
    EXPECT_TRUE(menu->GetDarkOverlay()->GetVisible());
    // The point is the centre of theme 2's button, so finding the overlay's colour there shows
    // that it is drawn in front of the theme buttons.
    EXPECT_EQ(ToRgba(storymenutest::kDark), kit.Pixel(240, 80));
    EXPECT_EQ(Hash("Inactive"), LevelSequence(2));
    EXPECT_EQ(Hash("SlideOn"), LevelSequence(1));
    EXPECT_TRUE(Reasons{} == manager.reasons);
}

TEST_F(ThemeSelectTest, TheThemesProgressDecidesWhichLevelsOpen) {
    // Only the third theme's progress varies and the other two stay at 1, so a menu that read the
    // wrong theme's entry would fail. Progress 2 opens levels 1 and 2, and 4 opens no more than 3
    // does. The last row has progress 1 and still opens all, through the setting alone.
    struct Case {
        std::uint32_t progress;
        bool unlockAll;
        bool open[3];
    } cases[] = {
        {0, false, {false, false, false}}, {1, false, {true, false, false}}, {2, false, {true, true, false}},
        {3, false, {true, true, true}},    {4, false, {true, true, true}},  {1, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " unlock all " << c.unlockAll);
        Reset();
        SetProgress(1, 1, c.progress);
        UnlockAll(c.unlockAll);
        Enter();
        OpenPanel(3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(c.open[i], menu->IsLevelUnlocked(i)) << i;
            EXPECT_EQ(c.open[i] ? Hash("SlideOn") : Hash("Inactive"), LevelSequence(i + 1)) << i;
        }
    }
}

TEST_F(ThemeSelectTest, ALockedLevelTakesNoTouchAndAnOpenOneStartsTheStoryAtItsSavedStep) {
    SetProgress(2, 1, 1);
    // Indexed from 0 by theme and level: theme 1, level 2. The story must start at this step, so
    // the scene reached at the end shows that the record was read.
    services.Data().ThemeLevelStep[0][1] = game::GameFlowStep::eParkYesOrNo2;
    Enter();
    OpenPanel(1);
    // Level 3 is locked: nothing at all.
    kit.Tap(370, 215);
    kit.Pump(3);
    EXPECT_TRUE(manager.reasons.empty());
    EXPECT_FALSE(menu->IsDone());
    EXPECT_NE(Hash("Trigger"), LevelSequence(3));

    kit.Tap(240, 215);
    kit.Pump();
    const int chosen = kit.Frame();
    EXPECT_EQ(2u, manager.Story().m_Level);
    EXPECT_EQ(Hash("Trigger"), LevelSequence(2));
    EXPECT_TRUE(menu->IsDone());
    // Nothing more is taken while the scene ends.
    for (std::uint32_t key : {mw::BUTTON_B, mw::BUTTON_HOME, mw::BUTTON_HINT}) {
        kit.TapButtons(key);
        kit.Pump();
    }
    kit.Tap(110, 215);
    menu->Back();
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 60));
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, manager.reasons);
    EXPECT_EQ((Names{"h_TROM_MenuSelectSfx_6", "PKNA0016b"}), StartedSince(kit, chosen));
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, manager.reasons);
    EXPECT_EQ(0u, manager.Story().m_Theme);
    EXPECT_EQ(game::GameFlowStep::eParkYesOrNo2, manager.Story().m_GameFlowStep);
    EXPECT_EQ(game::GameSceneData::StepScene(game::GameFlowStep::eParkYesOrNo2), manager.GetSceneId());
}

TEST_F(ThemeSelectTest, HintSpeaksTheSelectedThemesLines) {
    // All rows run in one visit. The row with nothing selected has to stay first, because the
    // later ones each leave a selection behind.
    struct Case {
        int press; // d-pad rights after theme 1 is selected; -1: nothing selected; 3: the back button
        Names lines;
    } cases[] = {
        {-1, {"PKNA0009"}},
        {0, {"PKNA0099", "PKNA0100", "PKNA0012"}},
        {1, {"PKNA0101", "PKNA0102", "PKNA0012"}},
        {2, {"PKNA0103", "PKNA0104", "PKNA0012"}},
        {3, {"PKNA0009"}},
    };
    Enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.press);
        if (c.press >= 0) {
            menu->Select(c.press == 3 ? menu->GetBackButton() : menu->GetThemeButton(c.press));
        }
        const int hinted = kit.Frame() + 1;
        kit.TapButtons(mw::BUTTON_HINT);
        ASSERT_TRUE(kit.PumpUntil([&] { return menu->GetSequencer().IsEmpty(); }, 200));
        // The sequencer can be empty before its last line has started. The extra frames let that
        // line start, let any unwanted clip show up in the exact list, and leave the hint key up
        // before the next row presses it.
        kit.Pump(12);
        Names expected{"h_TROM_HintButtonSfx_6"};
        expected.insert(expected.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(expected, StartedSince(kit, hinted));
    }
}

TEST_F(ThemeSelectTest, BackLeavesToTheMainMenuFromTheThemesAndRebuildsTheMenuFromAPanel) {
    struct Case {
        const char* what;
        bool panel;
        std::uint32_t key; // 0: a tap on the back button
        const char* sound;
        ExitReason::eExitReason reason;
        std::uint32_t next;
    } cases[] = {
        {"B on the themes", false, mw::BUTTON_B, "h_TROM_BackSfx_6", ExitReason::eBack, game::SceneId::eMainMenu},
        {"home on the themes", false, mw::BUTTON_HOME, "h_TROM_HomeSfx_6", ExitReason::eBack, game::SceneId::eMainMenu},
        {"B on a panel", true, mw::BUTTON_B, "h_TROM_BackSfx_6", ExitReason::eSettings, game::SceneId::eThemeSelect},
        {"tap back on a panel", true, 0, "h_TROM_BackSfx_6", ExitReason::eSettings, game::SceneId::eThemeSelect},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        SetProgress(1, 1, 1);
        Enter();
        if (c.panel) OpenPanel(1);
        manager.reasons.clear();
        kit.Pump();
        const int pressed = kit.Frame() + 1;
        if (c.key) kit.TapButtons(c.key);
        else kit.Tap(20, 20);
        kit.Pump();
        EXPECT_EQ(Reasons{c.reason}, manager.reasons);
        // The keys end up on the back button's id too, not just the tap, though neither B nor home
        // touches the button itself.
        EXPECT_EQ(game::ThemeSelectButton::eBack, menu->GetSelectedId());
        const Names started = StartedSince(kit, pressed);
        EXPECT_NE(started.end(), std::find(started.begin(), started.end(), c.sound));
        kit.Pump(); // a frame without the key, so that the next press is one
        kit.TapButtons(mw::BUTTON_B);
        kit.Pump();
        // The second B came while the scene was already on its way out. The count must stay at
        // one, or the menu would have asked to leave twice.
        EXPECT_EQ(1u, manager.reasons.size());
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        EXPECT_EQ(c.next, manager.GetSceneId());
        if (c.next == game::SceneId::eThemeSelect) {
            // Back at the theme buttons, without the intro.
            menu = Menu();
            ASSERT_NE(nullptr, menu);
            const int rebuilt = kit.Frame();
            // Ten frames are twice what the first-visit test allows the intro to start in, so its
            // absence here is not just a matter of looking too soon.
            kit.Pump(10);
            EXPECT_FALSE(menu->IsPanelShown());
            EXPECT_FALSE(menu->GetDarkOverlay()->GetVisible());
            const Names after = StartedSince(kit, rebuilt);
            EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), "PKNA0009"));
        }
        // Null after a move to the main menu, which keeps the pointer to the ended menu from being
        // used.
        menu = Menu();
    }
}

TEST_F(ThemeSelectTest, DpadOnAPanelOnlyClicks) {
    // All three levels are open, so the A press has something it could choose. That no level
    // starts is then due to the panel ignoring the key, not to locked levels.
    SetProgress(3, 1, 1);
    Enter();
    OpenPanel(1);
    kit.ClearClips();
    const int pressed = kit.Frame() + 1;
    kit.TapButtons(mw::BUTTON_DPAD_DOWN);
    kit.Pump();
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump(3);
    EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, StartedSince(kit, pressed));
    EXPECT_EQ(game::ThemeSelectButton::ePark, menu->GetSelectedId());
    EXPECT_FALSE(menu->IsDone());
    EXPECT_TRUE(manager.reasons.empty());
}

// A finished trip opens the finished theme's panel at once and raises its progress.
TEST_F(ThemeSelectTest, TheHandOverCelebratesTheLevelJustOpenedOrNamesAThemeToFinish) {
    // The finished theme's entry becomes one more than the finished level and the other two stay:
    // level 1 gives 2, level 3 gives 4, and an entry at 4 remains 4. After level 3 the line names
    // the first theme not yet at 4, so {4, 2, 1} names city before dig. With all three at 4 there
    // is no such line and the badge is due.
    struct Case {
        const char* what;
        std::uint32_t theme, level;
        std::uint32_t before[3];
        bool unlockAll;
        std::uint32_t after[3];
        Names lines; // between the panel's slide and "PKNA0015"
        bool badge;
    } cases[] = {
        {"park level 1", 0, 1, {1, 1, 1}, false, {2, 1, 1}, {"SFX_Fanfare", "PKNA0017", "PKNA0108"}, false},
        {"dig level 2", 2, 2, {1, 1, 2}, false, {1, 1, 3}, {"SFX_Fanfare", "PKNA0017", "PKNA0110"}, false},
        {"unlock all still raises", 1, 1, {1, 1, 1}, true, {1, 2, 1}, {"SFX_Fanfare", "PKNA0017", "PKNA0109"}, false},
        {"city ends, park open", 1, 3, {3, 3, 4}, false, {3, 4, 4}, {"PKNA0111"}, false},
        {"city named before dig", 0, 3, {3, 2, 1}, false, {4, 2, 1}, {"PKNA0112"}, false},
        {"the last theme", 2, 3, {4, 4, 3}, false, {4, 4, 4}, {}, true},
        {"all complete already", 0, 3, {4, 4, 4}, false, {4, 4, 4}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        kit.ClearClips();
        SetProgress(c.before[0], c.before[1], c.before[2]);
        UnlockAll(c.unlockAll);
        // Reset does not clear awards. Without this, the badge won in the row for the last theme
        // could pass for the one expected in the row after it.
        for (auto& b : services.badges) b.m_bAwarded = 0;
        mwfw::BadgeManager::sm_pInstance->SetBadges(services.badges, 25);
        services.Data().AchievementEarned[game::GameBadge::eThemeSelected] = 0;
        HandOver(c.theme, c.level);
        Enter();
        EXPECT_EQ(int(game::ThemeSelectButton::ePark + c.theme), menu->GetSelectedId());
        // The newly opened level first shows "Inactive", then "Prompt".
        if (c.level < 3 && !c.unlockAll) {
            ASSERT_TRUE(kit.PumpUntil([&] { return LevelSequence(c.level + 1) == Hash("Inactive"); }, 60));
            ASSERT_TRUE(kit.PumpUntil([&] { return LevelSequence(c.level + 1) == Hash("Prompt"); }, 60));
            EXPECT_TRUE(menu->IsLevelUnlocked(c.level));
        }
        WaitForPanel();
        for (int t = 0; t < 3; ++t) EXPECT_EQ(c.after[t], services.Data().ThemeProgress[t]) << t;
        EXPECT_EQ(0, manager.Story().m_PathFinished);
        Names expected = c.lines;
        expected.push_back("PKNA0015");
        // The list is exact: neither the intro nor the theme's own lines may be heard on this
        // path.
        EXPECT_EQ(expected, StartedSince(kit, entered));
        EXPECT_EQ(c.badge, mwfw::BadgeManager::sm_pInstance->IsAwarded(ThemeSelect::kCompletionBadge));
        EXPECT_EQ(c.badge ? 1 : 0, services.Data().AchievementEarned[game::GameBadge::eThemeSelected]);
        if (c.level < 3) {
            // The level just opened can be chosen at once.
            const int x[] = {110, 240, 370};
            // The finished level counts from 1 and the array from 0, so the same number points at
            // the next level: after level 1, x[1] is 240, the button of level 2.
            kit.Tap(x[c.level], 215);
            kit.Pump();
            EXPECT_EQ(c.level + 1, manager.Story().m_Level);
            EXPECT_TRUE(menu->IsDone());
        }
    }
}

// The tally keeps its hand-over in the record: after a restart (no flag on the scene
// manager) the menu still opens the next level, and then forgets the hand-over.
TEST_F(ThemeSelectTest, AHandOverKeptInTheRecordOpensTheLevelAfterARestart) {
    Reset();
    SetProgress(1, 1, 1);
    // Theme index 1 is city, with its level 1 finished. m_PathFinished stays unset, so only the
    // record can make level 2 open and raise city's progress from 1 to 2.
    services.Data().PathHandOver = game::GameSaveGameData::HandOver(1, 1);
    Enter();
    EXPECT_EQ(game::ThemeSelectButton::eCity, menu->GetSelectedId());
    ASSERT_TRUE(kit.PumpUntil([&] { return LevelSequence(2) == Hash("Prompt"); }, 120));
    WaitForPanel();
    EXPECT_TRUE(menu->IsLevelUnlocked(1));
    EXPECT_EQ(2u, services.Data().ThemeProgress[1]);
    EXPECT_EQ(0u, services.Data().PathHandOver);
    EXPECT_EQ(0, manager.Story().m_PathFinished);
}

// A hand-over whose theme or level is out of range must not index the save record nor
// open anything: the menu comes up as on a plain visit.
TEST_F(ThemeSelectTest, AHandOverOutOfRangeIsIgnored) {
    // Each row breaks one limit and keeps the other value valid: a theme one past the last, a
    // theme that would be -1 if read as signed, a level below 1 and a level above 3.
    struct Case {
        std::uint32_t theme, level;
    } cases[] = {{3, 1}, {0xFFFFFFFFu, 2}, {1, 0}, {0, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.theme << " " << c.level);
        Reset();
        SetProgress(1, 1, 1);
        HandOver(c.theme, c.level);
        // Has to exist before Enter, since the message is looked for among what the menu writes as
        // it comes up.
        testsupport::DebugCapture debug;
        Enter();
        kit.Pump(5);
        EXPECT_TRUE(debug.Contains("out of range; no hand-over"));
        EXPECT_FALSE(menu->IsPanelShown());
        EXPECT_EQ(-1, menu->GetSelectedId());
        EXPECT_EQ(0, manager.Story().m_PathFinished);
        for (int t = 0; t < 3; ++t) EXPECT_EQ(1u, services.Data().ThemeProgress[t]);
    }
}

} // namespace
