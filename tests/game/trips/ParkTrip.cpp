// The park's trip by park_trip.input: the search, the trip's start, its question, the
// first world section, three questions, the second section, into sorting.
#include "StoryTrips.h"

namespace trips {

StoryCase ParkTrip() {
    StoryCase c;
    c.name = "Park";
    c.script = "park_trip.input";
    c.frames = 16316;
    c.theme = 0;
    c.lastStep = 9;
    c.scenes = {9, 11, 12, 29, 35};
    for (std::uint32_t id : StoryScenes(c.theme, c.lastStep)) c.scenes.push_back(id);
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t28"};
    for (const auto& part : {YesNo("1.1", {"CorrectAnswer\t1\t\t"}),
                             YesNo("1.1", {"CorrectAnswer\t1\t\t", "CorrectAnswer\t2\t\t", "CorrectAnswer\t3\t\t"}),
                             // Entered and left unanswered when the run ends (exit code 5).
                             std::vector<std::string>{"ActivityStart\tSORT\t\t1.1", "ActivityExit\t0\t5"},
                             std::vector<std::string>{"TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    c.badges = {10};
    // The search counted once; the questions twice, done once; the trip's start twice; the
    // world once a section.
    c.counts = {{13, 1}, {17, 2}, {25, 2}, {26, 2}};
    c.completed = {{17, 1}};
    c.visits = {{25, "A6_Background", "Park0_bottle", 240, 24}, {25, "A6_Background", "Park1", 240, 24}};
    return c;
}

} // namespace trips
