// The dig's whole trip of its first level by dig_trip.input: the search, the trip's start,
// its question, the five world sections with sorting fossils and matching skulls between
// them, fossil pairs by the fifth section's way to it (and the play-again menu's no), the
// fifth section again, the closing story and the tally, then the theme menu where the
// tally leads.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

StoryCase DigTrip() {
    StoryCase c;
    c.name = "Dig";
    c.script = "dig_trip.input";
    c.frames = 23520;
    c.theme = 2;
    // The tally ends the trip: the theme starts from its beginning next time.
    c.lastStep = game::GameFlowStep::eNoStep;
    c.scenes = {game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo,
                game::SceneId::eMainMenu, game::SceneId::eThemeSelect};
    // Up to fossil pairs (step 50), which end into play again; its no takes the story on
    // to the fifth section again (51), the closing story (52) and the tally (53), which
    // leads to the theme menu.
    for (std::uint32_t id : StoryScenes(c.theme, game::GameFlowStep::eDigFossilPairs)) c.scenes.push_back(id);
    for (std::uint32_t id : {game::SceneId::ePlayAgain, game::SceneId::eWorld, game::SceneId::eTripEnd,
                             game::SceneId::eTally, game::SceneId::eThemeSelect}) c.scenes.push_back(id);
    // Fossil pairs judge their digs but are no activity of the log.
    c.unlogged = {game::SceneId::eParkSearch, game::SceneId::eCityMapSearch, game::SceneId::eDigSearch,
                  game::SceneId::eFossilPairs};
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t30"};
    for (const auto& part :
         {YesNo("1.3", {"CorrectAnswer\t110\t\t"}),
          // The second of three questions answered wrongly once.
          YesNo("1.3", {"CorrectAnswer\t4\t\t", "WrongAnswer\t4\t\t", "CorrectAnswer\t4\t\t", "CorrectAnswer\t5\t\t"}),
          // Four fossils sorted: the sorting's achievement with the last.
          std::vector<std::string>{"ActivityStart\tSORT\t\t1.3", "CorrectAnswer\t38\t\t", "CorrectAnswer\t38\t\t",
                                   "CorrectAnswer\t38\t\t", "CorrectAnswer\t38\t\t", "AchievementEarned\t33",
                                   "ActivityExit\t0\t1"},
          // The first of these three answered wrongly once.
          YesNo("1.3", {"WrongAnswer\t7\t\t", "CorrectAnswer\t7\t\t", "CorrectAnswer\t6\t\t", "CorrectAnswer\t7\t\t"}),
          // Three skulls matched, none wrongly: the matching's achievement.
          std::vector<std::string>{"ActivityStart\tMTCH\t\t1.3", "CorrectAnswer\t77\t\t", "CorrectAnswer\t78\t\t",
                                   "CorrectAnswer\t79\t\t", "AchievementEarned\t35", "ActivityExit\t0\t1"},
          // The tally of a trip played in one go well inside its time.
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The search's badge, the tally's for the dig's first level and fossil pairs won
    // inside the first minute.
    c.badges = {6, 12, 19};
    // Each scene counted once per completed visit: the questions three times, the trip's
    // start twice, the world once a section (the fifth's first visit left for the mini
    // game is not counted); the activities done once each.
    c.counts = {{game::SceneId::eDigSearch, 1}, {game::SceneId::eYesOrNo, 3}, {game::SceneId::eSortIntoBins, 1},
                {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFossilPairs, 1}, {game::SceneId::eTripStart, 2},
                {game::SceneId::eWorld, 5}, {game::SceneId::eTripEnd, 1}, {game::SceneId::eTally, 1}};
    c.completed = {{game::SceneId::eYesOrNo, 1}, {game::SceneId::eSortIntoBins, 1},
                   {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFossilPairs, 0}};
    // The trip's start by visit, the closing story and the tally by the dig's panels. The
    // world has no look of one colour (its water's light changes from frame to frame):
    // its sections are checked by `worlds`.
    c.visits = {{game::SceneId::eTripStart, "A6_Background", "Dino0", 240, 24},
                {game::SceneId::eTripStart, "A6_Background", "Dino1", 240, 24},
                {game::SceneId::eTripEnd, "A7_Background", "Dino", 240, 24},
                {game::SceneId::eTally, "A7_Tally", "Dino", 240, 24}};
    c.worlds = {{"DinoDig_Level1", 150, 70}, {"DinoDig_Level2", 300, 70}, {"DinoDig_Level3", 300, 70},
                {"DinoDig_Level4", 150, 70}, {"DinoDig_Level5", 150, 70}, {"DinoDig_Level5", 150, 70}};
    c.more = [](const Trip& trip, const game::GameSaveGameData& save) {
        // The bone and the treat tapped in the fifth section, kept over the mini game.
        EXPECT_EQ(1u, save.CollectibleTally[2][0]);
        EXPECT_EQ(1u, save.FoamNibTally[2][0]);
        EXPECT_EQ(1u, save.ThemeTripCount[2]);
        EXPECT_EQ(1u, save.TripCount);
        EXPECT_EQ(1u, save.FossilPairsGames);
        EXPECT_EQ(4u, save.FossilsSorted);
        EXPECT_EQ(0u, save.ParkItemsSorted);
        EXPECT_EQ(2u, save.ThemeProgress[2]);
        EXPECT_EQ(0u, save.PathHandOver);
        EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[2][1]);
        // Every line of the tally heard: none refused for a clip still playing.
        EXPECT_EQ(std::string::npos, trip.Result().err.find("Lower priority sound skipped"));
    };
    return c;
}

} // namespace trips
