// The sorting question manager's own state handlers and the end of its round.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "framework/sequencer/ChangeStateSeqItem.h"
#include "game/activities/sort/A4bQuestionManager.h"
#include "game/activities/sort/A4bScene.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "tests/game/sort/SortKit.h"

namespace {

using mwfw::QuestionManager;
typedef mwfw::ChangeStateSeqItem<QuestionManager, QuestionManager::eState> StateItem;

// Activity 19, built resting in Instruction with nothing in hand. Processing an answer
// and completing feedback do nothing (no answer counted, no move to the next question or
// the round's end); completing the round stores it and queues nothing; GameFinished
// queues state 11 and then the scene's end, completed, tagged as a scene-ending step.
TEST(SortQuestionManagerTest, HandlersDoOnlyTheirShareAndGameFinishedEndsTheScene) {
    sorttest::SortPlay play;
    play.kit.SetCounts(19 - 13, 0, 4, 2);
    ASSERT_TRUE(play.Start(0, 1));
    game::A4bQuestionManager& q = play.Questions();
    EXPECT_EQ(19u, q.GetActivityId());
    EXPECT_EQ(QuestionManager::eInstruction, q.GetState());
    EXPECT_EQ(game::A4bQuestionManager::kNoItem, q.m_DragIndex);
    EXPECT_EQ(0xFFFFFFFFu, q.m_DropIndex);
    EXPECT_EQ(play.Scene(), q.m_pScene);
    ASSERT_TRUE(play.RunToPlay());
    EXPECT_EQ(QuestionManager::eInstruction, q.GetState());
    EXPECT_EQ(1u, q.GetQuestionCount());
    EXPECT_TRUE(q.IsFirstAnswer());
    ASSERT_TRUE(q.GetSequencer().IsEmpty());

    q.SetState(QuestionManager::eProcessAnswer);
    EXPECT_EQ(QuestionManager::eProcessAnswer, q.GetState());
    EXPECT_EQ(0u, q.GetAnswerCount());

    q.SetState(QuestionManager::eFeedbackComplete);
    EXPECT_EQ(QuestionManager::eFeedbackComplete, q.GetState());
    EXPECT_EQ(1u, q.GetQuestionCount());
    EXPECT_TRUE(q.GetSequencer().IsEmpty());

    q.SetState(QuestionManager::eRoundComplete);
    EXPECT_EQ(QuestionManager::eRoundComplete, q.GetState());
    EXPECT_TRUE(q.GetSequencer().IsEmpty());
    EXPECT_EQ(1u, play.kit.Slot(19 - 13).round);
    EXPECT_EQ(4u, play.kit.Slot(19 - 13).ca);
    EXPECT_EQ(2u, play.kit.Slot(19 - 13).wa);
    play.kit.Pump(5);
    EXPECT_TRUE(play.kit.DoneSceneReasons().empty());
    EXPECT_EQ(QuestionManager::eRoundComplete, q.GetState());

    play.kit.ClearStates();
    q.GameFinished();
    mwfw::Sequencer& queue = q.GetSequencer();
    ASSERT_EQ(2u, queue.GetCount());
    const StateItem* state = dynamic_cast<StateItem*>(*queue.Begin());
    ASSERT_NE(nullptr, state);
    EXPECT_EQ(QuestionManager::eRoundComplete, state->GetState());
    game::DoneSceneSeqItem* done = dynamic_cast<game::DoneSceneSeqItem*>(*std::next(queue.Begin()));
    ASSERT_NE(nullptr, done);
    EXPECT_EQ(mwfw::ExitReason::eCompleted, done->GetReason());
    EXPECT_EQ(666u, done->GetID());

    ASSERT_TRUE(play.kit.PumpUntil([&] { return !play.kit.DoneSceneReasons().empty(); }, 10));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), play.kit.DoneSceneReasons());
    // The round was the second since the counts were last cleared: all back to 0.
    EXPECT_EQ((std::vector<std::string>{"RoundComplete"}), play.kit.StateNames());
    game::GameSaveGameData saved;
    ASSERT_TRUE(play.kit.ReadSavedRecord(saved));
    EXPECT_EQ(0u, saved.ActivityRound[19 - 13]);
    EXPECT_EQ(0u, saved.ActivityCa[19 - 13]);
}

} // namespace
