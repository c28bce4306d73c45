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
#include "tests/game/scenes/GameSceneRig.h"

namespace {

using game::GameSceneManager;
using mwfw::ExitReason;
using scenetest::GameSceneRig;
typedef GameSceneManager::GameMode Mode;

const std::int64_t kSame = -1;
const std::int64_t kTwoOrThree = -2;

struct Flow {
    explicit Flow(const char* text) : what(text) {}

    // Given: where the flow stands.
    Flow& At(std::uint32_t id, std::uint32_t cameFrom = 29) { scene = id, from = cameFrom; return *this; }
    Flow& InActivityMode() { mode = Mode::eActivity; return *this; }
    Flow& Choice(std::int32_t id) { choice = id; return *this; }
    Flow& Ends(ExitReason::eExitReason why) { reason = why; return *this; }
    Flow& Step(std::uint32_t s) { step = s; return *this; }
    Flow& Theme(std::uint32_t t) { theme = t; return *this; }
    Flow& Level(std::uint32_t l) { level = l; return *this; }
    Flow& Saved(std::uint32_t t, std::uint32_t l, std::uint32_t s) { saved.push_back({t, l, s}); return *this; }
    Flow& Skip(std::int32_t s) { skip = s; return *this; }
    Flow& GameLevel(std::uint32_t l) { gameLevel = l; return *this; }
    Flow& PlayAgainFrom(std::uint32_t id) { playAgainFrom = id; return *this; }
    Flow& RowOfScene0(std::uint32_t fallbackId) { zeroRow = true, fallback = fallbackId; return *this; }

    // Expected.
    Flow& Next(std::uint32_t id) { next = id; return *this; }
    Flow& ToStep(std::int64_t s) { stepAfter = s; return *this; }
    Flow& ToTheme(std::int64_t t) { themeAfter = t; return *this; }
    Flow& ToLevel(std::int64_t l) { levelAfter = l; return *this; }
    Flow& ToMode(Mode::eGameMode m) { modeAfter = m; return *this; }
    Flow& Saves(std::uint32_t t, std::uint32_t l, std::uint32_t s) { savedAfter.push_back({t, l, s}); return *this; }
    Flow& Timed(bool from0) { timed = from0 ? 1 : 0; return *this; }
    Flow& Logs(std::vector<std::uint32_t> codes) { achievements = codes; return *this; }
    Flow& ToPlayAgainFrom(std::int64_t id) { playAgainAfter = id; return *this; }

    std::string what;
    Mode::eGameMode mode = Mode::eStory;
    std::uint32_t scene = 0, from = 29;
    std::int32_t choice = -1;
    ExitReason::eExitReason reason = ExitReason::eCompleted;
    std::uint32_t step = 0, theme = 1, level = 1;
    std::vector<std::array<std::uint32_t, 3>> saved; // theme, level, step
    std::int32_t skip = -1;
    std::uint32_t gameLevel = 1;
    std::uint32_t playAgainFrom = 0;
    bool zeroRow = false;
    std::uint32_t fallback = 0;

    std::uint32_t next = 0;
    std::int64_t stepAfter = kSame, themeAfter = kSame, levelAfter = kSame, playAgainAfter = kSame;
    int modeAfter = -1; // unchanged
    std::vector<std::array<std::uint32_t, 3>> savedAfter;
    int timed = -1; // not looked at
    std::vector<std::uint32_t> achievements;
};

const ExitReason::eExitReason kExit = ExitReason::eExitConfirmed;
const ExitReason::eExitReason kDone = ExitReason::eCompleted;
const ExitReason::eExitReason kNone = ExitReason::eNoCorrectAnswer;
const ExitReason::eExitReason kBack = ExitReason::eBack;
const ExitReason::eExitReason kBonus = ExitReason::eBonus;
const ExitReason::eExitReason kLeave = ExitReason::eLeaveTitle;

std::vector<Flow> Flows() {
    return {
        // Theme select: a path starts at its beginning or resumes at its saved step.
        Flow("theme 2, level 3, nothing saved").At(35).Choice(3).Level(3)
            .Next(15).ToStep(37).ToTheme(2).Timed(true).Logs({30}).ToMode(Mode::eStory),
        Flow("theme 1, level 1, saved at 26").At(35).Choice(2).Saved(1, 1, 26)
            .Next(26).ToStep(26).ToTheme(1).Timed(false).Logs({29}),
        Flow("theme 0, level 2, another level saved").At(35).Choice(1).Level(2).Saved(0, 1, 9)
            .Next(13).ToStep(2).ToTheme(0).Timed(true).Logs({28}),
        Flow("theme select from activity mode").At(35).InActivityMode().Choice(2)
            .Next(14).ToStep(20).ToTheme(1).ToMode(Mode::eStory).Logs({29}),
        Flow("theme select, another button").At(35).Choice(4).Next(29),
        Flow("theme select, back").At(35).Ends(kBack).Next(29),
        Flow("theme select while the title ends").At(35).Choice(1).Ends(kLeave).Next(1),
        // The world and its bonus way out.
        Flow("world at 14 completed").At(26, 13).Step(14).Theme(0).Next(27).ToStep(17).Saves(0, 1, 17),
        Flow("world at 14, bonus").At(26).Step(14).Theme(0).Ends(kBonus).Next(21).ToStep(15),
        Flow("world at 16, bonus again").At(26).Step(16).Theme(0).Ends(kBonus).Next(21).ToStep(15),
        Flow("world at 49, bonus").At(26).Step(49).Theme(2).Ends(kBonus).Next(23).ToStep(50),
        Flow("world at 51, bonus").At(26).Step(51).Theme(2).Ends(kBonus).Next(23).ToStep(50),
        Flow("world at 6, bonus: no mini game").At(26).Step(6).Theme(0).Ends(kBonus).Next(29),
        Flow("world at 49 completed").At(26).Step(49).Theme(2).Level(3).Next(27).ToStep(52).Saves(2, 3, 52),
        Flow("world at 32: fireworks is a step").At(26).Step(32).Next(22).ToStep(33).Saves(1, 1, 33),
        Flow("world at 16 completed").At(26).Step(16).Theme(0).Next(27).ToStep(17).Saves(0, 1, 17),
        Flow("world, back").At(26).Step(8).Theme(0).Ends(kBack).Next(29),
        // Mini games and the play-again menu.
        Flow("shell game at 15 completed").At(21, 26).Step(15).Theme(0).Next(32).ToPlayAgainFrom(21),
        Flow("play again: yes").At(32, 21).Step(15).Theme(0).PlayAgainFrom(21).Ends(kBonus).Next(21),
        Flow("play again: no").At(32, 21).Step(15).Theme(0).PlayAgainFrom(21).Ends(kBack)
            .Next(26).ToStep(16).Saves(0, 1, 16),
        Flow("play again completed, activity mode").At(32, 22).InActivityMode().PlayAgainFrom(22).Next(30),
        Flow("play again: yes, activity mode").At(32, 22).InActivityMode().PlayAgainFrom(22).Ends(kBonus).Next(22),
        Flow("shell game while the title ends").At(21, 26).Step(15).Theme(0).Ends(kLeave)
            .Next(26).ToStep(16).Saves(0, 1, 16),
        Flow("shell game, exit pop-up yes").At(21, 26).Step(15).Theme(0).Ends(kExit)
            .Next(26).ToStep(16).Saves(0, 1, 16),
        Flow("fossil pairs, no right answer").At(23, 26).Step(50).Theme(2).Ends(kNone)
            .Next(26).ToStep(51).Saves(2, 1, 51),
        Flow("fireworks in activity mode").At(22, 30).InActivityMode().Next(32).ToPlayAgainFrom(22),
        Flow("fireworks in activity mode, exit").At(22, 30).InActivityMode().Ends(kExit).Next(30),
        // The tallies close their paths.
        Flow("tally at 35").At(28, 27).Step(35).Level(2).Saved(1, 2, 35).Next(35).ToStep(0).Saves(1, 2, 0),
        Flow("tally at 18").At(28, 27).Step(18).Theme(0).Next(35).ToStep(0).Saves(0, 1, 0),
        Flow("tally at 53").At(28, 27).Step(53).Theme(2).Level(3).Next(35).ToStep(0).Saves(2, 3, 0),
        // Activities.
        Flow("activity without a right answer").At(19, 26).Step(9).Theme(0).Ends(kNone).Next(26),
        Flow("activity completed").At(17, 25).Step(4).Theme(0).Next(25).ToStep(5).Saves(0, 1, 5),
        Flow("activity completed, activity mode").At(16, 30).InActivityMode().Next(30),
        Flow("activity exit pop-up").At(17, 25).Step(7).Theme(0).Ends(kExit).Next(29),
        Flow("activity at step 0").At(17).Next(26),
        Flow("activity at a step past the story").At(17).Step(60).Next(26),
        // Leaving the settings scene.
        Flow("skip to 44").At(3, 17).Skip(44).Step(4).Next(19).ToStep(44).ToTheme(2).Logs({30})
            .ToMode(Mode::eStory),
        Flow("skip to 44 from activity mode").At(3, 21).InActivityMode().Skip(44).Next(19).ToStep(44)
            .ToMode(Mode::eStory).ToTheme(2).Logs({30}),
        Flow("skip to 0").At(3, 17).Skip(0).Step(4).Next(29).ToTheme(0).Logs({28}),
        Flow("skip to 19").At(3, 17).Skip(19).Step(4).Next(29).ToTheme(0).Logs({28}),
        Flow("skip to 53").At(3, 17).Skip(53).Step(4).Next(28).ToStep(53).ToTheme(2).Logs({30}),
        Flow("no skip, story mode").At(3, 17).Step(4).Theme(0).Next(25).ToStep(5).Saves(0, 1, 5),
        Flow("no skip, activity mode").At(3, 21).InActivityMode().Next(21),
        Flow("the activity level").At(3, 17).GameLevel(3).Step(4).Theme(0).Next(25).ToStep(5).ToLevel(3)
            .Saves(0, 3, 5),
        // Start-up scenes follow their rows.
        Flow("title card").At(11, 9).Step(5).Next(12),
        Flow("intro video").At(12, 11).Step(5).Next(29),
        // The main menu.
        Flow("main menu: mini games").At(29, 12).Choice(1).Next(30).ToMode(Mode::eActivity),
        Flow("main menu: story").At(29).InActivityMode().Choice(2).Next(35).ToMode(Mode::eStory),
        Flow("main menu: extras").At(29).Choice(3).Next(33),
        Flow("main menu: badge book").At(29).Choice(4).Next(31),
        Flow("main menu: another button").At(29).Choice(9).Next(29),
        Flow("main menu, exit").At(29).Choice(1).Ends(kExit).Next(1).ToMode(Mode::eStory),
        Flow("main menu while the title ends").At(29).Choice(2).Ends(kLeave).Next(1),
        // The level select plays the step at the chosen level.
        Flow("level select: level 2").At(34, 35).Choice(2).Step(26).Next(26).ToLevel(2).ToTheme(1).Logs({29}),
        Flow("level select: back button").At(34, 35).Choice(4).Step(26).Next(29),
        Flow("level select: another button").At(34, 35).Choice(7).Level(3).Step(2).Next(13).ToTheme(0).Logs({28}),
        Flow("level select, back").At(34, 35).Choice(2).Ends(kBack).Next(29),
        // The activity picker.
        Flow("picker: shell game").At(30).InActivityMode().Choice(1).Next(21).ToLevel(kTwoOrThree),
        Flow("picker: fireworks").At(30).InActivityMode().Choice(2).Next(22),
        Flow("picker: fossil pairs").At(30).InActivityMode().Choice(3).Next(23),
        Flow("picker: main menu").At(30).InActivityMode().Choice(8).Next(29),
        Flow("picker, back").At(30).InActivityMode().Choice(1).Ends(kBack).Next(29),
        // A row of scene 0: the record's fallback, else the main menu.
        Flow("row of scene 0").At(17).RowOfScene0(0).Next(29),
        Flow("row of scene 0, fallback 31").At(17).RowOfScene0(31).Next(31),
    };
}

TEST(StoryFlowTest, NextScenesAndTheirEffects) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    mw::Settings& settings = *mw::Settings::s_pSettings;
    for (const Flow& c : Flows()) {
        SCOPED_TRACE(c.what);
        game::GameSaveGameData& record = rig.Record();
        std::memset(record.ThemeLevelStep, 0, sizeof(record.ThemeLevelStep));
        for (const auto& s : c.saved) record.ThemeLevelStep[s[0]][s[1] - 1] = s[2];
        record.FallbackSceneId = c.fallback;
        settings.SetS32Value("Skip to Game Flow", c.skip);
        settings.SetU32Value("Activity Game Level", c.gameLevel);

        m.SetGameMode(c.mode);
        m.Place(c.scene, c.from);
        m.SetGameMode(c.mode);
        ASSERT_EQ(c.scene, m.GetSceneId());
        m.Story().m_GameFlowStep = c.step;
        m.Story().m_Theme = c.theme;
        m.Story().m_Level = c.level;
        m.Story().m_PlayAgainReturnScene = c.playAgainFrom;
        m.Story().m_PathTimed = 0;
        m.Story().m_PathTimeMs = 5000;
        if (rig.Menu()) rig.Menu()->selected = c.choice;
        if (c.zeroRow) m.SetSceneData(mwfw::SceneData{});
        std::uint32_t expectedSaved[3][3];
        std::memcpy(expectedSaved, record.ThemeLevelStep, sizeof(expectedSaved));
        for (const auto& s : c.savedAfter) expectedSaved[s[0]][s[1] - 1] = s[2];
        const std::size_t logged = rig.Achievements().size();

        const mwfw::SceneData row = m.GetNextScene(c.reason);

        EXPECT_EQ(c.next, row.id);
        EXPECT_EQ(c.stepAfter == kSame ? c.step : c.stepAfter, m.Story().m_GameFlowStep);
        EXPECT_EQ(c.themeAfter == kSame ? c.theme : c.themeAfter, m.Story().m_Theme);
        if (c.levelAfter == kTwoOrThree) {
            EXPECT_TRUE(m.Story().m_Level == 2 || m.Story().m_Level == 3) << m.Story().m_Level;
        } else {
            EXPECT_EQ(c.levelAfter == kSame ? c.level : c.levelAfter, m.Story().m_Level);
        }
        EXPECT_EQ(c.modeAfter < 0 ? c.mode : c.modeAfter, m.Story().m_GameMode);
        EXPECT_EQ(c.playAgainAfter == kSame ? c.playAgainFrom : c.playAgainAfter, m.Story().m_PlayAgainReturnScene);
        for (int t = 0; t < 3; ++t) {
            for (int l = 0; l < 3; ++l) EXPECT_EQ(expectedSaved[t][l], record.ThemeLevelStep[t][l]) << t << "/" << l + 1;
        }
        if (c.timed >= 0) {
            EXPECT_EQ(c.timed, m.Story().m_PathTimed);
            EXPECT_EQ(c.timed ? 0u : 5000u, m.Story().m_PathTimeMs);
        }
        const std::vector<std::uint32_t> all = rig.Achievements();
        EXPECT_EQ(c.achievements, std::vector<std::uint32_t>(all.begin() + logged, all.end()));
        // A skip is taken once.
        EXPECT_EQ(c.scene == 3 ? -1 : c.skip, settings.GetS32Value("Skip to Game Flow"));
    }
}

// The activity picker's shell game is played at level 2 or 3, both in time.
TEST(StoryFlowTest, ThePickersShellGameTakesLevelTwoOrThree) {
    GameSceneRig rig;
    scenetest::TestGameSceneManager& m = rig.Manager();
    m.Place(30);
    rig.Menu()->selected = 1;
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(21u, m.GetNextScene(kDone).id);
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
    m.Place(35);
    rig.Menu()->selected = 1;
    std::vector<std::uint32_t> scenes;
    std::vector<std::uint32_t> steps;
    mwfw::SceneData row = m.GetNextScene(kDone);
    for (int i = 0; i < 30 && row.id != 35; ++i) {
        scenes.push_back(row.id);
        steps.push_back(m.Story().m_GameFlowStep);
        m.Place(row.id, m.GetSceneId());
        if (rig.Menu()) rig.Menu()->selected = -1;
        ExitReason::eExitReason reason = kDone;
        if (row.id == 26 && m.Story().m_GameFlowStep == 14) reason = kBonus;
        if (row.id == 32) reason = std::count(scenes.begin(), scenes.end(), 21u) == 1 ? kBonus : kBack;
        row = m.GetNextScene(reason);
        // The bonus steps are not saved: the world's step stays until the next step.
        if (row.id != 35 && m.Story().m_GameFlowStep != 15) {
            EXPECT_EQ(m.Story().m_GameFlowStep, rig.Record().ThemeLevelStep[0][0]) << "saved as taken";
        }
    }
    EXPECT_EQ((std::vector<std::uint32_t>{13, 25, 17, 25, 26, 17, 26, 19, 26, 16, 26, 20, 26, 21, 32, 21, 32, 26, 27, 28}),
              scenes);
    EXPECT_EQ((std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 15, 15, 16, 17, 18}), steps);
    EXPECT_EQ(0u, rig.Record().ThemeLevelStep[0][0]);
    EXPECT_EQ(0u, m.Story().m_GameFlowStep);
}

} // namespace
