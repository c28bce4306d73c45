// The level select as scene 34 of the game's scene manager, built through its menu
// registration. Nothing in the game leads to it, so each test starts in scene 34 with a
// story under way (the city's first step); a chosen level continues it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Buttons.h"
#include "framework/ui/Button.h"
#include "game/menus/LevelSelect.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/menus/StoryMenuKit.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::LevelSelect;
using gamemenutest::StartedSince;
using gamemenutest::ToRgba;
using mwfw::ExitReason;
using storymenutest::ButtonRgba;
using Reasons = std::vector<ExitReason::eExitReason>;
using Names = std::vector<std::string>;

// The story's step while the menu shows.
const std::uint32_t kStep = game::GameFlowStep::eCityMapSearch;

class LevelSelectTest : public ::testing::Test {
protected:
    LevelSelectTest() : kit(*rig.kit), manager(*rig.manager) {
        services.Create();
        storymenutest::WriteStoryMenuArt(kit);
        storymenutest::WriteStoryMenuSounds(kit);
        storymenutest::RegisterStoryProbes(rig);
        manager.RegisterMenu(game::SceneId::eLevelSelect, &LevelSelect::CreateSceneMenu);
        manager.SetGameMode(game::GameSceneManager::GameMode::eStory);
        manager.Story().m_Theme = 1;
        manager.Story().m_GameFlowStep = kStep;
    }

    void Enter(std::uint32_t progress, bool unlockAll = false) {
        if (kit.CurrentScene()) {
            ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
            manager.DestroyScene();
        }
        manager.reasons.clear();
        kit.ClearClips();
        services.Data().ThemeProgress[1] = progress;
        mw::Settings::s_pSettings->SetBoolValue("Unlock All Games", unlockAll);
        ASSERT_TRUE(kit.Start(game::SceneId::eLevelSelect));
        entered = kit.Frame();
        kit.Pump();
        game::SceneMenu* m = manager.GetCurrentMenu();
        ASSERT_NE(nullptr, m);
        menu = static_cast<game::SceneMenuOf<LevelSelect>*>(m)->GetMenu();
    }
    // Taps a key with a frame of its own, so that the next tap of it is a press again.
    void Press(std::uint32_t key) {
        kit.TapButtons(key);
        kit.Pump(2);
    }
    mwfw::Button* Level(int n) const { return menu->GetLevelButton(n - 1); }

    storymenutest::StoryServices services; // gone after the rig
    gamemenutest::GameMenuRig rig;
    testsupport::SceneKit& kit;
    gamemenutest::RecordingGameSceneManager& manager;
    LevelSelect* menu = nullptr;
    int entered = 0;
};

TEST_F(LevelSelectTest, TheThemesProgressEnablesLevelsAndTheGreetingPlays) {
    struct Case {
        std::uint32_t progress;
        bool unlockAll;
        bool enabled[3];
    } cases[] = {
        {0, false, {false, false, false}}, {1, false, {true, false, false}}, {2, false, {true, true, false}},
        {3, false, {true, true, true}},    {4, false, {true, true, true}},  {2, true, {true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.progress << " unlock all " << c.unlockAll);
        Enter(c.progress, c.unlockAll);
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(c.enabled[n - 1], Level(n)->IsEnabled()) << n;
            EXPECT_EQ(c.enabled[n - 1] ? "Active" : "Inactive", Level(n)->GetState()) << n;
            EXPECT_EQ(std::uint32_t(n), Level(n)->m_Id);
            EXPECT_EQ(mw::Vector3(mw::FixedPoint(240), mw::FixedPoint(70 * n), mw::FixedPoint(100)),
                      Level(n)->GetPosition());
            EXPECT_EQ(ToRgba(ButtonRgba(1, n, c.enabled[n - 1] ? 0 : 1)), kit.Pixel(240, 70 * n));
        }
        EXPECT_TRUE(menu->GetBackButton()->IsEnabled());
        EXPECT_EQ(4u, menu->GetBackButton()->m_Id);
        EXPECT_EQ(-1, menu->GetSelectedId());
        ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0015"); }, 5));
    }
}

// Progress 1: down from level 1 passes over the two locked levels back to level 1, up
// reaches the back button. The first press only selects level 1.
TEST_F(LevelSelectTest, NavigationPassesOverLockedLevels) {
    Enter(1);
    const int before = kit.Frame() + 1;
    Press(mw::BUTTON_DPAD_DOWN);
    EXPECT_EQ(game::LevelSelectButton::eLevel1, menu->GetSelectedId());
    EXPECT_EQ(Names{"h_TROM_MenuSelectSfx_6"}, StartedSince(kit, before));
    Press(mw::BUTTON_DPAD_DOWN);
    EXPECT_EQ(game::LevelSelectButton::eLevel1, menu->GetSelectedId());
    Press(mw::BUTTON_DPAD_UP);
    EXPECT_EQ(game::LevelSelectButton::eBack, menu->GetSelectedId());
    Press(mw::BUTTON_DPAD_LEFT);
    EXPECT_EQ(game::LevelSelectButton::eLevel1, menu->GetSelectedId());
    // Hint only clicks.
    const int hinted = kit.Frame() + 1;
    Press(mw::BUTTON_HINT);
    EXPECT_EQ(Names{"h_TROM_HintButtonSfx_6"}, StartedSince(kit, hinted));
    EXPECT_TRUE(manager.reasons.empty());
}

TEST_F(LevelSelectTest, ATouchOnALockedLevelChoosesNothingAndSilencesTheGreeting) {
    Enter(1);
    ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0015"); }, 5));
    kit.Tap(240, 140);
    kit.Pump(3);
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0015"));
    const Names stopped = kit.StoppedClips();
    EXPECT_NE(stopped.end(), std::find(stopped.begin(), stopped.end(), "PKNA0015"));
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_FALSE(menu->IsInputLocked());
    EXPECT_TRUE(manager.reasons.empty());
}

TEST_F(LevelSelectTest, AChoiceSpeaksItsLineAndTheStoryGoesOnAtTheCurrentStep) {
    struct Case {
        const char* what;
        int tapY;          // a tap at (240, tapY); 0: the back button by the d-pad and A
        Names sounds;
        std::uint32_t level; // m_Level afterwards
        std::uint32_t next;
    } cases[] = {
        {"level 1", 70, {"h_TROM_MenuSelectSfx_6", "PKNA0016"}, 1, game::GameSceneData::StepScene(kStep)},
        {"level 2", 140, {"h_TROM_MenuSelectSfx_6", "PKNA0016b"}, 2, game::GameSceneData::StepScene(kStep)},
        {"level 3", 210, {"h_TROM_MenuSelectSfx_6", "PKNA0016c"}, 3, game::GameSceneData::StepScene(kStep)},
        {"back by A", 0, {"h_TROM_MenuSelectSfx_6", "h_TROM_BackSfx_6"}, 2, game::SceneId::eMainMenu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager.Story().m_Level = 2;
        manager.Story().m_GameFlowStep = kStep;
        Enter(3);
        kit.Pump(); // the greeting starts
        if (c.tapY == 0) {
            Press(mw::BUTTON_DPAD_DOWN);
            Press(mw::BUTTON_DPAD_UP);
            ASSERT_EQ(game::LevelSelectButton::eBack, menu->GetSelectedId());
        }
        const int chosen = kit.Frame() + 1;
        if (c.tapY) kit.Tap(240, c.tapY);
        else kit.TapButtons(mw::BUTTON_A);
        kit.Pump();
        EXPECT_TRUE(menu->IsInputLocked());
        EXPECT_EQ("Activate", menu->GetSelected()->GetState());
        EXPECT_FALSE(kit.IsClipPlaying("PKNA0015"));
        // The scene ends once the select sound has played, while the line goes on.
        ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 30));
        EXPECT_EQ(Reasons{ExitReason::eCompleted}, manager.reasons);
        EXPECT_EQ(c.sounds, StartedSince(kit, chosen));
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        EXPECT_EQ(c.level, manager.Story().m_Level);
        EXPECT_EQ(c.next, manager.GetSceneId());
        EXPECT_EQ(Reasons{ExitReason::eCompleted}, manager.reasons);
    }
}

// B and home end the scene at once with reason 5, and only the first of them: neither a
// second key, a second Back, a resumed menu nor a later choice asks for another end.
TEST_F(LevelSelectTest, BackEndsTheSceneOnce) {
    struct Case {
        std::uint32_t key;
        const char* sound;
    } cases[] = {{mw::BUTTON_B, "h_TROM_BackSfx_6"}, {mw::BUTTON_HOME, "h_TROM_HomeSfx_6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sound);
        Enter(3);
        const int pressed = kit.Frame() + 1;
        Press(c.key);
        EXPECT_EQ(Reasons{ExitReason::eBack}, manager.reasons);
        EXPECT_EQ(c.sound, StartedSince(kit, pressed).front());
        manager.PauseScene();
        manager.ResumeScene();
        menu->Back();
        menu->Select(Level(1));
        menu->Activate();
        for (std::uint32_t again : {mw::BUTTON_B, mw::BUTTON_HOME, mw::BUTTON_A}) Press(again);
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        EXPECT_EQ(Reasons{ExitReason::eBack}, manager.reasons);
        EXPECT_EQ(game::SceneId::eMainMenu, manager.GetSceneId());
    }
    // After a choice, B is not taken either.
    Enter(3);
    kit.Tap(240, 70);
    kit.Pump();
    menu->Back();
    Press(mw::BUTTON_B);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager.reasons.empty(); }, 30));
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eCompleted}, manager.reasons);
}

TEST_F(LevelSelectTest, AThemeOutOfRangeLocksEveryLevel) {
    manager.Story().m_Theme = 3;
    testsupport::DebugCapture debug;
    Enter(3);
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(Level(n)->IsEnabled()) << n;
    EXPECT_TRUE(debug.Contains("LevelSelect: theme 3 out of range"));
}

} // namespace
