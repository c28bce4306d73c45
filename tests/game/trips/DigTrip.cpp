// The dig's trip by dig_trip.input: the search, the trip's start, its question, the first
// world section, three questions (the second answered wrongly once before rightly), the
// second section, into sorting.
#include "StoryTrips.h"

namespace trips {

StoryCase DigTrip() {
    StoryCase c;
    c.name = "Dig";
    c.script = "dig_trip.input";
    c.frames = 12681;
    c.theme = 2;
    c.lastStep = 44;
    c.scenes = {9, 11, 12, 29, 35};
    for (std::uint32_t id : StoryScenes(c.theme, c.lastStep)) c.scenes.push_back(id);
    c.log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "AchievementEarned\t30"};
    for (const auto& part :
         {YesNo("1.3", {"CorrectAnswer\t110\t\t"}),
          YesNo("1.3", {"CorrectAnswer\t4\t\t", "WrongAnswer\t4\t\t", "CorrectAnswer\t4\t\t", "CorrectAnswer\t5\t\t"}),
          // Entered and left unanswered when the run ends (exit code 5).
          std::vector<std::string>{"ActivityStart\tSORT\t\t1.3", "ActivityExit\t0\t5"},
          std::vector<std::string>{"TitleExit\t3"}})
        c.log.insert(c.log.end(), part.begin(), part.end());
    c.badges = {12};
    c.counts = {{15, 1}, {17, 2}, {25, 2}, {26, 2}};
    c.completed = {{17, 1}};
    c.visits = {{25, "A6_Background", "Dino0", 240, 24}, {25, "A6_Background", "Dino1", 240, 24}};
    return c;
}

} // namespace trips
