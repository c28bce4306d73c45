// Fossil pairs' digs, lines, hints, idle prompts and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/Buttons.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "tests/game/fossils/FossilGameKit.h"

namespace fossiltest {
namespace {

bool IsOneOf(const std::string& clip, const std::vector<std::string>& lines) {
    return std::find(lines.begin(), lines.end(), clip) != lines.end();
}

// The lines of one 16-spot game on a first visit: the opening, "PKQN0150" after the very
// first dig only, "PKQN0151" for the spot dug up again and for a spot already found
// (without locking the input), praise and keep-going after matches 1, 4 and 7 (none after
// the winning 8th), and the wrong line after mismatches 1 and 4, which holds nothing up.
TEST(FossilPairsDigTest, LinesFollowTheDigsMatchesAndMismatches) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(3);
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(1, game.Count("PKQN0148"));
    EXPECT_EQ(1, game.Count("PKQN0149"));

    game.TapChoice(0);
    game.kit.Pump(2);
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(1, game.Count("PKQN0150"));
    game.TapChoice(0);
    game.kit.Pump(2);
    EXPECT_TRUE(scene->IsInputLocked());
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(1, game.Count("PKQN0151"));
    EXPECT_EQ(1u, scene->GetNumTurned()) << "the spot stays dug up";
    game.random.Push({1, 2}); // praise "PKQN0016", keep going "PKQN0162"
    game.TapChoice(1);
    game.kit.Pump(2);
    ASSERT_TRUE(game.UntilIdle());

    // A found spot: the line in the effects, the input open.
    game.TapChoice(0);
    game.kit.Pump(2);
    EXPECT_FALSE(scene->IsInputLocked());
    EXPECT_EQ(2, game.Count("PKQN0151"));
    ASSERT_TRUE(game.UntilIdle());

    // Four mismatches; the wrong line comes after the 1st and the 4th.
    game.random.Push(2); // "PKQN0139"
    ASSERT_TRUE(game.Try(2, 4));
    ASSERT_TRUE(game.kit.PumpUntil(
        [&] { return scene->GetA5cQuestionManager().GetSequencer().IsEmpty() && !scene->IsInputLocked(); }, 600));
    EXPECT_TRUE(game.kit.Kit().IsClipPlaying("PKQN0139")) << "the try's steps did not wait for the wrong line";
    ASSERT_TRUE(game.UntilIdle());
    for (int m = 2; m <= 4; ++m) {
        if (m == 4) game.random.Push(4); // "PKQN0167"
        ASSERT_TRUE(game.Try(2, 4));
        ASSERT_TRUE(game.UntilIdle());
    }
    EXPECT_EQ(4u, scene->GetMismatchCount());

    const struct {
        std::uint32_t a, b;
        std::vector<std::uint32_t> draws;
    } matches[] = {{2, 3, {}}, {4, 5, {}}, {6, 7, {3, 0}}, {8, 9, {}}, {10, 11, {}}, {12, 13, {4, 1}}, {14, 15, {}}};
    for (const auto& m : matches) {
        game.random.Push(m.draws);
        ASSERT_TRUE(game.Try(m.a, m.b));
        if (m.a != 14) {
            ASSERT_TRUE(game.UntilIdle());
        }
    }
    ASSERT_TRUE(game.UntilEnded());
    EXPECT_EQ(0u, game.random.Pending());
    const std::vector<std::string> lines = {"PKQN0155", "PKQN0016", "PKQN0157", "PKQN0014", "PKQN0159", "PKQN0160",
                                            "PKQN0161", "PKQN0162", "PKQN0163", "PKQN0164", "PKQN0139", "PKQN0166",
                                            "PKQN0167"};
    std::vector<std::string> said;
    for (const std::string& clip : game.kit.StartedClips())
        if (IsOneOf(clip, lines)) said.push_back(clip);
    EXPECT_EQ((std::vector<std::string>{"PKQN0016", "PKQN0162", "PKQN0139", "PKQN0167", "PKQN0014", "PKQN0160",
                                        "PKQN0159", "PKQN0161"}),
              said);
    EXPECT_EQ(1, game.Count("PKQN0150"));
}

// Hints: the first (and the first after a match) repeats the prompt; later ones light up
// the partner of the dug-up spot, or with none dug up the first pair not found, with the
// input locked while they show. None is logged.
TEST(FossilPairsDigTest, HintsPromptThenLightUpAPartnerOrAPair) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    ASSERT_TRUE(game.UntilIdle());
    const long prompts = game.Count("PKQN0149");

    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(2);
    EXPECT_EQ(prompts + 1, game.Count("PKQN0149"));
    EXPECT_EQ(1, game.Count("h_TROM_HintButtonSfx_6"));
    ASSERT_TRUE(game.UntilIdle());

    // None dug up: the first pair lights up while the input is locked.
    ASSERT_TRUE(game.kit.TapAt("HintButton", "Centre"));
    game.kit.Pump(4);
    EXPECT_TRUE(scene->IsInputLocked());
    EXPECT_EQ(mw::HashConst("Highlight"), scene->GetChoice(0)->GetCurrentSequenceHash());
    EXPECT_EQ(mw::HashConst("Highlight"), scene->GetChoice(1)->GetCurrentSequenceHash());
    EXPECT_EQ(mw::HashConst("Valid"), scene->GetChoice(2)->GetCurrentSequenceHash());
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(1, game.Count("PKQN0170"));
    EXPECT_EQ(mw::HashConst("Valid"), scene->GetChoice(0)->GetCurrentSequenceHash());

    // Spot 2 dug up: its partner 3 lights up, the input stays open.
    game.TapChoice(2);
    game.kit.Pump(2);
    ASSERT_TRUE(game.UntilIdle());
    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(3);
    EXPECT_FALSE(scene->IsInputLocked());
    EXPECT_EQ(mw::HashConst("Highlight"), scene->GetChoice(3)->GetCurrentSequenceHash());
    EXPECT_EQ(2, game.Count("PKQN0170"));
    ASSERT_TRUE(game.UntilIdle());

    // The match: the next hint is the prompt again.
    game.TapChoice(3);
    game.kit.Pump(2);
    ASSERT_TRUE(game.UntilIdle());
    EXPECT_EQ(0u, scene->GetHintCount());
    // A found spot's line is cut by a hint.
    game.TapChoice(2);
    game.kit.Pump(2);
    game.kit.Kit().TapButtons(mw::BUTTON_HINT);
    game.kit.Pump(2);
    const std::vector<std::string> stopped = game.kit.Kit().StoppedClips();
    EXPECT_EQ(1, std::count(stopped.begin(), stopped.end(), "PKQN0151"));
    EXPECT_EQ(prompts + 2, game.Count("PKQN0149"));
    EXPECT_TRUE(game.kit.LogLines("HintRequest").empty());
    EXPECT_EQ(4, game.Count("h_TROM_HintButtonSfx_6"));
}

// Taps beside the spots: the first asks to dig ("PKQN0152"), later ones click dead. The
// idle prompt comes after 10 s with nothing queued, then every 30 s.
TEST(FossilPairsDigTest, MissesAndIdlePrompts) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    ASSERT_TRUE(game.UntilIdle());
    const long prompts = game.Count("PKQN0149");
    game.kit.Wait(9500);
    EXPECT_EQ(prompts, game.Count("PKQN0149"));
    game.kit.Wait(1000);
    EXPECT_EQ(prompts + 1, game.Count("PKQN0149"));
    ASSERT_TRUE(game.UntilIdle());
    game.kit.Wait(28000);
    EXPECT_EQ(prompts + 1, game.Count("PKQN0149"));
    game.kit.Wait(3500);
    EXPECT_EQ(prompts + 2, game.Count("PKQN0149"));
    ASSERT_TRUE(game.UntilIdle());

    for (int miss = 1; miss <= 3; ++miss) {
        game.kit.Kit().Tap(240, 255);
        game.kit.Pump(2);
        EXPECT_EQ(1, game.Count("PKQN0152"));
        EXPECT_EQ(miss - 1, game.Count("h_TROM_DeadClickSfx_6"));
        ASSERT_TRUE(game.UntilIdle());
    }
    EXPECT_FALSE(scene->IsInputLocked());
    EXPECT_TRUE(game.kit.AnswerLines().empty());
}

// The d-pad alternates between the stylus reminder and a click, A is silent, and B asks
// whether to leave.
TEST(FossilPairsDigTest, DpadRemindsAIsSilentAndBAsksToLeave) {
    FossilGame game;
    game::A5cScene* scene = game.StartInOrder(1);
    ASSERT_TRUE(game.UntilIdle());
    const long clicks = game.Count("h_TROM_DefaultClickSfx_6");
    const struct {
        std::uint32_t button;
        long reminders, clicks;
    } presses[] = {{mw::BUTTON_DPAD_LEFT, 1, 0}, {mw::BUTTON_DPAD_RIGHT, 1, 1}, {mw::BUTTON_DPAD_UP, 2, 1},
                   {mw::BUTTON_A, 2, 1}};
    for (const auto& p : presses) {
        game.kit.Kit().TapButtons(p.button);
        game.kit.Pump(2);
        if (p.reminders > 1 && p.button != mw::BUTTON_A) {
            EXPECT_TRUE(scene->GetStylusHint()->GetVisible());
        }
        ASSERT_TRUE(game.UntilIdle());
        EXPECT_EQ(p.reminders, game.Count("PKNA0202"));
        EXPECT_EQ(clicks + p.clicks, game.Count("h_TROM_DefaultClickSfx_6"));
    }
    EXPECT_FALSE(scene->GetStylusHint()->GetVisible());
    game.kit.Kit().TapButtons(mw::BUTTON_B);
    game.kit.Pump(3);
    EXPECT_EQ(1u, game.kit.ExitPopUp().targets.size());
}

} // namespace
} // namespace fossiltest
