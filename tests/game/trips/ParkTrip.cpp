// The park's whole trip of its first level by park_trip.input: the search, the trip's
// start, its question, the five world sections with sorting, filling in the blank and
// matching between them, the shell game by the fifth section's way to it (and the
// play-again menu's no), the fifth section again, the closing story and the tally, then
// the theme menu where the tally leads.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

StoryCase ParkTrip() {
    StoryCase c;
    c.name = "Park";
    c.script = "park_trip.input";
    c.frames = 30600;
    c.theme = 0;
    // The tally ends the trip: the theme starts from its beginning next time.
    c.lastStep = game::GameFlowStep::eNoStep;
    c.scenes = {game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo,
                game::SceneId::eMainMenu, game::SceneId::eThemeSelect};
    // Up to the shell game (step 15), which ends into play again; its no takes the story
    // on to the fifth section again (16), the closing story (17) and the tally (18), which
    // leads to the theme menu.
    for (std::uint32_t id : StoryScenes(c.theme, game::GameFlowStep::eParkShellGame)) c.scenes.push_back(id);
    for (std::uint32_t id : {game::SceneId::ePlayAgain, game::SceneId::eWorld, game::SceneId::eTripEnd,
                             game::SceneId::eTally, game::SceneId::eThemeSelect}) c.scenes.push_back(id);
    // The shell game judges its taps but is no activity of the log.
    c.unlogged = {game::SceneId::eParkSearch, game::SceneId::eCityMapSearch, game::SceneId::eDigSearch,
                  game::SceneId::eShellGame};
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t28"};
    for (const auto& part :
         {YesNo("1.1", {"CorrectAnswer\t1\t\t"}),
          YesNo("1.1", {"CorrectAnswer\t1\t\t", "CorrectAnswer\t2\t\t", "CorrectAnswer\t3\t\t"}),
          // Three items sorted: the sorting's achievement with the last.
          std::vector<std::string>{"ActivityStart\tSORT\t\t1.1", "CorrectAnswer\t37\t\t", "CorrectAnswer\t37\t\t",
                                   "CorrectAnswer\t37\t\t", "AchievementEarned\t33", "ActivityExit\t0\t1"},
          // The third question answered wrongly once.
          std::vector<std::string>{"ActivityStart\tFIB\t\t1.1", "CorrectAnswer\t43\t\t", "CorrectAnswer\t44\t\t",
                                   "WrongAnswer\t45\t\t", "CorrectAnswer\t45\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tMTCH\t\t1.1", "CorrectAnswer\t70\t\t", "CorrectAnswer\t71\t\t",
                                   "CorrectAnswer\t72\t\t", "CorrectAnswer\t73\t\t", "ActivityExit\t0\t1"},
          // The tally of a trip played in one go well inside its time.
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The search's badge, and the tally's for the park's first level.
    c.badges = {0, 10};
    // Each scene counted once per completed visit: the questions and the trip's start
    // twice, the world once a section (the fifth's first visit left for the mini game is
    // not counted); the activities done once each.
    c.counts = {{game::SceneId::eParkSearch, 1}, {game::SceneId::eFillInTheBlank, 1}, {game::SceneId::eYesOrNo, 2},
                {game::SceneId::eSortIntoBins, 1}, {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eShellGame, 1},
                {game::SceneId::eTripStart, 2}, {game::SceneId::eWorld, 5}, {game::SceneId::eTripEnd, 1},
                {game::SceneId::eTally, 1}};
    c.completed = {{game::SceneId::eFillInTheBlank, 1}, {game::SceneId::eYesOrNo, 1}, {game::SceneId::eSortIntoBins, 1},
                   {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eShellGame, 0}};
    // The trip's start by visit, the tally by its board. The world has no look of one
    // colour (its water's light changes from frame to frame): its sections are checked
    // by `worlds`.
    c.visits = {{game::SceneId::eTripStart, "A6_Background", "Park0_bottle", 240, 24},
                {game::SceneId::eTripStart, "A6_Background", "Park1", 240, 24},
                {game::SceneId::eTally, "A7_Tally", "Park", 240, 24}};
    c.worlds = {{"Park_Level1", 150, 70}, {"Park_Level2", 300, 70}, {"Park_Level3", 150, 70},
                {"Park_Level4", 300, 70}, {"Park_Level5", 300, 70}, {"Park_Level5", 300, 70}};
    c.more = [](const Trip&, const game::GameSaveGameData& save) {
        // The bottle and the treat tapped in the fifth section, kept over the mini game.
        EXPECT_EQ(1u, save.CollectibleTally[0][0]);
        EXPECT_EQ(1u, save.FoamNibTally[0][0]);
        EXPECT_EQ(1u, save.ThemeTripCount[0]);
        EXPECT_EQ(1u, save.TripCount);
        EXPECT_EQ(1u, save.ShellSpecialWins);
        EXPECT_EQ(3u, save.ParkItemsSorted);
        EXPECT_EQ(2u, save.ThemeProgress[0]);
        EXPECT_EQ(0u, save.PathHandOver);
        EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[0][1]);
    };
    return c;
}

} // namespace trips
