// Help while a question waits: the hint (the question again, then the narrator with both
// bubbles pressed), the idle prompt (10 s after the first question is asked, 35 s after
// a later one, then every 30 s; never while input is locked), and a tap on the teacher.
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "game/save/GameFlowStep.h"
#include "tests/game/yesno/YesNoKit.h"

namespace yesnotest {
namespace {

TEST(YesNoPromptTest, HintsRepeatTheQuestionThenPressBothBubblesAndCutWhatTheyQueued) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo2, 1);
    ASSERT_TRUE(play.UntilInput());
    const auto hint = [&] {
        const std::size_t before = play.Lines().size();
        kit.Kit().TapButtons(mw::BUTTON_HINT);
        kit.Pump(3);
        return play.LinesSince(before);
    };
    const auto sequence = [&](bool yes) { return scene.GetChoiceAnim(yes)->GetCurrentSequenceHash(); };

    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKMT0009"}), hint());
    // Pressed again while the question is said: its steps are cut and the narrator's
    // hint follows at once, both bubbles pressed, neither showing the answer.
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKNA0114"}), hint());
    EXPECT_EQ(mw::HashConst("NoPress"), sequence(false));
    EXPECT_EQ(mw::HashConst("YesPress"), sequence(true));
    // And again while the narrator speaks: his line stops and starts over.
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKNA0114"}), hint());
    const Names stopped = kit.Kit().StoppedClips();
    EXPECT_EQ(1, std::count(stopped.begin(), stopped.end(), "PKNA0114"));
    ASSERT_TRUE(play.WaitUntil([&] { return scene.GetA3QuestionManager().GetSequencer().IsEmpty(); }));
    EXPECT_EQ(mw::HashConst("NoIdle"), sequence(false));
    EXPECT_EQ(mw::HashConst("YesIdle"), sequence(true));
    EXPECT_EQ(3u, kit.LogLines("HintRequest").size());
    EXPECT_TRUE(kit.AnswerLines().empty());

    // A right answer starts the count again: the next question's first hint repeats it.
    play.TapChoice(true);
    ASSERT_TRUE(play.UntilQuestion(1));
    EXPECT_EQ("AppleCore", scene.GetQuestionData()->m_Items[0]);
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKMT0010"}), hint());
}

TEST(YesNoPromptTest, TheIdlePromptComesTenSecondsAfterTheFirstQuestionAndThirtyFiveAfterTheNext) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    play.Start(game::GameFlowStep::eParkYesOrNo2, 1);
    ASSERT_TRUE(play.UntilInput());
    const struct {
        std::uint32_t ms;
        long asked;
    } first[] = {{9500, 1}, {1000, 2}, {28000, 2}, {2000, 3}};
    for (const auto& step : first) {
        kit.Wait(step.ms);
        EXPECT_EQ(step.asked, play.Count("PKMT0009")) << "after " << step.ms << " ms more";
    }

    // The second question: locked while it is set up and asked, then 35 s.
    play.TapChoice(true);
    ASSERT_TRUE(play.UntilQuestion(1));
    const struct {
        std::uint32_t ms;
        long asked;
    } second[] = {{34000, 1}, {1500, 2}};
    for (const auto& step : second) {
        kit.Wait(step.ms);
        EXPECT_EQ(step.asked, play.Count("PKMT0010")) << "after " << step.ms << " ms more";
    }
}

TEST(YesNoPromptTest, ATapOnTheTeacherRepeatsTheQuestionOnlyWhenNothingIsQueued) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo1, 1);
    ASSERT_TRUE(play.UntilInput());
    const auto tapTeacher = [&] {
        const std::size_t before = play.Lines().size();
        kit.Pump(1);
        EXPECT_TRUE(kit.TapAt("MrTrumbal", "Mouth"));
        kit.Pump(2);
        return play.LinesSince(before);
    };
    EXPECT_EQ((Names{"PKMT0008"}), tapTeacher());
    // Busy with that line: nothing more.
    EXPECT_EQ(Names{}, tapTeacher());
    ASSERT_TRUE(play.WaitUntil([&] { return scene.GetA3QuestionManager().GetSequencer().IsEmpty(); }));
    EXPECT_EQ((Names{"PKMT0008"}), tapTeacher());
    EXPECT_TRUE(kit.AnswerLines().empty());
}

} // namespace
} // namespace yesnotest
