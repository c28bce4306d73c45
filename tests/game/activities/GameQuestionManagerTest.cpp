/*
 * Checks how a question manager carries a player's progress through a round: it loads counts from
 * the save entry of its activity id, counts answers, stores the result and reports states, hints
 * and levels to the logs. Most tests set the save or the story first, then start a TestActivity
 * and move its manager with SetState, because the saved values are read when the manager is built.
 * Some build a manager directly, without a scene. The last test goes through real taps and ends at
 * the bytes of the save file, so it also covers the path from the scene leave to the disk.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/activities/GameQuestionManager.h"
#include "game/save/GameSaveGame.h"
#include "game/scenes/GameSceneManager.h"
#include "game/scenes/SceneIds.h"
#include "platform/app/CAppManager.h"
#include "platform/DeviceProfile.h"
#include "tests/game/activities/TestActivity.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/TempDir.h"

namespace {

using activitytest::TestActivity;
using game::GameQuestionManager;
using mwfw::QuestionManager;
using testsupport::GameActivityKit;
typedef GameActivityKit::SaveSlot Slot;
typedef std::vector<std::string> Names;

testsupport::SceneKitOptions Narrow() {
    testsupport::SceneKitOptions options;
    options.width = 320;
    options.height = 240;
    return options;
}

class GameQuestionManagerTest : public ::testing::Test {
protected:
    GameQuestionManagerTest() : m_kit(Narrow()) { TestActivity::WriteArt(m_kit); }

    // The scene of that id with a question manager of that activity id, as the game
    // builds it.
    TestActivity& Start(std::uint32_t sceneId, std::uint32_t activityId) {
        // The scene id picks the scene to start, while the activity id goes to the manager and
        // picks the save entry. Counts and story values must be set before this call, since the
        // manager reads them when it is built.
        m_kit.Start(sceneId, [activityId](bool first) { return new TestActivity(first, activityId); });
        m_kit.Pump();
        return *m_kit.SceneAs<TestActivity>();
    }

    GameActivityKit m_kit;
};

TEST(GameQuestionManagerSaveTest, CountsAreReadFromAndStoredToTheEntryOfTheActivityId) {
    // The entry follows the activity id and not the scene: the city map, dig and fireworks scenes
    // all carry the park search activity and so share entry 0.
    const struct {
        std::uint32_t scene, activity;
        int index;
    } cases[] = {
        {game::SceneId::eFillInTheBlank, game::SceneId::eFillInTheBlank, 3},
        {game::SceneId::eCityMapSearch, game::SceneId::eParkSearch, 0},
        {game::SceneId::eDigSearch, game::SceneId::eParkSearch, 0},
        {game::SceneId::eFireworks, game::SceneId::eParkSearch, 0},
        {game::SceneId::eTally, game::SceneId::eTally, 15},
    };
    for (const auto& c : cases) {
        GameActivityKit kit(Narrow());
        TestActivity::WriteArt(kit);
        // Every entry is filled with 9 first, so reading from or writing to a wrong entry shows up
        // as a 9 too many or too few.
        for (int i = 0; i < 17; ++i) kit.SetCounts(i, 9, 9, 9);
        kit.SetCounts(c.index, 1, 3, 1);
        kit.Start(c.scene, [&](bool first) { return new TestActivity(first, c.activity); });
        kit.Pump();
        GameQuestionManager& qm = kit.SceneAs<TestActivity>()->m_QuestionManager;
        EXPECT_EQ(c.activity, qm.GetActivityId());
        EXPECT_EQ(1u, qm.GetRoundCount()) << "scene " << c.scene;
        EXPECT_EQ(3u, qm.GetCaCount()) << "scene " << c.scene;
        EXPECT_EQ(1u, qm.GetWaCount()) << "scene " << c.scene;
        // The run of correct answers starts at 0 even though the entry already holds three correct
        // ones.
        EXPECT_EQ(0u, qm.GetCaRun()) << "scene " << c.scene;

        // A second round complete: everything back to 0, and stored so.
        qm.SetState(QuestionManager::eRoundComplete);
        EXPECT_EQ(0u, qm.GetRoundCount());
        EXPECT_EQ(0u, qm.GetCaCount());
        const Slot slot = kit.Slot(c.index);
        EXPECT_EQ(0u, slot.round) << "scene " << c.scene;
        EXPECT_EQ(0u, slot.ca) << "scene " << c.scene;
        EXPECT_EQ(0u, slot.wa) << "scene " << c.scene;
        for (int i = 0; i < 17; ++i) {
            if (i == c.index) continue;
            EXPECT_EQ(9u, kit.Slot(i).round) << "scene " << c.scene << " touched entry " << i;
        }
    }
}

TEST_F(GameQuestionManagerTest, AFirstRoundKeepsItsCountsAndStoresThemCutTo16Bits) {
    // The arguments after the index are round, correct and wrong. From 0, 2, 5 one correct answer
    // and one finished round must give 1, 3, 5.
    m_kit.SetCounts(4, 0, 2, 5);
    TestActivity& scene = Start(game::SceneId::eYesOrNo, game::SceneId::eYesOrNo);
    GameQuestionManager& qm = scene.m_QuestionManager;
    qm.SetState(QuestionManager::eFeedbackCa); // the first answer to question 1
    qm.SetState(QuestionManager::eRoundComplete);
    // Level and sublevel are taken from the slot itself, so this comparison can fail just on the
    // three counts.
    EXPECT_EQ((Slot{m_kit.Slot(4).level, m_kit.Slot(4).sublevel, 1, 3, 5}), m_kit.Slot(4));
    // Without going back to 0 this would be a second round and the count would be cleared before
    // it is stored.
    qm.SetRoundCount(0);
    qm.SetCaCount(70000);
    qm.SetState(QuestionManager::eRoundComplete);
    // 70000 does not fit into 16 bits: 70000 - 65536 leaves 4464 in the slot.
    EXPECT_EQ(70000u & 0xFFFFu, m_kit.Slot(4).ca);
}

TEST_F(GameQuestionManagerTest, StartsAtTheChosenLevelAndThemeAndSaysSoWhenAsking) {
    // The level is taken over as it is, but the theme counts from 0 and the sublevel from 1, so
    // theme 1 gives sublevel 2.
    m_kit.Manager().Story().m_Level = 2;
    m_kit.Manager().Story().m_Theme = 1;
    TestActivity& scene = Start(game::SceneId::eFillInTheBlank, game::SceneId::eFillInTheBlank);
    EXPECT_EQ(2u, scene.m_QuestionManager.GetLevel());
    EXPECT_EQ(2u, scene.m_QuestionManager.GetSublevel());
    EXPECT_EQ(3u, scene.m_QuestionManager.GetMaxLevel());
    EXPECT_EQ(1u, m_kit.Debug().Count("Level=[2],Sublevel=[2]"));
}

TEST_F(GameQuestionManagerTest, LevelChangesAreStoredButConstructionStoresNothing) {
    // 7 is a value that the start level and theme below cannot give. If it is still in the slot
    // after the start, building the manager has stored nothing.
    m_kit.Save().SetData_ActivityLevel(3, 7);
    m_kit.Save().SetData_ActivitySublevel(3, 7);
    m_kit.Manager().Story().m_Level = 3;
    m_kit.Manager().Story().m_Theme = 2;
    TestActivity& scene = Start(game::SceneId::eFillInTheBlank, game::SceneId::eFillInTheBlank);
    EXPECT_EQ(7u, m_kit.Slot(3).level);
    EXPECT_EQ(7u, m_kit.Slot(3).sublevel);
    GameQuestionManager& qm = scene.m_QuestionManager;
    // Lowering the maximum pulls level 3 down to 2 and stores at once. The sublevel goes with it:
    // theme 2 gave sublevel 3, which now replaces the 7.
    qm.SetMaxLevel(2);
    EXPECT_EQ(2u, m_kit.Slot(3).level);
    EXPECT_EQ(3u, m_kit.Slot(3).sublevel);
    // With the level at 2, just one sublevel is left, so the current 3 falls to 1 and is stored
    // without a further call.
    qm.SetSublevelsPerLevel(2, 1);
    EXPECT_EQ(1u, m_kit.Slot(3).sublevel);
}

TEST_F(GameQuestionManagerTest, SetupNamesTheFirstThreeActivitiesForTheHarness) {
    const struct {
        std::uint32_t activity;
        const char* line;
    } cases[] = {{13, "Name=A1"}, {16, "Name=A2"}, {17, "Name=A3"}, {21, nullptr}, {28, nullptr}};
    for (const auto& c : cases) {
        m_kit.Debug().Clear();
        // Built without a scene; the setup line depends on the activity id alone. Ids 21 and 28
        // must write no name at all, not even another one beginning with A.
        GameQuestionManager qm(c.activity);
        qm.SetState(QuestionManager::eSetup);
        EXPECT_EQ(c.line ? 1u : 0u, m_kit.Debug().Count("Name=A")) << c.activity;
        if (c.line) {
            EXPECT_TRUE(m_kit.Debug().Contains(c.line)) << c.activity;
        }
    }
}

TEST_F(GameQuestionManagerTest, EveryHintIsLoggedRewardedAndHeard) {
    TestActivity& scene = Start(game::SceneId::eFillInTheBlank, game::SceneId::eFillInTheBlank);
    m_kit.Kit().ClearClips();
    // The same state is set twice in a row on purpose: the second request must not be swallowed as
    // a repeat of the state already held.
    scene.m_QuestionManager.SetState(QuestionManager::ePlayHint);
    scene.m_QuestionManager.SetState(QuestionManager::ePlayHint);
    m_kit.Pump();
    EXPECT_EQ(2u, m_kit.LogLines("HintRequest").size());
    EXPECT_EQ((Names{"AchievementEarned\t27", "AchievementEarned\t27"}), m_kit.LogLines("AchievementEarned"));
    EXPECT_EQ((Names{"h_TROM_PromptSfx_6", "h_TROM_PromptSfx_6"}), m_kit.StartedClips());
}

TEST_F(GameQuestionManagerTest, AnIdWithoutASaveEntryReadsAndStoresNothing) {
    // The save has 17 entries for ids 13 to 29, so 12 and 30 are the nearest ids outside it. 0 and
    // 0xFFFFFFFF are the ends of the unsigned range, where taking 13 off must not lead to a valid
    // entry.
    for (std::uint32_t id : {0u, 12u, 30u, 0xFFFFFFFFu}) {
        m_kit.Debug().Clear();
        for (int i = 0; i < 17; ++i) m_kit.SetCounts(i, 4, 4, 4);
        GameQuestionManager qm(id);
        EXPECT_EQ(0u, qm.GetRoundCount()) << id;
        // Counting and finishing a round still run for such an id; they just must not reach any
        // entry.
        qm.SetState(QuestionManager::eFeedbackCa);
        qm.SetState(QuestionManager::eRoundComplete);
        qm.SetMaxLevel(1);
        for (int i = 0; i < 17; ++i) EXPECT_EQ((Slot{m_kit.Slot(i).level, m_kit.Slot(i).sublevel, 4, 4, 4}), m_kit.Slot(i));
        // Exactly three messages are expected over the whole block: building the manager, the two
        // states and the level change.
        EXPECT_EQ(3u, m_kit.Debug().Count("has no save entry")) << id;
    }
}

TEST_F(GameQuestionManagerTest, AchievementsAndTutorialsPassStraightThrough) {
    GameQuestionManager qm(16);
    qm.AwardAchievement(5);
    // A repeated award is passed on again; the manager does not remember what was already earned.
    qm.AwardAchievement(5);
    EXPECT_EQ((Names{"AchievementEarned\t5", "AchievementEarned\t5"}), m_kit.LogLines("AchievementEarned"));
    EXPECT_EQ(0u, qm.GetMilestoneId());
    EXPECT_EQ("", qm.GetMilestoneName());
    qm.StartTutorial("/Apps/Tutor", "A2", "");
    ASSERT_EQ(1u, CAppManager::Instance()->GetPushedApps().size());
    EXPECT_EQ("tutorialId=A2", CAppManager::Instance()->GetPushedApps()[0].arguments);
    // The app manager is a singleton that outlives the fixture, so it is destroyed here to keep
    // the pushed app out of later tests.
    CAppManager::Destroy();
}

// The whole flow of a two-question round, through taps on the screen.
TEST_F(GameQuestionManagerTest, ARoundOfTwoQuestionsEndsTheSceneAndItsCountsReachTheSaveFile) {
    TestActivity& scene = Start(game::SceneId::eFillInTheBlank, game::SceneId::eFillInTheBlank);
    ASSERT_TRUE(m_kit.TapAt("Wrong"));
    m_kit.Pump(2);
    ASSERT_TRUE(m_kit.TapAt("Right"));
    m_kit.Pump(2);
    ASSERT_TRUE(m_kit.PumpUntil(
        [&] {
            // Both conditions are needed: the count alone can reach 2 while the question is still
            // being set up or asked, when a tap would come too early to be an answer.
            return scene.m_QuestionManager.GetQuestionCount() == 2 &&
                   scene.m_QuestionManager.GetState() == QuestionManager::eWaitForAnswer;
        },
        30));
    ASSERT_TRUE(m_kit.TapAt("Right"));
    ASSERT_TRUE(m_kit.PumpUntil([&] { return !m_kit.DoneSceneReasons().empty(); }, 60));

    EXPECT_EQ((Names{"[Wrong Answer]", "[Correct Answer]", "[Correct Answer]"}), m_kit.AnswerLines());
    // After the wrong answer the list goes from FeedbackWa straight to ProcessAnswer: the second
    // try on question 1 passes through no new WaitForAnswer. Question 2 then starts again at
    // SetupQuestion.
    EXPECT_EQ((Names{"Setup", "SetupQuestion", "AskQuestion", "WaitForAnswer", "ProcessAnswer", "FeedbackWa",
                     "ProcessAnswer", "FeedbackCa", "FeedbackComplete", "SetupQuestion", "AskQuestion",
                     "WaitForAnswer", "ProcessAnswer", "FeedbackCa", "FeedbackComplete", "RoundComplete", "Leaving"}),
              m_kit.StateNames());
    EXPECT_EQ((Names{"WrongAnswer\t101\tquestion 1\twrong"}), m_kit.LogLines("WrongAnswer"));
    EXPECT_EQ((Names{"CorrectAnswer\t101\tquestion 1\tright", "CorrectAnswer\t102\tquestion 2\tright"}),
              m_kit.LogLines("CorrectAnswer"));
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), m_kit.DoneSceneReasons());

    // The scene leave writes the record: round 1, one right and one wrong first answer.
    ASSERT_TRUE(m_kit.PumpUntil([&] { return !m_kit.Manager().IsChangePending(); }, 200));
    const platform::DeviceProfile& profile = platform::Profile();
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(
        profile.dataRoot + "/" + std::to_string(profile.playerId) + "/" + profile.packageId + "/SaveGame.bin");
    ASSERT_EQ(game::GameSaveGameData::kSize, file.size());
    // Reads a 16-bit value with the low byte first: the bytes 1, 0 give 1 and the bytes 0, 1 give
    // 256.
    const auto u16 = [&](std::size_t offset) { return file[offset] | (file[offset + 1] << 8); };
    // Activity 16 has entry 3, and each entry takes two bytes, so its values lie 6 bytes into each
    // of the three tables.
    const std::size_t index = 16 - 13;
    EXPECT_EQ(1, u16(game::GameSaveGameData::kActivityRound + 2 * index));
    // Three answers were given, but just the first one to each question counts. Question 1 began
    // with a wrong one and question 2 with a right one, so its later right answer to question 1
    // adds nothing here.
    EXPECT_EQ(1, u16(game::GameSaveGameData::kActivityCa + 2 * index));
    EXPECT_EQ(1, u16(game::GameSaveGameData::kActivityWa + 2 * index));
}

} // namespace
