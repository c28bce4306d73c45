// Yes or no at the dig: plays of steps 42 and 46, whose questions draw their sets, items
// and answers; each question avoids the items already shown, the teacher thanks with the
// question's own line, and a level outside 1 to 3 asks set 1 with set 1's thanks.
#include <string>
#include <vector>

#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "tests/game/yesno/YesNoKit.h"

namespace yesnotest {
namespace {

struct Asked {
    std::uint32_t set;
    const char* item;
    const char* question;
    bool yes;
    const char* thanks;
};

struct DigPlay {
    const char* name;
    std::uint32_t step, level;
    std::vector<std::uint32_t> draws; // every draw of the play, in order
    std::vector<Asked> asked;
    const char* closing;
};

// Answers each question right and compares what was asked, said and drawn.
void Play(const DigPlay& row) {
    SCOPED_TRACE(row.name);
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    play.random.Push(row.draws);
    game::A3Scene& scene = play.Start(row.step, row.level);
    for (std::size_t i = 0; i < row.asked.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i);
        const Asked& a = row.asked[i];
        const std::size_t before = play.Lines().size();
        ASSERT_TRUE(play.UntilInput());
        const game::A3QuestionData& data = *scene.GetQuestionData();
        EXPECT_EQ(a.set, data.m_QuestionSet);
        EXPECT_EQ(a.item, data.m_Items[0]);
        EXPECT_EQ(a.yes, data.m_AnswerYes);
        play.TapChoice(data.m_AnswerYes);
        ASSERT_TRUE(play.WaitUntil([&] { return scene.GetQuestionIndex() > i || !kit.DoneSceneReasons().empty(); }));
        Names expected;
        if (row.step == game::GameFlowStep::eDigYesOrNo3 && i == 0) expected.push_back("PKMT0206");
        expected.push_back(a.question);
        if (a.set == 11) {
            expected.push_back("PKNA0204");
            expected.push_back("PKNA0205");
        }
        expected.push_back("h_TROM_CorrectAnswerSfx_6");
        expected.push_back(a.yes ? "PKVK0032" : "PKVK0033");
        expected.push_back(a.thanks);
        if (i + 1 == row.asked.size() && row.closing) expected.push_back(row.closing);
        EXPECT_EQ(expected, play.LinesSince(before));
    }
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_EQ(row.draws, play.random.Values());
    EXPECT_EQ(0u, play.random.Pending());
    EXPECT_FALSE(kit.Debug().Contains("no lip-sync list for []")) << "an empty line went to the talker";
}

// Step 42 draws r (of 2) for each question before the set's own draws. At level 2 a
// play asks set 14 (a trace, drawn of 4 until not shown before) and set 15 (a leaf, or
// a footprint); at level 3 it asks set 19 at least once.
TEST(YesNoDigTest, StepFortyTwoAsksBothTraceSetsAtLevelTwoAndTheNoSetAtLevelThree) {
    const DigPlay rows[] = {
        {"level 2, r 0 0 0", game::GameFlowStep::eDigYesOrNo2, 2, {0, 0, 0, 0},
         {{15, "LeafFossil1", "PKMT0028", false, "PKMT0060"},
          {15, "LeafFossil2", "PKMT0028", false, "PKMT0060"},
          {14, "FootprintFossil1", "PKMT0028", true, "PKMT0057"}},
         "PKMT0071"},
        {"level 2, r 1 1 1", game::GameFlowStep::eDigYesOrNo2, 2, {1, 2, 1, 2, 3, 1},
         {{14, "NestFossil", "PKMT0028", true, "PKMT0058"},
          {14, "EggFossil", "PKMT0028", true, "PKMT0059"},
          {15, "LeafFossil1", "PKMT0028", false, "PKMT0060"}},
         "PKMT0071"},
        {"level 2, r 1 0 1", game::GameFlowStep::eDigYesOrNo2, 2, {1, 0, 0, 1, 0, 1},
         {{14, "FootprintFossil1", "PKMT0028", true, "PKMT0057"},
          {15, "LeafFossil1", "PKMT0028", false, "PKMT0060"},
          {14, "FootprintFossil2", "PKMT0028", true, "PKMT0057"}},
         "PKMT0071"},
        {"level 2, r 0 1 0", game::GameFlowStep::eDigYesOrNo2, 2, {0, 1, 3, 0},
         {{15, "LeafFossil1", "PKMT0028", false, "PKMT0060"},
          {14, "EggFossil", "PKMT0028", true, "PKMT0059"},
          {15, "LeafFossil2", "PKMT0028", false, "PKMT0060"}},
         "PKMT0071"},
        {"level 3, r 1 1 1", game::GameFlowStep::eDigYesOrNo2, 3, {1, 1, 1},
         {{17, "ToothFossil1", "PKMT0029", true, "PKMT0061"},
          {17, "ToothFossil2", "PKMT0029", true, "PKMT0061"},
          {19, "Feather", "PKMT0029", false, "PKMT0062"}},
         "PKMT0071"},
        {"level 3, r 0 1 1", game::GameFlowStep::eDigYesOrNo2, 3, {0, 1, 1},
         {{19, "Feather", "PKMT0029", false, "PKMT0062"},
          {17, "ToothFossil1", "PKMT0029", true, "PKMT0061"},
          {17, "ToothFossil2", "PKMT0029", true, "PKMT0061"}},
         "PKMT0071"},
        {"level 3, r 1 0 0", game::GameFlowStep::eDigYesOrNo2, 3, {1, 0, 0},
         {{17, "ToothFossil1", "PKMT0029", true, "PKMT0061"},
          {19, "Feather", "PKMT0029", false, "PKMT0062"},
          {19, "CarrotTop", "PKMT0029", false, "PKMT0062"}},
         "PKMT0071"},
        // Level 1 draws r too, then set 12's answer and question: the leaves run out and
        // the third question shows the fallback tooth, asked the other way.
        {"level 1", game::GameFlowStep::eDigYesOrNo2, 1, {0, 1, 0, 1, 1, 0, 0, 1, 0},
         {{12, "LeafFossil1", "PKMT0250", true, "PKMT0055"},
          {12, "LeafFossil2", "PKMT0250", true, "PKMT0055"},
          {12, "ToothFossil2", "PKMT0027", true, "PKMT0054"}},
         "PKMT0071"},
    };
    for (const DigPlay& row : rows) Play(row);
}

// Step 46 says "PKMT0206" before its first question only; its skulls run out into the
// leg, which turns the answer round.
TEST(YesNoDigTest, StepFortySixIntroducesTheFirstQuestionAndFallsBackToTheOtherBodyPart) {
    Play({"level 1", game::GameFlowStep::eDigYesOrNo3, 1, {1, 1, 1, 1, 1, 1},
          {{13, "DinoSkull1", "PKMT0019", true, "PKMT0063"},
           {13, "DinoSkull2", "PKMT0019", true, "PKMT0063"},
           {13, "DinoLeg1", "PKMT0019", false, "PKMT0068"}},
          "PKMT0072"});
}

// A level outside 1 to 3 asks set 1, which has no dig line: the teacher thanks with set
// 1's own line instead of being handed an empty one. Step 39 asks set 11, thanked by level.
TEST(YesNoDigTest, OddLevelsAtTheDigThankWithSetOnesLineAndStepThirtyNineByLevel) {
    const DigPlay rows[] = {
        {"step 42, level 4", game::GameFlowStep::eDigYesOrNo2, 4, {1, 0, 1},
         {{1, "JuiceBottle", "PKMT0009", true, "PKMT0039"},
          {1, "JuiceBottle", "PKMT0009", true, "PKMT0039"},
          {1, "JuiceBottle", "PKMT0009", true, "PKMT0039"}},
         "PKMT0071"},
        {"step 46, level 0", game::GameFlowStep::eDigYesOrNo3, 0, {},
         {{1, "JuiceBottle", "PKMT0009", true, "PKMT0039"},
          {1, "JuiceBottle", "PKMT0009", true, "PKMT0039"},
          {1, "JuiceBottle", "PKMT0009", true, "PKMT0039"}},
         "PKMT0072"},
        {"step 39, level 2", game::GameFlowStep::eDigYesOrNo1, 2, {},
         {{11, "LeafFossil2", "PKMT0205", true, "PKMT0052"}}, nullptr},
        {"step 39, level 3", game::GameFlowStep::eDigYesOrNo1, 3, {},
         {{11, "LeafFossil2", "PKMT0205", true, "PKMT0053"}}, nullptr},
    };
    for (const DigPlay& row : rows) Play(row);
}

} // namespace
} // namespace yesnotest
