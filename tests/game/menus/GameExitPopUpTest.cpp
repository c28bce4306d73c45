// The exit pop-up over an activity in a scene stack that changes scenes the way the game
// does. Scene 16 (an activity) leads to 29 (the main menu) on reason 0. "Home" below is
// what the game's scene manager does on the home key: unless the pop-up is open, open
// it, tell it the scene reason 0 leads to, and pause the scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/ui/Button.h"
#include "game/app/GameExitPopUp.h"
#include "platform/app/CAppManager.h"
#include "tests/game/menus/GameMenuKit.h"
#include "tests/support/ProbeScene.h"

namespace {

using game::GameExitPopUp;
using gamemenutest::FrameOf;
using gamemenutest::ToRgba;
using mwfw::ExitReason;
using testsupport::ClipRecord;
using testsupport::ProbeScene;
using Reasons = std::vector<ExitReason::eExitReason>;

class GameExitPopUpTest : public ::testing::Test {
protected:
    GameExitPopUpTest() {
        CAppManager::Destroy();
        gamemenutest::WriteTwoButtonArt(kit);
        gamemenutest::WriteTwoButtonSounds(kit);
        log.frame = [this] { return kit.Frame(); };
        std::unique_ptr<gamemenutest::GameLikeManager> owned(new gamemenutest::GameLikeManager);
        manager = owned.get();
        kit.UseSceneManager(std::move(owned));
        manager->frame = [this] { return kit.Frame(); };
        manager->factories[16] = [this] { return activity = new ProbeScene(&log, "Activity"); };
        manager->factories[29] = [this] { return new ProbeScene(&log, "Main"); };
        manager->factories[13] = [this] { return new ProbeScene(&log, "Other"); };
        kit.AddScene({16, "Activity", {29, 0, 29, 29, 0, 29, 0}, 0});
        kit.AddScene({29, "Main", {}, 0});
        kit.AddScene({13, "Other", {29, 0, 29, 29, 0, 29, 0}, 0});
        popUp.reset(new GameExitPopUp);
        manager->exitPopUp = popUp.get();
    }
    ~GameExitPopUpTest() override {
        if (popUp->GetWindowState() != mw::Window::eClosed) mw::WindowManager::sm_pInstance->CloseWindow(popUp.get());
        CAppManager::Destroy();
    }

    void StartIn(std::uint32_t scene) {
        ASSERT_TRUE(kit.Start(scene));
        kit.Pump();
        kit.ClearClips();
        log.lines.clear();
    }

    // The game's home key: the pop-up opens over the scene, which pauses.
    void Home(long target = -1) {
        if (IsOpen()) return;
        mw::WindowManager::sm_pInstance->OpenWindow(popUp.get(), false);
        const unsigned long next = manager->GetNextScene(ExitReason::eExitConfirmed).id;
        popUp->ExitPrompt(target >= 0 ? static_cast<unsigned long>(target) : next);
        manager->PauseScene();
    }

    bool IsOpen() const { return popUp->GetWindowState() != mw::Window::eClosed; }
    std::uint32_t TextSequence() const { return popUp->GetTextAnimation()->GetCurrentSequenceHash(); }
    int SceneInputs() const { return activity ? activity->inputs + activity->inputsWhileLocked : 0; }
    bool PopRequested() const { return CAppManager::Instance()->IsPopRequested(); }

    testsupport::SceneLog log; // outlives the kit, which deletes the last scene
    testsupport::SceneKit kit;
    gamemenutest::GameLikeManager* manager = nullptr;
    ProbeScene* activity = nullptr;
    std::unique_ptr<GameExitPopUp> popUp;
};

TEST_F(GameExitPopUpTest, TheButtonsStandAtThePointsNamedForEachOther) {
    StartIn(16);
    Home();
    kit.Pump();
    // The panel's "NoButton" point is (310, 166): the yes button stands there.
    const mw::FixedPoint y(166), z(10);
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(310), y, z), popUp->GetYesButton()->GetPosition());
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(170), y, z), popUp->GetNoButton()->GetPosition());
    EXPECT_EQ(1u, popUp->GetYesButton()->m_Id);
    EXPECT_EQ(2u, popUp->GetNoButton()->m_Id);
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(true, 0)), kit.Pixel(310, 166));
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(false, 0)), kit.Pixel(170, 166));
    EXPECT_EQ(ToRgba(gamemenutest::kPanel), kit.Pixel(95, 60));
    EXPECT_EQ(ToRgba(gamemenutest::kMainText), kit.Pixel(240, 96));
    // Yes: up and down lead to itself, the rest to no; and the other way round.
    mwfw::MenuItem* yes = popUp->GetMenuItem(popUp->GetYesButton());
    mwfw::MenuItem* no = popUp->GetMenuItem(popUp->GetNoButton());
    for (int d = 0; d < mwfw::eMenuDirectionCount; ++d) {
        const bool self = d == mwfw::eMenuUp || d == mwfw::eMenuDown;
        EXPECT_EQ(self ? popUp->GetYesButton() : popUp->GetNoButton(), yes->GetNeighbour(mwfw::eMenuDirection(d))) << d;
        EXPECT_EQ(self ? popUp->GetNoButton() : popUp->GetYesButton(), no->GetNeighbour(mwfw::eMenuDirection(d))) << d;
    }
}

// Home in an activity whose exit leads to the main menu: "Main", the prompt is spoken,
// A ends the scene with reason 0 once the select sound has ended.
TEST_F(GameExitPopUpTest, YesToTheMainMenuEndsTheSceneAfterTheSelectSound) {
    StartIn(16);
    mw::SoundManager::sm_pInstance->PlayBackgroundMusic("LongTune", true);
    kit.Pump();
    Home();
    EXPECT_EQ(29u, popUp->GetTargetScene());
    EXPECT_EQ(mw::HashConst("Main"), TextSequence());
    EXPECT_EQ(1u, log.With("Activity Pause").size());
    kit.Pump();
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
    EXPECT_EQ(-1, popUp->GetSelectedId());

    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    const int chosen = kit.Frame();
    EXPECT_EQ(1, popUp->GetSelectedId());
    EXPECT_EQ("Activate", popUp->GetYesButton()->GetState());
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    EXPECT_FALSE(kit.IsClipPlaying("LongTune"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_MenuSelectSfx_6"));
    EXPECT_TRUE(manager->reasons.empty());

    ASSERT_TRUE(kit.PumpUntil([this] { return !manager->reasons.empty(); }, 60));
    const int selectEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_MenuSelectSfx_6");
    ASSERT_GT(selectEnded, chosen);
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
    EXPECT_GE(manager->reasonFrames[0], selectEnded);
    EXPECT_LE(manager->reasonFrames[0], selectEnded + 2);
    kit.Pump();
    EXPECT_FALSE(IsOpen());
    ASSERT_TRUE(kit.PumpUntil([this] { return manager->GetSceneId() == 29 && !manager->IsChangePending(); }));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
    EXPECT_FALSE(PopRequested());
    EXPECT_TRUE(log.With("Resume").empty());
}

TEST_F(GameExitPopUpTest, YesToLeaveTheTitleSaysExitAndPopsTheTitle) {
    StartIn(16);
    Home(1);
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    kit.Pump();
    EXPECT_EQ(ToRgba(gamemenutest::kExitText), kit.Pixel(240, 96));
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    EXPECT_EQ(0u, manager->m_TitleExitReason);
    EXPECT_FALSE(PopRequested());
    ASSERT_TRUE(kit.PumpUntil([this] { return PopRequested(); }, 60));
    EXPECT_GE(kit.Frame(), FrameOf(kit, ClipRecord::kEnded, "h_TROM_MenuSelectSfx_6"));
    EXPECT_TRUE(manager->reasons.empty());
    EXPECT_TRUE(IsOpen());
}

TEST_F(GameExitPopUpTest, AnotherTargetChangesNoTextAndSpeaksNoPromptButYesStillEndsTheScene) {
    StartIn(16);
    Home(1);
    kit.TapButtons(mw::BUTTON_B);
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    kit.ClearClips();
    Home(13);
    EXPECT_EQ(13u, popUp->GetTargetScene());
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    EXPECT_EQ(nullptr, popUp->GetPromptSound());
    kit.Pump();
    EXPECT_TRUE(kit.StartedClips().empty());
    kit.TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager->reasons.empty(); }, 60));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
    EXPECT_EQ((std::vector<std::string>{"h_TROM_MenuSelectSfx_6"}), kit.StartedClips());
}

TEST_F(GameExitPopUpTest, TappingTheButtonsChoosesWhereTheyStand) {
    StartIn(16);
    Home();
    kit.Pump();
    // The no button stands at the panel's "YesButton" point.
    kit.Tap(170, 166);
    kit.Pump();
    EXPECT_EQ(2, popUp->GetSelectedId());
    EXPECT_EQ("Activate", popUp->GetNoButton()->GetState());
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    EXPECT_EQ(1u, log.With("Activity Resume").size());
    EXPECT_TRUE(manager->reasons.empty());
    Home();
    kit.Pump();
    kit.Tap(310, 166);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager->reasons.empty(); }, 60));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
}

TEST_F(GameExitPopUpTest, NoPlaysTheBackSoundThenResumesAndCloses) {
    StartIn(16);
    Home();
    kit.Pump();
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    const int chosen = kit.Frame();
    EXPECT_EQ(2, popUp->GetSelectedId());
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_BackSfx_6"));
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    const int backEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_BackSfx_6");
    ASSERT_GT(backEnded, chosen);
    const std::vector<std::string> resumed = log.With("Activity Resume");
    ASSERT_EQ(1u, resumed.size());
    EXPECT_GE(std::stoi(resumed[0]), backEnded);
    EXPECT_TRUE(manager->reasons.empty());
    // The selection stays as the choice left it; the next opening shows both "Active".
    Home();
    EXPECT_EQ(2, popUp->GetSelectedId());
    EXPECT_TRUE(popUp->GetNoButton()->IsActive());
    EXPECT_TRUE(popUp->GetYesButton()->IsActive());
    EXPECT_FALSE(popUp->IsInputLocked());
}

TEST_F(GameExitPopUpTest, TheMenuKeyResumesAndClosesWithoutASound) {
    StartIn(16);
    Home();
    kit.Pump();
    kit.ClearClips();
    kit.TapButtons(mw::BUTTON_HOME);
    kit.Pump();
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0360"));
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 10));
    EXPECT_EQ(1u, log.With("Activity Resume").size());
    EXPECT_TRUE(kit.StartedClips().empty());
    EXPECT_TRUE(manager->reasons.empty());
}

TEST_F(GameExitPopUpTest, TheDpadAndShouldersArePassedOnAndTheHintAndATapBesideOnlyClick) {
    StartIn(16);
    Home();
    kit.Pump();
    kit.ClearClips();
    for (std::uint32_t key : {mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN, mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT,
                              mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER}) {
        SCOPED_TRACE(key);
        const int before = SceneInputs();
        kit.TapButtons(key);
        kit.Pump();
        EXPECT_EQ(before + 1, SceneInputs());
        kit.Pump();
    }
    EXPECT_TRUE(kit.StartedClips().empty());
    kit.TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    kit.Tap(20, 20);
    kit.Pump(2);
    kit.Tap(240, 200); // on the panel, beside both buttons
    kit.Pump(2);
    EXPECT_EQ((std::vector<std::string>{"h_TROM_DefaultClickSfx_6", "h_TROM_DefaultClickSfx_6",
                                        "h_TROM_DefaultClickSfx_6"}),
              kit.StartedClips());
    EXPECT_TRUE(IsOpen());
    EXPECT_EQ(-1, popUp->GetSelectedId());
    EXPECT_TRUE(popUp->GetYesButton()->IsActive());
    EXPECT_TRUE(popUp->GetNoButton()->IsActive());
    EXPECT_TRUE(manager->reasons.empty());
    EXPECT_TRUE(log.With("Resume").empty());
}

TEST_F(GameExitPopUpTest, ASecondPressDuringTheSelectSoundChangesNothing) {
    StartIn(16);
    Home();
    kit.Pump();
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump(2);
    kit.Tap(170, 166);
    ASSERT_TRUE(kit.PumpUntil([this] { return manager->GetSceneId() == 29 && !manager->IsChangePending(); }));
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
    const std::vector<std::string> started = kit.StartedClips();
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_MenuSelectSfx_6"));
    EXPECT_TRUE(log.With("Resume").empty());
}

// The mend: home pressed again while the scene change runs (the bubbles do not stop the
// input) opens the pop-up, which prepares nothing and takes no choice; the scene ends once.
TEST_F(GameExitPopUpTest, HomeDuringTheSceneChangeCannotEndTheSceneAgain) {
    StartIn(16);
    Home(1);
    kit.TapButtons(mw::BUTTON_B);
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    Home();
    kit.TapButtons(mw::BUTTON_A);
    ASSERT_TRUE(kit.PumpUntil([this] { return !IsOpen(); }, 60));
    ASSERT_TRUE(manager->IsChangePending());
    kit.ClearClips();
    const std::uint32_t keys[] = {mw::BUTTON_A, mw::BUTTON_B, mw::BUTTON_HOME};
    int presses = 0;
    while (manager->GetSceneId() == 16) {
        Home(1);
        EXPECT_EQ(29u, popUp->GetTargetScene());
        EXPECT_EQ(mw::HashConst("Main"), TextSequence());
        EXPECT_TRUE(popUp->IsInputLocked());
        kit.TapButtons(keys[presses++ % 3]);
        kit.Pump();
        kit.Tap(310, 166);
        kit.Pump(2);
    }
    EXPECT_GE(presses, 3);
    EXPECT_TRUE(kit.StartedClips().empty());
    EXPECT_NE(0u, manager->m_TitleExitReason);
    ASSERT_TRUE(kit.PumpUntil([this] { return !manager->IsChangePending(); }));
    EXPECT_EQ(29u, manager->GetSceneId());
    EXPECT_EQ(Reasons{ExitReason::eExitConfirmed}, manager->reasons);
    EXPECT_FALSE(PopRequested());
    EXPECT_FALSE(IsOpen());
    // Once the next scene plays, the pop-up answers again.
    Home(1);
    EXPECT_FALSE(popUp->IsInputLocked());
    EXPECT_EQ(mw::HashConst("Exit"), TextSequence());
    kit.Pump();
    EXPECT_TRUE(kit.IsClipPlaying("PKNA0360"));
}

} // namespace
