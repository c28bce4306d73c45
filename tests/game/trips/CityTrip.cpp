// The city's trip by city_trip.input: the search, the trip's start, its question, the
// first world section, into filling in the blank.
#include "StoryTrips.h"

namespace trips {

StoryCase CityTrip() {
    StoryCase c;
    c.name = "City";
    c.script = "city_trip.input";
    c.frames = 10878;
    c.theme = 1;
    c.lastStep = 25;
    c.scenes = {9, 11, 12, 29, 35};
    for (std::uint32_t id : StoryScenes(c.theme, c.lastStep)) c.scenes.push_back(id);
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t29"};
    for (const auto& part : {YesNo("1.2", {"CorrectAnswer\t109\t\t"}),
                             // Entered and left unanswered when the run ends (exit code 5).
                             std::vector<std::string>{"ActivityStart\tFIB\t\t1.2", "ActivityExit\t0\t5"},
                             std::vector<std::string>{"TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    c.badges = {11};
    c.counts = {{14, 1}, {17, 1}, {25, 2}, {26, 1}};
    c.completed = {{17, 1}};
    c.visits = {{25, "A6_Background", "City0", 240, 24}, {25, "A6_Background", "City1", 240, 24}};
    return c;
}

} // namespace trips
