/*
 * Drives the shell around an activity on a 320 and a 480 wide screen and checks what a player
 * would notice: pixels, button states, sounds and log lines. Start writes the art, runs a
 * TestActivity and clears the clips, so each test begins from a silent, settled scene. Taps and
 * button presses go in through the kit and take effect when frames are pumped, which is why the
 * number of pumps decides whether a press or its release is seen. Pausing is shared between the
 * scene, the manager's exit pop-up and the invalid input window, and several tests check that one
 * does not disturb another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/input/Buttons.h"
#include "engine/screen/WindowManager.h"
#include "game/activities/ActivityInvalidInputWindow.h"
#include "game/activities/GameActivityScene.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/activities/TestActivity.h"
#include "tests/support/GameActivityKit.h"

namespace {

using activitytest::TestActivity;
using testsupport::GameActivityKit;
using testsupport::Rgba;
using testsupport::ShellArt;
typedef std::vector<std::string> Names;

// Splits a colour with red in the top byte and alpha in the lowest. The casts keep the low 8 bits
// of each shift, so 0x11223344 becomes 0x11, 0x22, 0x33, 0x44.
Rgba Colour(std::uint32_t rgba) {
    return Rgba{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8), std::uint8_t(rgba)};
}

// The height follows from the width: 480 gives 272, and any other width gives 240.
testsupport::SceneKitOptions Screen(int width) {
    testsupport::SceneKitOptions options;
    options.width = static_cast<std::uint16_t>(width);
    options.height = static_cast<std::uint16_t>(width == 480 ? 272 : 240);
    return options;
}

// The test activity of scene 16 on a kit, after its first two frames.
TestActivity& Start(GameActivityKit& kit) {
    // The art has to be there before the scene is started, because the scene is built from it.
    TestActivity::WriteArt(kit);
    kit.Start(game::SceneId::eFillInTheBlank,
              [](bool first) { return new TestActivity(first, game::SceneId::eFillInTheBlank); });
    kit.Pump(2);
    kit.Kit().ClearClips();
    return *kit.SceneAs<TestActivity>();
}

TEST(GameActivitySceneTest, TheWideScreenAloneHasHintAndPauseButtonsAndAPauseOverlay) {
    for (int width : {320, 480}) {
        GameActivityKit kit(Screen(width));
        TestActivity& scene = Start(kit);
        const bool wide = width == 480;
        const int height = wide ? 272 : 240;
        EXPECT_EQ(Colour(ShellArt::kBack), kit.Kit().Pixel(20, 20)) << width;
        // Comparing wide with the result of the colour test checks both ways at once: the button's
        // colour must be there at 480 and must be missing at 320.
        EXPECT_EQ(wide, kit.Kit().Pixel(width - 20, 20) == Colour(ShellArt::kHint)) << width;
        EXPECT_EQ(wide, kit.Kit().Pixel(ShellArt::kPauseButtonLeft + 20, 20) == Colour(ShellArt::kPause)) << width;
        // The hints and overlays start hidden.
        const Rgba centre = kit.Kit().Pixel(width / 2, height / 2);
        for (std::uint32_t hidden : {ShellArt::kDPad, ShellArt::kStylus, ShellArt::kStylusTabr, ShellArt::kTraining,
                                     ShellArt::kPauseOverlay})
            EXPECT_NE(Colour(hidden), centre) << width;
        EXPECT_EQ(wide, scene.HintButton() != nullptr) << width;
        EXPECT_EQ(wide, scene.PauseButton() != nullptr) << width;
        EXPECT_EQ(wide, scene.PauseOverlay() != nullptr) << width;
        EXPECT_EQ(wide ? "Stylus_Tabr" : "Stylus", scene.StylusHint()->GetTileAnimData()->GetName()) << width;
        EXPECT_EQ("Active", scene.BackButton()->GetState());
        // The hints and the training overlay stand at the centre of this screen.
        for (const char* name : {"DPad", wide ? "Stylus_Tabr" : "Stylus", "TrainingOverlay"}) {
            int x = 0, y = 0;
            // ScreenPoint fills x and y. The ASSERT leaves the test if the name is not found, so
            // the starting zeros are not compared.
            ASSERT_TRUE(kit.ScreenPoint(name, "Origin", x, y)) << name;
            EXPECT_EQ(width / 2, x) << name;
            EXPECT_EQ(height / 2, y) << name;
        }
    }
}

TEST(GameActivitySceneTest, BackOpensTheExitPromptWithThePromptSoundOnly) {
    for (int width : {320, 480}) {
        GameActivityKit kit(Screen(width));
        TestActivity& scene = Start(kit);
        ASSERT_TRUE(kit.TapAt("BackButton", "Centre"));
        // One frame shows the press alone. The button is still in its Trigger look because the
        // scene is paused under the pop-up.
        kit.Pump();
        EXPECT_EQ(1u, kit.ExitPopUp().targets.size()) << width;
        EXPECT_TRUE(kit.IsExitPopUpOpen()) << width;
        EXPECT_TRUE(scene.IsPaused()) << width;
        EXPECT_EQ("Trigger", scene.BackButton()->GetState()) << width;
        EXPECT_EQ(Colour(ShellArt::kBackTriggered), kit.Kit().Pixel(20, 20)) << width;
        // The pop-up is open while the scene pauses: no overlay, no second sound.
        EXPECT_NE(Colour(ShellArt::kPauseOverlay), kit.Kit().Pixel(width / 2, 100)) << width;
        kit.Pump(2);
        // After two more frames there is still a single prompt sound, so opening the pop-up and
        // pausing the scene do not each play one.
        EXPECT_EQ((Names{"h_TROM_PromptSfx_6"}), kit.StartedClips()) << width;

        kit.Manager().ResumeScene();
        kit.Pump();
        EXPECT_FALSE(scene.IsPaused());
        EXPECT_EQ("Active", scene.BackButton()->GetState());
        // Resuming from the exit prompt adds no sound, unlike resuming from the pause button's
        // overlay, which plays the prompt sound a second time.
        EXPECT_EQ((Names{"h_TROM_PromptSfx_6"}), kit.StartedClips()) << width;
    }
}

TEST(GameActivitySceneTest, OnANarrowScreenOnlyTheBackButtonAnswersAndPauseShowsNothing) {
    GameActivityKit kit(Screen(320));
    TestActivity& scene = Start(kit);
    // Taps the places where the wide screen's test looks for the hint and pause buttons (300 is
    // width - 20), and the middle of the top edge. None may open the pop-up or pause.
    for (int x : {300, ShellArt::kPauseButtonLeft + 20, 160}) {
        kit.Kit().Tap(x, 20);
        kit.Pump(2);
    }
    EXPECT_TRUE(kit.ExitPopUp().targets.empty());
    EXPECT_FALSE(scene.IsPaused());
    // Pausing from code still works without the button, but stays silent because there is no
    // overlay to show.
    scene.Pause();
    kit.Pump();
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_TRUE(kit.StartedClips().empty());
}

TEST(GameActivitySceneTest, HintButtonTriggersTheActivitysHintAndReleaseSetsItBack) {
    GameActivityKit kit(Screen(480));
    TestActivity& scene = Start(kit);
    ASSERT_TRUE(kit.TapAt("HintButton", "Centre"));
    // The press and the release of one tap fall into separate frames: after this one the button
    // shows Trigger, after the next it is Active again.
    kit.Pump();
    EXPECT_EQ("Trigger", scene.HintButton()->GetState());
    EXPECT_EQ(Colour(ShellArt::kHintTriggered), kit.Kit().Pixel(460, 20));
    kit.Pump();
    EXPECT_EQ("Active", scene.HintButton()->GetState());
    EXPECT_EQ("Active", scene.PauseButton()->GetState());
    // A single tap must give one request, one achievement and one sound. A second entry would mean
    // that the release triggered the hint as well.
    EXPECT_EQ((Names{"HintRequest\t101\tquestion 1"}), kit.LogLines("HintRequest"));
    EXPECT_EQ((Names{"AchievementEarned\t27"}), kit.LogLines("AchievementEarned"));
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6"}), kit.StartedClips());
}

TEST(GameActivitySceneTest, PauseButtonPausesUnderTheOverlayAndResumeTakesItAway) {
    GameActivityKit kit(Screen(480));
    TestActivity& scene = Start(kit);
    ASSERT_TRUE(kit.TapAt("PauseButton", "Centre"));
    kit.Pump(2);
    EXPECT_TRUE(scene.IsPaused());
    // 240, 136 is the centre of the 480 by 272 screen, where the overlay must cover the activity.
    EXPECT_EQ(Colour(ShellArt::kPauseOverlay), kit.Kit().Pixel(240, 136));
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6"}), kit.StartedClips());
    // The release sets the button back even though the paused scene gets no touch.
    EXPECT_EQ("Active", scene.PauseButton()->GetState());

    kit.Manager().ResumeScene();
    kit.Pump();
    EXPECT_FALSE(scene.IsPaused());
    EXPECT_NE(Colour(ShellArt::kPauseOverlay), kit.Kit().Pixel(240, 136));
    // The list holds both sounds, one from pausing and one from resuming, since the clips are not
    // cleared in between.
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "h_TROM_PromptSfx_6"}), kit.StartedClips());
}

TEST(GameActivitySceneTest, UnusedButtonsClickAndTheOthersStayQuiet) {
    const struct {
        std::uint32_t buttons;
        // The A button, the shoulders and the d-pad have no use in this activity and answer with
        // the click. B, home and pause must not click.
        bool click;
    } cases[] = {{mw::BUTTON_A, true},         {mw::BUTTON_LEFT_SHOULDER, true}, {mw::BUTTON_RIGHT_SHOULDER, true},
                 {mw::BUTTON_DPAD_LEFT, true}, {mw::BUTTON_B, false},            {mw::BUTTON_HOME, false},
                 {mw::BUTTON_PAUSE, false}};
    GameActivityKit kit(Screen(320));
    Start(kit);
    for (const auto& c : cases) {
        // All rows share one scene, so the clips are cleared before each press; otherwise an
        // earlier click would count for a quiet button.
        kit.Kit().ClearClips();
        kit.Kit().TapButtons(c.buttons);
        kit.Pump(2);
        EXPECT_EQ(c.click ? Names{"h_TROM_DefaultClickSfx_6"} : Names{}, kit.StartedClips()) << std::hex << c.buttons;
    }
}

TEST(GameActivitySceneTest, TrainingOverlayFlashesThenIdlesAndHides) {
    GameActivityKit kit(Screen(320));
    TestActivity& scene = Start(kit);
    scene.ShowTrainingOverlay(true);
    kit.Pump();
    EXPECT_TRUE(scene.TrainingOverlay()->GetVisible());
    EXPECT_EQ(mw::HashConst("Flash"), scene.TrainingOverlay()->GetCurrentSequenceHash());
    EXPECT_EQ(Colour(ShellArt::kTraining), kit.Kit().Pixel(160, 120));
    // The flash runs as a step of the shell's sequence, so an empty sequence marks its end. It
    // must come within 60 frames.
    ASSERT_TRUE(kit.PumpUntil([&] { return scene.GetShellSequencer().IsEmpty(); }, 60));
    EXPECT_EQ(mw::HashConst("Idle"), scene.TrainingOverlay()->GetCurrentSequenceHash());
    // The overlay stays up in Idle after the flash until it is hidden explicitly.
    scene.ShowTrainingOverlay(false);
    kit.Pump();
    EXPECT_NE(Colour(ShellArt::kTraining), kit.Kit().Pixel(160, 120));
}

TEST(GameActivitySceneTest, ClosingAClosedInvalidInputWindowLeavesThePauseAlone) {
    GameActivityKit kit(Screen(320));
    TestActivity& scene = Start(kit);
    // This pause belongs to the scene and not to the window. Closing an open window resumes the
    // scene, so closing one that is not open must leave the pause as it is.
    scene.Pause();
    scene.CloseActivityInvalidInputWindow();
    kit.Pump();
    EXPECT_TRUE(scene.IsPaused());
}

} // namespace
