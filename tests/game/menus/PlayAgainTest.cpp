// The play-again menu as scene 32 of the game's scene manager, built through its menu
// registration and reached as in activity mode: a mini game (22) ends and leads to it.
// Reason 6 leads back to the mini game, reason 5 to the activity picker (30).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/input/Buttons.h"
#include "engine/sound/SoundManager.h"
#include "framework/ui/Button.h"
#include "game/menus/PlayAgain.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/menus/GameMenuKit.h"

namespace {

using game::PlayAgain;
using game::SoundCategory;
using gamemenutest::FrameOf;
using gamemenutest::ToRgba;
using mwfw::ExitReason;
using testsupport::ClipRecord;
using Reasons = std::vector<ExitReason::eExitReason>;
using Names = std::vector<std::string>;

// Checks that the play-again menu plays its prompt and question, turns the first choice into one
// exit reason and ignores what comes after it. The fixture's constructor sets activity mode and
// runs Enter, which finishes a mini game's probe and waits until the menu is up; tests then press
// keys or tap and pump frames. They read the manager's reasons and the kit's clip records, the
// latter often counted from the frame in which the menu appeared. The last test builds its own rig
// because its art differs.
class PlayAgainTest : public ::testing::Test {
protected:
    // The mode has to be set before Enter, since the way from the mini game to the menu is the one
    // of activity mode. The two references are bound to what rig owns, so rig must stay declared
    // above them.
    PlayAgainTest() : kit(*rig.kit), manager(*rig.manager) {
        manager.SetGameMode(game::GameSceneManager::GameMode::eActivity);
        Enter();
    }

    // The mini game ends; the menu is made and the change that brought it has ended.
    void Enter() {
        kit.Start(game::SceneId::eFireworks);
        kit.Pump();
        ASSERT_NE(nullptr, rig.probe);
        rig.probe->Finish();
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.PlayAgainMenu() != nullptr; }));
        // Taken as soon as the menu exists, before the change of scene has ended, so that
        // StartedSince also counts a prompt that starts during the change.
        entered = kit.Frame();
        menu = rig.PlayAgainMenu();
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        // The mini game's own exit has been recorded by now. Both lists are cleared together
        // because reasonFrames[0] is read as the frame of reasons[0].
        manager.reasons.clear();
        manager.reasonFrames.clear();
    }
    bool Ended() const { return !manager.reasons.empty(); }

    gamemenutest::GameMenuRig rig;
    testsupport::SceneKit& kit;
    gamemenutest::RecordingGameSceneManager& manager;
    PlayAgain* menu = nullptr;
    int entered = 0;
};

TEST_F(PlayAgainTest, ThePromptThenTheQuestionAndNothingSelected) {
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_EQ("PKNA0203", menu->GetQuestion());
    ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0203"); }, 60));
    const int promptEnded = FrameOf(kit, ClipRecord::kEnded, "h_TROM_PromptSfx_6");
    // Guards the next check: a missing record would give -1, which passes as less than or equal to
    // the question's frame. Starting in the very frame the prompt ends is allowed.
    ASSERT_GT(promptEnded, 0);
    EXPECT_LE(promptEnded, FrameOf(kit, ClipRecord::kStarted, "PKNA0203"));
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKNA0203"}), gamemenutest::StartedSince(kit, entered));
    // The buttons at the points named for each other.
    const mw::FixedPoint y(200), z(10);
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(320), y, z), menu->GetYesButton()->GetPosition());
    EXPECT_EQ(mw::Vector3(mw::FixedPoint(160), y, z), menu->GetNoButton()->GetPosition());
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(true, 0)), kit.Pixel(320, 200));
    EXPECT_EQ(ToRgba(gamemenutest::LookRgba(false, 0)), kit.Pixel(160, 200));
    EXPECT_EQ(ToRgba(gamemenutest::kMenuBackground), kit.Pixel(10, 10));
    for (int d = 0; d < mwfw::eMenuDirectionCount; ++d) {
        EXPECT_EQ(menu->GetNoButton(), menu->GetMenuItem(menu->GetYesButton())->GetNeighbour(mwfw::eMenuDirection(d)));
        EXPECT_EQ(menu->GetYesButton(), menu->GetMenuItem(menu->GetNoButton())->GetNeighbour(mwfw::eMenuDirection(d)));
    }
}

// A while the question plays: it stops, the select sound starts and the scene ends with
// reason 6 without waiting for the sound.
TEST_F(PlayAgainTest, YesDuringTheQuestionCutsItAndEndsTheSceneAtOnce) {
    ASSERT_TRUE(kit.PumpUntil([this] { return kit.IsClipPlaying("PKNA0203"); }, 60));
    kit.TapButtons(mw::BUTTON_A);
    kit.Pump();
    // The frame that handled the press. The question's stop and the select sound belong to this
    // same frame, and the exit reason may come at most two frames later.
    const int chosen = kit.Frame();
    EXPECT_FALSE(kit.IsClipPlaying("PKNA0203"));
    EXPECT_EQ(chosen, FrameOf(kit, ClipRecord::kStarted, "h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(static_cast<int>(PlayAgain::kYesId), menu->GetSelectedId());
    EXPECT_EQ("Activate", menu->GetYesButton()->GetState());
    ASSERT_TRUE(kit.PumpUntil([this] { return Ended(); }, 5));
    EXPECT_EQ(Reasons{ExitReason::eBonus}, manager.reasons);
    EXPECT_LE(manager.reasonFrames[0], chosen + 2);
    // Still sounding when the reason is already recorded, which proves that the exit did not wait
    // for it.
    EXPECT_TRUE(kit.IsClipPlaying("h_TROM_MenuSelectSfx_6"));
    // Reason 6 is the game just played.
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(game::SceneId::eFireworks, manager.GetSceneId());
}

TEST_F(PlayAgainTest, EachChoiceEndsTheSceneWithItsReason) {
    struct Case {
        const char* what;
        std::uint32_t key;
        int x, y;
        ExitReason::eExitReason reason;
        int id;
        std::uint32_t next;
    } cases[] = {
        {"A", mw::BUTTON_A, -1, -1, ExitReason::eBonus, static_cast<int>(game::PlayAgain::kYesId),
         game::SceneId::eFireworks},
        {"B", mw::BUTTON_B, -1, -1, ExitReason::eBack, static_cast<int>(game::PlayAgain::kNoId),
         game::SceneId::eActivityPicker},
        {"tap yes", 0, 320, 200, ExitReason::eBonus, static_cast<int>(game::PlayAgain::kYesId),
         game::SceneId::eFireworks},
        {"tap no", 0, 160, 200, ExitReason::eBack, static_cast<int>(game::PlayAgain::kNoId),
         game::SceneId::eActivityPicker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first case uses the menu the fixture entered. Each choice then leads to the mini
        // game or the picker, so later cases drop that scene and enter anew, which also empties
        // the reasons.
        if (manager.GetSceneId() != game::SceneId::ePlayAgain) {
            manager.DestroyScene();
            Enter();
        }
        if (c.key) kit.TapButtons(c.key);
        else kit.Tap(c.x, c.y);
        ASSERT_TRUE(kit.PumpUntil([this] { return Ended(); }, 5));
        EXPECT_EQ(c.id, menu->GetSelectedId());
        EXPECT_EQ(Reasons{c.reason}, manager.reasons);
        ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
        EXPECT_EQ(c.next, manager.GetSceneId());
    }
}

TEST_F(PlayAgainTest, OtherKeysAndATapBesideOnlyClickInCategorySeven) {
    kit.Pump(3);
    // The 0 stands for a tap instead of a key. It is written 0u since a braced list in a for loop
    // needs elements of one type.
    for (std::uint32_t key : {mw::BUTTON_DPAD_LEFT, mw::BUTTON_DPAD_RIGHT, mw::BUTTON_DPAD_UP, mw::BUTTON_DPAD_DOWN,
                              mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_RIGHT_SHOULDER, mw::BUTTON_HINT, 0u}) {
        SCOPED_TRACE(key);
        kit.ClearClips();
        if (key) kit.TapButtons(key);
        else kit.Tap(240, 120); // on the background, beside both buttons
        kit.Pump();
        EXPECT_EQ(Names{"h_TROM_DefaultClickSfx_6"}, kit.StartedClips());
        EXPECT_TRUE(mw::SoundManager::sm_pInstance->IsPlaying(SoundCategory::eMenuEffect));
        EXPECT_EQ(-1, menu->GetSelectedId());
        EXPECT_TRUE(menu->GetYesButton()->IsActive());
        EXPECT_TRUE(menu->GetNoButton()->IsActive());
        kit.Pump();
    }
    // The menu key does nothing at all.
    kit.ClearClips();
    kit.TapButtons(mw::BUTTON_HOME);
    kit.Pump(2);
    EXPECT_TRUE(kit.StartedClips().empty());
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(menu->IsInputLocked());
}

TEST_F(PlayAgainTest, ASecondPressAfterAChoiceChangesNothing) {
    kit.TapButtons(mw::BUTTON_B);
    kit.Pump();
    for (std::uint32_t key : {mw::BUTTON_A, mw::BUTTON_B, mw::BUTTON_HINT}) {
        kit.TapButtons(key);
        kit.Pump();
        // Resumed by the manager meanwhile, it still takes no second choice.
        manager.PauseScene();
        manager.ResumeScene();
        // Resuming and activating are calls that could make a menu take input again, so both are
        // made after every press in this loop; the choice made with B has to survive them.
        menu->Activate();
    }
    kit.Tap(320, 200);
    ASSERT_TRUE(kit.PumpUntil([this] { return rig.Settled(); }));
    EXPECT_EQ(game::SceneId::eActivityPicker, manager.GetSceneId());
    EXPECT_EQ(Reasons{ExitReason::eBack}, manager.reasons);
    const Names started = gamemenutest::StartedSince(kit, entered);
    // Counted rather than compared as a list, since the prompt and other sounds may have started
    // since the menu appeared. One select sound and no click mean that the later presses were not
    // even answered with a sound.
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(0, std::count(started.begin(), started.end(), "h_TROM_DefaultClickSfx_6"));
}

// Without its art the menu has nothing to tap: a tap where the no button would stand only
// clicks, and the keys still choose.
TEST(PlayAgainArtTest, WithoutItsArtTheKeysStillChoose) {
    // The options must be known when the rig is made, so this test cannot use the fixture, whose
    // rig takes the defaults.
    gamemenutest::RigOptions options;
    options.twoButtonArt = false;
    gamemenutest::GameMenuRig rig(options);
    testsupport::SceneKit& kit = *rig.kit;
    rig.manager->SetGameMode(game::GameSceneManager::GameMode::eActivity);
    kit.Start(game::SceneId::eFireworks);
    kit.Pump();
    ASSERT_NE(nullptr, rig.probe);
    rig.probe->Finish();
    ASSERT_TRUE(kit.PumpUntil([&] { return rig.PlayAgainMenu() != nullptr && rig.Settled(); }));
    PlayAgain* menu = rig.PlayAgainMenu();
    rig.manager->reasons.clear();
    kit.ClearClips();
    kit.Tap(160, 200);
    kit.Pump(2);
    const Names started = kit.StartedClips();
    EXPECT_EQ(1, std::count(started.begin(), started.end(), "h_TROM_DefaultClickSfx_6"));
    EXPECT_EQ(0, std::count(started.begin(), started.end(), "h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(-1, menu->GetSelectedId());
    EXPECT_TRUE(rig.manager->reasons.empty());
    kit.TapButtons(mw::BUTTON_B);
    // The scene id alone is not enough: waiting for Settled as well lets the change finish, so
    // that a second reason added during it would show up in the list.
    ASSERT_TRUE(kit.PumpUntil([&] { return rig.manager->GetSceneId() == game::SceneId::eActivityPicker && rig.Settled(); }));
    EXPECT_EQ(Reasons{ExitReason::eBack}, rig.manager->reasons);
}

} // namespace
