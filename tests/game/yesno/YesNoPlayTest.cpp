// Whole plays of yes or no, as the story opens it: the introductory question of step 4 at
// each level, and the three questions of step 7 at level 2 with the pet's finale.
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/yesno/YesNoKit.h"

namespace yesnotest {
namespace {

const int kSlot = 17 - 13;

TEST(YesNoPlayTest, StepFourAsksTheMilkIntroducesBothBubblesAndEndsAfterTheThanks) {
    const struct {
        std::uint32_t level;
        Names thanks;
    } rows[] = {{1, {"PKMT0034", "PKMT0035"}}, {2, {"PKMT0034", "PKMT0035"}}, {3, {"PKMT0038"}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "level " << row.level);
        YesNoPlay play;
        testsupport::GameActivityKit& kit = play.kit;
        game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo1, row.level);
        ASSERT_TRUE(play.UntilInput());
        const game::A3QuestionData& data = *scene.GetQuestionData();
        EXPECT_EQ("Milk", data.m_Items[0]);
        EXPECT_EQ(1u, data.m_NumItems);
        EXPECT_EQ(1u, scene.GetA3QuestionManager().GetLevel());
        EXPECT_EQ(1u, scene.GetA3QuestionManager().GetSublevel());
        // The question, then the narrator on the highlighted Yes and No bubbles.
        EXPECT_EQ((Names{"PKMT0008", "PKNA0204", "PKNA0205"}), play.Lines());
        EXPECT_EQ(mw::HashConst("NoHighlight"), scene.GetChoiceAnim(false)->GetCurrentSequenceHash());
        EXPECT_EQ(mw::HashConst("YesHighlight"), scene.GetChoiceAnim(true)->GetCurrentSequenceHash());
        // The item shows in its colour where the background puts it.
        kit.Pump(1);
        EXPECT_EQ((testsupport::Rgba{0xF0, 0xF0, 0xF0, 0xFF}), kit.Kit().Pixel(350, 96));

        play.TapChoice(true);
        ASSERT_TRUE(play.UntilEnded());
        Names expected = {"PKMT0008", "PKNA0204", "PKNA0205", "h_TROM_CorrectAnswerSfx_6", "PKVK0032"};
        expected.insert(expected.end(), row.thanks.begin(), row.thanks.end());
        EXPECT_EQ(expected, play.Lines());
        EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
        EXPECT_EQ(nullptr, kit.FindAnimation("A3_Frothdog"));
        EXPECT_EQ((Names{"[Correct Answer]"}), kit.AnswerLines());
        EXPECT_EQ(1u, kit.LogLines("CorrectAnswer").size());
        EXPECT_EQ(1u, kit.Slot(kSlot).ca);
        EXPECT_EQ(1u, kit.Slot(kSlot).round);
    }
}

// Sets 4, 5 and 6, answered yes, no, no: three, two and two items pop in; VinKel and the
// teacher's line for each set after each right answer; after the third the closing line,
// the bubbles go and the pet's finale pops bubbles on its "SoundFX" frames; the round is
// saved under activity 17 and the scene ends with reason 2.
TEST(YesNoPlayTest, StepSevenAtLevelTwoAsksSetsFourToSixThenTheFinale) {
    YesNoPlay play;
    testsupport::GameActivityKit& kit = play.kit;
    game::A3Scene& scene = play.Start(game::GameFlowStep::eParkYesOrNo2, 2);
    const struct {
        std::uint32_t set;
        Names items;
        bool yes;
        Names lines;
    } questions[] = {
        {4, {"Milk", "Paperbag", "SodaCan"}, true, {"PKMT0012", "h_TROM_CorrectAnswerSfx_6", "PKVK0032", "PKMT0042"}},
        {5, {"CandyWrapper", "Feather"}, false, {"PKMT0013", "h_TROM_CorrectAnswerSfx_6", "PKVK0033", "PKMT0043"}},
        {6, {"CarrotTop", "BananaPeel"}, false,
         {"PKMT0014", "h_TROM_CorrectAnswerSfx_6", "PKVK0033", "PKMT0044", "PKMT0070"}},
    };
    for (std::uint32_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(testing::Message() << "question " << i);
        const std::size_t before = play.Lines().size();
        ASSERT_TRUE(play.UntilInput());
        EXPECT_EQ(i, scene.GetQuestionIndex());
        const game::A3QuestionData& data = *scene.GetQuestionData();
        EXPECT_EQ(questions[i].set, data.m_QuestionSet);
        EXPECT_EQ(questions[i].yes, data.m_AnswerYes);
        Names shown;
        for (std::uint32_t n = 0; n < data.m_NumItems; ++n) shown.push_back(data.m_Items[n]);
        EXPECT_EQ(questions[i].items, shown);
        EXPECT_EQ(questions[i].items.size(), kit.Instances("A3_Questions").size());
        play.TapChoice(questions[i].yes);
        ASSERT_TRUE(play.WaitUntil([&] { return scene.GetQuestionIndex() > i || kit.FindAnimation("A3_Frothdog"); }));
        Names lines = play.LinesSince(before);
        EXPECT_EQ(questions[i].lines, lines);
    }
    EXPECT_EQ(7, play.Count("SFX_BubblePops")) << "one pop per item";
    kit.Pump(3); // the queued steps that take the bubbles away
    EXPECT_FALSE(scene.GetChoiceAnim(false)->GetVisible());
    EXPECT_FALSE(scene.GetChoiceAnim(true)->GetVisible());
    ASSERT_TRUE(play.UntilEnded());
    EXPECT_EQ(9, play.Count("SFX_BubblePops")) << "the finale's two";
    EXPECT_EQ(std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}, kit.DoneSceneReasons());
    EXPECT_EQ((Names{"[Correct Answer]", "[Correct Answer]", "[Correct Answer]"}), kit.AnswerLines());
    EXPECT_EQ((Names{"CorrectAnswer\t12\t\t", "CorrectAnswer\t13\t\t", "CorrectAnswer\t14\t\t"}),
              kit.LogLines("CorrectAnswer"));
    EXPECT_EQ(3u, kit.Slot(kSlot).ca);
    EXPECT_EQ(0u, kit.Slot(kSlot).wa);
    EXPECT_EQ(1u, kit.Slot(kSlot).round);
    game::GameSaveGameData saved;
    ASSERT_TRUE(kit.ReadSavedRecord(saved));
    EXPECT_EQ(3u, saved.ActivityCa[kSlot]);
    EXPECT_TRUE(play.random.Log().empty()) << "the fixed sets draw nothing";
}

} // namespace
} // namespace yesnotest
