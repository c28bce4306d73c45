// The game's scene manager on the headless stack: its tables and modes, the scene
// factory, music, saving, activity-log records, the bubble or fader over each change, and
// the promise that no change leaves the screen covered.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/log/BadgeManager.h"
#include "framework/scene/ScreenTransition.h"
#include "game/scenes/GameSceneData.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/scenes/GameSceneRig.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::GameSceneData;
using game::GameSceneManager;
using game::SoundCategory;
using mwfw::ExitReason;
using scenetest::GameSceneRig;
using scenetest::RigOptions;
using scenetest::SceneColour;
using scenetest::ToRgba;
typedef std::vector<std::string> Lines;

std::string MusicName() {
    mw::StreamingSound* music = mw::SoundManager::sm_pInstance->GetBackgroundMusic();
    return music ? music->GetName() : "(none)";
}

bool MusicPlaying() {
    mw::StreamingSound* music = mw::SoundManager::sm_pInstance->GetBackgroundMusic();
    return music && music->IsPlaying() && !music->IsPaused();
}

int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

TEST(GameSceneDataTest, FindSceneDataIndexFindsTheFirstRowOfAnId) {
    const mwfw::SceneData* story = GameSceneData::StoryMode;
    struct Case {
        const mwfw::SceneData* rows;
        std::uint32_t count;
        std::uint32_t id;
        int index;
    } cases[] = {
        {story, 27, 9, 0},   {story, 27, 33, 23}, {story, 27, 32, 24}, {story, 27, 35, 26}, {story, 27, 1, -1},
        {story, 27, 0, -1},  {story, 0, 9, -1},   {nullptr, 27, 9, -1}, {story, 24, 33, 23}, {story, 23, 33, -1},
        {GameSceneData::ActivityMode, 12, 25, 11}, {GameSceneData::ActivityMode, 12, 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " in " << c.count);
        EXPECT_EQ(c.index, game::FindSceneDataIndex(c.rows, c.count, c.id));
    }
}

TEST(GameSceneDataTest, StepsPlayTheirScenesAndTheWorldItsSections) {
    // The world's sections, as the world reads them.
    const std::vector<std::vector<std::uint32_t>> sections = {
        {6, 24, 41}, {8, 26, 43}, {10, 28, 45}, {12, 30, 47}, {14, 16, 32, 49, 51}};
    for (std::uint32_t step = 0; step < 60; ++step) {
        std::uint32_t section = 0;
        for (std::uint32_t s = 0; s < sections.size(); ++s)
            if (std::count(sections[s].begin(), sections[s].end(), step)) section = s + 1;
        EXPECT_EQ(section, GameSceneData::WorldSection(step)) << step;
        if (section) {
            EXPECT_EQ(26u, GameSceneData::StepScene(step)) << step;
        }
    }
    for (std::uint32_t step : {0u, 1u, 19u, 36u, 54u, 1000u}) EXPECT_EQ(0u, GameSceneData::StepScene(step)) << step;
    // Each theme's path: its start and the outro and tally at its end.
    EXPECT_EQ(13u, GameSceneData::StepScene(2));
    EXPECT_EQ(14u, GameSceneData::StepScene(20));
    EXPECT_EQ(15u, GameSceneData::StepScene(37));
    for (std::uint32_t tally : {18u, 35u, 53u}) {
        EXPECT_EQ(28u, GameSceneData::StepScene(tally));
        EXPECT_EQ(27u, GameSceneData::StepScene(tally - 1));
    }
    EXPECT_EQ(21u, GameSceneData::StepScene(15));
    EXPECT_EQ(22u, GameSceneData::StepScene(33));
    EXPECT_EQ(23u, GameSceneData::StepScene(50));
}

TEST(GameSceneManagerTest, TheModesPointTheSharedRowsAtTheirTable) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    // Every story row and the framework's three are in the table; every scene with music
    // or a log code has its row.
    for (const mwfw::SceneData& row : GameSceneData::StoryMode) EXPECT_EQ(row.next[2], m.GetSceneDataFromTable(row.id).next[2]);
    for (std::uint32_t id : {1u, 2u, 3u}) EXPECT_TRUE(m.HasSceneRow(id)) << id;
    for (std::uint32_t id = 12; id <= 35; ++id) EXPECT_EQ(id != 32, m.GetGameData(id) != nullptr) << id;
    for (std::uint32_t id : {9u, 10u, 11u}) EXPECT_EQ(nullptr, m.GetGameData(id));

    // Next scenes for reasons 2 and 0 in story mode, then in activity mode.
    struct Case {
        std::uint32_t id;
        std::uint32_t story2, story0, activity2, activity0;
    } cases[] = {
        {13, 16, 29, 30, 29}, {14, 16, 29, 30, 29}, {15, 16, 29, 30, 29}, {16, 26, 29, 30, 29},
        {17, 26, 29, 30, 29}, {18, 26, 29, 30, 29}, {19, 26, 29, 30, 29}, {20, 26, 29, 30, 29},
        {21, 32, 29, 32, 30}, {22, 32, 29, 32, 30}, {23, 32, 29, 32, 30}, {25, 26, 29, 26, 29},
        // Not shared: the same in both modes.
        {24, 26, 29, 26, 29}, {26, 29, 29, 29, 29}, {29, 29, 1, 29, 1}, {30, 29, 29, 29, 29},
        {32, 30, 30, 30, 30}, {35, 29, 29, 29, 29},
    };
    for (int round = 0; round < 2; ++round) {
        m.SetGameMode(GameSceneManager::GameMode::eActivity);
        m.SetGameMode(GameSceneManager::GameMode::eActivity); // again: no change
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "activity, scene " << c.id);
            EXPECT_EQ(c.activity2, m.GetSceneDataFromTable(c.id).next[2]);
            EXPECT_EQ(c.activity0, m.GetSceneDataFromTable(c.id).next[0]);
        }
        m.SetGameMode(GameSceneManager::GameMode::eStory);
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "story, scene " << c.id);
            EXPECT_EQ(c.story2, m.GetSceneDataFromTable(c.id).next[2]);
            EXPECT_EQ(c.story0, m.GetSceneDataFromTable(c.id).next[0]);
        }
    }
}

// Start-up: 9 -> 11 -> 12 -> 29, each completed. Leaving 9 plays the bubble and its
// sound; leaving 11 and 12 fades with the framework's fader. One save per leave.
TEST(GameSceneManagerTest, StartUpRunSavesOnceALeaveUnderTheBubbleOrTheFader) {
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(kit.Start(9));
    // The reward pop-up draws over everything from the first scene on.
    const auto& top = mw::WindowManager::sm_pInstance->GetTopWindows();
    EXPECT_EQ(1, std::count(top.begin(), top.end(), &m.GetRewardPopUp()));
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(ToRgba(SceneColour(9)), kit.Pixel(240, 136));
    EXPECT_EQ(0, rig.Save().writes);

    struct Leg {
        std::uint32_t from, to;
        bool bubble;
    } legs[] = {{9, 11, true}, {11, 12, false}, {12, 29, false}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << leg.from << " -> " << leg.to);
        ASSERT_EQ(leg.from, m.GetSceneId());
        kit.ClearClips();
        const int writes = rig.Save().writes;
        bool bubbleSeen = false, bubbleCovered = false;
        std::int32_t maxFade = 0;
        kit.afterDraw = [&] {
            bubbleSeen = bubbleSeen || rig.BubbleVisible();
            bubbleCovered = bubbleCovered || kit.Pixel(240, 136) == ToRgba(GameSceneRig::kBubbleColour);
            maxFade = std::max(maxFade, mwfw::ScreenTransition::sm_pInstance->GetFader().GetLevel().Raw());
        };
        m.DoneScene(ExitReason::eCompleted);
        EXPECT_EQ(writes + 1, rig.Save().writes) << "saved as the scene is left";
        ASSERT_TRUE(rig.Settle());
        kit.afterDraw = nullptr;
        EXPECT_EQ(writes + 1, rig.Save().writes) << "and only then";
        EXPECT_EQ(leg.to, m.GetSceneId());
        EXPECT_EQ(leg.from, m.GetSceneData().returnId);
        EXPECT_EQ(leg.bubble, bubbleSeen);
        EXPECT_EQ(leg.bubble, bubbleCovered);
        EXPECT_EQ(leg.bubble ? 0 : 65536, maxFade);
        EXPECT_EQ(leg.bubble ? 1 : 0, Count(kit.StartedClips(), GameSceneManager::kBubbleSound));
        EXPECT_FALSE(rig.Covered());
        EXPECT_EQ(ToRgba(SceneColour(leg.to)), kit.Pixel(240, 136));
    }
    // The main menu's music; none before it.
    EXPECT_EQ("MUS_Pokol_Menu", MusicName());
    EXPECT_TRUE(kit.IsClipPlaying("MUS_Pokol_Menu"));
    EXPECT_EQ(1, Count(kit.StartedClips(), "MUS_Pokol_Menu"));
    EXPECT_EQ(GameSceneManager::GameMode::eStory, m.Story().m_GameMode);
    // Start-up scenes write no activity records; the record on disk counts the leaves.
    EXPECT_TRUE(rig.LogLines().empty());
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    ASSERT_EQ(600u, file.size());
    for (std::uint32_t id : {9u, 11u, 12u}) EXPECT_EQ(1, file[160 + 2 * id]) << "scene count of " << id;
    EXPECT_EQ(0, file[160 + 2 * 29]);
    EXPECT_FALSE(m.Story().m_FirstScene);
}

// From the main menu into the park's path: theme select, the first search and find,
// the opening story scene, then the yes-or-no activity and into the world.
TEST(GameSceneManagerTest, StoryRunLogsTheActivityAndSavesItsStep) {
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(kit.Start(29));
    ASSERT_TRUE(rig.Settle());
    rig.Menu()->selected = 2;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(35u, m.GetSceneId());
    rig.Menu()->selected = 1;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(13u, m.GetSceneId());
    EXPECT_EQ(2u, m.Story().m_GameFlowStep);
    EXPECT_EQ(0u, m.Story().m_Theme);
    EXPECT_TRUE(m.Story().m_PathTimed);
    EXPECT_EQ("MUS_Pokol_Curriculum", MusicName());
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(25u, m.GetSceneId());
    EXPECT_TRUE(kit.IsClipPlaying("MUS_Pokol_Curriculum")) << "\"NONE\" leaves the music playing";
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(17u, m.GetSceneId());
    EXPECT_EQ(4u, m.Story().m_GameFlowStep);
    EXPECT_EQ(1, Count(kit.StartedClips(), "MUS_Pokol_Curriculum")) << "one music across the scenes";

    m.Story().m_ActivityExitValue = 7;
    const int writes = rig.Save().writes;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    EXPECT_EQ(writes + 1, rig.Save().writes);
    // The row leads to the world; the story's step 5 is the story scene.
    ASSERT_EQ(25u, m.GetSceneId());
    EXPECT_EQ(5u, m.Story().m_GameFlowStep);
    EXPECT_EQ(0, m.Story().m_ActivityExitValue);
    EXPECT_EQ((Lines{"AchievementEarned\t28", "ActivityStart\tYNQ\t\t1.1", "ActivityExit\t7\t1"}), rig.LogLines());
    // The leave's save holds what the activity's end marked.
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    ASSERT_EQ(600u, file.size());
    EXPECT_EQ(1, file[160 + 2 * 17]);
    EXPECT_EQ(1, file[232 + 17]) << "unlocked";
    EXPECT_EQ(1, file[268 + 17]) << "completed";
    EXPECT_EQ(5, file[420]) << "the park's level 1 resumes at step 5";
}

// Each scene's music: menus and activities name theirs, "NONE" leaves whatever plays,
// scenes without a row stop it; the same music plays on without starting again.
TEST(GameSceneManagerTest, EachSceneSetsItsMusic) {
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    struct Case {
        std::uint32_t id;
        const char* music; // what plays afterwards; null: nothing
        int menuStarts, curriculumStarts, bonusStarts;
    } cases[] = {
        {29, "MUS_Pokol_Menu", 1, 0, 0},       {12, "MUS_Pokol_Menu", 1, 0, 0},
        {30, "MUS_Pokol_Menu", 1, 0, 0},       {13, "MUS_Pokol_Curriculum", 1, 1, 0},
        {16, "MUS_Pokol_Curriculum", 1, 1, 0}, {26, "MUS_Pokol_Curriculum", 1, 1, 0},
        {21, "MUS_Pokol_Bonus", 1, 1, 1},      {25, "MUS_Pokol_Bonus", 1, 1, 1},
        {32, nullptr, 1, 1, 1},                {28, nullptr, 1, 1, 1},
        {31, "MUS_Pokol_Menu", 2, 1, 1},       {9, nullptr, 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.id);
        rig.Manager().Place(c.id);
        kit.Pump(2);
        if (c.music) {
            EXPECT_EQ(c.music, MusicName());
            EXPECT_TRUE(MusicPlaying());
            EXPECT_TRUE(kit.IsClipPlaying(c.music));
        } else {
            EXPECT_FALSE(MusicPlaying());
        }
        const std::vector<std::string> started = kit.StartedClips();
        EXPECT_EQ(c.menuStarts, Count(started, "MUS_Pokol_Menu"));
        EXPECT_EQ(c.curriculumStarts, Count(started, "MUS_Pokol_Curriculum"));
        EXPECT_EQ(c.bonusStarts, Count(started, "MUS_Pokol_Bonus"));
    }
}

TEST(GameSceneManagerTest, FirstVisitsAndTheMainMenusNewBadgeAndContentFlags) {
    RigOptions options;
    options.badges = {0, 1, 2};
    options.contentPacks = 2;
    options.modCount = 1;
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(rig.Kit().Start(9));
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted)); // the first scene is left

    m.Place(29);
    ASSERT_EQ(1u, rig.menuFlags[29].size());
    EXPECT_TRUE(rig.menuFlags[29][0].firstVisit);
    EXPECT_FALSE(rig.menuFlags[29][0].newBadge) << "3 badges then and now";
    EXPECT_TRUE(rig.menuFlags[29][0].newContent) << "2 packs, 1 counted";
    EXPECT_EQ(2u, rig.Save().GetData_ModCount());

    m.Place(17);
    m.Place(17);
    EXPECT_EQ((std::vector<bool>{true, false}), rig.firstVisits[17]);

    EXPECT_TRUE(m.AwardBadge(game::GameBadge::eGameBadge(5)));
    m.Place(29);
    m.Place(29);
    ASSERT_EQ(3u, rig.menuFlags[29].size());
    EXPECT_FALSE(rig.menuFlags[29][1].firstVisit);
    EXPECT_TRUE(rig.menuFlags[29][1].newBadge) << "won since the last main menu";
    EXPECT_FALSE(rig.menuFlags[29][1].newContent);
    EXPECT_FALSE(rig.menuFlags[29][2].newBadge) << "shown once";

    // Other menus are built with the first-visit flag alone.
    m.Place(35);
    m.Place(35);
    ASSERT_EQ(2u, rig.menuFlags[35].size());
    EXPECT_TRUE(rig.menuFlags[35][0].firstVisit);
    EXPECT_FALSE(rig.menuFlags[35][1].firstVisit);
    EXPECT_FALSE(rig.menuFlags[35][0].newBadge || rig.menuFlags[35][0].newContent);
}

// A creation that fails is tried again every frame under the cover, without counting a
// visit or taking the main menu's flags.
TEST(GameSceneManagerTest, AFailedCreationIsTriedAgainUnderTheCover) {
    RigOptions options;
    options.badges = {3};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    testsupport::DebugCapture capture;
    m.Place(31);
    rig.Kit().Pump();
    m.Story().m_FirstScene = 0;
    m.AwardBadge(game::GameBadge::eGameBadge(4));
    rig.failCreates[29] = 3;
    m.DoneScene(ExitReason::eExitConfirmed);
    // Frames drawn with no scene, between the old one's destruction and the creation that
    // succeeds, and how many of them the bubble covered.
    int sceneless = 0, covered = 0;
    rig.Kit().afterDraw = [&] {
        if (m.GetScene()) return;
        ++sceneless;
        if (rig.BubbleVisible()) ++covered;
    };
    ASSERT_TRUE(rig.Settle());
    rig.Kit().afterDraw = nullptr;
    EXPECT_EQ(4, sceneless) << "the destroy step's frame and three failed creations";
    EXPECT_EQ(sceneless, covered);
    EXPECT_EQ(29u, m.GetSceneId());
    EXPECT_FALSE(rig.Covered());
    ASSERT_EQ(1u, rig.menuFlags[29].size());
    EXPECT_TRUE(rig.menuFlags[29][0].firstVisit);
    EXPECT_TRUE(rig.menuFlags[29][0].newBadge);
    EXPECT_EQ(1u, capture.Count("scene 29 could not be made")) << "said once, not every frame";
}

TEST(GameSceneManagerTest, LeavingAnActivityCountsMarksAndSaves) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    struct Case {
        GameSceneManager::GameMode::eGameMode mode;
        ExitReason::eExitReason reason;
        bool marked;
        int counted;
    } cases[] = {
        {GameSceneManager::GameMode::eStory, ExitReason::eNoCorrectAnswer, true, 1},
        {GameSceneManager::GameMode::eStory, ExitReason::eCompleted, true, 1},
        {GameSceneManager::GameMode::eStory, ExitReason::eBack, false, 0},
        {GameSceneManager::GameMode::eStory, ExitReason::eExitConfirmed, false, 0},
        {GameSceneManager::GameMode::eActivity, ExitReason::eCompleted, false, 1},
        {GameSceneManager::GameMode::eActivity, ExitReason::eNoCorrectAnswer, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", reason " << c.reason);
        game::GameSaveGameData& record = rig.Record();
        record.SceneCount[18] = 0;
        record.SceneUnlocked[18] = 0;
        record.SceneCompleted[18] = 0;
        m.SetGameMode(c.mode);
        m.Place(18, 26);
        rig.Kit().Pump();
        const int writes = rig.Save().writes;
        ASSERT_TRUE(rig.Change(c.reason));
        EXPECT_EQ(writes + 1, rig.Save().writes);
        EXPECT_EQ(c.counted, record.SceneCount[18]);
        EXPECT_EQ(c.marked, record.SceneUnlocked[18] == 1);
        EXPECT_EQ(c.marked, record.SceneCompleted[18] == 1);
        EXPECT_FALSE(rig.Covered());
    }
}

// An activity that ends before its play step has run (its input is live under the
// bubbles' fade in) or from its own Play is not dropped: the leave follows the play step,
// and the game's bookkeeping (marked, counted, saved) happens once, when it is carried out.
TEST(GameSceneManagerTest, AnActivityEndingBeforeOrFromItsPlayStepIsCarriedOutAfterIt) {
    for (bool fromPlay : {false, true}) {
        SCOPED_TRACE(fromPlay ? "from its Play" : "before its play step");
        GameSceneRig rig;
        scenetest::TestGameSceneManager& m = rig.Manager();
        game::GameSaveGameData& record = rig.Record();
        m.Place(18, 26);
        std::vector<bool> taken;
        if (fromPlay) {
            ASSERT_NE(nullptr, rig.Probe());
            rig.Probe()->onPlay = [&] { taken.push_back(m.DoneScene(ExitReason::eCompleted)); };
        } else {
            taken.push_back(m.DoneScene(ExitReason::eCompleted));
            EXPECT_EQ(0, record.SceneCompleted[18]) << "nothing of the game's before it is carried out";
            EXPECT_FALSE(m.IsSceneEnding());
        }
        const int writes = rig.Save().writes;
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(std::vector<bool>{true}, taken);
        EXPECT_EQ(26u, m.GetSceneId());
        EXPECT_EQ(18u, m.GetSceneData().returnId);
        EXPECT_EQ(writes + 1, rig.Save().writes);
        EXPECT_EQ(1, record.SceneCount[18]);
        EXPECT_EQ(1, record.SceneCompleted[18]);
        const std::vector<std::string> lines = rig.log.With(" S18 ");
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ("1 S18 Play", lines[1]);
        EXPECT_EQ("1 S18 LockInput", lines[2]);
        EXPECT_FALSE(rig.Covered());
    }
}

// The activity-start record's fields come in the record's own order: the scene's log code,
// the mode text ("AM" only in activity mode), then level "." theme + 1.
TEST(GameSceneManagerTest, ActivityStartRecordsCodeThenModeThenLevel) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    struct Case {
        std::uint32_t scene;
        GameSceneManager::GameMode::eGameMode mode;
        std::uint32_t level;
        std::uint32_t theme;
        const char* line;
    } cases[] = {
        {16, GameSceneManager::GameMode::eStory, 1, 0, "ActivityStart\tFIB\t\t1.1"},
        {17, GameSceneManager::GameMode::eActivity, 1, 1, "ActivityStart\tYNQ\tAM\t1.2"},
        {18, GameSceneManager::GameMode::eStory, 2, 1, "ActivityStart\tSEQ\t\t2.2"},
        {19, GameSceneManager::GameMode::eActivity, 3, 2, "ActivityStart\tSORT\tAM\t3.3"},
        {20, GameSceneManager::GameMode::eActivity, 2, 0, "ActivityStart\tMTCH\tAM\t2.1"},
    };
    Lines expected;
    for (const Case& c : cases) {
        m.SetGameMode(c.mode);
        m.Story().m_Level = c.level;
        m.Story().m_Theme = c.theme;
        m.Place(c.scene, 29);
        rig.Kit().Pump();
        expected.push_back(c.line);
    }
    // Not an activity: no record.
    m.Place(21, 30);
    rig.Kit().Pump();
    EXPECT_EQ(expected, rig.LogLines());
}

TEST(GameSceneManagerTest, PauseHoldsTheMusicAndCategoriesOneToTenAndResumeReleasesElevenToo) {
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    kit.WriteOgg("Audio/SFX/Tick", 5000);
    m.Place(17);
    kit.Pump(2);
    ASSERT_TRUE(MusicPlaying());
    mw::StreamingSound voice("Tick", true), effect("Tick", true), click("Tick", true);
    mw::SoundManager& sounds = *mw::SoundManager::sm_pInstance;
    ASSERT_TRUE(sounds.Play(&voice, SoundCategory::eSkip, false));
    ASSERT_TRUE(sounds.Play(&effect, SoundCategory::eSpare2, false));
    ASSERT_TRUE(sounds.Play(&click, SoundCategory::eSystem, false));

    m.PauseScene();
    EXPECT_TRUE(mw::SoundManager::sm_pInstance->GetBackgroundMusic()->IsPaused());
    EXPECT_FALSE(voice.IsPaused()) << "category 0 plays on";
    EXPECT_TRUE(effect.IsPaused());
    EXPECT_FALSE(click.IsPaused()) << "the prompt's click plays on";
    EXPECT_TRUE(rig.Probe()->IsPaused());
    EXPECT_TRUE(m.IsScenePaused());
    m.ResumeScene();
    EXPECT_TRUE(MusicPlaying());
    EXPECT_FALSE(effect.IsPaused());
    EXPECT_FALSE(m.IsScenePaused());
    EXPECT_EQ(1u, rig.log.With("S17 Pause").size());
    EXPECT_EQ(1u, rig.log.With("S17 Resume").size());

    // A menu is paused itself, not the simple scene that hosts it.
    m.Place(31);
    kit.Pump();
    m.PauseScene();
    EXPECT_TRUE(rig.Menu()->IsPaused());
    EXPECT_TRUE(m.IsScenePaused());
    EXPECT_FALSE(m.GetScene()->IsPaused());
    m.ResumeScene();
    EXPECT_FALSE(rig.Menu()->IsPaused());
    sounds.StopAll();
}

TEST(GameSceneManagerTest, EraseSaveGameResetsTheRecordAndTheBadgeTableAtTheNextLeave) {
    RigOptions options;
    options.badges = {0, 4, 7};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    rig.Record().ThemeLevelStep[0][0] = 9;
    m.Place(31);
    rig.Kit().Pump();
    mw::Settings::s_pSettings->SetBoolValue("Erase Save Game", true);
    ASSERT_TRUE(rig.Change(ExitReason::eExitConfirmed));
    EXPECT_FALSE(mw::Settings::s_pSettings->GetBoolValue("Erase Save Game")) << "once";
    EXPECT_EQ(0u, rig.Record().ThemeLevelStep[0][0]);
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    ASSERT_EQ(600u, file.size());
    for (int badge = 0; badge < 25; ++badge) {
        EXPECT_EQ(0, file[304 + badge]) << badge;
        EXPECT_EQ(0, rig.Badges()[badge].m_bAwarded) << badge;
    }
    mwfw::BadgeManager& badges = *mwfw::BadgeManager::sm_pInstance;
    EXPECT_EQ(0u, badges.GetAwardedCount());
    EXPECT_EQ(rig.Badges(), badges.GetBadges());
    // Badge 4 can be won again, and counts as new on the main menu.
    EXPECT_TRUE(m.AwardBadge(game::GameBadge::eGameBadge(4)));
    EXPECT_EQ(1u, badges.GetAwardedCount());
    m.Place(29);
    EXPECT_TRUE(rig.menuFlags[29].back().newBadge);
}

// Scenes that have no class yet, and a row of scene 0, lead to the main menu; without a
// main menu either, an empty screen fades in.
TEST(GameSceneManagerTest, ScenesWithoutAClassGiveTheMainMenuNeverADarkScreen) {
    struct Case {
        const char* what;
        std::set<std::uint32_t> unregistered;
        std::uint32_t from; // completed, at this story step
        std::uint32_t step;
        std::uint32_t fallback;
        bool zeroRow;
        std::uint32_t lands;
        bool menu;
    } cases[] = {
        {"scene 24", {}, 0, 0, 0, false, 29, true},
        {"the world", {26}, 16, 0, 0, false, 29, true},
        {"a story scene", {25}, 13, 2, 0, false, 29, true},
        {"a row of scene 0", {}, 0, 0, 0, true, 29, true},
        {"a row of scene 0, fallback 31", {}, 0, 0, 31, true, 31, true},
        {"no main menu either", {26, 29}, 16, 0, 0, false, 29, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigOptions options;
        options.unregistered = c.unregistered;
        GameSceneRig rig(options);
        scenetest::TestGameSceneManager& m = rig.Manager();
        testsupport::DebugCapture capture;
        rig.Record().FallbackSceneId = c.fallback;
        if (c.zeroRow) {
            m.Place(17);
            mwfw::SceneData zero = {};
            m.SetSceneData(zero);
        } else if (c.from) {
            m.Place(c.from, 29);
            m.Story().m_GameFlowStep = c.step;
            m.Story().m_Theme = 0;
        } else {
            m.Place(24, 17);
            EXPECT_EQ(17u, m.GetSceneData().returnId);
        }
        rig.Kit().Pump();
        if (c.from || c.zeroRow) {
            ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
        }
        EXPECT_EQ(c.lands, m.GetSceneId());
        EXPECT_EQ(c.menu, m.GetCurrentMenu() != nullptr);
        EXPECT_FALSE(rig.Covered());
        rig.Kit().Pump();
        const testsupport::Rgba centre = rig.Kit().Pixel(240, 136);
        if (c.menu) {
            EXPECT_EQ(ToRgba(SceneColour(c.lands)), centre);
        } else {
            EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), centre);
        }
        if (!c.zeroRow) {
            EXPECT_TRUE(capture.Contains("has no class; the main menu instead"));
        }
        EXPECT_EQ(!c.menu, capture.Contains("no main menu either"));
    }
}

// Every row of a mode's table, left with every reason the rows hold, ends in a scene
// that shows: the change completes, nothing covers the screen, the new scene's colour is
// drawn. The world (26) has no class here, so its paths take the main-menu fallback;
// scene 24 never has one. Menus choose their first button; scenes run at a step that
// plays them (the world at 14, the fossil pairs at 50, so the bonus ways are taken).
void LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eGameMode mode) {
    RigOptions options;
    options.unregistered = {26};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    std::vector<std::uint32_t> ids = {3};
    for (const mwfw::SceneData& row : GameSceneData::StoryMode) ids.push_back(row.id);
    // The first step that plays each scene, but for the bonus ways out of the world.
    std::map<std::uint32_t, std::uint32_t> stepOf;
    for (std::uint32_t step = 53; step >= 2; --step)
        if (const std::uint32_t scene = GameSceneData::StepScene(step)) stepOf[scene] = step;
    stepOf[26] = 14;
    stepOf[23] = 50;
    for (std::uint32_t id : ids) {
        for (int reason = 0; reason < 7; ++reason) {
            SCOPED_TRACE(testing::Message() << "scene " << id << ", reason " << reason);
            m.SetGameMode(mode);
            m.Place(id, 29);
            m.SetGameMode(mode);
            m.Story().m_GameFlowStep = stepOf.count(id) ? stepOf[id] : 0;
            m.Story().m_PlayAgainReturnScene = 21;
            if (rig.Menu()) rig.Menu()->selected = 1;
            rig.Kit().Pump();
            ASSERT_TRUE(rig.Change(static_cast<ExitReason::eExitReason>(reason)));
            rig.Kit().Pump();
            const std::uint32_t now = m.GetSceneId();
            EXPECT_TRUE(m.HasSceneRow(now)) << now;
            ASSERT_NE(nullptr, m.GetScene());
            EXPECT_FALSE(rig.Covered()) << now;
            EXPECT_EQ(ToRgba(SceneColour(now)), rig.Kit().Pixel(240, 136)) << now;
            EXPECT_NE(26u, now);
            EXPECT_NE(24u, now);
        }
    }
}

TEST(GameSceneManagerTest, NoPathOfTheStoryTableLeavesTheScreenCovered) {
    LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eStory);
}

TEST(GameSceneManagerTest, NoPathOfTheActivityTableLeavesTheScreenCovered) {
    LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eActivity);
}

} // namespace
