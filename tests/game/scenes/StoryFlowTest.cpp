// The story flow: which scene follows when a scene ends, and what the step, theme,
// level, mode, saved steps and achievements become. One table of cases, each run on the
// game's manager with the scene made current at once and GetNextScene asked directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "engine/core/Settings.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/MenuButtonIds.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/scenes/GameSceneRig.h"

namespace {

using game::ActivityPickerButton;
using game::GameFlowStep;
using game::GameSceneManager;
using game::LevelSelectButton;
using game::MainMenuButton;
using game::SceneId;
using game::ThemeSelectButton;
using mwfw::ExitReason;
using scenetest::GameSceneRig;
// Mode is the scope that holds the values; the type of a variable is Mode::eGameMode.
typedef GameSceneManager::GameMode Mode;

// Expected values are signed 64-bit so that these two markers can't collide with a 32-bit step,
// theme, level or scene id. A field left at kSame is still checked: it must equal the value the
// case started with.
const std::int64_t kSame = -1;
// Understood for levelAfter only, where the level may come out as either value. In another field
// it would be compared as the plain number -2 and fail.
const std::int64_t kTwoOrThree = -2;

// One case, written as a chain: each setter changes one part and returns the same object, so a
// case names just what differs from the defaults below. The defaults are story mode, reached from
// the main menu, no button chosen, scene completed, step 0, theme 1, level 1, nothing saved and no
// skip.
struct Flow {
    // The text goes into the failure trace, so it should be enough to find the case in the table.
    explicit Flow(const char* text) : what(text) {}

    // Given: where the flow stands.
    Flow& At(std::uint32_t id, std::uint32_t cameFrom = SceneId::eMainMenu) { scene = id, from = cameFrom; return *this; }
    // Sets the starting mode only. Without ToMode the case also demands that activity mode is
    // still on afterwards.
    Flow& InActivityMode() { mode = Mode::eActivity; return *this; }
    // Has an effect only when the scene is a menu; for other scenes the runner has no window to
    // put the button in.
    Flow& Choice(std::int32_t id) { choice = id; return *this; }
    Flow& Ends(ExitReason::eExitReason why) { reason = why; return *this; }
    Flow& Step(std::uint32_t s) { step = s; return *this; }
    Flow& Theme(std::uint32_t t) { theme = t; return *this; }
    Flow& Level(std::uint32_t l) { level = l; return *this; }
    // Themes count from 0 but levels from 1, and the runner subtracts 1 from the level. Saved(1,
    // 1, 26) puts 26 in ThemeLevelStep[1][0], and Saved(1, 2, 35) puts 35 in ThemeLevelStep[1][1].
    // A level of 0 would index outside the row.
    Flow& Saved(std::uint32_t t, std::uint32_t l, std::uint32_t s) { saved.push_back({t, l, s}); return *this; }
    // Step 0 is a skip of its own (see "skip to 0"), so "no skip" has to be a negative number.
    Flow& Skip(std::int32_t s) { skip = s; return *this; }
    // Goes into the "Activity Game Level" setting, not into the story's level. The two are kept
    // apart so that a case can show the setting being taken over: GameLevel(3) with the story at
    // level 1 ends in ToLevel(3).
    Flow& GameLevel(std::uint32_t l) { gameLevel = l; return *this; }
    Flow& PlayAgainFrom(std::uint32_t id) { playAgainFrom = id; return *this; }
    // Replaces the current scene's row with an empty one whose id is 0, and sets the scene the
    // save record falls back to. A fallback of 0 stands for none, and the main menu is then
    // expected.
    Flow& RowOfScene0(std::uint32_t fallbackId) { zeroRow = true, fallback = fallbackId; return *this; }

    // Expected.
    Flow& Next(std::uint32_t id) { next = id; return *this; }
    // Leave this out to demand that the step does not move. "Activity without a right answer" does
    // so: it returns to the world and the step stays where it was.
    Flow& ToStep(std::int64_t s) { stepAfter = s; return *this; }
    Flow& ToTheme(std::int64_t t) { themeAfter = t; return *this; }
    Flow& ToLevel(std::int64_t l) { levelAfter = l; return *this; }
    Flow& ToMode(Mode::eGameMode m) { modeAfter = m; return *this; }
    // Names a slot that must change, with the level counted from 1. Slots that are not named must
    // keep what they held before the call, so a missing Saves means that nothing may be written.
    Flow& Saves(std::uint32_t t, std::uint32_t l, std::uint32_t s) { savedAfter.push_back({t, l, s}); return *this; }
    // True expects the path to be timed with its clock set back to 0, as when a path starts at its
    // beginning. False expects an untimed path with the clock untouched, as when it resumes at a
    // saved step.
    Flow& Timed(bool from0) { timed = from0 ? 1 : 0; return *this; }
    // The exact codes, in order, that this one call adds to the log. Without it the call must add
    // none.
    Flow& Logs(std::vector<std::uint32_t> codes) { achievements = codes; return *this; }
    Flow& ToPlayAgainFrom(std::int64_t id) { playAgainAfter = id; return *this; }

    std::string what;
    Mode::eGameMode mode = Mode::eStory;
    std::uint32_t scene = 0, from = SceneId::eMainMenu;
    std::int32_t choice = -1;
    ExitReason::eExitReason reason = ExitReason::eCompleted;
    std::uint32_t step = 0, theme = 1, level = 1;
    // Zero or more slots filled before the call; the runner clears the whole table first, so the
    // rest are 0.
    std::vector<std::array<std::uint32_t, 3>> saved; // theme, level, step
    std::int32_t skip = -1;
    std::uint32_t gameLevel = 1;
    std::uint32_t playAgainFrom = 0;
    // A separate flag is needed because a fallback of 0 is itself one of the cases.
    bool zeroRow = false;
    std::uint32_t fallback = 0;

    // Compared in every case and has no "unchanged" marker, so each case has to give it, even when
    // the scene stays the same.
    std::uint32_t next = 0;
    std::int64_t stepAfter = kSame, themeAfter = kSame, levelAfter = kSame, playAgainAfter = kSame;
    int modeAfter = -1; // unchanged
    std::vector<std::array<std::uint32_t, 3>> savedAfter;
    int timed = -1; // not looked at
    std::vector<std::uint32_t> achievements;
};

const ExitReason::eExitReason kExit = ExitReason::eExitConfirmed;
const ExitReason::eExitReason kDone = ExitReason::eCompleted;
// The outcome depends on the scene. Fossil pairs still moves on to step 51 and saves it, while an
// activity such as the sort goes back to the world with its step kept, so that it can be played
// again.
const ExitReason::eExitReason kNone = ExitReason::eNoCorrectAnswer;
const ExitReason::eExitReason kBack = ExitReason::eBack;
// Has two meanings in the table: the bonus way out of the world, and "yes" in the play-again menu,
// where kBack is "no".
const ExitReason::eExitReason kBonus = ExitReason::eBonus;
// Does not always lead out at once. From the theme select or the main menu the next scene is
// kMainSceneId, but a shell game left this way first moves to step 16 and saves it, so the bonus
// counts as taken.
const ExitReason::eExitReason kLeave = ExitReason::eLeaveTitle;

// The cases may stand in any order, since the runner sets the saved steps, settings, mode and
// story fields again before each one.
std::vector<Flow> Flows() {
    // To read a case, take "world at 14 completed": theme 0 and the default level 1 stand at step
    // 14. Completing the world leads to step 17, because 15 and 16 belong to the bonus, and
    // ThemeLevelStep[0][0] must then hold 17. Theme, level and mode are not mentioned, so they
    // must not change.
    return {
        // Theme select: a path starts at its beginning or resumes at its saved step.
        Flow("theme 2, level 3, nothing saved").At(SceneId::eThemeSelect).Choice(ThemeSelectButton::eDig).Level(3)
            .Next(SceneId::eDigSearch).ToStep(GameFlowStep::eDigSearch).ToTheme(2).Timed(true).Logs({30})
            .ToMode(Mode::eStory),
        Flow("theme 1, level 1, saved at 26").At(SceneId::eThemeSelect).Choice(ThemeSelectButton::eCity)
            .Saved(1, 1, GameFlowStep::eCityWorld2)
            .Next(SceneId::eWorld).ToStep(GameFlowStep::eCityWorld2).ToTheme(1).Timed(false).Logs({29}),
        Flow("theme 0, level 2, another level saved").At(SceneId::eThemeSelect).Choice(ThemeSelectButton::ePark)
            .Level(2).Saved(0, 1, GameFlowStep::eParkSort)
            .Next(SceneId::eParkSearch).ToStep(GameFlowStep::eParkSearch).ToTheme(0).Timed(true).Logs({28}),
        Flow("theme select from activity mode").At(SceneId::eThemeSelect).InActivityMode()
            .Choice(ThemeSelectButton::eCity)
            .Next(SceneId::eCityMapSearch).ToStep(GameFlowStep::eCityMapSearch).ToTheme(1).ToMode(Mode::eStory)
            .Logs({29}),
        Flow("theme select, another button").At(SceneId::eThemeSelect).Choice(ThemeSelectButton::eBack)
            .Next(SceneId::eMainMenu),
        Flow("theme select, back").At(SceneId::eThemeSelect).Ends(kBack).Next(SceneId::eMainMenu),
        Flow("theme select while the title ends").At(SceneId::eThemeSelect).Choice(ThemeSelectButton::ePark)
            .Ends(kLeave).Next(mwfw::SceneManager::kMainSceneId),
        // The world and its bonus way out.
        Flow("world at 14 completed").At(SceneId::eWorld, SceneId::eParkSearch).Step(GameFlowStep::eParkWorld5).Theme(0)
            .Next(SceneId::eTripEnd).ToStep(GameFlowStep::eParkTripEnd).Saves(0, 1, GameFlowStep::eParkTripEnd),
        Flow("world at 14, bonus").At(SceneId::eWorld).Step(GameFlowStep::eParkWorld5).Theme(0).Ends(kBonus)
            .Next(SceneId::eShellGame).ToStep(GameFlowStep::eParkShellGame),
        Flow("world at 16, bonus again").At(SceneId::eWorld).Step(GameFlowStep::eParkWorld5AfterBonus).Theme(0)
            .Ends(kBonus).Next(SceneId::eShellGame).ToStep(GameFlowStep::eParkShellGame),
        Flow("world at 49, bonus").At(SceneId::eWorld).Step(GameFlowStep::eDigWorld5).Theme(2).Ends(kBonus)
            .Next(SceneId::eFossilPairs).ToStep(GameFlowStep::eDigFossilPairs),
        Flow("world at 51, bonus").At(SceneId::eWorld).Step(GameFlowStep::eDigWorld5AfterBonus).Theme(2).Ends(kBonus)
            .Next(SceneId::eFossilPairs).ToStep(GameFlowStep::eDigFossilPairs),
        Flow("world at 6, bonus: no mini game").At(SceneId::eWorld).Step(GameFlowStep::eParkWorld1).Theme(0)
            .Ends(kBonus).Next(SceneId::eMainMenu),
        Flow("world at 49 completed").At(SceneId::eWorld).Step(GameFlowStep::eDigWorld5).Theme(2).Level(3)
            .Next(SceneId::eTripEnd).ToStep(GameFlowStep::eDigTripEnd).Saves(2, 3, GameFlowStep::eDigTripEnd),
        Flow("world at 32: fireworks is a step").At(SceneId::eWorld).Step(GameFlowStep::eCityWorld5)
            .Next(SceneId::eFireworks).ToStep(GameFlowStep::eCityFireworks).Saves(1, 1, GameFlowStep::eCityFireworks),
        Flow("world at 16 completed").At(SceneId::eWorld).Step(GameFlowStep::eParkWorld5AfterBonus).Theme(0)
            .Next(SceneId::eTripEnd).ToStep(GameFlowStep::eParkTripEnd).Saves(0, 1, GameFlowStep::eParkTripEnd),
        Flow("world, back").At(SceneId::eWorld).Step(GameFlowStep::eParkWorld2).Theme(0).Ends(kBack)
            .Next(SceneId::eMainMenu),
        // Mini games and the play-again menu.
        Flow("shell game at 15 completed").At(SceneId::eShellGame, SceneId::eWorld).Step(GameFlowStep::eParkShellGame)
            .Theme(0).Next(SceneId::ePlayAgain).ToPlayAgainFrom(SceneId::eShellGame),
        Flow("play again: yes").At(SceneId::ePlayAgain, SceneId::eShellGame).Step(GameFlowStep::eParkShellGame).Theme(0)
            .PlayAgainFrom(SceneId::eShellGame).Ends(kBonus).Next(SceneId::eShellGame),
        Flow("play again: no").At(SceneId::ePlayAgain, SceneId::eShellGame).Step(GameFlowStep::eParkShellGame).Theme(0)
            .PlayAgainFrom(SceneId::eShellGame).Ends(kBack)
            .Next(SceneId::eWorld).ToStep(GameFlowStep::eParkWorld5AfterBonus)
            .Saves(0, 1, GameFlowStep::eParkWorld5AfterBonus),
        Flow("play again completed, activity mode").At(SceneId::ePlayAgain, SceneId::eFireworks).InActivityMode()
            .PlayAgainFrom(SceneId::eFireworks).Next(SceneId::eActivityPicker),
        Flow("play again: yes, activity mode").At(SceneId::ePlayAgain, SceneId::eFireworks).InActivityMode()
            .PlayAgainFrom(SceneId::eFireworks).Ends(kBonus).Next(SceneId::eFireworks),
        Flow("shell game while the title ends").At(SceneId::eShellGame, SceneId::eWorld)
            .Step(GameFlowStep::eParkShellGame).Theme(0).Ends(kLeave)
            .Next(SceneId::eWorld).ToStep(GameFlowStep::eParkWorld5AfterBonus)
            .Saves(0, 1, GameFlowStep::eParkWorld5AfterBonus),
        Flow("shell game, exit pop-up yes").At(SceneId::eShellGame, SceneId::eWorld).Step(GameFlowStep::eParkShellGame)
            .Theme(0).Ends(kExit).Next(SceneId::eWorld).ToStep(GameFlowStep::eParkWorld5AfterBonus)
            .Saves(0, 1, GameFlowStep::eParkWorld5AfterBonus),
        Flow("fossil pairs, no right answer").At(SceneId::eFossilPairs, SceneId::eWorld)
            .Step(GameFlowStep::eDigFossilPairs).Theme(2).Ends(kNone)
            .Next(SceneId::eWorld).ToStep(GameFlowStep::eDigWorld5AfterBonus)
            .Saves(2, 1, GameFlowStep::eDigWorld5AfterBonus),
        Flow("fireworks in activity mode").At(SceneId::eFireworks, SceneId::eActivityPicker).InActivityMode()
            .Next(SceneId::ePlayAgain).ToPlayAgainFrom(SceneId::eFireworks),
        Flow("fireworks in activity mode, exit").At(SceneId::eFireworks, SceneId::eActivityPicker).InActivityMode()
            .Ends(kExit).Next(SceneId::eActivityPicker),
        // The tallies close their paths.
        Flow("tally at 35").At(SceneId::eTally, SceneId::eTripEnd).Step(GameFlowStep::eCityTally).Level(2)
            .Saved(1, 2, GameFlowStep::eCityTally).Next(SceneId::eThemeSelect).ToStep(GameFlowStep::eNoStep)
            .Saves(1, 2, GameFlowStep::eNoStep),
        Flow("tally at 18").At(SceneId::eTally, SceneId::eTripEnd).Step(GameFlowStep::eParkTally).Theme(0)
            .Next(SceneId::eThemeSelect).ToStep(GameFlowStep::eNoStep).Saves(0, 1, GameFlowStep::eNoStep),
        Flow("tally at 53").At(SceneId::eTally, SceneId::eTripEnd).Step(GameFlowStep::eDigTally).Theme(2).Level(3)
            .Next(SceneId::eThemeSelect).ToStep(GameFlowStep::eNoStep).Saves(2, 3, GameFlowStep::eNoStep),
        // Activities.
        Flow("activity without a right answer").At(SceneId::eSortIntoBins, SceneId::eWorld)
            .Step(GameFlowStep::eParkSort).Theme(0).Ends(kNone).Next(SceneId::eWorld),
        Flow("activity completed").At(SceneId::eYesOrNo, SceneId::eTripStart).Step(GameFlowStep::eParkYesOrNo1).Theme(0)
            .Next(SceneId::eTripStart).ToStep(GameFlowStep::eParkTripStart2).Saves(0, 1, GameFlowStep::eParkTripStart2),
        Flow("activity completed, activity mode").At(SceneId::eFillInTheBlank, SceneId::eActivityPicker)
            .InActivityMode().Next(SceneId::eActivityPicker),
        Flow("activity exit pop-up").At(SceneId::eYesOrNo, SceneId::eTripStart).Step(GameFlowStep::eParkYesOrNo2)
            .Theme(0).Ends(kExit).Next(SceneId::eMainMenu),
        Flow("activity at step 0").At(SceneId::eYesOrNo).Next(SceneId::eWorld),
        Flow("activity at a step past the story").At(SceneId::eYesOrNo).Step(60).Next(SceneId::eWorld),
        // Leaving the settings scene.
        Flow("skip to 44").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo).Skip(GameFlowStep::eDigSort)
            .Step(GameFlowStep::eParkYesOrNo1).Next(SceneId::eSortIntoBins).ToStep(GameFlowStep::eDigSort).ToTheme(2)
            .Logs({30}).ToMode(Mode::eStory),
        Flow("skip to 44 from activity mode").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eShellGame)
            .InActivityMode().Skip(GameFlowStep::eDigSort).Next(SceneId::eSortIntoBins).ToStep(GameFlowStep::eDigSort)
            .ToMode(Mode::eStory).ToTheme(2).Logs({30}),
        Flow("skip to 0").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo).Skip(GameFlowStep::eNoStep)
            .Step(GameFlowStep::eParkYesOrNo1).Next(SceneId::eMainMenu).ToTheme(0).Logs({28}),
        Flow("skip to 19").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo)
            .Skip(GameFlowStep::eSpareAfterPark).Step(GameFlowStep::eParkYesOrNo1).Next(SceneId::eMainMenu).ToTheme(0)
            .Logs({28}),
        Flow("skip to 53").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo).Skip(GameFlowStep::eDigTally)
            .Step(GameFlowStep::eParkYesOrNo1).Next(SceneId::eTally).ToStep(GameFlowStep::eDigTally).ToTheme(2)
            .Logs({30}),
        Flow("no skip, story mode").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo)
            .Step(GameFlowStep::eParkYesOrNo1).Theme(0).Next(SceneId::eTripStart).ToStep(GameFlowStep::eParkTripStart2)
            .Saves(0, 1, GameFlowStep::eParkTripStart2),
        Flow("no skip, activity mode").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eShellGame).InActivityMode()
            .Next(SceneId::eShellGame),
        Flow("the activity level").At(mwfw::SceneManager::kSettingsSceneId, SceneId::eYesOrNo).GameLevel(3)
            .Step(GameFlowStep::eParkYesOrNo1).Theme(0).Next(SceneId::eTripStart).ToStep(GameFlowStep::eParkTripStart2)
            .ToLevel(3).Saves(0, 3, GameFlowStep::eParkTripStart2),
        // Start-up scenes follow their rows.
        Flow("title card").At(SceneId::eTitleCard, SceneId::eTamoLogo).Step(GameFlowStep::eParkTripStart2)
            .Next(SceneId::eIntroVideo),
        Flow("intro video").At(SceneId::eIntroVideo, SceneId::eTitleCard).Step(GameFlowStep::eParkTripStart2)
            .Next(SceneId::eMainMenu),
        // The main menu.
        Flow("main menu: mini games").At(SceneId::eMainMenu, SceneId::eIntroVideo).Choice(MainMenuButton::eActivities)
            .Next(SceneId::eActivityPicker).ToMode(Mode::eActivity),
        Flow("main menu: story").At(SceneId::eMainMenu).InActivityMode().Choice(MainMenuButton::eStory)
            .Next(SceneId::eThemeSelect).ToMode(Mode::eStory),
        Flow("main menu: extras").At(SceneId::eMainMenu).Choice(MainMenuButton::eExtras).Next(SceneId::eExtras),
        Flow("main menu: badge book").At(SceneId::eMainMenu).Choice(MainMenuButton::eBadgeBook)
            .Next(SceneId::eBadgeBook),
        Flow("main menu: another button").At(SceneId::eMainMenu).Choice(9).Next(SceneId::eMainMenu),
        Flow("main menu, exit").At(SceneId::eMainMenu).Choice(MainMenuButton::eActivities).Ends(kExit)
            .Next(mwfw::SceneManager::kMainSceneId).ToMode(Mode::eStory),
        Flow("main menu while the title ends").At(SceneId::eMainMenu).Choice(MainMenuButton::eStory).Ends(kLeave)
            .Next(mwfw::SceneManager::kMainSceneId),
        // The level select plays the step at the chosen level.
        Flow("level select: level 2").At(SceneId::eLevelSelect, SceneId::eThemeSelect)
            .Choice(LevelSelectButton::eLevel2).Step(GameFlowStep::eCityWorld2).Next(SceneId::eWorld).ToLevel(2)
            .ToTheme(1).Logs({29}),
        Flow("level select: back button").At(SceneId::eLevelSelect, SceneId::eThemeSelect)
            .Choice(LevelSelectButton::eBack).Step(GameFlowStep::eCityWorld2).Next(SceneId::eMainMenu),
        Flow("level select: another button").At(SceneId::eLevelSelect, SceneId::eThemeSelect).Choice(7).Level(3)
            .Step(GameFlowStep::eParkSearch).Next(SceneId::eParkSearch).ToTheme(0).Logs({28}),
        Flow("level select, back").At(SceneId::eLevelSelect, SceneId::eThemeSelect).Choice(LevelSelectButton::eLevel2)
            .Ends(kBack).Next(SceneId::eMainMenu),
        // The activity picker.
        Flow("picker: shell game").At(SceneId::eActivityPicker).InActivityMode()
            .Choice(ActivityPickerButton::eShellGame).Next(SceneId::eShellGame).ToLevel(kTwoOrThree),
        Flow("picker: fireworks").At(SceneId::eActivityPicker).InActivityMode().Choice(ActivityPickerButton::eFireworks)
            .Next(SceneId::eFireworks),
        Flow("picker: fossil pairs").At(SceneId::eActivityPicker).InActivityMode()
            .Choice(ActivityPickerButton::eFossilPairs).Next(SceneId::eFossilPairs),
        Flow("picker: main menu").At(SceneId::eActivityPicker).InActivityMode().Choice(ActivityPickerButton::eBack)
            .Next(SceneId::eMainMenu),
        Flow("picker, back").At(SceneId::eActivityPicker).InActivityMode().Choice(ActivityPickerButton::eShellGame)
            .Ends(kBack).Next(SceneId::eMainMenu),
        // A row of scene 0: the record's fallback, else the main menu.
        Flow("row of scene 0").At(SceneId::eYesOrNo).RowOfScene0(0).Next(SceneId::eMainMenu),
        Flow("row of scene 0, fallback 31").At(SceneId::eYesOrNo).RowOfScene0(SceneId::eBadgeBook)
            .Next(SceneId::eBadgeBook),
    };
}

// Each case goes through the same order: set up the state, note what the saved steps and the log
// should hold, ask once for the next scene, then compare. The comparisons don't stop the loop, so
// one run can report several failing cases.
TEST(StoryFlowTest, NextScenesAndTheirEffects) {
    // One rig serves all cases, so what a case leaves behind has to be overwritten or, for the
    // log, counted past.
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    // Must come after the rig, as the pointer is followed right here.
    mw::Settings& settings = *mw::Settings::s_pSettings;
    for (const Flow& c : Flows()) {
        SCOPED_TRACE(c.what);
        // A reference to the live record, so the checks at the end see what GetNextScene wrote
        // into it.
        game::GameSaveGameData& record = rig.Record();
        // Without this, a step saved by an earlier case would make a later theme select resume
        // where it should start at the beginning.
        std::memset(record.ThemeLevelStep, 0, sizeof(record.ThemeLevelStep));
        for (const auto& s : c.saved) record.ThemeLevelStep[s[0]][s[1] - 1] = s[2];
        record.FallbackSceneId = c.fallback;
        // Written even when it is -1, so that a skip can't carry over from the case before.
        settings.SetS32Value("Skip to Game Flow", c.skip);
        settings.SetU32Value("Activity Game Level", c.gameLevel);

        // Set before Place so that the scene is placed in the case's mode, and again after it so
        // that the mode holds even if placing the scene changes it.
        m.SetGameMode(c.mode);
        m.Place(c.scene, c.from);
        m.SetGameMode(c.mode);
        // A failure here ends the whole test, not just this case, since every later check would be
        // about the wrong scene.
        ASSERT_EQ(c.scene, m.GetSceneId());
        // The story fields are written after Place, so that nothing done while placing the scene
        // can replace the case's values.
        m.Story().m_GameFlowStep = c.step;
        m.Story().m_Theme = c.theme;
        m.Story().m_Level = c.level;
        m.Story().m_PlayAgainReturnScene = c.playAgainFrom;
        // Starts as 0 with a clock that is not 0, so both effects of starting a timed path can be
        // seen: the flag turns to 1 and the 5000 turns to 0.
        m.Story().m_PathTimed = 0;
        m.Story().m_PathTimeMs = 5000;
        // Menu() is null for scenes that are not menus.
        if (rig.Menu()) rig.Menu()->selected = c.choice;
        // Comes after the id check above, which needs the scene's real row.
        if (c.zeroRow) m.SetSceneData(mwfw::SceneData{});
        // The expected table is the one from before the call with the case's changes laid over it.
        // It has to be copied before GetNextScene, which writes to the record itself.
        std::uint32_t expectedSaved[3][3];
        std::memcpy(expectedSaved, record.ThemeLevelStep, sizeof(expectedSaved));
        for (const auto& s : c.savedAfter) expectedSaved[s[0]][s[1] - 1] = s[2];
        // The log keeps growing over the cases; this marks where the present one begins.
        const std::size_t logged = rig.Achievements().size();

        // The call has effects besides its result: it can move the step, save it, log and use up a
        // skip. It is therefore made once, and its row kept for the checks.
        const mwfw::SceneData row = m.GetNextScene(c.reason);

        EXPECT_EQ(c.next, row.id);
        // With step 14 and no ToStep this expects 14; with ToStep(17) it expects 17.
        EXPECT_EQ(c.stepAfter == kSame ? c.step : c.stepAfter, m.Story().m_GameFlowStep);
        EXPECT_EQ(c.themeAfter == kSame ? c.theme : c.themeAfter, m.Story().m_Theme);
        // The level is not fixed here, so either value passes. That both do turn up is left to the
        // next test.
        if (c.levelAfter == kTwoOrThree) {
            EXPECT_TRUE(m.Story().m_Level == 2 || m.Story().m_Level == 3) << m.Story().m_Level;
        } else {
            EXPECT_EQ(c.levelAfter == kSame ? c.level : c.levelAfter, m.Story().m_Level);
        }
        EXPECT_EQ(c.modeAfter < 0 ? c.mode : c.modeAfter, m.Story().m_GameMode);
        EXPECT_EQ(c.playAgainAfter == kSame ? c.playAgainFrom : c.playAgainAfter, m.Story().m_PlayAgainReturnScene);
        // All nine slots are compared, so a step saved under the wrong theme or level fails as
        // well. The message gives the level counted from 1, as the cases do.
        for (int t = 0; t < 3; ++t) {
            for (int l = 0; l < 3; ++l) EXPECT_EQ(expectedSaved[t][l], record.ThemeLevelStep[t][l]) << t << "/" << l + 1;
        }
        // Cases that don't call Timed leave both values unchecked.
        if (c.timed >= 0) {
            EXPECT_EQ(c.timed, m.Story().m_PathTimed);
            EXPECT_EQ(c.timed ? 0u : 5000u, m.Story().m_PathTimeMs);
        }
        // Kept in a variable because Achievements() returns a new vector on each call, and the two
        // iterators below must belong to the same one.
        const std::vector<std::uint32_t> all = rig.Achievements();
        EXPECT_EQ(c.achievements, std::vector<std::uint32_t>(all.begin() + logged, all.end()));
        // A skip is taken once.
        EXPECT_EQ(c.scene == mwfw::SceneManager::kSettingsSceneId ? -1 : c.skip, settings.GetS32Value("Skip to Game Flow"));
    }
}

// The activity picker's shell game is played at level 2 or 3, both in time.
TEST(StoryFlowTest, ThePickersShellGameTakesLevelTwoOrThree) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    // Placed once for all the rounds: GetNextScene only answers which scene follows, so the picker
    // and its chosen button stay current.
    m.Place(SceneId::eActivityPicker);
    rig.Menu()->selected = ActivityPickerButton::eShellGame;
    // Indexed by the level itself, so entries 0 and 1 stay unused. The assertion in the loop keeps
    // the index at 2 or 3.
    bool seen[4] = {};
    // If both levels are equally likely, the chance of missing one of them in 200 rounds is 2 to
    // the power of -199.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(SceneId::eShellGame, m.GetNextScene(kDone).id);
        ASSERT_TRUE(m.Story().m_Level == 2 || m.Story().m_Level == 3);
        seen[m.Story().m_Level] = true;
    }
    EXPECT_TRUE(seen[2] && seen[3]);
}

// The park's path end to end, completing every scene, with the bonus taken once: the
// steps go 2 .. 14, 15 (shell game), play again once, 16, 17, 18 and back to the theme
// select, each step saved for the park's level 1 as it is taken.
TEST(StoryFlowTest, TheParksPathWithItsBonus) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    // The rig starts with no saved steps, so choosing the park begins its path at step 2 instead
    // of resuming.
    m.Place(SceneId::eThemeSelect);
    rig.Menu()->selected = ThemeSelectButton::ePark;
    std::vector<std::uint32_t> scenes;
    std::vector<std::uint32_t> steps;
    mwfw::SceneData row = m.GetNextScene(kDone);
    // The path takes 20 scenes; the limit of 30 ends the test with a failed comparison if the flow
    // never gets back to the theme select. That last row ends the loop before it is recorded, so
    // it is not in the lists.
    for (int i = 0; i < 30 && row.id != SceneId::eThemeSelect; ++i) {
        scenes.push_back(row.id);
        // Read before the scene is played, so it is the step at which this scene is entered.
        steps.push_back(m.Story().m_GameFlowStep);
        // The manager still holds the scene just left, so GetSceneId() gives the one this scene
        // was reached from.
        m.Place(row.id, m.GetSceneId());
        // No button is chosen, so in the play-again menu the exit reason alone decides.
        if (rig.Menu()) rig.Menu()->selected = -1;
        ExitReason::eExitReason reason = kDone;
        // Step 14 only. After the bonus the world comes back at step 16, where it is completed and
        // leads on to 17; taking the bonus there too would return to the shell game.
        if (row.id == SceneId::eWorld && m.Story().m_GameFlowStep == GameFlowStep::eParkWorld5) reason = kBonus;
        // The list already holds the rounds played so far. At the first menu it has one shell
        // game, so the answer is yes; at the second it has two, so the answer is no and the path
        // goes on.
        if (row.id == SceneId::ePlayAgain)
            reason = std::count(scenes.begin(), scenes.end(), SceneId::eShellGame) == 1 ? kBonus : kBack;
        row = m.GetNextScene(reason);
        // The bonus steps are not saved: the world's step stays until the next step.
        if (row.id != SceneId::eThemeSelect && m.Story().m_GameFlowStep != GameFlowStep::eParkShellGame) {
            // Slot [0][0] is the park at level 1. The return to the theme select is left out here
            // and checked after the loop.
            EXPECT_EQ(m.Story().m_GameFlowStep, rig.Record().ThemeLevelStep[0][0]) << "saved as taken";
        }
    }
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments. The first 13 scenes are steps 2 to 14, one each; then come two rounds of shell
    // game and menu, and the last three are steps 16 to 18.
    EXPECT_EQ((std::vector<std::uint32_t>{
                  SceneId::eParkSearch, SceneId::eTripStart, SceneId::eYesOrNo, SceneId::eTripStart, SceneId::eWorld,
                  SceneId::eYesOrNo, SceneId::eWorld, SceneId::eSortIntoBins, SceneId::eWorld, SceneId::eFillInTheBlank,
                  SceneId::eWorld, SceneId::eMatchOneOfThree, SceneId::eWorld, SceneId::eShellGame, SceneId::ePlayAgain,
                  SceneId::eShellGame, SceneId::ePlayAgain, SceneId::eWorld, SceneId::eTripEnd, SceneId::eTally}),
              scenes);
    // Step 15 stands four times, for two shell games and two play-again menus. The menu has no
    // step of its own, and only the answer "no" moves on to 16.
    EXPECT_EQ((std::vector<std::uint32_t>{
                  GameFlowStep::eParkSearch, GameFlowStep::eParkTripStart1, GameFlowStep::eParkYesOrNo1,
                  GameFlowStep::eParkTripStart2, GameFlowStep::eParkWorld1, GameFlowStep::eParkYesOrNo2,
                  GameFlowStep::eParkWorld2, GameFlowStep::eParkSort, GameFlowStep::eParkWorld3,
                  GameFlowStep::eParkFillIn, GameFlowStep::eParkWorld4, GameFlowStep::eParkMatch,
                  GameFlowStep::eParkWorld5, GameFlowStep::eParkShellGame, GameFlowStep::eParkShellGame,
                  GameFlowStep::eParkShellGame, GameFlowStep::eParkShellGame, GameFlowStep::eParkWorld5AfterBonus,
                  GameFlowStep::eParkTripEnd, GameFlowStep::eParkTally}),
              steps);
    // The tally sets the saved step back to 0, so the next visit to the park starts at the
    // beginning.
    EXPECT_EQ(GameFlowStep::eNoStep, rig.Record().ThemeLevelStep[0][0]);
    EXPECT_EQ(GameFlowStep::eNoStep, m.Story().m_GameFlowStep);
}

} // namespace
