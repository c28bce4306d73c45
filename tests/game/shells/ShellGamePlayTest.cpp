// Whole plays of the shell game on the game's stack, their draws scripted: the swaps each
// level shows and at which speeds, the shells riding the background's places, the ball
// found in both questions, the won play counted and the scene ended with reason 2.
#include <gtest/gtest.h>

#include <vector>

#include "framework/question/QuestionManager.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/minigames/shells/A5aScene.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/shells/ShellGameKit.h"

namespace shelltest {
namespace {

using mwfw::QuestionManager;

struct PlayCase {
    std::uint32_t level;
    std::vector<std::uint32_t> draws; // every draw of the play, in order
    std::uint32_t firstFound;         // where the ball ends in each question
    std::uint32_t secondFound;
    std::vector<SwapStarted> firstSwaps;
    std::vector<SwapStarted> secondSwaps;
    std::vector<std::string> lines; // the voice lines the draws pick, in order
};

std::vector<SwapStarted> Same(const char* swap, int fps, int times) {
    return std::vector<SwapStarted>(static_cast<std::size_t>(times), SwapStarted{Hash(swap), fps});
}

std::vector<std::string> VoiceLines(const std::vector<std::string>& clips) {
    std::vector<std::string> lines;
    for (const std::string& clip : clips)
        if (clip.compare(0, 4, "PKQN") == 0) lines.push_back(clip);
    return lines;
}

// Levels 1 and 3 come through the world's bonus step, 2 and 3 from the activity picker:
// each plays its 2 x level + 1 swaps per question at its speeds, the second question adds
// the swap that brings the ball under shell 0 or 1 (level 2: it lies there already), and
// the ball is where the swaps carried it.
TEST(ShellGamePlayTest, EachLevelShufflesItsSwapsAndBothFindsEndThePlay) {
    const PlayCase cases[] = {
        {1,
         {0, 4, 5, /*after*/ 1, /*praise*/ 0, /*second*/ 3, 3, 5, /*target*/ 1, /*intro*/ 2, /*after*/ 0, /*praise*/ 2},
         2, 1,
         {{Hash("Swap01"), 12}, {Hash("Swap13"), 12}, {Hash("Swap23"), 12}},
         {{Hash("Swap12"), 12}, {Hash("Swap12"), 12}, {Hash("Swap23"), 12}, {Hash("Swap13"), 12}},
         {"PKQN0127", "PKQN0128", "PKQN0130", "PKQN0086", "PKQN0138", "PKQN0129", "PKQN0135", "PKQN0145"}},
        {2,
         {1, 5, 5, 0, 0, 1, 2, 2, 3, 4, /*after*/ 2, /*praise*/ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, /*target*/ 1,
          /*intro*/ 0, /*after*/ 1, /*praise*/ 0},
         0, 1,
         {{Hash("Swap02"), 17}, {Hash("Swap23"), 12}, {Hash("Swap01"), 13}, {Hash("Swap03"), 14}, {Hash("Swap12"), 16}},
         Same("Swap01", 12, 5),
         {"PKQN0127", "PKQN0128", "PKQN0131", "PKQN0134", "PKQN0136", "PKQN0130", "PKQN0086", "PKQN0145"}},
        {3,
         {0, 11, 0, 11, 0, 11, 0, 11, 0, 11, 0, 11, 0, 11, /*after*/ 0, /*praise*/ 1, 5, 0, 5, 0, 5, 0, 5, 0, 5, 0, 5,
          0, 5, 0, /*target*/ 0, /*intro*/ 1, /*after*/ 2, /*praise*/ 2},
         1, 0, Same("Swap01", 23, 7),
         [] {
             std::vector<SwapStarted> s = Same("Swap23", 12, 7);
             s.push_back({Hash("Swap01"), 12});
             return s;
         }(),
         {"PKQN0127", "PKQN0128", "PKQN0129", "PKQN0134", "PKQN0137", "PKQN0131", "PKQN0135", "PKQN0145"}},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level);
        ShellGame game;
        game.random.Push(c.draws);
        game::A5aScene* scene = game.Start(c.level);
        ASSERT_NE(nullptr, scene);
        EXPECT_EQ(0u, scene->GetQuestionData()->m_StartPosition);

        ASSERT_TRUE(game.RunUntilAsked());
        EXPECT_EQ(c.firstSwaps, game.swaps);
        EXPECT_EQ(c.firstFound, scene->GetQuestionData()->m_FinalPosition);
        // The shells rode the background's places, away from their own and back.
        EXPECT_GT(game.placedFrames, 0);
        EXPECT_EQ(0, game.misplaced);
        EXPECT_GT(game.offHome, 0);
        for (std::uint32_t n = 0; n < 4; ++n)
            EXPECT_EQ(ShellGame::HomeY(*scene, n), scene->GetShell(n)->GetPosition().y) << "shell " << n;
        // The pet barked when the ball was shown.
        EXPECT_GE(game.Count("SFX_FrDogBarks"), 1);

        ASSERT_TRUE(game.TapShell(c.firstFound));
        game.kit.Pump(2);
        EXPECT_EQ((std::vector<std::string>{"[Correct Answer]"}), game.kit.AnswerLines());
        game.swaps.clear();
        ASSERT_TRUE(game.RunUntilAsked());
        EXPECT_EQ(1u, scene->GetQuestionIndex());
        // The second ball starts where the first was found, under a shell lifted with
        // "Lift_ballEnd".
        EXPECT_EQ(c.firstFound, scene->GetQuestionData()->m_StartPosition);
        EXPECT_EQ(c.secondSwaps, game.swaps);
        EXPECT_EQ(c.secondFound, scene->GetQuestionData()->m_FinalPosition);

        ASSERT_TRUE(game.TapShell(c.secondFound));
        ASSERT_TRUE(game.kit.PumpUntil([&] { return !game.kit.DoneSceneReasons().empty(); }, 1500));
        EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), game.kit.DoneSceneReasons());
        EXPECT_EQ(0u, game.random.Pending());
        EXPECT_EQ(c.lines, VoiceLines(game.kit.StartedClips()));
        EXPECT_EQ((std::vector<std::string>{"[Correct Answer]", "[Correct Answer]"}), game.kit.AnswerLines());

        game.kit.Pump(60);
        game::GameSaveGameData saved;
        ASSERT_TRUE(game.kit.ReadSavedRecord(saved));
        EXPECT_EQ(1u, saved.ShellSpecialWins);
        const int slot = 21 - 13;
        EXPECT_EQ(1u, saved.ActivityRound[slot]);
        EXPECT_EQ(2u, saved.ActivityCa[slot]);
        EXPECT_EQ(0u, saved.ActivityWa[slot]);
        // No answer records: this game logs none.
        EXPECT_TRUE(game.kit.LogLines("CorrectAnswer").empty());
    }
}

} // namespace
} // namespace shelltest
