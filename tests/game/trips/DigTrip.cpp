// The dig's whole trips of its three levels: level 1 from a fresh save by dig_trip.input,
// levels 2 and 3 each in the player folder its level before left, by dig_trip_level2.input
// and dig_trip_level3.input. Each plays the search, the trip's start, its question, the
// five world sections with the questions, sorting fossils and matching bones between
// them, fossil pairs by the fifth section's way to it (and the play-again menu's no), the
// fifth section again, the closing story and the tally, then the theme menu where the
// tally leads.
#include <gtest/gtest.h>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/SceneIds.h"

namespace trips {

namespace {

// What every level of the dig's trip shares: its scenes, fossil pairs out of the log, the
// looks of the trip's start, the closing story, the tally and the sections, and the scene
// counts, which grow by one trip's worth with each level played in the same folder.
// `sorted` is the fossils sorted by this level and the ones before it.
StoryCase DigCase(const char* name, const char* script, std::uint32_t level, std::uint32_t sorted) {
    StoryCase c;
    c.name = name;
    c.script = script;
    c.theme = 2;
    c.level = level;
    // The tally ends the trip: the level starts from its beginning next time.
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
    // Each scene counted once per completed visit of each trip: the questions three times,
    // the trip's start twice, the world once a section (the fifth's first visit left for
    // the mini game is not counted); the activities done once each.
    const std::map<std::uint32_t, std::uint32_t> oneTrip = {
        {game::SceneId::eDigSearch, 1}, {game::SceneId::eYesOrNo, 3}, {game::SceneId::eSortIntoBins, 1},
        {game::SceneId::eMatchOneOfThree, 1}, {game::SceneId::eFossilPairs, 1}, {game::SceneId::eTripStart, 2},
        {game::SceneId::eWorld, 5}, {game::SceneId::eTripEnd, 1}, {game::SceneId::eTally, 1}};
    for (const auto& count : oneTrip) c.counts[count.first] = count.second * level;
    // The finished level opens the next: the theme menu celebrates it, or after the third
    // (the dig complete) names the park, the first theme still to finish.
    c.played[c.theme] = level;
    c.welcome = level < 3 ? LevelOpened("PKNA0110") : ThemeToFinish("PKNA0111");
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
    // In the fifth section of each level the script taps the level's own find and treat,
    // kept over the mini game.
    c.more = [level, sorted](const Trip&, const game::GameSaveGameData& save) {
        for (std::uint32_t l = 0; l < 3; ++l) {
            const std::uint32_t found = l < level ? 1u : 0u;
            EXPECT_EQ(found, save.CollectibleTally[2][l]) << "level " << l + 1;
            EXPECT_EQ(found, save.FoamNibTally[2][l]) << "level " << l + 1;
            EXPECT_EQ(game::GameFlowStep::eNoStep, save.ThemeLevelStep[2][l]) << "level " << l + 1;
        }
        EXPECT_EQ(level, save.FossilPairsGames);
        EXPECT_EQ(sorted, save.FossilsSorted);
        // Fossils are not the park's items: those are three a park trip, if any.
        EXPECT_EQ(3u * save.ThemeTripCount[0], save.ParkItemsSorted);
        EXPECT_EQ(0u, save.PathHandOver);
    };
    return c;
}

} // namespace

StoryCase DigTrip() {
    StoryCase c = DigCase("Dig", "dig_trip.input", 1, 4);
    c.frames = 23520;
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
    return c;
}

StoryCase DigTrip2() {
    StoryCase c = DigCase("DigLevel2", "dig_trip_level2.input", 2, 4 + 6);
    c.after = "Dig";
    c.frames = 24820;
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t30"};
    for (const auto& part :
         {YesNo("2.3", {"CorrectAnswer\t110\t\t"}),
          // The first and the second question answered wrongly once each.
          YesNo("2.3", {"WrongAnswer\t15\t\t", "CorrectAnswer\t15\t\t", "WrongAnswer\t15\t\t", "CorrectAnswer\t15\t\t",
                        "CorrectAnswer\t15\t\t"}),
          // Six fossils into three trays; no achievement this time: the sorting's is earned
          // once, at level 1.
          std::vector<std::string>{"ActivityStart\tSORT\t\t2.3", "CorrectAnswer\t40\t\t", "CorrectAnswer\t40\t\t",
                                   "CorrectAnswer\t40\t\t", "CorrectAnswer\t40\t\t", "CorrectAnswer\t40\t\t",
                                   "CorrectAnswer\t40\t\t", "ActivityExit\t0\t1"},
          // The first of these three answered wrongly once.
          YesNo("2.3", {"WrongAnswer\t18\t\t", "CorrectAnswer\t18\t\t", "CorrectAnswer\t18\t\t", "CorrectAnswer\t17\t\t"}),
          // Three bones matched, none wrongly; the matching's achievement is level 1's.
          std::vector<std::string>{"ActivityStart\tMTCH\t\t2.3", "CorrectAnswer\t88\t\t", "CorrectAnswer\t92\t\t",
                                   "CorrectAnswer\t89\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // Level 1's badges and the tally's for the second level.
    c.badges = {6, 7, 12, 19};
    return c;
}

StoryCase DigTrip3() {
    StoryCase c = DigCase("DigLevel3", "dig_trip_level3.input", 3, 4 + 6 + 6);
    c.after = "DigLevel2";
    c.frames = 25370;
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t30"};
    for (const auto& part :
         {YesNo("3.3", {"CorrectAnswer\t110\t\t"}),
          // The first and the third question answered wrongly once each.
          YesNo("3.3", {"WrongAnswer\t26\t\t", "CorrectAnswer\t26\t\t", "CorrectAnswer\t26\t\t", "WrongAnswer\t26\t\t",
                        "CorrectAnswer\t26\t\t"}),
          std::vector<std::string>{"ActivityStart\tSORT\t\t3.3", "CorrectAnswer\t42\t\t", "CorrectAnswer\t42\t\t",
                                   "CorrectAnswer\t42\t\t", "CorrectAnswer\t42\t\t", "CorrectAnswer\t42\t\t",
                                   "CorrectAnswer\t42\t\t", "ActivityExit\t0\t1"},
          YesNo("3.3", {"CorrectAnswer\t28\t\t", "CorrectAnswer\t27\t\t", "CorrectAnswer\t27\t\t"}),
          std::vector<std::string>{"ActivityStart\tMTCH\t\t3.3", "CorrectAnswer\t101\t\t", "CorrectAnswer\t105\t\t",
                                   "CorrectAnswer\t100\t\t", "ActivityExit\t0\t1"},
          std::vector<std::string>{"AchievementEarned\t32", "TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    // The settled capture of the fifth section again falls further along its swim at this
    // level, with the section's next band at the others' point: its colour is at the right.
    c.worlds.back() = {"DinoDig_Level5", 400, 70};
    // The tallies' badges of all three levels, level 1's others and the sorter's, earned
    // with the fifteenth fossil sorted; no completion badge: the park is still to finish.
    c.badges = {6, 7, 8, 12, 14, 19};
    return c;
}

} // namespace trips
