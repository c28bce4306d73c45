// The city's whole trip of its first level by city_trip.input: the search, the trip's
// start, its question, the five world sections with filling in the blank, matching,
// filling in again and putting in order between them, the fireworks after the fifth
// section (a step of the city's story, not a way out of the world), the play-again
// menu's no, the closing story and the tally, then the theme menu where the tally leads.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

StoryCase CityTrip() {
    StoryCase c;
    c.name = "City";
    c.script = "city_trip.input";
    c.frames = 24000;
    c.theme = 1;
    // The tally ends the trip: the theme starts from its beginning next time.
    c.lastStep = game::GameFlowStep::eNoStep;
    c.scenes = {game::SceneId::eTamoLogo, game::SceneId::eTitleCard, game::SceneId::eIntroVideo,
                game::SceneId::eMainMenu, game::SceneId::eThemeSelect};
    // Up to the fireworks (step 33), which end into play again; its no takes the story on
    // to the closing story (34) and the tally (35), which leads to the theme menu.
    for (std::uint32_t id : StoryScenes(c.theme, game::GameFlowStep::eCityFireworks)) c.scenes.push_back(id);
    for (std::uint32_t id : {game::SceneId::ePlayAgain, game::SceneId::eTripEnd, game::SceneId::eTally,
                             game::SceneId::eThemeSelect}) c.scenes.push_back(id);
    // The fireworks judge taps but are no activity of the log.
    c.unlogged = {game::SceneId::eParkSearch, game::SceneId::eCityMapSearch, game::SceneId::eDigSearch,
                  game::SceneId::eFireworks};
    // Putting in order judges its finish once more with its answer records off.
    c.lastUnlogged = {game::SceneId::ePutInOrder};
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t29"};
    for (const auto& part :
         {YesNo("1.2", {"CorrectAnswer\t109\t\t"}),
          std::vector<std::string>{"ActivityStart\tFIB\t\t1.2", "CorrectAnswer\t46\t\t", "CorrectAnswer\t47\t\t",
                                   "CorrectAnswer\t48\t\t", "ActivityExit\t0\t1"},
          // The third thing matched wrongly once; the matching's achievement with the last.
          std::vector<std::string>{"ActivityStart\tMTCH\t\t1.2", "CorrectAnswer\t75\t\t", "CorrectAnswer\t76\t\t",
                                   "WrongAnswer\t74\t\t", "CorrectAnswer\t74\t\t", "AchievementEarned\t34",
                                   "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tFIB\t\t1.2", "CorrectAnswer\t49\t\t", "CorrectAnswer\t50\t\t",
                                   "CorrectAnswer\t51\t\t", "ActivityExit\t0\t1"},
          // Two pictures put in order, each under the first level's id.
          std::vector<std::string>{"ActivityStart\tSEQ\t\t1.2", "CorrectAnswer\t106\t\t", "CorrectAnswer\t106\t\t",
                                   "ActivityExit\t0\t1"},
          // The tally of a trip played in one go well inside its time.
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The tally's for the city's first level, the search's, and the fireworks' with the
    // 25th rocket popped.
    c.badges = {3, 11, 21};
    // Each scene counted once per completed visit: the trip's start twice, filling in the
    // blank twice, the world once a section; only the activities are marked completed.
    c.counts = {{game::SceneId::eCityMapSearch, 1}, {game::SceneId::eFillInTheBlank, 2}, {game::SceneId::eYesOrNo, 1},
                {game::SceneId::ePutInOrder, 1}, {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFireworks, 1},
                {game::SceneId::eTripStart, 2}, {game::SceneId::eWorld, 5}, {game::SceneId::eTripEnd, 1},
                {game::SceneId::eTally, 1}};
    c.completed = {{game::SceneId::eFillInTheBlank, 1}, {game::SceneId::eYesOrNo, 1}, {game::SceneId::ePutInOrder, 1},
                   {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFireworks, 0}};
    // The trip's start by visit; the closing story once its view has panned to the last
    // of the crumbs; the tally by its board. The world's sections are checked by `worlds`.
    c.visits = {{game::SceneId::eTripStart, "A6_Background", "City0", 240, 24},
                {game::SceneId::eTripStart, "A6_Background", "City1", 240, 24},
                {game::SceneId::eTripEnd, "A7_Background", "City3", 240, 24},
                {game::SceneId::eTally, "A7_Tally", "City", 240, 24}};
    c.worlds = {{"City_Level1", 150, 70}, {"City_Level2", 150, 70}, {"City_Level3", 300, 70},
                {"City_Level4", 300, 70}, {"City_Level5", 300, 70}};
    c.more = [](const Trip& trip, const game::GameSaveGameData& save) {
        // Every rocket popped is heard once and counted once.
        int bursts = 0;
        for (const std::string& line : testsupport::Lines(trip.Result().err))
            bursts += line.compare(0, 40, "Playing audio file: SFX_FireworksExplode") == 0 ? 1 : 0;
        EXPECT_GE(save.FireworksPops, 25u) << "the sweeps should earn the fireworks badge";
        EXPECT_EQ(static_cast<std::uint32_t>(bursts), save.FireworksPops);

        // The train ticket and the treat tapped in the fifth section.
        EXPECT_EQ(1u, save.CollectibleTally[1][0]);
        EXPECT_EQ(1u, save.FoamNibTally[1][0]);
        EXPECT_EQ(1u, save.ThemeTripCount[1]);
        EXPECT_EQ(0u, save.ThemeTripCount[0]);
        EXPECT_EQ(1u, save.TripCount);
        EXPECT_EQ(2u, save.ThemeProgress[1]);
        EXPECT_EQ(1u, save.ThemeProgress[0]);
        EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[1][1]);
    };
    return c;
}

} // namespace trips
