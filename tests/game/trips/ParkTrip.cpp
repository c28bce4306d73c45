// The park's whole trips of its three levels: level 1 from a fresh save by
// park_trip.input, levels 2 and 3 each in the player folder its level before left, by
// park_trip_level2.input and park_trip_level3.input. Each plays the search, the trip's
// start, its question, the five world sections with sorting, filling in the blank and
// matching between them, the shell game by the fifth section's way to it (and the
// play-again menu's no), the fifth section again, the closing story and the tally, then
// the theme menu where the tally leads.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

namespace {

// What every level of the park's trip shares: its scenes, the shell game out of the log,
// the looks of the trip's start, the tally and the sections, and the scene counts, which
// grow by one trip's worth with each level played in the same folder.
StoryCase ParkCase(const char* name, const char* script, std::uint32_t level) {
    StoryCase c;
    c.name = name;
    c.script = script;
    c.theme = 0;
    c.level = level;
    // The tally ends the trip: the level starts from its beginning next time.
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
    // Each scene counted once per completed visit of each trip: the questions and the
    // trip's start twice, the world once a section (the fifth's first visit left for the
    // mini game is not counted); the activities done once each.
    const std::map<std::uint32_t, std::uint32_t> oneTrip = {
        {game::SceneId::eParkSearch, 1}, {game::SceneId::eFillInTheBlank, 1}, {game::SceneId::eYesOrNo, 2},
        {game::SceneId::eSortIntoBins, 1}, {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eShellGame, 1},
        {game::SceneId::eTripStart, 2}, {game::SceneId::eWorld, 5}, {game::SceneId::eTripEnd, 1},
        {game::SceneId::eTally, 1}};
    for (const auto& count : oneTrip) c.counts[count.first] = count.second * level;
    // The finished level opens the next: the theme menu celebrates it, or after the third
    // (the park complete) names the city, a theme still to finish.
    c.played[c.theme] = level;
    c.welcome = level < 3 ? LevelOpened("PKNA0108") : ThemeToFinish("PKNA0112");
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
    // In the fifth section of each level the script taps the level's own item and treat.
    c.more = [level](const Trip&, const game::GameSaveGameData& save) {
        for (std::uint32_t l = 0; l < 3; ++l) {
            const std::uint32_t found = l < level ? 1u : 0u;
            EXPECT_EQ(found, save.CollectibleTally[0][l]) << "level " << l + 1;
            EXPECT_EQ(found, save.FoamNibTally[0][l]) << "level " << l + 1;
            EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[0][l]) << "level " << l + 1;
        }
        EXPECT_EQ(level, save.ShellSpecialWins);
        EXPECT_EQ(3u * level, save.ParkItemsSorted);
        EXPECT_EQ(0u, save.PathHandOver);
    };
    return c;
}

} // namespace

StoryCase ParkTrip() {
    StoryCase c = ParkCase("Park", "park_trip.input", 1);
    c.frames = 30600;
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
    return c;
}

StoryCase ParkTrip2() {
    StoryCase c = ParkCase("ParkLevel2", "park_trip_level2.input", 2);
    c.after = "Park";
    c.frames = 29600;
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t28"};
    for (const auto& part :
         {YesNo("2.1", {"CorrectAnswer\t1\t\t"}),
          // The second question answered wrongly once.
          YesNo("2.1", {"CorrectAnswer\t12\t\t", "WrongAnswer\t13\t\t", "CorrectAnswer\t13\t\t", "CorrectAnswer\t14\t\t"}),
          // No achievement this time: the sorting's is earned once, at level 1.
          std::vector<std::string>{"ActivityStart\tSORT\t\t2.1", "CorrectAnswer\t39\t\t", "CorrectAnswer\t39\t\t",
                                   "CorrectAnswer\t39\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tFIB\t\t2.1", "CorrectAnswer\t52\t\t", "CorrectAnswer\t53\t\t",
                                   "CorrectAnswer\t54\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tMTCH\t\t2.1", "CorrectAnswer\t80\t\t", "CorrectAnswer\t81\t\t",
                                   "CorrectAnswer\t82\t\t", "CorrectAnswer\t83\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // Level 1's badges and the tally's for the second level.
    c.badges = {0, 1, 10};
    return c;
}

StoryCase ParkTrip3() {
    StoryCase c = ParkCase("ParkLevel3", "park_trip_level3.input", 3);
    c.after = "ParkLevel2";
    c.frames = 29500;
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t28"};
    for (const auto& part :
         {YesNo("3.1", {"CorrectAnswer\t1\t\t"}),
          // The second question answered wrongly once.
          YesNo("3.1", {"CorrectAnswer\t23\t\t", "WrongAnswer\t24\t\t", "CorrectAnswer\t24\t\t", "CorrectAnswer\t25\t\t"}),
          // The three bins, the compost shown at this level.
          std::vector<std::string>{"ActivityStart\tSORT\t\t3.1", "CorrectAnswer\t41\t\t", "CorrectAnswer\t41\t\t",
                                   "CorrectAnswer\t41\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tFIB\t\t3.1", "CorrectAnswer\t61\t\t", "CorrectAnswer\t62\t\t",
                                   "CorrectAnswer\t63\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"ActivityStart\tMTCH\t\t3.1", "CorrectAnswer\t93\t\t", "CorrectAnswer\t94\t\t",
                                   "CorrectAnswer\t95\t\t", "CorrectAnswer\t96\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The tallies' badges of all three levels, no more: the city is still to finish.
    c.badges = {0, 1, 2, 10};
    return c;
}

} // namespace trips
