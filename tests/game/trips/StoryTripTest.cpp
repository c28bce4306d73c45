// Story-mode trips through each theme's first level in the host from a fresh save: the
// theme's search, the trip's start, its yes-or-no question, the first world section
// swum to its end, and on (the park and the dig: three questions and the second section)
// up to an activity whose answers lie where no script knows them yet (sorting, filling
// in the blank), each step in the order of the story's flow; the save, the activity log
// and the badges hold what the trip earned, and every screen reached shows its scene.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "TripKit.h"
#include "game/scenes/GameSceneData.h"

namespace trips {
namespace {

struct StoryCase {
    const char* script;
    std::uint32_t frames;
    std::uint32_t theme;
    std::uint32_t search;              // the theme's search scene
    std::uint32_t searchBadge;
    std::uint32_t achievement;         // the code the theme's start logs
    std::uint32_t lastStep;            // the story step the trip ends in
    std::uint32_t sections;            // world sections swum to their end
    std::vector<std::string> answers;  // the activity log's lines of the question scenes
    const char* startLooks[2];         // the trip's start, its first and second visit
};

// The scenes of a theme's steps from its first to last.
std::vector<std::uint32_t> StoryScenes(std::uint32_t theme, std::uint32_t last) {
    std::vector<std::uint32_t> scenes;
    for (std::uint32_t step = game::GameSceneData::kThemeFirstStep[theme]; step <= last; ++step)
        scenes.push_back(game::GameSceneData::StepScene(step));
    return scenes;
}

std::vector<std::string> YesNo(const char* level, std::initializer_list<const char*> answers) {
    std::vector<std::string> lines = {std::string("ActivityStart\tYNQ\t\t") + level};
    for (const char* a : answers) lines.push_back(a);
    lines.push_back("ActivityExit\t0\t1");
    return lines;
}

TEST(StoryTripTest, EachThemeFromAFreshSaveIntoItsWorld) {
    // The intro question's and the three questions' answers, as the scripts give them: the
    // dig's second question is answered wrongly once before rightly.
    std::vector<std::string> park = YesNo("1.1", {"CorrectAnswer\t1\t\t"});
    for (const std::string& l : YesNo("1.1", {"CorrectAnswer\t1\t\t", "CorrectAnswer\t2\t\t", "CorrectAnswer\t3\t\t"}))
        park.push_back(l);
    std::vector<std::string> dig = YesNo("1.3", {"CorrectAnswer\t110\t\t"});
    for (const std::string& l : YesNo("1.3", {"CorrectAnswer\t4\t\t", "WrongAnswer\t4\t\t", "CorrectAnswer\t4\t\t",
                                              "CorrectAnswer\t5\t\t"}))
        dig.push_back(l);
    std::vector<std::string> city = YesNo("1.2", {"CorrectAnswer\t109\t\t"});
    // The last activity is entered and left unanswered when the run ends (exit code 5).
    park.insert(park.end(), {"ActivityStart\tSORT\t\t1.1", "ActivityExit\t0\t5"});
    dig.insert(dig.end(), {"ActivityStart\tSORT\t\t1.3", "ActivityExit\t0\t5"});
    city.insert(city.end(), {"ActivityStart\tFIB\t\t1.2", "ActivityExit\t0\t5"});
    const StoryCase cases[] = {
        {"park_trip.input", 16316, 0, 13, 10, 28, 9, 2, park, {"Park0_bottle", "Park1"}},
        {"city_trip.input", 10878, 1, 14, 11, 29, 25, 1, city, {"City0", "City1"}},
        {"dig_trip.input", 12681, 2, 15, 12, 30, 44, 2, dig, {"Dino0", "Dino1"}},
    };
    // The trips side by side, each in its own folder.
    std::vector<std::future<std::unique_ptr<Trip>>> runs;
    for (const StoryCase& c : cases) {
        TripOptions options;
        options.script = c.script;
        options.seed = 3;
        options.frames = c.frames;
        options.captureEvery = 30;
#ifdef MW_TRIPS_SHORT
        // The sanitizer build plays the shortest trip only.
        if (c.theme != 2) {
            runs.emplace_back();
            continue;
        }
#endif
        runs.push_back(std::async(std::launch::async, [options] { return std::make_unique<Trip>(options); }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const StoryCase& c = cases[i];
        if (!runs[i].valid()) continue;
        SCOPED_TRACE(c.script);
        const std::unique_ptr<Trip> played = runs[i].get();
        const Trip& trip = *played;
        ASSERT_EQ(0, trip.Result().exitCode) << trip.Result().err;

        // Start-up, main menu, theme menu, then the story's steps in order.
        std::vector<std::uint32_t> scenes = {9, 11, 12, 29, 35};
        for (std::uint32_t id : StoryScenes(c.theme, c.lastStep)) scenes.push_back(id);
        ASSERT_EQ(scenes, trip.SceneIds());
        EXPECT_EQ(c.search, scenes[5]);
        // Three finds in the search.
        EXPECT_EQ(3, trip.CountLines("[Correct Answer]", 5, 6));
        // Every answer of the run is in the log, in the same order.
        std::vector<std::string> judged;
        for (const std::string& line : testsupport::Lines(trip.Result().err))
            if (line == "[Correct Answer]" || line == "[Wrong Answer]") judged.push_back(line);
        std::vector<std::string> logged = {"[Correct Answer]", "[Correct Answer]", "[Correct Answer]"};
        for (const std::string& line : c.answers) {
            if (line.compare(0, 13, "CorrectAnswer") == 0) logged.push_back("[Correct Answer]");
            if (line.compare(0, 11, "WrongAnswer") == 0) logged.push_back("[Wrong Answer]");
        }
        EXPECT_EQ(logged, judged);
        trip.ExpectNoMissingAsset();

        game::GameSaveGameData save;
        ASSERT_TRUE(trip.ReadSave(save));
        EXPECT_EQ(std::vector<std::uint32_t>{c.searchBadge}, Trip::Badges(save));
        // Each step counted when finished; the questions marked done (the searches are not
        // activities of the log); the trip's start twice; the world once a section; the
        // trip stands at its last step.
        EXPECT_EQ(1u, save.SceneCount[c.search]);
        EXPECT_EQ(c.theme == 1 ? 1u : 2u, save.SceneCount[17]);
        EXPECT_EQ(1u, save.SceneCompleted[17]);
        EXPECT_EQ(2u, save.SceneCount[25]);
        EXPECT_EQ(c.sections, save.SceneCount[26]);
        EXPECT_EQ(c.lastStep, save.ThemeLevelStep[c.theme][0]);

        // The learning events in order: the theme's start, the questions and their answers.
        std::vector<std::string> log = {"TitleStart\t4242\tPN-FT-01\t1.0.0\t1",
                                        "AchievementEarned\t" + std::to_string(c.achievement)};
        log.insert(log.end(), c.answers.begin(), c.answers.end());
        log.push_back("TitleExit\t3");
        EXPECT_EQ(log, trip.ActivityLog());
        ExpectEveryScreenShown(trip, {{25, "A6_Background", c.startLooks[0], 240, 24},
                                      {25, "A6_Background", c.startLooks[1], 240, 24}});
    }
}

} // namespace
} // namespace trips
