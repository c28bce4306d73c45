// Badges, achievements, the exit prompt and the scene-ending item, on the game's manager.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "engine/screen/WindowManager.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/log/BadgeManager.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/sequencer/Sequencer.h"
#include "game/scenes/DoneSceneSeqItem.h"
#include "game/scenes/SceneIds.h"
#include "platform/profile/CPlayerProfile.h"
#include "tests/game/scenes/GameSceneRig.h"
#include "tests/support/DebugCapture.h"

namespace {

using game::GameBadge;
using game::GameSceneManager;
using mwfw::ExitReason;
using scenetest::GameSceneRig;
using scenetest::RigOptions;

// A plain cast without a range check, so that a test can also pass a number outside the table,
// such as 25.
GameBadge::eGameBadge Badge(int n) { return static_cast<GameBadge::eGameBadge>(n); }
GameBadge::eGameAchievement Achievement(int n) { return static_cast<GameBadge::eGameAchievement>(n); }

// Both ends are included: Range(0, 22) holds 23 numbers. A start above the end gives an empty
// list.
std::vector<std::uint32_t> Range(std::uint32_t from, std::uint32_t to) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = from; i <= to; ++i) out.push_back(i);
    return out;
}

// Asks player 2's profile directly, not the badge manager. Platform ids are one above the game's
// badge numbers, so badge 5 is looked up as 6.
bool ProfileHolds(std::uint32_t platformId) { return Wyx::CPlayerProfile(2).HasBadge(platformId); }

// A first award must reach the pop-up queue, the badge manager, the save data and the profile at
// once. The second must return false and leave the counts as they were.
TEST(BadgeTest, ABadgeIsShownAwardedAndSavedOnce) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    mwfw::BadgeManager& badges = *mwfw::BadgeManager::sm_pInstance;
    EXPECT_TRUE(m.AwardBadge(Badge(5)));
    EXPECT_EQ(1u, m.GetRewardPopUp().GetQueuedNotices());
    EXPECT_TRUE(badges.IsAwarded(5));
    EXPECT_EQ(1u, badges.GetAwardedCount());
    EXPECT_EQ(1u, rig.Save().GetData_Badge(5));
    EXPECT_TRUE(ProfileHolds(6));

    EXPECT_FALSE(m.AwardBadge(Badge(5)));
    EXPECT_EQ(1u, m.GetRewardPopUp().GetQueuedNotices()) << "nothing more shown";
    EXPECT_EQ(1u, badges.GetAwardedCount());
    EXPECT_EQ(0, rig.Save().writes) << "the record is written at the next leave";
}

// Badge 24 comes by itself once badges 0 to 23 are held. With 0 to 22 held, winning 23 makes 24
// badges, and 24 follows as the 25th. With 0 to 23 held, winning 3 again shows nothing for 3 but
// still brings 24, so the result is true. Holding 24 early does not stand in for a missing badge:
// 0 to 21 plus 24, then 22, ends at 24 badges with 23 still open.
TEST(BadgeTest, TheLastBadgeFollowsTheOtherTwentyFour) {
    struct Case {
        const char* what;
        std::vector<std::uint32_t> held;
        int award;
        bool result;
        std::vector<std::uint32_t> shown; // notices queued, in order (counted)
        std::uint32_t count;
    } cases[] = {
        {"23 held, a new one", Range(0, 22), 23, true, {23, 24}, 25},
        {"24 held, one of them again", Range(0, 23), 3, true, {24}, 25},
        {"23 held with badge 24, a new one", [] { std::vector<std::uint32_t> v = Range(0, 21); v.push_back(24); return v; }(),
         22, true, {22}, 24},
        {"24 held with badge 24, one of them again",
         [] { std::vector<std::uint32_t> v = Range(0, 22); v.push_back(24); return v; }(), 3, false, {}, 24},
        {"all 25 held", Range(0, 24), 24, false, {}, 25},
        {"22 held, a new one", Range(0, 21), 22, true, {22}, 23},
    };
    // The badges held at the start are an option of the rig, so each case builds its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RigOptions options;
        options.badges = c.held;
        GameSceneRig rig(options);
        scenetest::TestGameSceneManager& m = rig.Manager();
        EXPECT_EQ(c.result, m.AwardBadge(Badge(c.award)));
        // Compares the number of notices alone; which badges they stand for is checked below
        // through the save data and the profile.
        EXPECT_EQ(c.shown.size(), m.GetRewardPopUp().GetQueuedNotices());
        EXPECT_EQ(c.count, mwfw::BadgeManager::sm_pInstance->GetAwardedCount());
        for (std::uint32_t badge : c.shown) {
            EXPECT_EQ(1u, rig.Save().GetData_Badge(static_cast<int>(badge))) << badge;
            EXPECT_TRUE(ProfileHolds(badge + 1)) << badge;
        }
    }
}

// Two badges at once show one after the other in a running scene.
TEST(BadgeTest, TwoBadgesShowOneAfterTheOther) {
    // With 0 to 22 held, the single award of 23 below also brings badge 24, which puts two notices
    // in the queue.
    RigOptions options;
    options.badges = Range(0, 22);
    GameSceneRig rig(options);
    scenetest::TestGameSceneManager& m = rig.Manager();
    ASSERT_TRUE(rig.Kit().Start(game::SceneId::eYesOrNo));
    ASSERT_TRUE(m.AwardBadge(Badge(23)));
    game::GameRewardPopUp& popUp = m.GetRewardPopUp();
    std::vector<int> frames; // the badge text's frame while shown, per frame
    // The limit of 200 frames keeps a notice that does not end from hanging the test.
    while (popUp.IsNotificationShowing() && frames.size() < 200) {
        rig.Kit().Pump();
        frames.push_back(popUp.GetBadgeTextAnimation()->GetVisible() ? popUp.GetBadgeTextAnimation()->GetCurrentFrame()
                                                                     : -1);
    }
    // Repeated values are folded into one: 23, 23, -1, -1, 24 becomes 23, -1, 24. The expected
    // list has no -1 at either end, so the text must be visible in the first pumped frame and in
    // the last, with one hidden gap between.
    std::vector<int> runs;
    for (int f : frames)
        if (runs.empty() || runs.back() != f) runs.push_back(f);
    EXPECT_EQ((std::vector<int>{23, -1, 24}), runs);
}

// While the setting is on, an award returns false and leaves the queue, the save data and the
// profile alone. It is switched off again before badge 25 is tried, so that refusal cannot come
// from the setting. Valid numbers run from 0 to 24.
TEST(BadgeTest, AwardAllBadgesShowsAndAwardsNothing) {
    GameSceneRig rig;
    mw::Settings::s_pSettings->SetBoolValue("Award All Badges", true);
    testsupport::DebugCapture capture;
    EXPECT_FALSE(rig.Manager().AwardBadge(Badge(7)));
    EXPECT_EQ(0u, rig.Manager().GetRewardPopUp().GetQueuedNotices());
    EXPECT_EQ(0u, rig.Save().GetData_Badge(7));
    EXPECT_FALSE(ProfileHolds(8));
    mw::Settings::s_pSettings->SetBoolValue("Award All Badges", false);
    // A badge outside the table is refused.
    EXPECT_FALSE(rig.Manager().AwardBadge(Badge(25)));
    EXPECT_TRUE(capture.Contains("no badge 25"));
}

// Achievements 0 to 8 are logged as their number plus 27, while 9 is logged as 26. Those from 6 to
// 9 can be won once; the others are logged again at each award.
TEST(BadgeTest, AchievementsAreLoggedUnderTheirCodesAndFourOfThemOnce) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    struct Case {
        int achievement;
        std::uint32_t code;
        bool onceOnly;
    } cases[] = {{0, 27, false}, {1, 28, false}, {2, 29, false}, {3, 30, false}, {4, 31, false},
                 {5, 32, false}, {6, 33, true},  {7, 34, true},  {8, 35, true},  {9, 26, true}};
    // Each achievement is awarded twice. The log's length beforehand marks where this case's
    // entries begin, so earlier cases do not disturb the comparison.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.achievement);
        const std::size_t before = rig.Achievements().size();
        EXPECT_TRUE(m.AwardAchievement(Achievement(c.achievement)));
        EXPECT_EQ(!c.onceOnly, m.AwardAchievement(Achievement(c.achievement)));
        const std::vector<std::uint32_t> all = rig.Achievements();
        // Round brackets matter here: they build one or two copies of the code, where braces would
        // build a list of the two numbers.
        EXPECT_EQ(std::vector<std::uint32_t>(c.onceOnly ? 1 : 2, c.code),
                  std::vector<std::uint32_t>(all.begin() + before, all.end()));
        EXPECT_EQ(c.onceOnly ? 1 : 0, rig.Record().AchievementEarned[c.achievement]);
    }
    // The once-only flags come from the record: a saved flag is not awarded again.
    rig.Record().AchievementEarned[6] = 0;
    // Achievement 2 is not one of the once-only four and sets no flag itself, yet a flag found in
    // the record blocks it. Number 10 lies outside the table and is refused.
    rig.Record().AchievementEarned[2] = 1;
    EXPECT_TRUE(m.AwardAchievement(Achievement(6)));
    EXPECT_FALSE(m.AwardAchievement(Achievement(2)));
    EXPECT_FALSE(m.AwardAchievement(Achievement(10)));
}

// The exit prompt: opened over an activity as the newest normal window with where
// leaving leads, the scene and its sounds paused; refused while a change or a fade runs
// or while it is open; closed when the next scene is entered.
TEST(BadgeTest, ExitPromptOpensThePopUpOverTheSceneAndPausesIt) {
    // The target is where the scene's row leads for reason 0 in the given mode: the fireworks go
    // to the activity picker in activity mode, though in story mode they would go to the main
    // menu.
    struct Case {
        const char* what;
        std::uint32_t scene;
        GameSceneManager::GameMode::eGameMode mode;
        std::uint32_t target;
    } cases[] = {
        {"an activity in story mode", game::SceneId::eYesOrNo, GameSceneManager::GameMode::eStory,
         game::SceneId::eMainMenu},
        {"a mini game in activity mode", game::SceneId::eFireworks, GameSceneManager::GameMode::eActivity,
         game::SceneId::eActivityPicker},
        {"the world", game::SceneId::eWorld, GameSceneManager::GameMode::eStory, game::SceneId::eMainMenu},
        {"the main menu", game::SceneId::eMainMenu, GameSceneManager::GameMode::eStory,
         mwfw::SceneManager::kMainSceneId},
        {"play again", game::SceneId::ePlayAgain, GameSceneManager::GameMode::eStory, game::SceneId::eActivityPicker},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameSceneRig rig;
        scenetest::TestGameSceneManager& m = rig.Manager();
        scenetest::RecordingExitPopUp& popUp = rig.ExitPopUp();
        m.SetGameMode(c.mode);
        m.Place(c.scene, game::SceneId::eMainMenu);
        // The prompt is refused while a change runs, so the scene is first pumped past its play
        // step.
        rig.Kit().Pump(2);
        m.ExitPrompt();
        ASSERT_EQ(std::vector<std::uint32_t>{c.target}, popUp.targets);
        EXPECT_EQ(std::vector<bool>{false}, popUp.whileEnding);
        EXPECT_TRUE(m.IsExitPopUpOpen());
        EXPECT_EQ(&popUp, mw::WindowManager::sm_pInstance->GetNormalWindows().back()) << "takes the input first";
        EXPECT_TRUE(m.IsScenePaused());
        // Some scenes, such as play again, have no music. Where there is a track, it must be
        // paused if it was playing and not paused if it was not, hence the comparison of the two
        // states.
        if (mw::StreamingSound* music = mw::SoundManager::sm_pInstance->GetBackgroundMusic()) {
            EXPECT_EQ(music->IsPlaying(), music->IsPaused());
        }
        m.ExitPrompt();
        EXPECT_EQ(1u, popUp.targets.size()) << "open already";
        EXPECT_EQ(c.scene, m.GetSceneId()) << "the flow is not asked";

        // Yes: the pop-up ends the scene with reason 0; entering the next closes it.
        m.ResumeScene();
        ASSERT_TRUE(rig.Change(ExitReason::eExitConfirmed));
        EXPECT_FALSE(m.IsExitPopUpOpen());
        EXPECT_FALSE(m.IsScenePaused());
    }
}

TEST(BadgeTest, NoExitPromptWhileTheSceneChangesOrTheScreenFades) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    scenetest::RecordingExitPopUp& popUp = rig.ExitPopUp();
    m.Place(game::SceneId::eYesOrNo, game::SceneId::eTripStart);
    rig.Kit().Pump(2);
    // Under the bubble, from the scene's end to the next scene's play step.
    m.DoneScene(ExitReason::eCompleted);
    // Offers the prompt before each frame of the change, so a single frame that let it through
    // would leave a target behind. The limit stops a change that does not finish.
    int offered = 0;
    while (m.IsChangePending() && offered < 200) {
        m.ExitPrompt();
        rig.Kit().Pump();
        ++offered;
    }
    EXPECT_TRUE(popUp.targets.empty());
    EXPECT_FALSE(m.IsScenePaused());
    // Under the framework's fader.
    mwfw::ScreenTransition::sm_pInstance->FadeOut(500);
    // No frame has been pumped since FadeOut, so the refusal must hold from the moment the fade is
    // asked for.
    m.ExitPrompt();
    EXPECT_TRUE(popUp.targets.empty());
    EXPECT_FALSE(m.IsExitPopUpOpen());
}

// The script is driven by hand with Update, so the test can tell in which update the scene ends.
TEST(BadgeTest, TheSceneEndingItemEndsTheSceneInTheUpdateThatReachesIt) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    m.Place(game::SceneId::eBadgeBook);
    rig.Kit().Pump(2);
    mwfw::Sequencer script;
    game::DoneSceneSeqItem* item = new game::DoneSceneSeqItem(ExitReason::eBack);
    EXPECT_EQ(666u, item->GetID());
    // The plain item takes up the first update and the scene-ending item is reached in the second.
    // The script owns both and deletes them when done, so the item pointer must not be used after
    // that.
    script.AppendItem(new mwfw::SequencerItem());
    script.AppendItem(item);
    script.Update(33);
    EXPECT_FALSE(m.IsSceneEnding());
    script.Update(33);
    EXPECT_TRUE(m.IsSceneEnding());
    EXPECT_TRUE(m.IsChangePending());
    EXPECT_TRUE(script.IsEmpty()) << "deleted in the same update";
    EXPECT_EQ(game::SceneId::eMainMenu, m.GetPendingSceneData().id);
    ASSERT_TRUE(rig.Settle());
    EXPECT_EQ(game::SceneId::eMainMenu, m.GetSceneId());
    EXPECT_FALSE(m.IsSceneEnding()) << "cleared when the next scene is made";

    // Without a scene manager the item only says so.
    mwfw::SceneManager* manager = mwfw::SceneManager::sm_pInstance;
    // The manager's pointer is put back right after the one update, before the rig is torn down.
    // The item must still finish and leave the script, or a script would stall on it.
    mwfw::SceneManager::sm_pInstance = nullptr;
    testsupport::DebugCapture capture;
    script.AppendItem(new game::DoneSceneSeqItem(ExitReason::eCompleted));
    script.Update(33);
    mwfw::SceneManager::sm_pInstance = manager;
    EXPECT_TRUE(capture.Contains("no scene manager"));
    EXPECT_TRUE(script.IsEmpty());
}

} // namespace
