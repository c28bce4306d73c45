// Fill in the blank's scene on the game's stack: which questions a play asks, where the
// pictures stand and in which order their bubbles open, a wrong then a right answer, the
// hint's two presses, the idle re-prompt, a tap on the teacher, the end of a play by
// theme and step, and presses while the scene comes in under the bubbles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SequencerItem.h"
#include "game/activities/fillin/A2Scene.h"
#include "game/save/GameFlowStep.h"
#include "tests/game/fillin/A2Kit.h"

namespace fillintest {
namespace {

using mwfw::QuestionManager;

// The queued steps, "type what #id", head first.
Names Queued(mwfw::Sequencer& queue) {
    Names steps;
    for (auto at = queue.Begin(); at != queue.End(); ++at) {
        std::string type;
        const std::string what = testsupport::SequencerTrace::Describe(*at, type);
        steps.push_back(type + (what.empty() ? "" : " " + what) + " #" + std::to_string((*at)->GetID()));
    }
    return steps;
}

std::string Hex(std::uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// The first question of a play by the story's step and level, the pupil by the theme.
TEST(A2SceneTest, StepAndLevelPickTheQuestionsAndTheThemeThePupil) {
    const struct {
        std::uint32_t step, level, theme, first;
        const char* pupil;
    } rows[] = {
        {game::GameFlowStep::eParkFillIn, 1, 0, 0, "Quon"}, {game::GameFlowStep::eParkFillIn, 2, 0, 3, "Quon"},
        {game::GameFlowStep::eParkFillIn, 3, 0, 6, "Quon"}, {game::GameFlowStep::eCityFillIn1, 1, 1, 9, "Pirra"},
        {game::GameFlowStep::eCityFillIn1, 2, 1, 15, "Pirra"}, {game::GameFlowStep::eCityFillIn1, 3, 1, 21, "Pirra"},
        {game::GameFlowStep::eCityFillIn2, 1, 1, 12, "Pirra"}, {game::GameFlowStep::eCityFillIn2, 2, 1, 18, "Pirra"},
        {game::GameFlowStep::eCityFillIn2, 3, 2, 24, "Pirra"}, {game::GameFlowStep::eParkWorld4, 2, 0, 0, "Quon"},
        {game::GameFlowStep::eParkFillIn, 0, 1, 0, "Pirra"}, {game::GameFlowStep::eCityFillIn2, 4, 1, 0, "Pirra"},
    };
    A2Kit a2;
    A2Kit::SetShuffling(false);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << ", level " << row.level << ", theme " << row.theme);
        game::A2Scene& scene = a2.Start(row.step, row.level, row.theme);
        EXPECT_EQ(row.first, scene.GetQuestionSet());
        EXPECT_EQ(row.first, static_cast<std::uint32_t>(scene.GetQuestionData()->m_QuestionId));
        EXPECT_EQ(game::A2QuestionData(row.first).m_LoggingId, scene.GetA2QuestionManager().m_LogId);
        ASSERT_NE(nullptr, a2.kit.FindAnimation(row.pupil));
        EXPECT_EQ(a2.kit.FindAnimation(row.pupil), scene.GetPupilAnim());
        // Input is locked from the start until the pictures are out.
        EXPECT_TRUE(scene.IsInputLocked());
    }
}

// Shuffling on, the position bag drawn [2, 1, 0]: the right picture stands at "Object2",
// and the bubbles open slot 2, 1, 0, that is at "Object0", "Object1", "Object2".
TEST(A2SceneTest, ShuffledPointsPlaceThePicturesAndOrderTheBubbles) {
    A2Kit a2;
    A2Kit::SetShuffling(true);
    a2.random.Push({1, 0}); // question 0 draws nothing of its own
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    EXPECT_EQ(0u, a2.random.Pending());
    const int pointOf[3] = {2, 1, 0};
    for (int slot = 0; slot < 3; ++slot) {
        const mw::Vector3 at = scene.GetBackgroundAnim()->GetPoint(
            mw::HashString(("Object" + std::to_string(pointOf[slot])).c_str()), -1, mw::CURRENT_SEQUENCE_HASH);
        EXPECT_EQ(at.x, scene.GetChoiceAnim(slot)->GetPosition().x) << slot;
        EXPECT_EQ(at.y, scene.GetChoiceAnim(slot)->GetPosition().y) << slot;
        EXPECT_EQ(at.x, scene.GetBubbleAnim(slot)->GetPosition().x) << slot;
    }
    std::vector<int> opened;
    ASSERT_TRUE(a2.WaitUntil(
        [&] {
            for (int slot = 0; slot < 3; ++slot)
                if (scene.GetBubbleAnim(slot)->GetVisible() &&
                    std::find(opened.begin(), opened.end(), slot) == opened.end())
                    opened.push_back(slot);
            return a2.Answerable();
        },
        120000, 20));
    EXPECT_EQ((std::vector<int>{2, 1, 0}), opened);
}

// A wrong picture: the pupil names it, the wrong-answer clip, VinKel's remark, the
// picture goes, input opens and the question comes again; logged and counted once. A
// second wrong one leaves the right picture alone; the right one then pops nothing. On
// the next question a right tap at once pops both others before the praise.
TEST(A2SceneTest, WrongPicturesGoOneByOneAndOnlyTheFirstAnswerCounts) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    a2.random.Push({0, 0, 3, 4});
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    game::A2QuestionManager& questions = scene.GetA2QuestionManager();
    ASSERT_TRUE(a2.WaitUntilAnswerable());

    // Question 0 shows nest (right), Lodge and Burrow.
    const struct {
        int slot;
        const char* named;
    } wrongs[] = {{1, "PKQN0107"}, {2, "PKQN0101"}};
    for (const auto& wrong : wrongs) {
        SCOPED_TRACE(wrong.slot);
        a2.TapSlot(wrong.slot);
        a2.kit.Pump(2);
        EXPECT_TRUE(scene.IsInputLocked());
        ASSERT_TRUE(a2.WaitUntilAnswerable());
        // Input opens before the question is asked again.
        ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
        EXPECT_EQ((Names{wrong.named, "h_TROM_WrongAnswerSfx_6", "PKVK0038", "PKMT0081"}), a2.ClipsFrom(wrong.named));
        EXPECT_FALSE(scene.GetChoiceAnim(wrong.slot)->GetVisible());
        EXPECT_FALSE(scene.GetBubbleAnim(wrong.slot)->GetVisible());
        EXPECT_FALSE(scene.GetVinKelAnim()->GetVisible());
        EXPECT_EQ(QuestionManager::eFeedbackComplete, questions.GetState());
    }
    EXPECT_TRUE(scene.GetChoiceAnim(0)->GetVisible());
    EXPECT_EQ((Ids{43, 43}), a2.LoggedIds("WrongAnswer"));
    EXPECT_EQ(1u, questions.GetWaCount());

    a2.TapSlot(0);
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    EXPECT_EQ((Names{"PKQN0099", "h_TROM_CorrectAnswerSfx_6", "PKVK0035", "PKMT0033", "PKMT0115", "PKMT0082",
                     "SFX_BubblePops", "SFX_BubblePops", "SFX_BubblePops"}),
              a2.ClipsFrom("PKQN0099"));
    EXPECT_EQ((Ids{43}), a2.LoggedIds("CorrectAnswer"));
    EXPECT_EQ(0u, questions.GetCaCount());
    EXPECT_EQ(1u, scene.GetQuestionIndex());

    // Question 1: nest and Lodge pop one by one, then VinKel's and the teacher's praise.
    a2.TapSlot(0);
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    Names praised = a2.ClipsFrom("PKQN0100");
    praised.resize(std::min<std::size_t>(praised.size(), 8));
    EXPECT_EQ((Names{"PKQN0100", "h_TROM_CorrectAnswerSfx_6", "SFX_BubblePops", "SFX_BubblePops", "PKVK0037b",
                     "PKMT0114", "PKMT0116", "PKMT0083"}),
              praised);
    EXPECT_EQ((Ids{43, 44}), a2.LoggedIds("CorrectAnswer"));
    EXPECT_EQ(1u, questions.GetCaCount());
    EXPECT_EQ((Names{"[Wrong Answer]", "[Wrong Answer]", "[Correct Answer]", "[Correct Answer]"}), a2.kit.AnswerLines());
}

// The first hint press on a question repeats it; the next ones cut the untagged steps,
// mark every bubble still up and play the narrator's hint. Each press is a hint record
// under the question's log id; the state does not move to the hint.
TEST(A2SceneTest, FirstHintRepeatsTheQuestionLaterOnesMarkTheBubbles) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    game::A2QuestionManager& questions = scene.GetA2QuestionManager();
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    // A wrong answer first, so that two bubbles are left.
    a2.TapSlot(2);
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    const QuestionManager::eState state = questions.GetState();
    const std::string highlight = "BubblePop " + Hex(mw::HashString("Highlight"));
    const std::string end = "BubblePop " + Hex(mw::HashString("End"));

    ASSERT_TRUE(a2.kit.TapHotspot("HintButton"));
    a2.kit.Pump(2);
    EXPECT_EQ(1u, scene.GetHintCount());
    EXPECT_EQ(3, a2.Count("PKMT0081"));
    // While the repeat is said, the second press takes its untagged steps out.
    ASSERT_TRUE(a2.kit.TapHotspot("HintButton"));
    a2.kit.Pump(1);
    EXPECT_EQ(2u, scene.GetHintCount());
    EXPECT_EQ((Names{"HoldAnimSequence " + highlight + " #0", "HoldAnimSequence " + highlight + " #0",
                     "PlayStreamingSound PKNA0114 #0", "HoldAnimSequence " + end + " #123",
                     "HoldAnimSequence " + end + " #123"}),
              Queued(a2.Queue()));
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    EXPECT_EQ(1, a2.Count("PKNA0114"));
    for (int slot : {0, 1}) {
        EXPECT_EQ(1, scene.GetBubbleAnim(slot)->GetCurrentFrame()) << slot;
        EXPECT_TRUE(scene.GetBubbleAnim(slot)->GetVisible()) << slot;
    }
    EXPECT_FALSE(scene.GetBubbleAnim(2)->GetVisible());

    ASSERT_TRUE(a2.kit.TapHotspot("HintButton"));
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    EXPECT_EQ(2, a2.Count("PKNA0114"));
    EXPECT_EQ(3, a2.Count("PKMT0081"));
    EXPECT_EQ(state, questions.GetState());
    EXPECT_EQ((Ids{43, 43, 43}), a2.LoggedIds("HintRequest"));

    // The right answer starts the count again: the next question's first press repeats it.
    a2.TapSlot(0);
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    EXPECT_EQ(0u, scene.GetHintCount());
    ASSERT_TRUE(a2.kit.TapHotspot("HintButton"));
    a2.kit.Pump(2);
    EXPECT_EQ(2, a2.Count("PKMT0082"));
    EXPECT_EQ((Ids{43, 43, 43, 44}), a2.LoggedIds("HintRequest"));
}

// Without input the teacher repeats the question after 30 s of open input, untagged,
// and again 30 s later; on the next question the first repeat comes after 35 s.
TEST(A2SceneTest, IdleRepeatsComeAfterThirtySecondsAndLaterQuestionsWaitFiveMore) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    const struct {
        std::uint32_t ms;
        long said;
    } first[] = {{29500, 1}, {1000, 2}, {29000, 2}, {1000, 3}};
    for (const auto& step : first) {
        a2.kit.Wait(step.ms);
        EXPECT_EQ(step.said, a2.Count("PKMT0081"));
    }
    EXPECT_LE(scene.GetIdleTimer(), mw::FixedPoint(1000));

    a2.TapSlot(0);
    a2.kit.Pump(2);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    const struct {
        std::uint32_t ms;
        long said;
    } second[] = {{34500, 1}, {1000, 2}};
    for (const auto& step : second) {
        a2.kit.Wait(step.ms);
        EXPECT_EQ(step.said, a2.Count("PKMT0082"));
    }
}

// A tap on the teacher repeats the question at once while nothing is queued, and does
// nothing while something is.
TEST(A2SceneTest, TappingTheTeacherRepeatsTheQuestionOnlyWhenNothingIsQueued) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    a2.TapAnimation(scene.GetTrumbalAnim(), 24);
    a2.kit.Pump(2);
    EXPECT_EQ(2, a2.Count("PKMT0081"));
    EXPECT_FALSE(a2.Queue().IsEmpty());
    a2.TapAnimation(scene.GetTrumbalAnim(), 24);
    a2.kit.Pump(2);
    EXPECT_EQ(2, a2.Count("PKMT0081"));
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    a2.TapAnimation(scene.GetTrumbalAnim(), 24);
    a2.kit.Pump(2);
    EXPECT_EQ(3, a2.Count("PKMT0081"));
    EXPECT_TRUE(a2.kit.AnswerLines().empty());
}

// The quiz's input: A is silent; the first d-pad press with nothing queued locks input
// while the stylus prompt is said, the next one only clicks; a tap in between is not
// taken, and the idle count stands while input is locked.
TEST(A2SceneTest, TheQuizInputKeepsASilentAndLocksDuringTheStylusPrompt) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Queue().IsEmpty(); }));
    a2.kit.Kit().TapButtons(mw::BUTTON_A);
    a2.kit.Pump(2);
    EXPECT_EQ(0, a2.Count("h_TROM_DefaultClickSfx_6"));

    a2.kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
    a2.kit.Pump(3);
    EXPECT_TRUE(scene.IsInputLocked());
    EXPECT_EQ(1, a2.Count("PKNA0202"));
    const mw::FixedPoint idle = scene.GetIdleTimer();
    a2.TapSlot(0);
    a2.kit.Pump(2);
    EXPECT_TRUE(a2.kit.AnswerLines().empty());
    EXPECT_EQ(idle, scene.GetIdleTimer());
    ASSERT_TRUE(a2.WaitUntilAnswerable());
    a2.kit.Kit().TapButtons(mw::BUTTON_DPAD_LEFT);
    a2.kit.Pump(2);
    EXPECT_EQ(1, a2.Count("PKNA0202"));
    EXPECT_EQ(1, a2.Count("h_TROM_DefaultClickSfx_6"));
    EXPECT_FALSE(scene.IsInputLocked());
}

// A pause during the outro holds the whole queue: nothing is said and the scene does not
// end until the Pause button resumes it.
TEST(A2SceneTest, APauseDuringTheOutroHoldsItUntilResumed) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    a2.random.Push({0, 0, 0, 0, 0, 0});
    game::A2Scene& scene = a2.Start(game::GameFlowStep::eParkFillIn, 1, 0);
    for (int q = 0; q < 3; ++q) {
        ASSERT_TRUE(a2.WaitUntilAnswerable());
        a2.TapSlot(0);
        a2.kit.Pump(2);
    }
    ASSERT_TRUE(a2.WaitUntil([&] { return a2.Count("PKMT0204") == 1; }));
    ASSERT_TRUE(a2.kit.TapHotspot("PauseButton"));
    a2.kit.Pump(2);
    ASSERT_TRUE(scene.IsPaused());
    const std::size_t queued = a2.Queue().GetCount();
    const Names said = a2.kit.StartedClips();
    a2.kit.Wait(60000);
    EXPECT_EQ(queued, a2.Queue().GetCount());
    EXPECT_EQ(said, a2.kit.StartedClips());
    EXPECT_TRUE(a2.kit.DoneSceneReasons().empty());
    ASSERT_TRUE(a2.kit.TapHotspot("PauseButton"));
    a2.kit.Pump(2);
    EXPECT_FALSE(scene.IsPaused());
    ASSERT_TRUE(a2.WaitUntil([&] { return !a2.kit.DoneSceneReasons().empty(); }));
    EXPECT_EQ(1, a2.Count("PKVK0039"));
    EXPECT_EQ(1, a2.Count("PKQN0200"));
}

// The end of a play by theme and step: in the park the teacher and Quon speak before
// VinKel's "PKVK0039"; in the city VinKel alone, "PKVK0040" after its first fill-in and
// "PKVK0041" after its second; where no closing line exists nothing empty is handed to a
// talker. The pet barks in each, and each ends completed.
TEST(A2SceneTest, EndOfThePlayByThemeAndStep) {
    const struct {
        std::uint32_t step, theme;
        Names closing; // the clips from the third answer line on, without the barks
    } rows[] = {
        {game::GameFlowStep::eParkFillIn, 0, {"PKMT0117", "PKMT0204", "PKQN0200", "PKVK0039"}},
        {game::GameFlowStep::eCityFillIn1, 1, {"PKMT0126", "PKVK0040"}},
        {game::GameFlowStep::eCityFillIn2, 1, {"PKMT0136", "PKVK0041"}},
        {game::GameFlowStep::eParkFillIn, 1, {"PKMT0117"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << ", theme " << row.theme);
        A2Kit a2;
        A2Kit::SetShuffling(false);
        a2.random.Push({0, 0, 0, 0, 0, 0});
        a2.Start(row.step, 1, row.theme);
        for (int q = 0; q < 3; ++q) {
            ASSERT_TRUE(a2.WaitUntilAnswerable());
            a2.TapSlot(0);
            a2.kit.Pump(2);
        }
        ASSERT_TRUE(a2.WaitUntil([&] { return !a2.kit.DoneSceneReasons().empty(); }));
        EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}),
                  a2.kit.DoneSceneReasons());
        Names after = a2.ClipsFrom(row.closing[0]);
        after.erase(std::remove(after.begin(), after.end(), "SFX_FrDogHappyBarks"), after.end());
        EXPECT_EQ(row.closing, after);
        EXPECT_GE(a2.Count("SFX_FrDogHappyBarks"), 1);
        EXPECT_FALSE(a2.kit.Debug().Contains("no lip-sync list"));
        EXPECT_EQ(0, a2.Count(""));
    }
}

// The scene comes in under the bubbles after the previous step's scene: presses on the
// hint button, the d-pad, A and where the right picture will be, at every frame of the
// change, reach nothing (input is locked from construction); the play then runs as
// usual.
TEST(A2SceneTest, PressesWhileTheSceneComesInReachNothing) {
    A2Kit a2;
    A2Kit::SetShuffling(false);
    // Step 10 is no step of this scene's: question 0. Step 11 at level 2 asks question 3.
    a2.Start(game::GameFlowStep::eParkWorld3, 2, 0);
    a2.kit.Pump(2);
    ASSERT_EQ(0u, a2.Scene().GetQuestionSet());
    const auto isNewScene = [&] { return a2.HasScene() && a2.Scene().GetQuestionSet() == 3; };
    ASSERT_TRUE(a2.kit.Manager().DoneScene(mwfw::ExitReason::eCompleted));
    int inNewScene = 0;
    for (int frame = 0; frame < 200 && a2.kit.Manager().IsChangePending(); ++frame) {
        switch (frame % 4) {
        case 0: a2.kit.TapHotspot("HintButton"); break;
        case 1: a2.kit.Kit().TapButtons(mw::BUTTON_DPAD_RIGHT); break;
        case 2: a2.kit.Kit().TapButtons(mw::BUTTON_A); break;
        default: a2.kit.Kit().Tap(200, 80); break;
        }
        a2.kit.Pump(1);
        if (isNewScene()) ++inNewScene;
    }
    ASSERT_FALSE(a2.kit.Manager().IsChangePending());
    ASSERT_TRUE(isNewScene());
    EXPECT_GT(inNewScene, 2) << "the new scene stands under the bubbles for frames";
    EXPECT_EQ(game::GameFlowStep::eParkFillIn, a2.kit.Manager().Story().m_GameFlowStep);
    a2.kit.Pump(4);

    ASSERT_TRUE(a2.WaitUntilAnswerable());
    EXPECT_TRUE(a2.LoggedIds("HintRequest").empty());
    EXPECT_EQ(0, a2.Count("PKNA0202"));
    EXPECT_EQ(0, a2.Count("h_TROM_DefaultClickSfx_6"));
    EXPECT_TRUE(a2.kit.AnswerLines().empty());
    EXPECT_EQ(1, a2.Count("PKMT0084"));
    a2.TapSlot(0);
    a2.kit.Pump(2);
    EXPECT_EQ((Ids{52}), a2.LoggedIds("CorrectAnswer"));
}

} // namespace
} // namespace fillintest
