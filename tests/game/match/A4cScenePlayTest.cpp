// Whole plays of match one of three on the game's stack: the park's four questions in
// order, the city with wrong answers and its achievement, the draws that pick the
// questions and place the right choice.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/core/RandomExhaustiveBase.h"
#include "engine/core/Settings.h"
#include "framework/scene/ExitReason.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/match/A4cPlayKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using matchtest::A4cPlayKit;
typedef std::vector<std::string> Names;
typedef std::vector<std::uint32_t> Values;

const int kSaveEntry = game::SceneId::eMatchOneOfThree - game::GameQuestionManager::kBaseActivityId;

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
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eParkMatch, 0, 1);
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

// The city at level 1: two wrong taps leave only the right choice; every answer is
// logged, only the first answer of a question counts; the last right answer awards
// achievement 7, which a second finished play does not award again.
TEST(A4cScenePlay, CityWrongTapsHideTheirChoicesAndTheLastRightAnswerAwardsAchievementSevenOnce) {
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    random.ClearLog();
    random.Push({2, 0, 1});    // questions 14, 15 and 19
    random.Push({1, 2});       // asked in that order
    random.Push(Unshuffled(4)); // question 14: dog park and hospital are the wrong choices
    random.Push({1, 2});       // slot k on "Answer" k
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eCityMatch, 1, 1);
    EXPECT_EQ((Values{3, 3, 3, 2, 3, 2, 3, 4, 2, 3}), random.Bounds());
    EXPECT_EQ((Values{14, 15, 19}), (Values{scene.GetQuestionId(0), scene.GetQuestionId(1), scene.GetQuestionId(2)}));
    EXPECT_EQ(3u, scene.GetQuestionCount());
    EXPECT_EQ(BackgroundPoint(scene, "Answer0").x, scene.GetChoiceAnim(0)->GetPosition().x);
    EXPECT_EQ(kit.FindAnimation("Quon"), scene.GetCharacterAnim());
    EXPECT_EQ(nullptr, kit.FindAnimation("Pirra"));
    ASSERT_TRUE(kit.FinishIntro());
    EXPECT_EQ(1, kit.Started("PKQN0108"));

    // The dog park: VinKel names it, the wrong sound and a city line, the choice and its
    // bubble go, and Quon asks again.
    random.Push(0);
    kit.TapSlot(1);
    EXPECT_EQ(1, kit.Started("h_TROM_MenuSelectSfx_6"));
    EXPECT_EQ(mw::HashConst("DogPark_Selected"), A4cPlayKit::Showing(scene.GetChoiceAnim(1)));
    EXPECT_TRUE(scene.IsInputLocked());
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 1000));
    EXPECT_FALSE(scene.GetChoiceAnim(1)->GetVisible());
    EXPECT_FALSE(scene.GetBubbleAnim(1)->GetVisible());
    EXPECT_FALSE(scene.GetVinKelAnim()->GetVisible());
    for (const char* clip : {"PKVK0056", "h_TROM_WrongAnswerSfx_6", "PKQN0109"}) EXPECT_EQ(1, kit.Started(clip)) << clip;
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Started("PKQN0108") == 2; }, 200));

    // The hospital, tapped while Quon asks again; then only the right choice is left.
    random.Push(2);
    kit.TapSlot(2);
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 1000));
    EXPECT_EQ(1, kit.Started("PKQN0111"));
    EXPECT_FALSE(scene.GetChoiceAnim(2)->GetVisible());
    EXPECT_TRUE(scene.GetChoiceAnim(0)->GetVisible());
    ASSERT_TRUE(kit.AnswerRight());
    ASSERT_TRUE(kit.AnswerRight());
    EXPECT_TRUE(kit.LogLines("AchievementEarned").empty());
    ASSERT_TRUE(kit.AnswerRight());

    EXPECT_EQ((Names{"[Wrong Answer]", "[Wrong Answer]", "[Correct Answer]", "[Correct Answer]", "[Correct Answer]"}),
              kit.AnswerLines());
    EXPECT_EQ((Names{"74", "74"}), LogNumbers(kit, "WrongAnswer"));
    EXPECT_EQ((Names{"74", "75", "76"}), LogNumbers(kit, "CorrectAnswer"));
    EXPECT_EQ((Names{"AchievementEarned\t34"}), kit.LogLines("AchievementEarned"));
    EXPECT_EQ(1, kit.Started("PKQN0112"));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), kit.DoneSceneReasons());
    kit.Pump(2);
    game::GameSaveGameData saved;
    ASSERT_TRUE(kit.ReadSavedRecord(saved));
    EXPECT_EQ(1u, saved.ActivityRound[kSaveEntry]);
    EXPECT_EQ(2u, saved.ActivityCa[kSaveEntry]);
    EXPECT_EQ(1u, saved.ActivityWa[kSaveEntry]);
    EXPECT_EQ(1u, saved.AchievementEarned[7]);

    // Played again to the end: nothing new.
    ASSERT_TRUE(kit.SettleSceneChange());
    kit.Start(game::GameFlowStep::eCityMatch, 1, 1);
    ASSERT_TRUE(kit.FinishIntro());
    for (int q = 0; q < 3; ++q) ASSERT_TRUE(kit.AnswerRight()) << q;
    EXPECT_EQ(1u, kit.LogLines("AchievementEarned").size());
}

// The questions of a play by story step and level, and the draws that choose them. The
// dig at level 2 with the bag script {0, 2, 3, 4, 5} swaps its first two.
TEST(A4cScenePlay, QuestionSetsFollowStepAndLevel) {
    const struct {
        std::uint32_t step, theme, level;
        Values script;
        Values bounds; // the first draws
        Values ids;
    } rows[] = {
        {game::GameFlowStep::eParkMatch, 0, 1, {}, {}, {0, 1, 2, 3}},
        {game::GameFlowStep::eParkMatch, 0, 2, {}, {}, {4, 5, 6, 7}},
        {game::GameFlowStep::eParkMatch, 0, 3, {}, {}, {8, 9, 10, 11}},
        // Level 0 plays the first level's questions rather than wrapping past the table.
        {game::GameFlowStep::eParkMatch, 0, 0, {}, {}, {0, 1, 2, 3}},
        {game::GameFlowStep::eCityMatch, 1, 1, {0, 1, 2, 1, 2}, {3, 3, 3, 2, 3}, {12, 16, 20}},
        {game::GameFlowStep::eCityMatch, 1, 2, {0, 1, 2, 1, 2}, {3, 3, 3, 2, 3}, {21, 25, 29}},
        {game::GameFlowStep::eCityMatch, 1, 3, {1, 0, 2, 0, 0}, {3, 3, 3, 2, 3}, {38, 31, 33}},
        {game::GameFlowStep::eDigMatch, 2, 1, {1, 2}, {2, 3}, {39, 40, 41}},
        {game::GameFlowStep::eDigMatch, 2, 2, {0, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {43, 42, 44}},
        {game::GameFlowStep::eDigMatch, 2, 3, {1, 2, 3, 4, 5}, {2, 3, 4, 5, 6}, {48, 49, 50}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "step " << row.step << " level " << row.level);
        testsupport::ScriptedRandom random;
        A4cPlayKit kit;
        random.ClearLog();
        random.Push(row.script);
        game::A4cScene& scene = kit.Start(row.step, row.theme, row.level);
        Values ids;
        for (std::uint32_t i = 0; i < scene.GetQuestionCount(); ++i) ids.push_back(scene.GetQuestionId(i));
        EXPECT_EQ(row.ids, ids);
        Values bounds = random.Bounds();
        bounds.resize(row.bounds.size());
        EXPECT_EQ(row.bounds, bounds);
        EXPECT_EQ(row.ids[0], scene.GetQuestionData()->m_QuestionId);
    }
}

// With every bag unshuffled the right choice stands on "Answer0" for every question and
// the dig's questions come in their list order, without a draw for either.
TEST(A4cScenePlay, UnshuffledBagsPutTheRightChoiceOnTheFirstPlace) {
    struct Restore {
        ~Restore() { mw::RandomExhaustiveBase::SetAllShufflingEnabled(true); }
    } restore;
    testsupport::ScriptedRandom random;
    A4cPlayKit kit;
    // The title's debug setting, which the bags follow.
    mw::Settings::s_pSettings->SetBoolValue("Disable Random Exhaustive Shuffling", true);
    ASSERT_FALSE(mw::RandomExhaustiveBase::IsAllShufflingEnabled());
    random.ClearLog();
    game::A4cScene& scene = kit.Start(game::GameFlowStep::eDigMatch, 2, 3);
    EXPECT_TRUE(random.Log().empty());
    EXPECT_EQ((Values{48, 49, 50}), (Values{scene.GetQuestionId(0), scene.GetQuestionId(1), scene.GetQuestionId(2)}));
    ASSERT_TRUE(kit.FinishIntro());
    for (std::uint32_t q = 0; q < 3; ++q) {
        for (std::uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(BackgroundPoint(scene, "Answer" + std::to_string(k)).x, scene.GetChoiceAnim(k)->GetPosition().x)
                << "question " << q << " slot " << k;
        // The praise line is the only draw of a right answer.
        random.Push(3);
        ASSERT_TRUE(kit.AnswerRight());
    }
    EXPECT_EQ((Values{4, 4, 4}), random.Bounds());
    EXPECT_EQ(3, kit.Started("PKVK0044b"));
    EXPECT_EQ((Names{"AchievementEarned\t35"}), kit.LogLines("AchievementEarned"));
}


// Without any of its art or lines the scene still builds and plays through its intro;
// choices without a "Hotspot0" are never hit (the empty rectangle stands at the origin).
TEST(A4cScenePlay, MissingArtAndLinesLeaveASceneThatRunsAndJudgesNoEmptyHotspot) {
    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
    kit.Manager().Story().m_GameFlowStep = game::GameFlowStep::eCityMatch;
    kit.Manager().Story().m_Theme = 1;
    ASSERT_TRUE(kit.Start(game::SceneId::eMatchOneOfThree, [](bool first) { return new game::A4cScene(first); }));
    game::A4cScene& scene = *kit.SceneAs<game::A4cScene>();
    ASSERT_TRUE(kit.PumpUntil([&] { return !scene.IsInputLocked(); }, 600));
    kit.Wait(40000);
    kit.Kit().Tap(0, 0);
    kit.Pump(10);
    EXPECT_TRUE(kit.AnswerLines().empty());
}

} // namespace
