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
#include "game/app/GameScenes.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"
#include "tests/game/scenes/GameSceneRig.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::GameFlowStep;
using game::GameSceneData;
using game::GameSceneManager;
using game::SceneId;
using game::SoundCategory;
using mwfw::ExitReason;
using scenetest::GameSceneRig;
using scenetest::RigOptions;
using scenetest::SceneColour;
using scenetest::ToRgba;
typedef std::vector<std::string> Lines;

// Gives a readable text when there is no background music, so a failed comparison shows "(none)"
// instead of following a null pointer.
std::string MusicName() {
    mw::StreamingSound* music = mw::SoundManager::sm_pInstance->GetBackgroundMusic();
    return music ? music->GetName() : "(none)";
}

// Both states are asked because IsPlaying alone does not tell whether the track is heard: the exit
// prompt's test expects a playing track to report playing and paused together.
bool MusicPlaying() {
    mw::StreamingSound* music = mw::SoundManager::sm_pInstance->GetBackgroundMusic();
    return music && music->IsPlaying() && !music->IsPaused();
}

// Counts exact matches and gives 0 if there are none. The cast lets the result be compared with
// plain signed numbers.
int Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// The search stays within the count it is given: eExtras sits at index 23, so it is found among 24
// rows but not among 23. An unknown id, a count of 0 and a null table each give -1.
TEST(GameSceneDataTest, FindSceneDataIndexFindsTheFirstRowOfAnId) {
    const mwfw::SceneData* story = GameSceneData::StoryMode;
    struct Case {
        const mwfw::SceneData* rows;
        std::uint32_t count;
        std::uint32_t id;
        int index;
    } cases[] = {
        {story, 27, SceneId::eTamoLogo, 0}, {story, 27, SceneId::eExtras, 23}, {story, 27, SceneId::ePlayAgain, 24},
        {story, 27, SceneId::eThemeSelect, 26}, {story, 27, mwfw::SceneManager::kMainSceneId, -1},
        {story, 27, 0, -1}, {story, 0, SceneId::eTamoLogo, -1}, {nullptr, 27, SceneId::eTamoLogo, -1},
        {story, 24, SceneId::eExtras, 23}, {story, 23, SceneId::eExtras, -1},
        {GameSceneData::ActivityMode, 12, SceneId::eTripStart, 11},
        {GameSceneData::ActivityMode, 12, SceneId::eWorld, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << " in " << c.count);
        EXPECT_EQ(c.index, game::FindSceneDataIndex(c.rows, c.count, c.id));
    }
}

// Checks the table from game step to scene, and the step's section in the world, against a list
// written out by hand.
TEST(GameSceneDataTest, StepsPlayTheirScenesAndTheWorldItsSections) {
    // The world's sections, as the world reads them.
    const std::vector<std::vector<std::uint32_t>> sections = {
        {GameFlowStep::eParkWorld1, GameFlowStep::eCityWorld1, GameFlowStep::eDigWorld1},
        {GameFlowStep::eParkWorld2, GameFlowStep::eCityWorld2, GameFlowStep::eDigWorld2},
        {GameFlowStep::eParkWorld3, GameFlowStep::eCityWorld3, GameFlowStep::eDigWorld3},
        {GameFlowStep::eParkWorld4, GameFlowStep::eCityWorld4, GameFlowStep::eDigWorld4},
        {GameFlowStep::eParkWorld5, GameFlowStep::eParkWorld5AfterBonus, GameFlowStep::eCityWorld5,
         GameFlowStep::eDigWorld5, GameFlowStep::eDigWorld5AfterBonus}};
    // Goes through the step numbers 0 to 59 rather than the listed ones, so a step that wrongly
    // claims a section is caught too.
    for (std::uint32_t step = 0; step < 60; ++step) {
        std::uint32_t section = 0;
        // Sections are numbered from 1, with 0 for a step outside the world. eCityWorld3 stands in
        // the third list, at index 2, and so gives section 3.
        for (std::uint32_t s = 0; s < sections.size(); ++s)
            if (std::count(sections[s].begin(), sections[s].end(), step)) section = s + 1;
        EXPECT_EQ(section, GameSceneData::WorldSection(step)) << step;
        // Checked one way: a step with a section must play the world.
        if (section) {
            EXPECT_EQ(SceneId::eWorld, GameSceneData::StepScene(step)) << step;
        }
    }
    // Spare steps play no scene, and a number at or past kCount must give 0 as well instead of
    // reading beyond the table.
    for (std::uint32_t step : std::vector<std::uint32_t>{GameFlowStep::eNoStep, GameFlowStep::eSpareBeforePark,
                                                        GameFlowStep::eSpareAfterPark, GameFlowStep::eSpareAfterCity,
                                                        GameFlowStep::kCount, 1000u})
        EXPECT_EQ(0u, GameSceneData::StepScene(step)) << step;
    // Each theme's path: its start and the outro and tally at its end.
    EXPECT_EQ(SceneId::eParkSearch, GameSceneData::StepScene(GameFlowStep::eParkSearch));
    EXPECT_EQ(SceneId::eCityMapSearch, GameSceneData::StepScene(GameFlowStep::eCityMapSearch));
    EXPECT_EQ(SceneId::eDigSearch, GameSceneData::StepScene(GameFlowStep::eDigSearch));
    // Each theme ends with its tally, and the step just before it is the outro, hence tally - 1.
    for (std::uint32_t tally : GameFlowStep::kThemeLastStep) {
        EXPECT_EQ(SceneId::eTally, GameSceneData::StepScene(tally));
        EXPECT_EQ(SceneId::eTripEnd, GameSceneData::StepScene(tally - 1));
    }
    EXPECT_EQ(SceneId::eShellGame, GameSceneData::StepScene(GameFlowStep::eParkShellGame));
    EXPECT_EQ(SceneId::eFireworks, GameSceneData::StepScene(GameFlowStep::eCityFireworks));
    EXPECT_EQ(SceneId::eFossilPairs, GameSceneData::StepScene(GameFlowStep::eDigFossilPairs));
}

// Changing the mode redirects the next ids of the rows that both modes share and leaves the other
// rows alone. The cases list both kinds, so a switch that touches too much fails as well as one
// that touches too little.
TEST(GameSceneManagerTest, TheModesPointTheSharedRowsAtTheirTable) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    // Every story row and the framework's three are in the table; every scene with music
    // or a log code has its row.
    for (const mwfw::SceneData& row : GameSceneData::StoryMode) EXPECT_EQ(row.next[2], m.GetSceneDataFromTable(row.id).next[2]);
    // These rows belong to the framework and are not in StoryMode, so the loop above does not
    // cover them.
    for (std::uint32_t id : {mwfw::SceneManager::kMainSceneId, mwfw::SceneManager::kPanicSceneId,
                             mwfw::SceneManager::kSettingsSceneId})
        EXPECT_TRUE(m.HasSceneRow(id)) << id;
    // Relies on the ids from eIntroVideo to eThemeSelect running without a gap. Within that range
    // ePlayAgain alone has no game data.
    for (std::uint32_t id = SceneId::eIntroVideo; id <= SceneId::eThemeSelect; ++id)
        EXPECT_EQ(id != SceneId::ePlayAgain, m.GetGameData(id) != nullptr) << id;
    for (std::uint32_t id : {SceneId::eTamoLogo, SceneId::eLegal, SceneId::eTitleCard})
        EXPECT_EQ(nullptr, m.GetGameData(id));

    // Next scenes for reasons 2 and 0 in story mode, then in activity mode.
    struct Case {
        // The array next is indexed by the exit reason. For the shell game, completing leads to
        // play again in both modes, but leaving by reason 0 leads to the main menu in story mode
        // and to the activity picker in activity mode.
        std::uint32_t id;
        std::uint32_t story2, story0, activity2, activity0;
    } cases[] = {
        {SceneId::eParkSearch, SceneId::eFillInTheBlank, SceneId::eMainMenu, SceneId::eActivityPicker,
         SceneId::eMainMenu},
        {SceneId::eCityMapSearch, SceneId::eFillInTheBlank, SceneId::eMainMenu, SceneId::eActivityPicker,
         SceneId::eMainMenu},
        {SceneId::eDigSearch, SceneId::eFillInTheBlank, SceneId::eMainMenu, SceneId::eActivityPicker,
         SceneId::eMainMenu},
        {SceneId::eFillInTheBlank, SceneId::eWorld, SceneId::eMainMenu, SceneId::eActivityPicker, SceneId::eMainMenu},
        {SceneId::eYesOrNo, SceneId::eWorld, SceneId::eMainMenu, SceneId::eActivityPicker, SceneId::eMainMenu},
        {SceneId::ePutInOrder, SceneId::eWorld, SceneId::eMainMenu, SceneId::eActivityPicker, SceneId::eMainMenu},
        {SceneId::eSortIntoBins, SceneId::eWorld, SceneId::eMainMenu, SceneId::eActivityPicker, SceneId::eMainMenu},
        {SceneId::eMatchOneOfThree, SceneId::eWorld, SceneId::eMainMenu, SceneId::eActivityPicker, SceneId::eMainMenu},
        {SceneId::eShellGame, SceneId::ePlayAgain, SceneId::eMainMenu, SceneId::ePlayAgain, SceneId::eActivityPicker},
        {SceneId::eFireworks, SceneId::ePlayAgain, SceneId::eMainMenu, SceneId::ePlayAgain, SceneId::eActivityPicker},
        {SceneId::eFossilPairs, SceneId::ePlayAgain, SceneId::eMainMenu, SceneId::ePlayAgain, SceneId::eActivityPicker},
        {SceneId::eTripStart, SceneId::eWorld, SceneId::eMainMenu, SceneId::eWorld, SceneId::eMainMenu},
        // Not shared: the same in both modes.
        {SceneId::eTripEnd, SceneId::eTally, SceneId::eMainMenu, SceneId::eTally, SceneId::eMainMenu},
        {SceneId::eWorld, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu},
        {SceneId::eMainMenu, SceneId::eMainMenu, mwfw::SceneManager::kMainSceneId, SceneId::eMainMenu,
         mwfw::SceneManager::kMainSceneId},
        {SceneId::eActivityPicker, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu},
        {SceneId::ePlayAgain, SceneId::eActivityPicker, SceneId::eActivityPicker, SceneId::eActivityPicker,
         SceneId::eActivityPicker},
        {SceneId::eThemeSelect, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu, SceneId::eMainMenu},
    };
    // Two rounds show that the switch can be undone and repeated: if activity mode overwrote the
    // story's ids for good, the story half would fail.
    for (int round = 0; round < 2; ++round) {
        m.SetGameMode(GameSceneManager::GameMode::eActivity);
        // Setting the mode that is already set must be harmless, for instance where saved ids
        // would otherwise be replaced by the activity ones.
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
    // The three legs run on one rig, each starting in the scene where the one before ended. Each
    // leg checks the save, the kind of cover, the sound and the picture at the end.
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(kit.Start(SceneId::eTamoLogo));
    // The reward pop-up draws over everything from the first scene on.
    const auto& top = mw::WindowManager::sm_pInstance->GetTopWindows();
    // Exactly one entry is expected, so registering the pop-up twice would fail as well as leaving
    // it out.
    EXPECT_EQ(1, std::count(top.begin(), top.end(), &m.GetRewardPopUp()));
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(ToRgba(SceneColour(SceneId::eTamoLogo)), kit.Pixel(240, 136));
    // Entering a scene does not save, so the count is still 0 before the first leave.
    EXPECT_EQ(0, rig.Save().writes);

    struct Leg {
        std::uint32_t from, to;
        bool bubble;
    } legs[] = {{SceneId::eTamoLogo, SceneId::eTitleCard, true},
                {SceneId::eTitleCard, SceneId::eIntroVideo, false},
                {SceneId::eIntroVideo, SceneId::eMainMenu, false}};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << leg.from << " -> " << leg.to);
        ASSERT_EQ(leg.from, m.GetSceneId());
        // Clips are counted per leg, so those started earlier are dropped first.
        kit.ClearClips();
        const int writes = rig.Save().writes;
        bool bubbleSeen = false, bubbleCovered = false;
        std::int32_t maxFade = 0;
        // Runs after each drawn frame and remembers what was seen at least once, since the cover
        // is gone again when the change has settled. The pixel test shows that the bubble really
        // hid the middle of the screen and was not merely visible.
        kit.afterDraw = [&] {
            bubbleSeen = bubbleSeen || rig.BubbleVisible();
            bubbleCovered = bubbleCovered || kit.Pixel(240, 136) == ToRgba(GameSceneRig::kBubbleColour);
            maxFade = std::max(maxFade, mwfw::ScreenTransition::sm_pInstance->GetFader().GetLevel().Raw());
        };
        m.DoneScene(ExitReason::eCompleted);
        // No frame has been pumped since DoneScene, so the save must happen inside that call.
        EXPECT_EQ(writes + 1, rig.Save().writes) << "saved as the scene is left";
        ASSERT_TRUE(rig.Settle());
        // The callback refers to locals of this leg, so it has to be removed before they go out of
        // scope.
        kit.afterDraw = nullptr;
        EXPECT_EQ(writes + 1, rig.Save().writes) << "and only then";
        EXPECT_EQ(leg.to, m.GetSceneId());
        EXPECT_EQ(leg.from, m.GetSceneData().returnId);
        EXPECT_EQ(leg.bubble, bubbleSeen);
        EXPECT_EQ(leg.bubble, bubbleCovered);
        // The fader's highest level tells the two covers apart: it must stay at 0 under the bubble
        // and reach 65536 on the other legs.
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
    // Reads the saved file itself rather than the record in memory, which shows that the counts
    // reached the disk.
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    ASSERT_EQ(600u, file.size());
    // Scene counts start at byte 160 and lie two bytes apart: scene 9 is at 160 + 18 = 178. The
    // first byte is enough to see a count of 1.
    for (std::uint32_t id : {SceneId::eTamoLogo, SceneId::eTitleCard, SceneId::eIntroVideo})
        EXPECT_EQ(1, file[160 + 2 * id]) << "scene count of " << id;
    // The main menu has been entered but not left, and counting happens on leaving.
    EXPECT_EQ(0, file[160 + 2 * SceneId::eMainMenu]);
    EXPECT_FALSE(m.Story().m_FirstScene);
}

// From the main menu into the park's path: theme select, the first search and find,
// the opening story scene, then the yes-or-no activity and into the world.
TEST(GameSceneManagerTest, StoryRunLogsTheActivityAndSavesItsStep) {
    // Follows one path through menus, a search, a story scene and an activity, to check that step,
    // theme, music, log and save keep pace with each other.
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(kit.Start(SceneId::eMainMenu));
    ASSERT_TRUE(rig.Settle());
    // The button must be set before the change, because completing a menu leads where its selected
    // button says: Story to theme select here, and Park to the park's search below.
    rig.Menu()->selected = game::MainMenuButton::eStory;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(SceneId::eThemeSelect, m.GetSceneId());
    rig.Menu()->selected = game::ThemeSelectButton::ePark;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(SceneId::eParkSearch, m.GetSceneId());
    EXPECT_EQ(GameFlowStep::eParkSearch, m.Story().m_GameFlowStep);
    EXPECT_EQ(0u, m.Story().m_Theme);
    EXPECT_TRUE(m.Story().m_PathTimed);
    EXPECT_EQ("MUS_Pokol_Curriculum", MusicName());
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(SceneId::eTripStart, m.GetSceneId());
    EXPECT_TRUE(kit.IsClipPlaying("MUS_Pokol_Curriculum")) << "\"NONE\" leaves the music playing";
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    ASSERT_EQ(SceneId::eYesOrNo, m.GetSceneId());
    EXPECT_EQ(GameFlowStep::eParkYesOrNo1, m.Story().m_GameFlowStep);
    // The clips have not been cleared since the start, so one start covers the search, the story
    // scene and the activity.
    EXPECT_EQ(1, Count(kit.StartedClips(), "MUS_Pokol_Curriculum")) << "one music across the scenes";

    // A value unlike the default, so that it can be recognised: it must appear in the ActivityExit
    // line and be back at 0 once the activity is left.
    m.Story().m_ActivityExitValue = 7;
    const int writes = rig.Save().writes;
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
    EXPECT_EQ(writes + 1, rig.Save().writes);
    // The row leads to the world; the story's step 5 is the story scene.
    ASSERT_EQ(SceneId::eTripStart, m.GetSceneId());
    EXPECT_EQ(GameFlowStep::eParkTripStart2, m.Story().m_GameFlowStep);
    EXPECT_EQ(0, m.Story().m_ActivityExitValue);
    // The whole log is compared, so an extra line from a menu or story scene would fail. Code 28
    // belongs to achievement 1.
    EXPECT_EQ((Lines{"AchievementEarned\t28", "ActivityStart\tYNQ\t\t1.1", "ActivityExit\t7\t1"}), rig.LogLines());
    // The leave's save holds what the activity's end marked.
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    // The size is asserted first, because the fixed offsets below would read outside a shorter
    // file.
    ASSERT_EQ(600u, file.size());
    // Scene 17 has its count at 160 + 34 = 194, its unlocked mark at 232 + 17 = 249 and its
    // completed mark at 268 + 17 = 285. The marks take one byte per scene, the counts two.
    EXPECT_EQ(1, file[160 + 2 * SceneId::eYesOrNo]);
    EXPECT_EQ(1, file[232 + SceneId::eYesOrNo]) << "unlocked";
    EXPECT_EQ(1, file[268 + SceneId::eYesOrNo]) << "completed";
    EXPECT_EQ(GameFlowStep::eParkTripStart2, file[420]) << "the park's level 1 resumes at step 5";
}

// Each scene's music: menus and activities name theirs, "NONE" leaves whatever plays,
// scenes without a row stop it; the same music plays on without starting again.
TEST(GameSceneManagerTest, EachSceneSetsItsMusic) {
    // The cases share one rig and depend on their order, since what plays after a scene can be
    // left over from the one before: the trip start keeps the bonus music because the shell game
    // came first.
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    struct Case {
        std::uint32_t id;
        const char* music; // what plays afterwards; null: nothing
        int menuStarts, curriculumStarts, bonusStarts;
    } cases[] = {
        {SceneId::eMainMenu, "MUS_Pokol_Menu", 1, 0, 0},       {SceneId::eIntroVideo, "MUS_Pokol_Menu", 1, 0, 0},
        {SceneId::eActivityPicker, "MUS_Pokol_Menu", 1, 0, 0},       {SceneId::eParkSearch, "MUS_Pokol_Curriculum", 1,
         1, 0},
        {SceneId::eFillInTheBlank, "MUS_Pokol_Curriculum", 1, 1, 0}, {SceneId::eWorld, "MUS_Pokol_Curriculum", 1, 1, 0},
        {SceneId::eShellGame, "MUS_Pokol_Bonus", 1, 1, 1},      {SceneId::eTripStart, "MUS_Pokol_Bonus", 1, 1, 1},
        {SceneId::ePlayAgain, nullptr, 1, 1, 1},                {SceneId::eTally, nullptr, 1, 1, 1},
        {SceneId::eBadgeBook, "MUS_Pokol_Menu", 2, 1, 1},       {SceneId::eTamoLogo, nullptr, 2, 1, 1},
    };
    // The numbers of starts add up over the run. The menu music goes from 1 to 2 at the badge book
    // because other music and then silence came in between, while the intro video right after the
    // main menu adds none.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.id);
        rig.Manager().Place(c.id);
        kit.Pump(2);
        // A null name means silence. In that case MusicPlaying must be false, whether the track is
        // gone or merely stopped.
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
    // Three badges are held from the start, and two content packs are present of which the record
    // has counted one. That should raise the new-content flag but not the new-badge flag.
    RigOptions options;
    options.badges = {0, 1, 2};
    options.contentPacks = 2;
    options.modCount = 1;
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(rig.Kit().Start(SceneId::eTamoLogo));
    ASSERT_TRUE(rig.Settle());
    ASSERT_TRUE(rig.Change(ExitReason::eCompleted)); // the first scene is left

    m.Place(SceneId::eMainMenu);
    // The rig keeps one entry per menu built, so the index is the number of the visit.
    ASSERT_EQ(1u, rig.menuFlags[SceneId::eMainMenu].size());
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu][0].firstVisit);
    EXPECT_FALSE(rig.menuFlags[SceneId::eMainMenu][0].newBadge) << "3 badges then and now";
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu][0].newContent) << "2 packs, 1 counted";
    // Building the menu also brings the record's count up to 2, which is why the next visit no
    // longer reports new content.
    EXPECT_EQ(2u, rig.Save().GetData_ModCount());

    m.Place(SceneId::eYesOrNo);
    // Placing the same scene again makes it anew, so the second entry shows that the first visit
    // was remembered.
    m.Place(SceneId::eYesOrNo);
    EXPECT_EQ((std::vector<bool>{true, false}), rig.firstVisits[SceneId::eYesOrNo]);

    // The award raises the count from 3 to 4. The next main menu reports it and takes note, so the
    // one after that does not.
    EXPECT_TRUE(m.AwardBadge(game::GameBadge::eGameBadge(5)));
    m.Place(SceneId::eMainMenu);
    m.Place(SceneId::eMainMenu);
    ASSERT_EQ(3u, rig.menuFlags[SceneId::eMainMenu].size());
    EXPECT_FALSE(rig.menuFlags[SceneId::eMainMenu][1].firstVisit);
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu][1].newBadge) << "won since the last main menu";
    EXPECT_FALSE(rig.menuFlags[SceneId::eMainMenu][1].newContent);
    EXPECT_FALSE(rig.menuFlags[SceneId::eMainMenu][2].newBadge) << "shown once";

    // Other menus are built with the first-visit flag alone.
    m.Place(SceneId::eThemeSelect);
    m.Place(SceneId::eThemeSelect);
    ASSERT_EQ(2u, rig.menuFlags[SceneId::eThemeSelect].size());
    EXPECT_TRUE(rig.menuFlags[SceneId::eThemeSelect][0].firstVisit);
    EXPECT_FALSE(rig.menuFlags[SceneId::eThemeSelect][1].firstVisit);
    // The saved counts behind these two flags belong to the main menu, so another menu must not be
    // given them.
    const GameSceneManager::MenuFlags& themeFlags = rig.menuFlags[SceneId::eThemeSelect][0];
    EXPECT_FALSE(themeFlags.newBadge || themeFlags.newContent);
}

// A creation that fails is tried again every frame under the cover, without counting a
// visit or taking the main menu's flags.
TEST(GameSceneManagerTest, AFailedCreationIsTriedAgainUnderTheCover) {
    // Checks that a retry has no side effects: the failed attempts must not use up the first-visit
    // and new-badge flags that the successful one passes on.
    RigOptions options;
    options.badges = {3};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    testsupport::DebugCapture capture;
    m.Place(SceneId::eBadgeBook);
    rig.Kit().Pump();
    // The first-visits test leaves a start-up scene before it looks at the main menu's flags; here
    // the first-scene flag is cleared by hand instead.
    m.Story().m_FirstScene = 0;
    m.AwardBadge(game::GameBadge::eGameBadge(4));
    // The next three attempts to build the main menu fail and the fourth succeeds.
    rig.failCreates[SceneId::eMainMenu] = 3;
    m.DoneScene(ExitReason::eExitConfirmed);
    // Frames drawn with no scene, between the old one's destruction and the creation that
    // succeeds, and how many of them the bubble covered.
    int sceneless = 0, covered = 0;
    // Looks just at frames drawn while no scene exists. Comparing the two counters afterwards
    // shows that not one of them was left uncovered.
    rig.Kit().afterDraw = [&] {
        if (m.GetScene()) return;
        ++sceneless;
        if (rig.BubbleVisible()) ++covered;
    };
    ASSERT_TRUE(rig.Settle());
    rig.Kit().afterDraw = nullptr;
    // One frame is drawn after the old scene is destroyed and one after each of the three
    // failures. The fourth attempt succeeds before its frame is drawn, so the sum is 1 + 3 = 4.
    EXPECT_EQ(4, sceneless) << "the destroy step's frame and three failed creations";
    EXPECT_EQ(sceneless, covered);
    EXPECT_EQ(SceneId::eMainMenu, m.GetSceneId());
    EXPECT_FALSE(rig.Covered());
    // Four attempts but one entry: the flags are recorded for the menu that was really built, and
    // both are still set.
    ASSERT_EQ(1u, rig.menuFlags[SceneId::eMainMenu].size());
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu][0].firstVisit);
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu][0].newBadge);
    EXPECT_EQ(1u, capture.Count("scene 29 could not be made")) << "said once, not every frame";
}

// Three effects of a leave are told apart. The save happens for each listed reason; the count
// needs an activity that was played to its end, with or without a correct answer; the unlocked and
// completed marks need story mode as well.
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
        // A reference to the live record, so the checks after the change see what the leave wrote.
        // The fields are set to 0 in each case because the cases share one rig.
        game::GameSaveGameData& record = rig.Record();
        record.SceneCount[SceneId::ePutInOrder] = 0;
        record.SceneUnlocked[SceneId::ePutInOrder] = 0;
        record.SceneCompleted[SceneId::ePutInOrder] = 0;
        m.SetGameMode(c.mode);
        m.Place(SceneId::ePutInOrder, SceneId::eWorld);
        rig.Kit().Pump();
        // Read after the scene has been placed, so the difference covers this one leave.
        const int writes = rig.Save().writes;
        ASSERT_TRUE(rig.Change(c.reason));
        EXPECT_EQ(writes + 1, rig.Save().writes);
        EXPECT_EQ(c.counted, record.SceneCount[SceneId::ePutInOrder]);
        // Comparing two truth values covers both directions: the mark must be there when expected
        // and missing when not.
        EXPECT_EQ(c.marked, record.SceneUnlocked[SceneId::ePutInOrder] == 1);
        EXPECT_EQ(c.marked, record.SceneCompleted[SceneId::ePutInOrder] == 1);
        EXPECT_FALSE(rig.Covered());
    }
}

// An activity that ends before its play step has run (its input is live under the
// bubbles' fade in) or from its own Play is not dropped: the leave follows the play step,
// and the game's bookkeeping (marked, counted, saved) happens once, when it is carried out.
TEST(GameSceneManagerTest, AnActivityEndingBeforeOrFromItsPlayStepIsCarriedOutAfterIt) {
    // Both variants must end in the same state; they differ just in when DoneScene is called.
    for (bool fromPlay : {false, true}) {
        SCOPED_TRACE(fromPlay ? "from its Play" : "before its play step");
        GameSceneRig rig;
        scenetest::TestGameSceneManager& m = rig.Manager();
        game::GameSaveGameData& record = rig.Record();
        m.Place(SceneId::ePutInOrder, SceneId::eWorld);
        std::vector<bool> taken;
        // Holds the result of each DoneScene call. Comparing it with a single true at the end also
        // proves that the callback ran exactly once.
        if (fromPlay) {
            ASSERT_NE(nullptr, rig.Probe());
            // Nothing happens here yet: the callback runs inside Settle below, when the scene
            // reaches its play step.
            rig.Probe()->onPlay = [&] { taken.push_back(m.DoneScene(ExitReason::eCompleted)); };
        } else {
            taken.push_back(m.DoneScene(ExitReason::eCompleted));
            EXPECT_EQ(0, record.SceneCompleted[SceneId::ePutInOrder])
                << "nothing of the game's before it is carried out";
            // The call was accepted but held back, so the scene does not count as ending yet.
            EXPECT_FALSE(m.IsSceneEnding());
        }
        // Taken after the early call, so the one write expected below must come while the change
        // settles and not from DoneScene itself.
        const int writes = rig.Save().writes;
        ASSERT_TRUE(rig.Settle());
        EXPECT_EQ(std::vector<bool>{true}, taken);
        EXPECT_EQ(SceneId::eWorld, m.GetSceneId());
        EXPECT_EQ(SceneId::ePutInOrder, m.GetSceneData().returnId);
        EXPECT_EQ(writes + 1, rig.Save().writes);
        EXPECT_EQ(1, record.SceneCount[SceneId::ePutInOrder]);
        EXPECT_EQ(1, record.SceneCompleted[SceneId::ePutInOrder]);
        // The scene's log shows the order: Play comes first and the input is locked right after
        // it, so the leave did not overtake the play step.
        const std::vector<std::string> lines = rig.log.With(" S18 ");
        // The lines are read by index below, so a shorter log has to stop the test here.
        ASSERT_GE(lines.size(), 3u);
        EXPECT_EQ("1 S18 Play", lines[1]);
        EXPECT_EQ("1 S18 LockInput", lines[2]);
        EXPECT_FALSE(rig.Covered());
    }
}

// The activity-start record's fields come in the record's own order: the scene's log code,
// the mode text ("AM" only in activity mode), then level "." theme + 1.
TEST(GameSceneManagerTest, ActivityStartRecordsCodeThenModeThenLevel) {
    // Each case places its scene straight over the last one, and the log is compared once at the
    // end, so the order of the records is checked too.
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    struct Case {
        std::uint32_t scene;
        GameSceneManager::GameMode::eGameMode mode;
        std::uint32_t level;
        std::uint32_t theme;
        const char* line;
    } cases[] = {
        {SceneId::eFillInTheBlank, GameSceneManager::GameMode::eStory, 1, 0, "ActivityStart\tFIB\t\t1.1"},
        {SceneId::eYesOrNo, GameSceneManager::GameMode::eActivity, 1, 1, "ActivityStart\tYNQ\tAM\t1.2"},
        {SceneId::ePutInOrder, GameSceneManager::GameMode::eStory, 2, 1, "ActivityStart\tSEQ\t\t2.2"},
        {SceneId::eSortIntoBins, GameSceneManager::GameMode::eActivity, 3, 2, "ActivityStart\tSORT\tAM\t3.3"},
        {SceneId::eMatchOneOfThree, GameSceneManager::GameMode::eActivity, 2, 0, "ActivityStart\tMTCH\tAM\t2.1"},
    };
    Lines expected;
    for (const Case& c : cases) {
        // Mode, level and theme are set before the scene is placed, because its record is made
        // from them. Level 2 with theme 1 gives "2.2", as the theme is written from 1. Story mode
        // leaves its field empty, which shows as two tabs in a row.
        m.SetGameMode(c.mode);
        m.Story().m_Level = c.level;
        m.Story().m_Theme = c.theme;
        m.Place(c.scene, SceneId::eMainMenu);
        rig.Kit().Pump();
        expected.push_back(c.line);
    }
    // Not an activity: no record.
    m.Place(SceneId::eShellGame, SceneId::eActivityPicker);
    rig.Kit().Pump();
    // The list holds no ActivityExit line, so replacing a scene with Place, without a leave, must
    // not write one.
    EXPECT_EQ(expected, rig.LogLines());
}

// The three sounds stand for the categories below, inside and outside the range that a pause
// holds, next to the background music.
TEST(GameSceneManagerTest, PauseHoldsTheMusicAndCategoriesOneToTenAndResumeReleasesElevenToo) {
    GameSceneRig rig;
    testsupport::SceneKit& kit = rig.Kit();
    scenetest::TestGameSceneManager& m = rig.Manager();
    // The sounds need a clip that exists, so one is written before they are made.
    kit.WriteOgg("Audio/SFX/Tick", 5000);
    m.Place(SceneId::eYesOrNo);
    kit.Pump(2);
    ASSERT_TRUE(MusicPlaying());
    mw::StreamingSound voice("Tick", true), effect("Tick", true), click("Tick", true);
    mw::SoundManager& sounds = *mw::SoundManager::sm_pInstance;
    // Each sound must really have started, or the checks for not being paused would prove nothing.
    ASSERT_TRUE(sounds.Play(&voice, SoundCategory::eSkip, false));
    ASSERT_TRUE(sounds.Play(&effect, SoundCategory::eSpare2, false));
    ASSERT_TRUE(sounds.Play(&click, SoundCategory::eSystem, false));

    // The scene's probe must be paused along with the sounds, and IsScenePaused has to agree.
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
    // One line each for pause and resume, so the scene is told once and not again for every sound.
    EXPECT_EQ(1u, rig.log.With("S17 Pause").size());
    EXPECT_EQ(1u, rig.log.With("S17 Resume").size());

    // A menu is paused itself, not the simple scene that hosts it.
    m.Place(SceneId::eBadgeBook);
    kit.Pump();
    // The same call has to reach a menu when the current scene is one.
    m.PauseScene();
    EXPECT_TRUE(rig.Menu()->IsPaused());
    EXPECT_TRUE(m.IsScenePaused());
    // The host scene stays unpaused while IsScenePaused is true, so the manager must take its
    // answer from the menu here.
    EXPECT_FALSE(m.GetScene()->IsPaused());
    m.ResumeScene();
    EXPECT_FALSE(rig.Menu()->IsPaused());
    // The three sounds are locals made after the rig and are destroyed before it. Stopping them
    // first keeps the sound manager from still playing them at that point.
    sounds.StopAll();
}

// The erase must reach four places that hold the same facts: the record in memory, the file, the
// rig's badge table and the badge manager's count.
TEST(GameSceneManagerTest, EraseSaveGameResetsTheRecordAndTheBadgeTableAtTheNextLeave) {
    RigOptions options;
    options.badges = {0, 4, 7};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    // Gives the record a saved step, so that finding eNoStep after the leave shows a real reset.
    rig.Record().ThemeLevelStep[0][0] = GameFlowStep::eParkSort;
    m.Place(SceneId::eBadgeBook);
    rig.Kit().Pump();
    // The setting is a request that the next leave carries out. It clears itself, as otherwise
    // each later leave would erase the progress again.
    mw::Settings::s_pSettings->SetBoolValue("Erase Save Game", true);
    ASSERT_TRUE(rig.Change(ExitReason::eExitConfirmed));
    EXPECT_FALSE(mw::Settings::s_pSettings->GetBoolValue("Erase Save Game")) << "once";
    EXPECT_EQ(GameFlowStep::eNoStep, rig.Record().ThemeLevelStep[0][0]);
    const std::vector<unsigned char> file = testsupport::ReadFileBytes(rig.Save().GetPath());
    ASSERT_EQ(600u, file.size());
    // Badges take one byte each from offset 304, so badge 24 is at 328. The ones not held at the
    // start are checked as well.
    for (int badge = 0; badge < 25; ++badge) {
        EXPECT_EQ(0, file[304 + badge]) << badge;
        EXPECT_EQ(0, rig.Badges()[badge].m_bAwarded) << badge;
    }
    mwfw::BadgeManager& badges = *mwfw::BadgeManager::sm_pInstance;
    EXPECT_EQ(0u, badges.GetAwardedCount());
    EXPECT_EQ(rig.Badges(), badges.GetBadges());
    // Badge 4 can be won again, and counts as new on the main menu.
    EXPECT_TRUE(m.AwardBadge(game::GameBadge::eGameBadge(4)));
    // Counting starts from 0 again: the result is 1 and not 4, as it would be with the three old
    // badges kept.
    EXPECT_EQ(1u, badges.GetAwardedCount());
    m.Place(SceneId::eMainMenu);
    EXPECT_TRUE(rig.menuFlags[SceneId::eMainMenu].back().newBadge);
}

// Scenes that have no class yet, and a row of scene 0, lead to the main menu; without a
// main menu either, an empty screen fades in.
TEST(GameSceneManagerTest, ScenesWithoutAClassGiveTheMainMenuNeverADarkScreen) {
    // A scene of the table that the title leaves without a class, made current at once;
    // when the title has a class for every id, one is left out here.
    const std::vector<std::uint32_t> titleClassless = game::ScenesWithoutClass();
    // The test needs one scene without a class. It takes the first that the title leaves out, or
    // else leaves out eSortIntoBins by itself through the rig's options.
    const std::uint32_t classless = titleClassless.empty() ? SceneId::eSortIntoBins : titleClassless.front();
    std::set<std::uint32_t> leftOut;
    if (titleClassless.empty()) leftOut.insert(classless);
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
        {"a scene of the table", leftOut, 0, GameFlowStep::eNoStep, 0, false, SceneId::eMainMenu, true},
        {"the world", {SceneId::eWorld}, SceneId::eFillInTheBlank, GameFlowStep::eNoStep, 0, false, SceneId::eMainMenu,
         true},
        {"a story scene", {SceneId::eTripStart}, SceneId::eParkSearch, GameFlowStep::eParkSearch, 0, false,
         SceneId::eMainMenu, true},
        {"a row of scene 0", {}, 0, GameFlowStep::eNoStep, 0, true, SceneId::eMainMenu, true},
        {"a row of scene 0, fallback 31", {}, 0, GameFlowStep::eNoStep, SceneId::eBadgeBook, true, SceneId::eBadgeBook,
         true},
        {"no main menu either", {SceneId::eWorld, SceneId::eMainMenu}, SceneId::eFillInTheBlank, GameFlowStep::eNoStep,
         0, false, SceneId::eMainMenu, false},
    };
    // There are three ways into the fallback: a row of scene 0, a path that leads to a missing
    // scene, and a missing scene placed directly.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigOptions options;
        options.unregistered = c.unregistered;
        GameSceneRig rig(options);
        scenetest::TestGameSceneManager& m = rig.Manager();
        // Made before any scene is placed, because a direct placement reports the missing class at
        // once.
        testsupport::DebugCapture capture;
        // The record can name the scene to use for a row of scene 0. A value of 0 there means the
        // main menu.
        rig.Record().FallbackSceneId = c.fallback;
        if (c.zeroRow) {
            m.Place(SceneId::eYesOrNo);
            // With the current scene's row zeroed, completing it leads to scene 0, which no class
            // stands for.
            mwfw::SceneData zero = {};
            m.SetSceneData(zero);
        } else if (c.from) {
            // The scene placed here has a class; the missing one comes next. Fill-in-the-blank
            // leads to the world, and the park's search at its own step leads to the trip start.
            m.Place(c.from, SceneId::eMainMenu);
            m.Story().m_GameFlowStep = c.step;
            m.Story().m_Theme = 0;
        } else {
            // The main menu takes the missing scene's place during Place itself, and the return id
            // passed in must survive that.
            m.Place(classless, SceneId::eYesOrNo);
            EXPECT_EQ(SceneId::eYesOrNo, m.GetSceneData().returnId);
        }
        rig.Kit().Pump();
        // A scene placed directly has already fallen back, so there is nothing to leave.
        if (c.from || c.zeroRow) {
            ASSERT_TRUE(rig.Change(ExitReason::eCompleted));
        }
        // The id is checked apart from the menu: with no main menu class the id is still the main
        // menu's, but no menu object exists.
        EXPECT_EQ(c.lands, m.GetSceneId());
        EXPECT_EQ(c.menu, m.GetCurrentMenu() != nullptr);
        EXPECT_FALSE(rig.Covered());
        rig.Kit().Pump();
        // Tells an empty screen from a covered one. Without a menu the middle is opaque black, yet
        // Covered has to be false.
        const testsupport::Rgba centre = rig.Kit().Pixel(240, 136);
        if (c.menu) {
            EXPECT_EQ(ToRgba(SceneColour(c.lands)), centre);
        } else {
            EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), centre);
        }
        // A row of scene 0 is handled without the message about a missing class.
        if (!c.zeroRow) {
            EXPECT_TRUE(capture.Contains("has no class; the main menu instead"));
        }
        EXPECT_EQ(!c.menu, capture.Contains("no main menu either"));
    }
}

// Every row of a mode's table, left with every reason the rows hold, ends in a scene
// that shows: the change completes, nothing covers the screen, the new scene's colour is
// drawn. The world (26) has no class here, so its paths take the main-menu fallback, as
// do those to the ids the title leaves without a class. Menus choose their first button;
// scenes run at a step that plays them (the world at 14, the fossil pairs at 50, so the
// bonus ways are taken).
void LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eGameMode mode) {
    // One rig serves the whole sweep, so the state left by one scene and reason is carried into
    // the next. Fatal assertions return from this function, which is why it returns void; a failed
    // one ends the sweep for that mode.
    RigOptions options;
    options.unregistered = {SceneId::eWorld};
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    const std::vector<std::uint32_t> classless = game::ScenesWithoutClass();
    // The settings scene is the framework's own and not in StoryMode, so it is added by hand. The
    // story table supplies the ids for both modes, since activity mode merely redirects rows that
    // are in it.
    std::vector<std::uint32_t> ids = {mwfw::SceneManager::kSettingsSceneId};
    for (const mwfw::SceneData& row : GameSceneData::StoryMode) ids.push_back(row.id);
    // The first step that plays each scene, but for the bonus ways out of the world.
    std::map<std::uint32_t, std::uint32_t> stepOf;
    // Counts down so that a lower step overwrites a higher one, and the map ends with the first
    // step for each scene. Steps that play nothing give 0 and are skipped. The counter is
    // unsigned, so eParkSearch must stay above 0 for the loop to end.
    for (std::uint32_t step = GameFlowStep::eDigTally; step >= GameFlowStep::eParkSearch; --step)
        if (const std::uint32_t scene = GameSceneData::StepScene(step)) stepOf[scene] = step;
    // These two entries replace what the loop found, so they have to come after it.
    stepOf[SceneId::eWorld] = GameFlowStep::eParkWorld5;
    stepOf[SceneId::eFossilPairs] = GameFlowStep::eDigFossilPairs;
    for (std::uint32_t id : ids) {
        for (int reason = 0; reason < static_cast<int>(ExitReason::kRowReasons); ++reason) {
            SCOPED_TRACE(testing::Message() << "scene " << id << ", reason " << reason);
            m.SetGameMode(mode);
            m.Place(id, SceneId::eMainMenu);
            // The leave follows the rows as they stand at that moment, so the mode is set once
            // more after Place, whatever making the scene did to it.
            m.SetGameMode(mode);
            // Set after Place for the same reason. A scene that no step plays runs at step 0.
            m.Story().m_GameFlowStep = stepOf.count(id) ? stepOf[id] : 0;
            // Play again needs to know which game it came from; any earlier value would be left
            // over from another round.
            m.Story().m_PlayAgainReturnScene = SceneId::eShellGame;
            // Scenes that are not menus have no menu object, hence the check.
            if (rig.Menu()) rig.Menu()->selected = 1; // each menu's first button
            rig.Kit().Pump();
            ASSERT_TRUE(rig.Change(static_cast<ExitReason::eExitReason>(reason)));
            rig.Kit().Pump();
            // The scene reached may be a fallback, so the checks use the id that is current now
            // and not the one the row names.
            const std::uint32_t now = m.GetSceneId();
            EXPECT_TRUE(m.HasSceneRow(now)) << now;
            ASSERT_NE(nullptr, m.GetScene());
            EXPECT_FALSE(rig.Covered()) << now;
            // Each scene draws its own colour, so this shows both that nothing covers the screen
            // and that the right scene is on it.
            EXPECT_EQ(ToRgba(SceneColour(now)), rig.Kit().Pixel(240, 136)) << now;
            EXPECT_NE(SceneId::eWorld, now);
            for (std::uint32_t id : classless) EXPECT_NE(id, now);
        }
    }
}

// Runs the sweep in story mode, where completing a search or an activity goes on along the story's
// path.
TEST(GameSceneManagerTest, NoPathOfTheStoryTableLeavesTheScreenCovered) {
    LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eStory);
}

// Runs the same sweep in activity mode, where the shared rows lead back to the activity picker. As
// a test of its own it still runs when the story sweep stops early.
TEST(GameSceneManagerTest, NoPathOfTheActivityTableLeavesTheScreenCovered) {
    LeaveEveryRowWithEveryReason(GameSceneManager::GameMode::eActivity);
}

} // namespace
