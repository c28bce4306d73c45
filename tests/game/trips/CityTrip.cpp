// The city's whole trips by city_trip.input, city_trip_level2.input and
// city_trip_level3.input: the search, the trip's start, its question, the five world
// sections with filling in the blank, matching, filling in again and putting in order
// between them, the fireworks after the fifth section (a step of the city's story, not a
// way out of the world), the play-again menu's no, the closing story and the tally, then
// the theme menu where the tally leads. The first level from a fresh save; the second and
// third each in the player folder the level before left, chosen in the theme menu's level
// panel.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

namespace {

// What every level of the city shares: its scenes, the scenes left out of the log, the
// looks of its story scenes and sections, and the tally ending the trip.
StoryCase CityCase(std::uint32_t level) {
    StoryCase c;
    c.theme = 1;
    c.level = level;
    // The tally ends the trip: the theme starts from its beginning next time.
    c.lastStep = game::GameFlowStep::eNoStep;
    // The finished level opens the next: the theme menu celebrates it with the city's
    // line, or after the third (the city complete) names the park, still to finish.
    c.played[c.theme] = level;
    c.welcome = level < 3 ? LevelOpened("PKNA0109") : ThemeToFinish("PKNA0111");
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
    // Only the activities are marked completed; the fireworks never are.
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
    return c;
}

// The save's scene counts after `trips` whole city trips: each scene counted once per
// completed visit, the trip's start twice a trip, filling in the blank twice, the world
// once a section.
std::map<std::uint32_t, std::uint32_t> CityCounts(std::uint32_t trips) {
    std::map<std::uint32_t, std::uint32_t> counts = {
        {game::SceneId::eCityMapSearch, 1}, {game::SceneId::eFillInTheBlank, 2}, {game::SceneId::eYesOrNo, 1},
        {game::SceneId::ePutInOrder, 1},    {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFireworks, 1},
        {game::SceneId::eTripStart, 2},     {game::SceneId::eWorld, 5},          {game::SceneId::eTripEnd, 1},
        {game::SceneId::eTally, 1}};
    for (auto& count : counts) count.second *= trips;
    return counts;
}

// The rockets popped in this run, by their bursts heard.
std::uint32_t Bursts(const Trip& trip) {
    std::uint32_t bursts = 0;
    for (const std::string& line : testsupport::Lines(trip.Result().err))
        bursts += line.compare(0, 40, "Playing audio file: SFX_FireworksExplode") == 0 ? 1 : 0;
    return bursts;
}

} // namespace

StoryCase CityTrip() {
    StoryCase c = CityCase(1);
    c.name = "City";
    c.script = "city_trip.input";
    c.frames = 24000;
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
    c.counts = CityCounts(1);
    c.more = [](const Trip& trip, const game::GameSaveGameData& save) {
        // Every rocket popped is heard once and counted once.
        EXPECT_GE(save.FireworksPops, 25u) << "the sweeps should earn the fireworks badge";
        EXPECT_EQ(Bursts(trip), save.FireworksPops);

        // The train ticket and the treat tapped in the fifth section.
        EXPECT_EQ(1u, save.CollectibleTally[1][0]);
        EXPECT_EQ(1u, save.FoamNibTally[1][0]);
        EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[1][1]);
    };
    return c;
}

StoryCase CityTrip2() {
    StoryCase c = CityCase(2);
    c.name = "CityLevel2";
    c.script = "city_trip_level2.input";
    c.frames = 22000;
    c.after = "City";
    // The matching's achievement was earned at level 1 and is not logged again.
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t29"};
    for (const auto& part :
         {YesNo("2.2", {"CorrectAnswer\t109\t\t"}),
          // The second level's places, then its town's things and the street.
          std::vector<std::string>{"ActivityStart\tFIB\t\t2.2", "CorrectAnswer\t55\t\t", "CorrectAnswer\t56\t\t",
                                   "CorrectAnswer\t57\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tMTCH\t\t2.2", "CorrectAnswer\t86\t\t", "CorrectAnswer\t84\t\t",
                                   "CorrectAnswer\t85\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tFIB\t\t2.2", "CorrectAnswer\t58\t\t", "CorrectAnswer\t59\t\t",
                                   "CorrectAnswer\t60\t\t", "ActivityExit\t0\t1"},
          // Three pictures put in order, each under the second level's id.
          std::vector<std::string>{"ActivityStart\tSEQ\t\t2.2", "CorrectAnswer\t107\t\t", "CorrectAnswer\t107\t\t",
                                   "CorrectAnswer\t107\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // Level 1's badges and the tally's for the city's second level.
    c.badges = {3, 4, 11, 21};
    c.counts = CityCounts(2);
    // The second section settles with its view further on: its band right of the player.
    c.worlds[1] = {"City_Level2", 300, 70};
    c.more = [](const Trip& trip, const game::GameSaveGameData& save) {
        // This run's rockets add to the earlier level's, which earned the badge.
        const std::uint32_t bursts = Bursts(trip);
        EXPECT_GT(bursts, 0u);
        EXPECT_GE(save.FireworksPops, 25u + bursts);

        // The bus token and the treat of the second level, each level's tally kept apart.
        EXPECT_EQ(1u, save.CollectibleTally[1][1]);
        EXPECT_EQ(1u, save.FoamNibTally[1][1]);
        EXPECT_EQ(1u, save.CollectibleTally[1][0]);
        EXPECT_EQ(1u, save.FoamNibTally[1][0]);
        EXPECT_EQ(0u, save.CollectibleTally[1][2]);
        EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[1][0]);
    };
    return c;
}

StoryCase CityTrip3() {
    StoryCase c = CityCase(3);
    c.name = "CityLevel3";
    c.script = "city_trip_level3.input";
    c.frames = 24000;
    c.after = "CityLevel2";
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t29"};
    for (const auto& part :
         {YesNo("3.2", {"CorrectAnswer\t109\t\t"}),
          // The school's question answered wrongly once.
          std::vector<std::string>{"ActivityStart\tFIB\t\t3.2", "WrongAnswer\t64\t\t", "CorrectAnswer\t64\t\t",
                                   "CorrectAnswer\t65\t\t", "CorrectAnswer\t66\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tMTCH\t\t3.2", "CorrectAnswer\t98\t\t", "CorrectAnswer\t99\t\t",
                                   "CorrectAnswer\t97\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tFIB\t\t3.2", "CorrectAnswer\t67\t\t", "CorrectAnswer\t68\t\t",
                                   "CorrectAnswer\t69\t\t", "ActivityExit\t0\t1"},
          // Four pictures under the third level's id, after one dropped on the wrong slot.
          std::vector<std::string>{"ActivityStart\tSEQ\t\t3.2", "WrongAnswer\t108\t\t", "CorrectAnswer\t108\t\t",
                                   "CorrectAnswer\t108\t\t", "CorrectAnswer\t108\t\t", "CorrectAnswer\t108\t\t",
                                   "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The first two levels' badges and the tally's for the city's third; not the badge of
    // every theme finished, the park's being still to play.
    c.badges = {3, 4, 5, 11, 21};
    c.counts = CityCounts(3);
    c.more = [](const Trip& trip, const game::GameSaveGameData& save) {
        const std::uint32_t bursts = Bursts(trip);
        EXPECT_GT(bursts, 0u);
        EXPECT_GE(save.FireworksPops, 25u + bursts);

        // The toy taxi and the treat of the third level; the earlier levels' tallies kept.
        for (std::uint32_t level = 0; level < 3; ++level) {
            EXPECT_EQ(1u, save.CollectibleTally[1][level]) << "level " << level + 1;
            EXPECT_EQ(1u, save.FoamNibTally[1][level]) << "level " << level + 1;
        }
        for (std::uint32_t level = 0; level < 2; ++level)
            EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[1][level]) << "level " << level + 1;
    };
    return c;
}

} // namespace trips
