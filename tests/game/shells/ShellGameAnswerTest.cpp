// Answers in the shell game: wrong taps and their encouragement, taps beside the shells,
// the won plays that earn badge 20, and the end that comes once.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/input/Buttons.h"
#include "framework/scene/ExitReason.h"
#include "framework/log/BadgeManager.h"
#include "game/activities/minigames/shells/A5aScene.h"
#include "game/save/GameSaveGameData.h"
#include "tests/game/shells/ShellGameKit.h"

namespace shelltest {
namespace {

const char* const kEncouragement[] = {"PKQN0142", "PKQN0143", "PKQN0144", "PKQN0139", "PKQN0140", "PKQN0141"};

std::vector<std::string> Encouragements(const std::vector<std::string>& clips) {
    std::vector<std::string> said;
    for (const std::string& clip : clips)
        if (std::find(std::begin(kEncouragement), std::end(kEncouragement), clip) != std::end(kEncouragement))
            said.push_back(clip);
    return said;
}

// Seven wrong taps over the two questions: only the 1st, 4th and 7th of the play are
// encouraged (the count goes on into the second question); every wrong tap lifts an empty
// shell and gives the wrong sound, and the question goes on until its ball is found. Only
// the first answer of a question counts.
TEST(ShellGameAnswerTest, WrongTapsGoOnAndTheFirstFourthAndSeventhAreEncouraged) {
    ShellGame game;
    // First question: the ball ends under shell 2; the second moves it from 2 to 0.
    game.random.Push({0, 4, 5, 0});
    game::A5aScene* scene = game.Start(1);
    ASSERT_TRUE(game.RunUntilAsked());
    const struct {
        std::uint32_t shell;
        std::vector<std::uint32_t> draws; // pushed before the tap
    } taps[] = {
        {0, {3}}, {1, {}}, {3, {}}, {0, {5}}, {2, {0, /*second question*/ 0, 0, 0, 0, 0, 0}},
        {1, {}},  {2, {}}, {3, {1}}, {0, {0}},
    };
    int wrongSounds = 0;
    for (const auto& tap : taps) {
        SCOPED_TRACE(testing::Message() << "tap on shell " << tap.shell << ", wrong taps so far " << scene->GetWrongCount());
        game.random.Push(tap.draws);
        const bool right = tap.shell == scene->GetQuestionData()->m_FinalPosition;
        ASSERT_TRUE(game.TapShell(tap.shell));
        game.kit.Pump(2);
        EXPECT_TRUE(scene->IsInputLocked()) << "the tap locks the input at once";
        if (!right) {
            ++wrongSounds;
            ASSERT_TRUE(game.RunUntilAsked());
            EXPECT_EQ(wrongSounds, game.Count("h_TROM_WrongAnswerSfx_6"));
        } else if (scene->GetQuestionIndex() == 0) {
            ASSERT_TRUE(game.RunUntilAsked());
        }
    }
    ASSERT_TRUE(game.kit.PumpUntil([&] { return !game.kit.DoneSceneReasons().empty(); }, 1500));
    EXPECT_EQ(7u, scene->GetWrongCount());
    EXPECT_EQ((std::vector<std::string>{"PKQN0139", "PKQN0141", "PKQN0143"}), Encouragements(game.kit.StartedClips()));
    EXPECT_EQ((std::vector<std::string>{"[Wrong Answer]", "[Wrong Answer]", "[Wrong Answer]", "[Wrong Answer]",
                                        "[Correct Answer]", "[Wrong Answer]", "[Wrong Answer]", "[Wrong Answer]",
                                        "[Correct Answer]"}),
              game.kit.AnswerLines());
    EXPECT_EQ(0u, game.random.Pending());
    EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), game.kit.DoneSceneReasons());
    game.kit.Pump(60);
    game::GameSaveGameData saved;
    ASSERT_TRUE(game.kit.ReadSavedRecord(saved));
    EXPECT_EQ(0u, saved.ActivityCa[21 - 13]);
    EXPECT_EQ(2u, saved.ActivityWa[21 - 13]);
}

// A tap beside the shells: the first of the scene asks to find the ball ("PKQN0132")
// without a click, every later one gives the dead click at once; none is an answer.
TEST(ShellGameAnswerTest, TheFirstMissIsSpokenAndLaterMissesClickDead) {
    ShellGame game;
    game.random.Push(ShellGame::LevelOneDraws());
    game::A5aScene* scene = game.Start(1);
    ASSERT_TRUE(game.RunUntilAsked());
    for (int miss = 1; miss <= 3; ++miss) {
        SCOPED_TRACE(testing::Message() << "miss " << miss);
        game.kit.Kit().Tap(240, 60);
        game.kit.Pump(2);
        EXPECT_EQ(1, game.Count("PKQN0132"));
        EXPECT_EQ(miss - 1, game.Count("h_TROM_DeadClickSfx_6"));
        EXPECT_FALSE(scene->IsInputLocked());
        ASSERT_TRUE(game.RunUntilAsked());
    }
    EXPECT_TRUE(game.kit.AnswerLines().empty());
    EXPECT_EQ(0, game.Count("h_TROM_MenuSelectSfx_6"));
}

// The back button and B ask whether to leave while the play goes on; the back button
// with its own sound.
TEST(ShellGameAnswerTest, BackAndBAskToLeave) {
    const struct {
        const char* what;
        bool button;
    } ways[] = {{"the back button", true}, {"B", false}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        ShellGame game;
        game.random.Push(ShellGame::LevelOneDraws());
        game.Start(1);
        ASSERT_TRUE(game.RunUntilAsked());
        if (way.button) ASSERT_TRUE(game.kit.TapAt("BackButton", "Centre"));
        else game.kit.Kit().TapButtons(mw::BUTTON_B);
        game.kit.Pump(3);
        EXPECT_EQ(1u, game.kit.ExitPopUp().targets.size());
        EXPECT_EQ(way.button ? 1 : 0, game.Count("h_TROM_BackSfx_6"));
    }
}

// The fifth won play earns badge 20, and a later one asks for it without effect; the
// end of the play (the round saved, then the scene left) comes once.
TEST(ShellGameAnswerTest, TheFifthWonPlayEarnsBadgeTwentyAndThePlayEndsOnce) {
    const struct {
        std::uint32_t winsBefore;
        bool held;
        bool badge;
        std::uint32_t awarded;
    } cases[] = {{0, false, false, 0}, {3, false, false, 0}, {4, false, true, 1}, {9, true, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.winsBefore << " plays won before");
        ShellGame game;
        game.kit.Save().GetData().ShellSpecialWins = c.winsBefore;
        if (c.held) {
            game.kit.Save().GetData().Badge[game::A5aScene::kBadge] = 1;
            mwfw::BadgeManager::sm_pInstance->AwardBadge(game::A5aScene::kBadge);
        }
        game.random.Push(ShellGame::LevelOneDraws());
        game.Start(1);
        const std::uint32_t badgesBefore = game.kit.AwardedBadgeCount();
        ASSERT_TRUE(game.FindBoth());
        game.kit.Pump(60);
        game::GameSaveGameData saved;
        ASSERT_TRUE(game.kit.ReadSavedRecord(saved));
        EXPECT_EQ(c.winsBefore + 1, saved.ShellSpecialWins);
        EXPECT_EQ(c.badge ? 1u : 0u, saved.Badge[game::A5aScene::kBadge]);
        EXPECT_EQ(c.awarded, game.kit.AwardedBadgeCount() - badgesBefore);
        const std::vector<std::string> states = game.kit.StateNames();
        EXPECT_EQ(1, std::count(states.begin(), states.end(), "RoundComplete"));
        EXPECT_EQ(1, std::count(states.begin(), states.end(), "Leaving"));
        EXPECT_EQ((std::vector<mwfw::ExitReason::eExitReason>{mwfw::ExitReason::eCompleted}), game.kit.DoneSceneReasons());
    }
}

} // namespace
} // namespace shelltest
