// Judging a tap: a wrong answer and the question that stays, one bubble per tap with No
// tested first, and a right answer's bubbles that take no second answer (nor a hint)
// until the next question has been set up.
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "tests/game/yesno/YesNoKit.h"

namespace yesnotest {
namespace {

const int kSlot = 17 - 13;

// Step 4 (yes is right): a hint, a wrong tap on No, a second hint, then Yes.
TEST(YesNoAnswerTest, AWrongTapKeepsTheQuestionAndTheHintCountThenYesEndsThePlay) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo1, 1);
    ASSERT_TRUE(play.UntilInput());
    std::size_t before = play.Lines().size();
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKMT0008"}), play.LinesSince(before)) << "the first hint repeats the question";
    ASSERT_TRUE(play.WaitUntil([&] { return scene.GetA3QuestionManager().GetSequencer().IsEmpty(); }));
    before = play.Lines().size();

    play.TapChoice(false);
    EXPECT_TRUE(scene.IsInputLocked());
    EXPECT_EQ(mw::HashConst("NoPress"), scene.GetChoiceAnim(false)->GetCurrentSequenceHash());
    EXPECT_EQ((Names{"[Wrong Answer]"}), kit.AnswerLines());
    ASSERT_TRUE(play.UntilInput());
    EXPECT_EQ((Names{"h_TROM_WrongAnswerSfx_6", "PKMT0069"}), play.LinesSince(before));
    EXPECT_EQ(mw::HashConst("NoIdle"), scene.GetChoiceAnim(false)->GetCurrentSequenceHash());
    EXPECT_FALSE(scene.IsAnswered());
    // The wrong line is picked by a draw of 1.
    EXPECT_EQ((std::vector<testsupport::Draw>{{1, 0}}), play.random.Log());
    EXPECT_EQ((Names{"WrongAnswer\t1\t\t"}), kit.LogLines("WrongAnswer"));

    // Still the second press since the last right answer: the narrator's hint.
    before = play.Lines().size();
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Pump(2);
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "PKNA0114"}), play.LinesSince(before));

    play.TapChoice(true);
    ASSERT_TRUE(play.UntilEnded());
    EXPECT_EQ((Names{"[Wrong Answer]", "[Correct Answer]"}), kit.AnswerLines());
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    // Only a question's first answer counts.
    EXPECT_EQ(0u, kit.Slot(kSlot).ca);
    EXPECT_EQ(1u, kit.Slot(kSlot).wa);
    EXPECT_EQ(2u, kit.LogLines("HintRequest").size());
}

// Both bubbles drawn on one spot: a tap there answers once, with No.
TEST(YesNoAnswerTest, ATapOnBothBubblesAnswersOnceWithNo) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    const testsupport::TileAnimPoint spot = {350, 220};
    kit.WritePanel("A3_Background", testsupport::PanelSpec(480, 272, 0x304060FFu, {"Item1", "Item2", "Item3"}, 1,
                                                           {240, 136})
                                        .Point("Character", {70, 240})
                                        .Point("VinKel", {150, 150})
                                        .Point("Object0", {350, 110})
                                        .Point("Answer0", spot)
                                        .Point("Answer1", spot));
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo1, 1);
    ASSERT_TRUE(play.UntilInput());
    ASSERT_EQ(scene.GetChoiceAnim(false)->GetPosition().x, scene.GetChoiceAnim(true)->GetPosition().x);
    const std::size_t before = play.Lines().size();
    play.TapChoice(true);
    EXPECT_EQ((Names{"[Wrong Answer]"}), kit.AnswerLines());
    EXPECT_EQ(mw::HashConst("NoPress"), scene.GetChoiceAnim(false)->GetCurrentSequenceHash());
    EXPECT_NE(mw::HashConst("YesPress"), scene.GetChoiceAnim(true)->GetCurrentSequenceHash());
    ASSERT_TRUE(play.UntilInput());
    EXPECT_EQ((Names{"h_TROM_WrongAnswerSfx_6", "PKMT0069"}), play.LinesSince(before));
}

// Step 7, level 1: after the first right answer input unlocks one frame before the next
// question is set up. A tap on the right bubble and a hint pressed in that frame are both
// let go: the answer is not counted twice, and the step that sets up the next question
// is not cut, so the play goes on.
TEST(YesNoAnswerTest, BetweenARightAnswerAndTheNextQuestionBubblesAndHintAreLetGo) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo2, 1);
    ASSERT_TRUE(play.UntilInput());
    const mw::Vector3 yes = scene.GetChoiceAnim(true)->GetPosition();
    play.TapChoice(true);
    ASSERT_TRUE(scene.IsAnswered());
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 2000));
    ASSERT_TRUE(scene.IsAnswered()) << "the next question is not set up yet";
    ASSERT_EQ(0u, scene.GetQuestionIndex());
    kit.Kit().TapButtons(mw::BUTTON_HINT);
    kit.Kit().Tap(yes.x.ToInt(), yes.y.ToInt());
    kit.Pump(2);
    EXPECT_EQ((Names{"[Correct Answer]"}), kit.AnswerLines());
    EXPECT_TRUE(kit.LogLines("HintRequest").empty());

    ASSERT_TRUE(play.UntilInput());
    EXPECT_EQ(1u, scene.GetQuestionIndex());
    EXPECT_EQ("AppleCore", scene.GetQuestionData()->m_Items[0]);
    play.TapChoice(false);
    EXPECT_EQ((Names{"[Correct Answer]", "[Correct Answer]"}), kit.AnswerLines());
}

} // namespace
} // namespace yesnotest
