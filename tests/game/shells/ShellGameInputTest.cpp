// The shell game's hints, idle prompts, d-pad reminder, pause button and presses while
// the scene comes in under the bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/question/QuestionManager.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/minigames/shells/A5aScene.h"
#include "tests/game/shells/ShellGameKit.h"

namespace shelltest {
namespace {

// Unanswered, the question is prompted 30 s after the scene was made (queued behind the
// presentation); the first hint of a question repeats that prompt, later ones highlight
// the right shell with "PKQN0147"; neither is logged or moves the answer flow. After the
// first find the hints start again, and the next idle prompt waits 35 s.
TEST(ShellGameInputTest, IdlePromptsAndHintsOfEachQuestion) {
    ShellGame game;
    game.random.Push(ShellGame::LevelOneDraws());
    game::A5aScene* scene = game.Start(1);
    const std::uint32_t madeMs = game.kit.Kit().Now();
    ASSERT_TRUE(game.RunUntilAsked());
    ASSERT_LT(game.kit.Kit().Now() - madeMs, 25000u) << "the presentation is shorter than the idle time";
    EXPECT_EQ(0, game.Count("PKQN0146"));
    game.kit.Wait(29000 - (game.kit.Kit().Now() - madeMs));
    EXPECT_EQ(0, game.Count("PKQN0146"));
    game.kit.Wait(1500);
    EXPECT_EQ(1, game.Count("PKQN0146"));
    ASSERT_TRUE(game.RunUntilAsked());
    game.kit.ClearStates();

    const std::uint32_t right = ShellGame::kFirstFound;
    // The device's hint key, then the on-screen hint button, then the key again.
    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(2);
    EXPECT_EQ(1, scene->GetHintCount());
    EXPECT_EQ(2, game.Count("PKQN0146"));
    EXPECT_EQ(0, game.Count("PKQN0147"));
    EXPECT_EQ(1, game.Count("h_TROM_HintButtonSfx_6"));
    ASSERT_TRUE(game.RunUntilAsked());
    ASSERT_TRUE(game.kit.TapAt("HintButton", "Centre"));
    game.kit.Pump(3);
    EXPECT_EQ(2u, scene->GetHintCount());
    EXPECT_EQ(1, game.Count("PKQN0147"));
    EXPECT_EQ(Hash("Highlight"), scene->GetShell(right)->GetCurrentSequenceHash());
    // A hint during the highlight cuts its line and highlights again.
    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(10);
    EXPECT_EQ(2, game.Count("PKQN0147"));
    const std::vector<std::string> stopped = game.kit.Kit().StoppedClips();
    EXPECT_EQ(1, std::count(stopped.begin(), stopped.end(), "PKQN0147"));
    ASSERT_TRUE(game.RunUntilAsked());
    EXPECT_EQ(Hash("Idle"), scene->GetShell(right)->GetCurrentSequenceHash());
    EXPECT_EQ(3, game.Count("h_TROM_HintButtonSfx_6"));
    EXPECT_TRUE(game.kit.StateNames().empty());
    EXPECT_TRUE(game.kit.LogLines("HintRequest").empty());

    // The first find: the second question's first hint is the spoken one again.
    ASSERT_TRUE(game.TapShell(right));
    ASSERT_TRUE(game.kit.PumpUntil([&] { return scene->GetQuestionIndex() == 1; }, 600));
    const std::uint32_t secondMs = game.kit.Kit().Now();
    const long prompts = game.Count("PKQN0146");
    ASSERT_TRUE(game.RunUntilAsked());
    game.kit.Wait(34000 - (game.kit.Kit().Now() - secondMs));
    EXPECT_EQ(prompts, game.Count("PKQN0146")) << "no idle prompt 34 s after the second question was set up";
    game.kit.Wait(1500);
    EXPECT_EQ(prompts + 1, game.Count("PKQN0146"));
    ASSERT_TRUE(game.RunUntilAsked());
    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(2);
    EXPECT_EQ(1u, scene->GetHintCount());
    EXPECT_EQ(prompts + 2, game.Count("PKQN0146"));
    EXPECT_EQ(2, game.Count("PKQN0147"));
}

// D-pad presses on an asked question alternate between the spoken stylus reminder (with
// the stylus hint shown while it plays) and a plain click; a press while something is
// said only clicks. The A button makes no sound here.
TEST(ShellGameInputTest, DpadPressesAlternateBetweenTheStylusReminderAndAClick) {
    ShellGame game;
    game.random.Push(ShellGame::LevelOneDraws());
    game::A5aScene* scene = game.Start(1);
    ASSERT_TRUE(game.RunUntilAsked());
    const long clicks = game.Count("h_TROM_DefaultClickSfx_6");

    game.kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
    game.kit.Pump(2);
    EXPECT_EQ(1, game.Count("PKNA0202"));
    EXPECT_TRUE(scene->GetStylusHint()->GetVisible());
    EXPECT_FALSE(scene->IsInputLocked());
    // Pressed again while the reminder plays: a click, and the next idle press reminds.
    game.kit.Kit().TapButtons(mw::BUTTON_DPAD_UP);
    game.kit.Pump(2);
    EXPECT_EQ(clicks + 1, game.Count("h_TROM_DefaultClickSfx_6"));
    ASSERT_TRUE(game.RunUntilAsked());
    EXPECT_FALSE(scene->GetStylusHint()->GetVisible());
    const struct {
        std::uint32_t button;
        long reminders;
        long clicks;
    } presses[] = {{mw::BUTTON_DPAD_RIGHT, 2, 1}, {mw::BUTTON_DPAD_DOWN, 2, 2}, {mw::BUTTON_DPAD_LEFT, 3, 2}};
    for (const auto& p : presses) {
        game.kit.Kit().TapButtons(p.button);
        game.kit.Pump(2);
        ASSERT_TRUE(game.RunUntilAsked());
        EXPECT_EQ(p.reminders, game.Count("PKNA0202"));
        EXPECT_EQ(clicks + p.clicks, game.Count("h_TROM_DefaultClickSfx_6"));
    }
    game.kit.Kit().TapButtons(mw::BUTTON_A);
    game.kit.Pump(2);
    EXPECT_EQ(clicks + 2, game.Count("h_TROM_DefaultClickSfx_6"));
}

// The pause button pauses the presentation although its input is locked: nothing moves
// (not the lines, the swaps nor the idle time) until a second tap resumes it.
TEST(ShellGameInputTest, ThePauseButtonStopsTheLockedPresentationUntilTappedAgain) {
    ShellGame game;
    game.random.Push(ShellGame::LevelOneDraws());
    game::A5aScene* scene = game.Start(1);
    game.kit.Pump(20);
    ASSERT_TRUE(scene->IsInputLocked());
    ASSERT_TRUE(game.kit.TapAt("PauseButton", "Centre"));
    game.kit.Pump(2);
    ASSERT_TRUE(scene->IsPaused());
    EXPECT_TRUE(scene->GetPauseOverlay()->GetVisible());
    const mwfw::SequencerItem* head = scene->GetA5aQuestionManager().GetSequencer().GetHead();
    const std::size_t clips = game.kit.StartedClips().size();
    game.kit.Wait(40000);
    EXPECT_EQ(head, scene->GetA5aQuestionManager().GetSequencer().GetHead());
    EXPECT_EQ(clips, game.kit.StartedClips().size()) << "no line, swap or idle prompt while paused";
    ASSERT_TRUE(game.kit.TapAt("PauseButton", "Centre"));
    game.kit.Pump(2);
    EXPECT_FALSE(scene->IsPaused());
    ASSERT_TRUE(game.RunUntilAsked());
    EXPECT_EQ(0, game.Count("PKQN0146")) << "the paused time is not idle time";
    EXPECT_EQ(3u, game.swaps.size());
}

// The scene made again (a play left without a find comes back to it) comes in under the
// bubbles; a tap on a shell, B, or a d-pad press in any frame of its fade-in is not an
// answer, asks nothing, and the new play goes on to be found.
TEST(ShellGameInputTest, PressesWhileTheSceneComesInUnderTheBubblesAreNotAnswers) {
    const struct {
        const char* what;
        std::uint32_t button; // 0: a tap on a shell's place
    } presses[] = {{"a shell tapped", 0}, {"B", mw::BUTTON_B}, {"the d-pad", mw::BUTTON_DPAD_LEFT}};
    for (const auto& press : presses) {
        for (int frame : {0, 4, 10, 20}) {
            SCOPED_TRACE(testing::Message() << press.what << " " << frame << " frames after the scene was made");
            ShellGame game;
            game.random.Push({0, 4, 5, 0}); // the first question of the play left
            game.Start(1);
            game.kit.Pump(2);
            game.random.Push(ShellGame::LevelOneDraws());
            const std::size_t pending = game.random.Pending();
            ASSERT_TRUE(game.kit.Manager().DoneScene(mwfw::ExitReason::eNoCorrectAnswer));
            // Made again when its first question draws its swaps.
            ASSERT_TRUE(game.kit.PumpUntil([&] { return game.random.Pending() < pending; }, 200));
            game::A5aScene* scene = game.Scene();
            bool coming = game.kit.Manager().IsChangePending();
            game.kit.Pump(frame);
            coming = coming && game.kit.Manager().IsChangePending();
            if (press.button == 0) ASSERT_TRUE(game.kit.TapAt("A5a_Background", "Shell0"));
            else game.kit.Kit().TapButtons(press.button);
            game.kit.Pump(3);
            EXPECT_TRUE(game.kit.AnswerLines().empty());
            EXPECT_TRUE(game.kit.ExitPopUp().targets.empty());
            EXPECT_EQ(0, game.Count("PKNA0202"));
            EXPECT_EQ(0, game.Count("PKQN0132"));
            ASSERT_TRUE(game.FindBoth());
            EXPECT_EQ(scene, game.Scene());
            EXPECT_EQ((std::vector<std::string>{"[Correct Answer]", "[Correct Answer]"}), game.kit.AnswerLines());
            EXPECT_TRUE(coming || frame > 4) << "the early presses come while the bubbles still cover the scene";
        }
    }
}

} // namespace
} // namespace shelltest
