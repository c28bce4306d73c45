// Fossil pairs at the end of its time limit: a win in the last seconds ends the game once,
// and a time-out in the middle of a try keeps the input locked to the end.
#include <gtest/gtest.h>

#include <vector>

#include "framework/scene/ExitReason.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "tests/game/fossils/FossilGameKit.h"

namespace fossiltest {
namespace {

using mwfw::ExitReason;

// Runs until the time limit has at most `seconds` left: undrawn frames for the most of
// it, then drawn ones. A tap beside the spots first restarts the idle count, so that no
// prompt is said when the test digs.
void WaitUntilLeft(FossilGame& game, double seconds) {
    game::A5cScene* scene = game.Scene();
    const auto left = [&] { return static_cast<double>(scene->GetTimeLimit().m_Remaining.ToFloat()); };
    if (left() > seconds + 1.0) game.kit.Wait(static_cast<std::uint32_t>((left() - seconds - 1.0) * 1000));
    game.kit.Kit().Tap(240, 255);
    game.kit.Pump(2);
    // Bounded, so that a limit that stops counting fails the test instead of hanging it.
    for (int frame = 0; frame < 30 * 60 && left() > seconds && scene->GetTimeLimit().m_bActive; ++frame) game.kit.Pump();
}

// The last pair found with two seconds to go: the win stops the limit, so the pet's
// outro, the round's end and the leaving come once although the game ends after the
// limit would have run out.
TEST(FossilPairsTimeLimitTest, AWinInTheLastSecondsEndsTheGameOnce) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    const std::uint32_t startMs = game.kit.Kit().Now();
    ASSERT_TRUE(game.UntilIdle());
    for (std::uint32_t pair = 0; pair < 3; ++pair) {
        ASSERT_TRUE(game.Try(2 * pair, 2 * pair + 1));
        ASSERT_TRUE(game.UntilIdle());
    }
    WaitUntilLeft(game, 3.0);
    ASSERT_TRUE(game.UntilIdle());
    ASSERT_TRUE(game.Try(6, 7));
    ASSERT_EQ(4u, scene->GetMatchCount());
    EXPECT_GT(scene->GetTimeLimit().m_Remaining.ToFloat(), 0.0f);
    EXPECT_FALSE(scene->GetTimeLimit().m_bActive) << "the win stops the limit";
    ASSERT_TRUE(game.UntilEnded());
    EXPECT_GT(game.kit.Kit().Now() - startMs, 240000u) << "the game ended after the limit would have run out";
    game.kit.Pump(30);
    EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eCompleted}), game.kit.DoneSceneReasons());
    EXPECT_EQ(1, game.Count("PKQN0168"));
    EXPECT_EQ(1, game.CountStates("RoundComplete"));
    EXPECT_EQ(1, game.CountStates("Leaving"));
}

// The limit runs out while a try's steps are queued (after a first dig, or after a
// mismatch): the try still plays out, but its queued unlock does not open the input, so
// from the time-out on no tap reaches the site; the game ends with reason 3.
TEST(FossilPairsTimeLimitTest, ATimeOutInTheMiddleOfATryKeepsTheInputLocked) {
    const struct {
        const char* what;
        bool mismatch;
    } tries[] = {{"a first dig", false}, {"a mismatch", true}};
    for (const auto& t : tries) {
        SCOPED_TRACE(t.what);
        FossilGame game;
        game::A5cScene* scene = game.StartInOrder(1);
        ASSERT_TRUE(game.UntilIdle());
        if (t.mismatch) {
            game.TapChoice(0);
            game.kit.Pump(2);
            ASSERT_TRUE(game.UntilIdle());
        }
        WaitUntilLeft(game, 0.2);
        ASSERT_TRUE(game.UntilOpen(1));
        game.TapChoice(t.mismatch ? 2 : 4);
        game.kit.Pump(2);
        ASSERT_TRUE(scene->IsInputLocked());
        ASSERT_FALSE(game.kit.Scene()->GetQuestionManager()->GetSequencer().IsEmpty()) << "the try is under way";
        game.kit.Pump(10);
        ASSERT_FALSE(scene->GetTimeLimit().m_bActive) << "the limit ran out during the try";
        const long deadClicks = game.Count("h_TROM_DeadClickSfx_6");
        bool opened = false;
        int frames = 0;
        while (game.kit.DoneSceneReasons().empty() && frames < 900) {
            if (frames % 15 == 0) game.kit.Kit().Tap(240, 255);
            game.kit.Pump();
            opened = opened || !scene->IsInputLocked();
            ++frames;
            if (!game.kit.DoneSceneReasons().empty()) break;
        }
        EXPECT_FALSE(opened) << "the input opened after the time-out";
        EXPECT_EQ(deadClicks, game.Count("h_TROM_DeadClickSfx_6")) << "a tap reached the site";
        EXPECT_EQ((std::vector<ExitReason::eExitReason>{ExitReason::eNoCorrectAnswer}), game.kit.DoneSceneReasons());
        EXPECT_EQ(1, game.Count("PKQN0168"));
    }
}

// The exit prompt or the pause button stop the limit: paused time does not count.
TEST(FossilPairsTimeLimitTest, PausedTimeDoesNotCountAgainstTheLimit) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    ASSERT_TRUE(game.UntilIdle());
    const mw::FixedPoint before = scene->GetTimeLimit().m_Remaining;
    ASSERT_TRUE(game.kit.TapAt("PauseButton", "Centre"));
    game.kit.Pump(2);
    ASSERT_TRUE(scene->IsPaused());
    game.kit.Wait(300000);
    EXPECT_TRUE(scene->GetTimeLimit().m_bActive);
    EXPECT_LE((before - scene->GetTimeLimit().m_Remaining).ToFloat(), 0.2f);
    ASSERT_TRUE(game.kit.TapAt("PauseButton", "Centre"));
    game.kit.Pump(2);
    EXPECT_FALSE(scene->IsPaused());
    EXPECT_TRUE(game.kit.DoneSceneReasons().empty());
}

} // namespace
} // namespace fossiltest
