// Whole plays of match one of three on the game's stack: the park's four questions in
// order, the city with wrong answers and its achievement, the draws that pick the
// questions and place the right choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveBase.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/match/A4cPlayKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using matchtest::A4cPlayKit;
typedef std::vector<std::string> Names;
typedef std::vector<std::uint32_t> Values;

const int kSaveEntry = 20 - 13;

// The log number field of each record of that kind.
std::vector<std::string> LogNumbers(const A4cPlayKit& kit, const std::string& kind) {
    std::vector<std::string> numbers;
    for (const std::string& line : kit.LogLines(kind)) {
        const std::string::size_type a = line.find('\t');
        const std::string::size_type b = line.find('\t', a + 1);
        numbers.push_back(line.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1));
    }
    return numbers;
}

Values Range(std::uint32_t from, std::uint32_t to) {
    Values v;
    for (std::uint32_t i = from; i <= to; ++i) v.push_back(i);
    return v;
}

// Values that leave a bag of n in its order: draw i gives i.
Values Unshuffled(std::uint32_t n) { return Range(1, n - 1); }

mw::Vector3 BackgroundPoint(game::A4cScene& scene, const std::string& name) {
    return scene.GetBackground()->GetPoint(mw::HashString(name.c_str()), -1, mw::CURRENT_SEQUENCE_HASH);
}

TEST(A4cScenePlay, ParkLevelOneAsksItsFourQuestionsInOrderAndEndsWithTheRoundSaved) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    random.ClearLog();
    random.Push(Unshuffled(9)); // question 0's wrong choices: the first two candidates
    random.Push({0, 0});        // places 0, 1, 2 become 2, 0, 1
    game::A4cScene& scene = kit.Start(13, 0, 1);
    Values bounds = Range(2, 9);
    bounds.insert(bounds.end(), {2, 3});
    EXPECT_EQ(bounds, random.Bounds());
    EXPECT_EQ(0u, random.Pending());
    EXPECT_EQ(4u, scene.GetQuestionCount());

    ASSERT_TRUE(kit.FinishIntro());
    EXPECT_EQ(1, kit.Started("PKPR0125"));
    EXPECT_EQ(1, kit.Started("PKNA0114"));
    // Slot 0 holds the right choice and stands on the third answer place.
    const mw::Vector3 answer2 = BackgroundPoint(scene, "Answer2");
    EXPECT_EQ(answer2.x, scene.GetChoiceAnim(0)->GetPosition().x);
    EXPECT_EQ(answer2.y, scene.GetChoiceAnim(0)->GetPosition().y);
    EXPECT_EQ(BackgroundPoint(scene, "Answer0").x, scene.GetChoiceAnim(1)->GetPosition().x);
    const std::uint32_t shown[3] = {A4cPlayKit::Showing(scene.GetChoiceAnim(0)),
                                    A4cPlayKit::Showing(scene.GetChoiceAnim(1)),
                                    A4cPlayKit::Showing(scene.GetChoiceAnim(2))};
    EXPECT_EQ((Values{mw::HashConst("Grass"), mw::HashConst("ToothFossil"), mw::HashConst("PlantFossil")}),
              (Values{shown[0], shown[1], shown[2]}));

    const char* const items[4] = {"Rabbit", "Bird", "Squirrel", "Frothdog"};
    for (std::uint32_t q = 0; q < 4; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_EQ(q, scene.GetQuestionData()->m_QuestionId);
        EXPECT_EQ(mw::HashString(items[q]), A4cPlayKit::Showing(scene.GetItemAnim()));
        ASSERT_TRUE(kit.AnswerRight());
    }

    EXPECT_EQ(Names(4, "[Correct Answer]"), kit.AnswerLines());
    EXPECT_EQ((Names{"70", "71", "72", "73"}), LogNumbers(kit, "CorrectAnswer"));
    EXPECT_TRUE(kit.LogLines("WrongAnswer").empty());
    // VinKel named each right choice; the closing line came before the end.
    for (const char* line : {"PKVK0045", "PKVK0046", "PKVK0047", "PKVK0048", "PKPR0127"})
        EXPECT_EQ(1, kit.Started(line)) << line;
    EXPECT_EQ(4, kit.Started("h_TROM_CorrectAnswerSfx_6"));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), kit.DoneSceneReasons());
    // The park awards no achievement.
    EXPECT_TRUE(kit.LogLines("AchievementEarned").empty());

    kit.Pump(2);
    game::GameSaveGameData saved;
    ASSERT_TRUE(kit.ReadSavedRecord(saved));
    EXPECT_EQ(1u, saved.ActivityRound[kSaveEntry]);
    EXPECT_EQ(4u, saved.ActivityCa[kSaveEntry]);
    EXPECT_EQ(0u, saved.ActivityWa[kSaveEntry]);
}

} // namespace
