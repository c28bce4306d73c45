// Whole plays of fill in the blank on the game's stack: the story's step and level pick
// the questions, the right picture is tapped three times, the answers are logged under
// the questions' log ids and the round is stored in the activity's save entry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "framework/scene/ExitReason.h"
#include "game/activities/fillin/A2Scene.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/fillin/A2Kit.h"

namespace fillintest {
namespace {

const int kEntry = 16 - 13;

// Step 11, level 1, shuffling off: questions 0, 1 and 2, each with its right picture at
// "Object0" and the wrong ones at "Object1" and "Object2"; three right taps give three
// correct records (43, 44, 45), the round in entry 3 and the scene's end, completed.
TEST(A2PlayTest, ThreeRightTapsLogTheQuestionsAndStoreTheRound) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    // VinKel's and the teacher's praise after each right answer.
    a2.random.Push({0, 0, 1, 4, 3, 2});
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    const char* const questions[] = {"PKMT0081", "PKMT0082", "PKMT0083"};
    const char* const answers[] = {"PKMT0115", "PKMT0116", "PKMT0117"};
    const char* const named[] = {"PKQN0099", "PKQN0100", "PKQN0101"};
    for (int q = 0; q < 3; ++q) {
        SCOPED_TRACE(testing::Message() << "question " << q);
        ASSERT_TRUE(a2.WaitUntilAnswerable());
        EXPECT_EQ(static_cast<std::uint32_t>(q), scene.GetQuestionIndex());
        EXPECT_EQ(static_cast<std::uint32_t>(q), static_cast<std::uint32_t>(scene.GetQuestionData()->m_QuestionId));
        // The idle count starts at 0, later at -5000, and runs only since input opened.
        const mw::FixedPoint start = q == 0 ? mw::FixedPoint(0) : mw::FixedPoint(-5000);
        EXPECT_GE(scene.GetIdleTimer(), start);
        EXPECT_LE(scene.GetIdleTimer(), start + mw::FixedPoint(200));
        for (int slot = 0; slot < 3; ++slot) {
            const mw::Vector3 at = scene.GetBackgroundAnim()->GetPoint(
                mw::HashString(("Object" + std::to_string(slot)).c_str()), -1, mw::CURRENT_SEQUENCE_HASH);
            EXPECT_EQ(at.x, scene.GetChoiceAnim(slot)->GetPosition().x) << slot;
            EXPECT_EQ(at.y, scene.GetChoiceAnim(slot)->GetPosition().y) << slot;
        }
        EXPECT_EQ(1, a2.Count(questions[q]));
        a2.TapSlot(0);
        a2.kit.Pump(2);
        EXPECT_TRUE(scene.IsInputLocked());
        ASSERT_TRUE(a2.WaitUntil([&] { return a2.Count(answers[q]) == 1 || !a2.HasScene(); }));
        EXPECT_EQ(1, a2.Count(named[q]));
    }

    ASSERT_TRUE(a2.WaitUntil([&] { return !a2.kit.DoneSceneReasons().empty(); }));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), a2.kit.DoneSceneReasons());
    EXPECT_EQ((Ids{43, 44, 45}), a2.LoggedIds("CorrectAnswer"));
    EXPECT_TRUE(a2.LoggedIds("WrongAnswer").empty());
    EXPECT_EQ((Names{"[Correct Answer]", "[Correct Answer]", "[Correct Answer]"}), a2.kit.AnswerLines());
    EXPECT_EQ(0u, a2.random.Pending());

    a2.kit.Pump(30);
    game::GameSaveGameData saved;
    ASSERT_TRUE(a2.kit.ReadSavedRecord(saved));
    EXPECT_EQ(1u, saved.ActivityRound[kEntry]);
    EXPECT_EQ(3u, saved.ActivityCa[kEntry]);
    EXPECT_EQ(0u, saved.ActivityWa[kEntry]);
}

} // namespace
} // namespace fillintest
