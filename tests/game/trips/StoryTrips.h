#ifndef TESTS_GAME_TRIPS_STORYTRIPS_H
#define TESTS_GAME_TRIPS_STORYTRIPS_H

// One story-mode trip of a theme, played by its script from a fresh save or in the player
// folder an earlier trip left, and what the run must leave: the scenes entered in order,
// the activity log line by line, the badges, every theme's progress, the theme menu's
// welcome, and the theme's own checks of the save.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "TripKit.h"
#include "game/scenes/SceneIds.h"

namespace trips {

// A world section's look: its background's panel colour at a point of one of its bands
// clear of the player, the props and the buttons.
struct WorldLook {
    const char* background;
    int x, y;
};

struct StoryCase {
    const char* name; // the test's name
    const char* script;
    std::uint32_t seed = 3;
    std::uint32_t frames = 0;
    std::uint32_t theme = 0;
    std::uint32_t level = 1;
    // The case whose player folder this one goes on with (the level before), by name;
    // nullptr: a fresh save.
    const char* after = nullptr;
    std::vector<std::uint32_t> scenes;  // every scene entered, in order
    std::vector<std::string> log;       // the activity log's lines this run wrote
    std::vector<std::uint32_t> badges;  // every badge in the save
    std::uint32_t lastStep = 0;         // the story step the theme's level stands at after the run
    // The levels of each theme finished in the player folder after the run: each one's
    // trip counted and the level after it open (after the third, the theme complete).
    std::array<std::uint32_t, 3> played{};
    // What the theme menu plays after the tally, its music aside (LevelOpened,
    // ThemeToFinish, EveryThemeFinished).
    std::vector<std::string> welcome;
    std::map<std::uint32_t, std::uint32_t> counts;    // the save's SceneCount, by scene id
    std::map<std::uint32_t, std::uint32_t> completed; // the save's SceneCompleted, by scene id
    // Scenes whose answers are judged but not logged (the searches are not activities of
    // the log): their "[Correct Answer]" lines are left out of the match with the log.
    std::set<std::uint32_t> unlogged = {game::SceneId::eParkSearch, game::SceneId::eCityMapSearch,
                                        game::SceneId::eDigSearch};
    // Scenes whose last judged answer is not logged (putting in order judges its finish once
    // more with its answer records off).
    std::set<std::uint32_t> lastUnlogged;
    // Looks for scenes that change from visit to visit or that LookOf has not, in order.
    std::vector<SceneLook> visits;
    // Every world entry in order, each showing its section's background.
    std::vector<WorldLook> worlds;
    // The theme's own checks of the run and its save, true whatever else the folder holds.
    std::function<void(const Trip&, const game::GameSaveGameData&)> more;
};

// A case by its name, in the test's messages.
inline void PrintTo(const StoryCase& c, std::ostream* out) { *out << c.name; }

StoryCase ParkTrip();
// The park's levels 2 and 3, each after its level before.
StoryCase ParkTrip2();
StoryCase ParkTrip3();
StoryCase CityTrip();
// The city's second and third levels, each going on after the level before.
StoryCase CityTrip2();
StoryCase CityTrip3();
StoryCase DigTrip();
// The dig's levels 2 and 3, each after its level before.
StoryCase DigTrip2();
StoryCase DigTrip3();
// The whole game in one player folder: the city's three levels and then the dig's, going
// on in the folder the park's third level left.
std::vector<StoryCase> WholeGameTrips();

// The scenes of a theme's story steps from its first to last (steps of no scene left out).
std::vector<std::uint32_t> StoryScenes(std::uint32_t theme, std::uint32_t lastStep);
// The theme menu's welcome after the tally, the level panel's line last: a level opened
// (the fanfare, then the finished theme's line); after a theme's third level, the line
// naming the first theme still to finish; once every theme is finished, the jingle of
// the badge for it.
std::vector<std::string> LevelOpened(const char* themeLine);
std::vector<std::string> ThemeToFinish(const char* themeLine);
std::vector<std::string> EveryThemeFinished();
// The log lines of one yes-or-no question: its start, the answers, its completed exit.
std::vector<std::string> YesNo(const char* level, std::initializer_list<const char*> answers);

} // namespace trips

#endif
