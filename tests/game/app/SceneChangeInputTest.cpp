#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "framework/ui/Button.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "game/world/SideScrollerScene.h"
#include "tests/game/app/GameAppRig.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

using mwfw::ExitReason;

// The title on the placeholder folder, its start-up skippable and the main menu's tour
// done, so that every press below is one the menus act on.
class SceneChangeInputTest : public ::testing::Test {
protected:
    SceneChangeInputTest() {
        WriteSave(false, {}, [](game::GameSaveGame& save) { save.GetData().MainMenuTourDone = 1; });
        rig.Enter();
    }

    // Frames until the scene of that id has been made by a change; false after maxFrames.
    bool RunToMade(std::uint32_t id, int maxFrames = 300) {
        for (int i = 0; i < maxFrames; ++i) {
            rig.Frame();
            if (rig.SceneId() == id && rig.Scenes().GetScene()) return true;
        }
        return false;
    }

    // The menu of that id brought in under the bubbles: the settings scene placed as if
    // opened from the menu, then left, which leads back to it. True once the menu has
    // been made; its play step has not run yet.
    bool BringInMenu(std::uint32_t id) {
        game::GameSceneManager& scenes = rig.Scenes();
        scenes.GetSequencer().Empty();
        scenes.DestroyScene();
        mwfw::SceneData settings = scenes.GetSceneDataFromTable(mwfw::SceneManager::kSettingsSceneId);
        settings.returnId = id;
        scenes.SetSceneData(settings);
        if (!scenes.CreateCurrScene() || !rig.RunToScene(mwfw::SceneManager::kSettingsSceneId, 60)) return false;
        scenes.DoneScene(ExitReason::eBack);
        return RunToMade(id);
    }

    // Frames until the current scene has been left by a change and the next one plays.
    // While the scene stays, the keys are pressed in turn, one every 10 frames: a scene
    // that took the first press without leaving (a badge's line, the theme's panel) leaves
    // on these.
    bool LeavesWith(const std::vector<std::uint32_t>& keys, int maxFrames = 400) {
        bool destroyed = false;
        std::size_t next = 0;
        for (int i = 1; i <= maxFrames; ++i) {
            if (!destroyed && i % 10 == 0) {
                rig.Tap(keys[next++ % keys.size()]);
            } else {
                rig.Frame();
            }
            destroyed = destroyed || !rig.Scenes().GetScene();
            if (destroyed && !rig.Scenes().IsChangePending()) return true;
        }
        return false;
    }

    GameAppRig rig;
};

// Every menu takes input while "FadeIn" still covers it, before its play step has run. A
// press then is not lost: for each frame from the menu's making until two frames after
// its play step, A and B pressed once (then the menu's own way out, if the press did not
// lead on) reach the next scene. The main menu has no back button: its way out is A.
TEST_F(SceneChangeInputTest, EveryMenuTakesAPressAtEachFrameOfItsIncomingBubbles) {
    const std::uint32_t menus[] = {game::SceneId::eMainMenu,  game::SceneId::eActivityPicker, game::SceneId::eBadgeBook,
                                   game::SceneId::ePlayAgain, game::SceneId::eExtras,          game::SceneId::eLevelSelect,
                                   game::SceneId::eThemeSelect};
    for (std::uint32_t id : menus) {
        ASSERT_TRUE(BringInMenu(id)) << "menu " << id;
        int window = 0;
        while (rig.Scenes().IsChangePending() && window < 100) {
            rig.Frame();
            ++window;
        }
        ASSERT_GT(window, 2) << "menu " << id << ": the bubbles' fade in takes frames";
        const std::vector<std::uint32_t> wayOut =
            id == game::SceneId::eMainMenu ? std::vector<std::uint32_t>{mw::BUTTON_DPAD_UP, mw::BUTTON_A}
                                           : std::vector<std::uint32_t>{mw::BUTTON_B};
        for (std::uint32_t key : {mw::BUTTON_A, mw::BUTTON_B}) {
            for (int frame = 0; frame <= window + 2; ++frame) {
                SCOPED_TRACE(testing::Message() << "menu " << id << ", " << (key == mw::BUTTON_A ? "A" : "B")
                                                << " pressed " << frame << " frames after it was made");
                ASSERT_TRUE(BringInMenu(id));
                rig.Frames(frame);
                const bool pending = rig.Scenes().IsChangePending();
                rig.Tap(key);
                EXPECT_TRUE(LeavesWith(wayOut)) << "still in scene " << rig.SceneId()
                                                << (pending ? " (pressed before its play step)" : "");
            }
        }
    }
}

// The learning activities, mini games, world and story scenes, each brought in under the
// bubbles at a story step that leads to it: A, the d-pad and hint pressed and the screen
// tapped at every frame until its play step: the change completes and the scene goes on
// playing (each area's own tests check what such presses do inside the scene).
TEST_F(SceneChangeInputTest, EveryGameSceneTakesPressesAndTapsDuringItsIncomingBubbles) {
    const struct {
        std::uint32_t id, step, theme;
    } scenes[] = {
        {game::SceneId::eParkSearch, game::GameFlowStep::eParkYesOrNo1, 0},
        {game::SceneId::eCityMapSearch, game::GameFlowStep::eCityYesOrNo, 1},
        {game::SceneId::eDigSearch, game::GameFlowStep::eDigYesOrNo1, 2},
        {game::SceneId::eFillInTheBlank, game::GameFlowStep::eParkFillIn, 0},
        {game::SceneId::eYesOrNo, game::GameFlowStep::eParkYesOrNo1, 0},
        {game::SceneId::ePutInOrder, game::GameFlowStep::eParkWorld4, 0},
        {game::SceneId::eSortIntoBins, game::GameFlowStep::eParkWorld1, 0},
        {game::SceneId::eMatchOneOfThree, game::GameFlowStep::eParkMatch, 0},
        {game::SceneId::eShellGame, game::GameFlowStep::eParkWorld5, 0},
        {game::SceneId::eFireworks, game::GameFlowStep::eParkWorld1, 0},
        {game::SceneId::eFossilPairs, game::GameFlowStep::eDigFossilPairs, 2},
        {game::SceneId::eTripStart, game::GameFlowStep::eParkTripStart1, 0},
        {game::SceneId::eWorld, game::GameFlowStep::eParkSearch, 0},
        {game::SceneId::eTripEnd, game::GameFlowStep::eParkTripEnd, 0},
        {game::SceneId::eTally, game::GameFlowStep::eParkTally, 0},
    };
    const std::uint32_t keys[] = {mw::BUTTON_A, mw::BUTTON_DPAD_LEFT, mw::BUTTON_HINT};
    for (const auto& c : scenes) {
        SCOPED_TRACE(testing::Message() << "scene " << c.id);
        rig.Scenes().Story().m_GameFlowStep = c.step;
        rig.Scenes().Story().m_Theme = c.theme;
        rig.Scenes().Story().m_Level = 1;
        ASSERT_TRUE(BringInMenu(c.id));
        int frame = 0;
        for (; rig.Scenes().IsChangePending() && frame < 100; ++frame) {
            if (frame % 2) rig.Tap(keys[(frame / 2) % 3]);
            else {
                rig.input.Down(240, 200);
                rig.Frame();
                rig.input.Up(240, 200);
            }
        }
        EXPECT_FALSE(rig.Scenes().IsChangePending()) << "the change completes";
        rig.Frames(30);
        EXPECT_GT(frame, 2) << "the bubbles' fade in takes frames";
        EXPECT_EQ(c.id, rig.SceneId()) << "still playing after " << frame << " frames of presses";
        EXPECT_FALSE(rig.Scenes().IsChangePending());
    }
}

// The world, brought in under the bubbles with its input held for its greeting: its pause
// button still answers at each frame of the change. A tap pauses it (the overlay shown,
// nothing of the world moving), the next tap resumes it, and the change and the world go on.
TEST_F(SceneChangeInputTest, TheWorldsPauseButtonAnswersDuringItsIncomingBubbles) {
    rig.Scenes().Story().m_GameFlowStep = game::GameFlowStep::eParkSearch;
    rig.Scenes().Story().m_Theme = 0;
    rig.Scenes().Story().m_Level = 1;
    for (int frame = 0; frame < 12; frame += 3) {
        SCOPED_TRACE(testing::Message() << "tapped " << frame << " frames after the world was made");
        ASSERT_TRUE(BringInMenu(game::SceneId::eWorld));
        rig.Frames(frame);
        ASSERT_TRUE(rig.Scenes().IsChangePending()) << "still under the bubbles";
        game::SideScrollerScene* world = dynamic_cast<game::SideScrollerScene*>(rig.Scenes().GetScene());
        ASSERT_NE(nullptr, world);
        ASSERT_NE(nullptr, world->GetPauseButton());
        const mw::Rectangle hot = world->GetPauseButton()->GetAnimation()->GetRect(mw::HashString("Hotspot0"), -1,
                                                                                    mw::CURRENT_SEQUENCE_HASH);
        const int x = (hot.left.ToInt() + hot.right.ToInt()) / 2, y = (hot.top.ToInt() + hot.bottom.ToInt()) / 2;
        rig.input.Down(x, y);
        rig.Frame();
        rig.input.Up(x, y);
        rig.Frame();
        EXPECT_TRUE(world->IsPaused());
        EXPECT_TRUE(world->GetPauseOverlay()->GetVisible());
        const std::size_t queued = world->GetSequencer().GetCount();
        rig.Frames(10);
        EXPECT_EQ(queued, world->GetSequencer().GetCount()) << "nothing of the world moves while paused";
        rig.input.Down(x, y);
        rig.Frame();
        rig.input.Up(x, y);
        rig.Frame();
        EXPECT_FALSE(world->IsPaused());
        EXPECT_FALSE(world->GetPauseOverlay()->GetVisible());
        for (int i = 0; rig.Scenes().IsChangePending() && i < 100; ++i) rig.Frame();
        EXPECT_FALSE(rig.Scenes().IsChangePending()) << "the change completes";
        rig.Frames(30);
        EXPECT_EQ(game::SceneId::eWorld, rig.SceneId());
        EXPECT_FALSE(world->IsPaused());
    }
}

// The title card (a cut-scene, reached under the bubbles) and the opening video (reached
// under the fader) skipped at each frame from their making to two frames after their play
// step: each ends and the next scene follows.
TEST_F(SceneChangeInputTest, CutSceneAndVideoSkippedAtEachFrameOfTheirFadeInEnd) {
    const struct {
        std::uint32_t from, id, next;
        std::uint32_t key;
    } cases[] = {
        {game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo, mw::BUTTON_A},
        {game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo, mw::BUTTON_B},
        {game::SceneId::eTitleCard, game::SceneId::eIntroVideo, game::SceneId::eMainMenu, mw::BUTTON_A},
        {game::SceneId::eTitleCard, game::SceneId::eIntroVideo, game::SceneId::eMainMenu, mw::BUTTON_B},
    };
    for (const auto& c : cases) {
        rig.Place(c.from);
        rig.Tap(mw::BUTTON_A);
        ASSERT_TRUE(RunToMade(c.id)) << "scene " << c.id;
        int window = 0;
        while (rig.Scenes().IsChangePending() && window < 100) {
            rig.Frame();
            ++window;
        }
        ASSERT_GT(window, 0);
        for (int frame = 0; frame <= window + 2; ++frame) {
            SCOPED_TRACE(testing::Message() << "scene " << c.id << " skipped with " << c.key << " " << frame
                                            << " frames after it was made");
            rig.Place(c.from);
            rig.Tap(mw::BUTTON_A);
            ASSERT_TRUE(RunToMade(c.id));
            rig.Frames(frame);
            rig.Tap(c.key);
            // Long enough for the next skip or the title card's own end, not the video's.
            EXPECT_TRUE(rig.RunToScene(c.next, 200)) << "still in scene " << rig.SceneId();
        }
    }
}

// B tapped every other frame from each tap on the main menu until the next menu has
// settled, then home.
std::string BackBurst(int from, int to) {
    std::string script;
    for (int f = from; f < to; f += 2) script += std::to_string(f) + " press b\n" + std::to_string(f + 1) + " release b\n";
    return script;
}

// In the host, headless: the start-up skipped, then "activities" and the badge book
// tapped on the main menu, each with B pressed through its bubbles. B reaches each menu
// before its play step, is carried out after it, and leads back to the main menu; home
// there ends the title. No request is dropped.
TEST(SceneChangeHostTest, BackDuringTheBubblesLeadsOnAndHomeEndsTheTitle) {
    testsupport::TempDir dir;
    {
        testsupport::ProfileScope profile;
        profile->dataRoot = dir / "Players";
        profile->playerId = 0;
        profile->packageId = kPackageId;
        WriteSave(false, {}, [](game::GameSaveGame& save) { save.GetData().MainMenuTourDone = 1; });
    }
    const std::string script = dir.Write("bubbles.txt", "10 press a\n11 release a\n60 press a\n61 release a\n"
                                                        "120 press a\n121 release a\n"
                                                        "240 tap 120 80\n" + BackBurst(242, 340) +
                                                        "400 tap 360 200\n" + BackBurst(402, 500) +
                                                        "600 press home\n602 release home\n");
    const std::string folder = PlaceholderFolder();
    const testsupport::RunResult r = testsupport::RunProgram(
        {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title", "--data", dir / "Players",
         "--shared-audio", folder + "/Shared", "--headless", "--frames", "800", "--input", script},
        {}, 600000); // a hang guard only: minutes on a busy machine in the sanitizer build
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("the title popped itself")) << r.err;
    // The picker's B (reason 5) and the badge book's (reason 0) came before their play step.
    EXPECT_NE(std::string::npos, r.err.find("DoneScene: reason 5 waits for the scene's play step")) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("DoneScene: reason 0 waits for the scene's play step")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find("a scene change is under way")) << r.err;
}

} // namespace
} // namespace apptest
