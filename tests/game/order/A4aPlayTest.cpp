// Whole plays of put in order on the game's stack, and the answer flow of its question
// manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/question/QuestionManager.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/order/OrderKit.h"
#include "tests/support/ScriptedRandom.h"

namespace ordertest {
namespace {

using mwfw::QuestionManager;

// The clips of a play from the intro on, without the objects' names.
std::vector<std::string> Spoken(const std::vector<std::string>& clips) {
    std::vector<std::string> out;
    for (const std::string& c : clips)
        if (c.compare(0, 2, "PK") == 0 || c.compare(0, 7, "h_TROM_") == 0) out.push_back(c);
    return out;
}

// Level 1, in the order asked: Pirra to slot 0, MrTrumbal to slot 1. Each right drop
// gets the answer sound and VinKel's praise, the first the next prompt; after the last,
// Quon's and VinKel's closing lines, one more correct answer without a record, and the
// scene ends completed with the round in the activity's save entry.
TEST(A4aPlayTest, LevelOnePlayedInOrderEndsCompletedWithTheRoundSaved) {
    testsupport::ScriptedRandom random;
    OrderKit kit(1);
    random.Push({1, 2, 3}); // the objects' places swapped; praise 2, then 3
    ASSERT_TRUE(kit.StartOrder());
    ASSERT_TRUE(kit.RunIntro());
    EXPECT_EQ(106u, kit.Questions().m_LogId);
    EXPECT_EQ((std::vector<std::string>{"PKQN0113", "PKQN0115"}), Spoken(kit.StartedClips()));
    EXPECT_TRUE(kit.Settle());
    kit.Kit().ClearClips();

    ASSERT_TRUE(kit.DragToSlot(0, 0));
    EXPECT_EQ(QuestionManager::eFeedbackCa, kit.Questions().GetState());
    EXPECT_TRUE(kit.Object(0)->m_bPlaced);
    EXPECT_EQ(kit.SlotPosition(0), kit.Object(0)->GetPosition());
    ASSERT_TRUE(kit.Settle());
    ASSERT_TRUE(kit.DragToSlot(1, 1));
    ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 1200));

    EXPECT_EQ((std::vector<std::string>{"PKQN0122", "h_TROM_CorrectAnswerSfx_6", "PKVK0043", "PKQN0116", "PKQN0123",
                                        "h_TROM_CorrectAnswerSfx_6", "PKVK0044b", "PKQN0126", "PKVK0071"}),
              Spoken(kit.StartedClips()));
    EXPECT_EQ((std::vector<std::string>{"[Correct Answer]", "[Correct Answer]", "[Correct Answer]"}), kit.AnswerLines());
    EXPECT_EQ(2u, kit.LogLines("CorrectAnswer").size());
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), kit.DoneSceneReasons());
    // Quon swam back for the outro, and VinKel came on at the outro's own place for him.
    ASSERT_NE(nullptr, kit.Order());
    EXPECT_EQ(mw::HashConst("Outro"), kit.Order()->GetBackground()->GetCurrentSequenceHash());
    EXPECT_EQ(kit.BackgroundPoint("VinKel"), OrderKit::XY(kit.Order()->GetVinKelAnim()->GetPosition()));
    EXPECT_TRUE(kit.Order()->GetVinKelAnim()->GetVisible());
    const std::vector<std::string> states = kit.StateNames();
    ASSERT_GE(states.size(), 2u);
    EXPECT_EQ((std::vector<std::string>{"RoundComplete", "Leaving"}),
              std::vector<std::string>(states.end() - 2, states.end()));

    game::GameSaveGameData saved;
    ASSERT_TRUE(kit.ReadSavedRecord(saved));
    EXPECT_EQ(1u, saved.ActivityRound[OrderKit::kSaveIndex]);
    // Only the first drop of the play is counted.
    EXPECT_EQ(1u, saved.ActivityCa[OrderKit::kSaveIndex]);
    EXPECT_EQ(0u, saved.ActivityWa[OrderKit::kSaveIndex]);
}

} // namespace
} // namespace ordertest

namespace ordertest {
namespace {

// The answer states rest where the drop put them: unlike the standard managers, put in
// order does not move on to state 10 after its feedback, and its FeedbackComplete is the
// framework's. GameFinished turns correct-answer logging off, runs the correct-answer
// feedback once more (no record; counted only while the play's first answer is still
// open), queues state 11, whose round completion queues state 12 and the completed end.
TEST(A4aQuestionManagerTest, AnswerStatesRestAndGameFinishedAddsAnUnloggedCorrectAnswerThenEnds) {
    const struct {
        const char* name;
        std::vector<QuestionManager::eState> before; // set one after another
        std::uint32_t ca, wa;                        // saved after the end
        std::size_t caRecords, waRecords;
    } cases[] = {
        {"no answer before", {}, 1, 0, 0, 0},
        {"a right answer first", {QuestionManager::eFeedbackCa}, 1, 0, 1, 0},
        {"a wrong answer first", {QuestionManager::eFeedbackWa, QuestionManager::eFeedbackCa}, 0, 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScriptedRandom random;
        OrderKit kit(1);
        ASSERT_TRUE(kit.StartOrder());
        ASSERT_TRUE(kit.RunIntro());
        ASSERT_TRUE(kit.Settle());
        game::A4aQuestionManager& questions = kit.Questions();
        EXPECT_EQ(QuestionManager::eInstruction, questions.GetState());
        for (QuestionManager::eState state : c.before) {
            questions.SetState(state);
            EXPECT_EQ(state, questions.GetState());
        }
        const std::size_t lines = kit.AnswerLines().size();
        EXPECT_EQ(c.before.size(), lines);

        kit.ClearStates();
        questions.GameFinished();
        EXPECT_FALSE(questions.GetCaLoggingActive());
        EXPECT_TRUE(questions.GetWaLoggingActive());
        EXPECT_TRUE(questions.HadCorrectAnswer());
        ASSERT_EQ(lines + 1, kit.AnswerLines().size());
        EXPECT_EQ("[Correct Answer]", kit.AnswerLines().back());
        EXPECT_TRUE(kit.StateNames().empty()) << "state 11 is queued, not set";
        ASSERT_TRUE(kit.PumpUntil([&] { return !kit.DoneSceneReasons().empty(); }, 60));
        EXPECT_EQ((std::vector<std::string>{"RoundComplete", "Leaving"}), kit.StateNames());
        EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), kit.DoneSceneReasons());
        EXPECT_EQ(c.caRecords, kit.LogLines("CorrectAnswer").size());
        EXPECT_EQ(c.waRecords, kit.LogLines("WrongAnswer").size());
        game::GameSaveGameData saved;
        ASSERT_TRUE(kit.ReadSavedRecord(saved));
        EXPECT_EQ(1u, saved.ActivityRound[OrderKit::kSaveIndex]);
        EXPECT_EQ(c.ca, saved.ActivityCa[OrderKit::kSaveIndex]);
        EXPECT_EQ(c.wa, saved.ActivityWa[OrderKit::kSaveIndex]);
    }
}

} // namespace
} // namespace ordertest
