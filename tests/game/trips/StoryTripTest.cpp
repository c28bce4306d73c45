// Story-mode trips through each theme in the host from a fresh save: the theme's search,
// the trip's start, its yes-or-no question and on into the world, each step in the
// order of the story's flow; the save, the activity log and the badges hold what the
// trip earned, and every screen reached shows its scene.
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
    std::uint32_t questionLogId;       // the yes-or-no intro question's
    const char* startLooks[2];         // the trip's start, its first and second visit
};

// The steps of a theme from its first to the world's first section.
std::vector<std::uint32_t> StoryScenes(std::uint32_t theme) {
    std::vector<std::uint32_t> scenes;
    for (std::uint32_t step = game::GameSceneData::kThemeFirstStep[theme];; ++step) {
        scenes.push_back(game::GameSceneData::StepScene(step));
        if (game::GameSceneData::WorldSection(step) == 1) break;
    }
    return scenes;
}

TEST(StoryTripTest, EachThemeFromAFreshSaveIntoItsWorld) {
    const StoryCase cases[] = {
        {"park_trip.input", 11500, 0, 13, 10, 28, 1, {"Park0_bottle", "Park1"}},
        {"city_trip.input", 9400, 1, 14, 11, 29, 109, {"City0", "City1"}},
        {"dig_trip.input", 7850, 2, 15, 12, 30, 110, {"Dino0", "Dino1"}},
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
        for (std::uint32_t id : StoryScenes(c.theme)) scenes.push_back(id);
        ASSERT_EQ(scenes, trip.SceneIds());
        EXPECT_EQ(c.search, scenes[5]);
        // Three finds in the search, one right answer to the question.
        EXPECT_EQ(3, trip.CountLines("[Correct Answer]", 5, 6));
        EXPECT_EQ(1, trip.CountLines("[Correct Answer]", 7, 8));
        EXPECT_EQ(0, trip.CountLines("[Wrong Answer]"));
        for (const char* missing : {"Failed to find", "not found", "cannot open", "Cannot open"})
            EXPECT_EQ(std::string::npos, trip.Result().err.find(missing)) << missing;

        game::GameSaveGameData save;
        ASSERT_TRUE(trip.ReadSave(save));
        std::vector<std::uint32_t> badges;
        for (std::uint32_t b = 0; b < 25; ++b)
            if (save.Badge[b]) badges.push_back(b);
        EXPECT_EQ(std::vector<std::uint32_t>{c.searchBadge}, badges);
        // Each step counted once; the question marked done (the searches are not
        // activities of the log); the trip's start twice.
        EXPECT_EQ(1u, save.SceneCount[c.search]);
        EXPECT_EQ(1u, save.SceneCount[17]);
        EXPECT_EQ(1u, save.SceneCompleted[17]);
        EXPECT_EQ(2u, save.SceneCount[25]);

        // The learning events in order: the theme's start, the question and its answer.
        const std::string level = "1." + std::to_string(c.theme + 1);
        EXPECT_EQ((std::vector<std::string>{
                      "TitleStart\t4242\tPN-FT-01\t1.0.0\t1",
                      "AchievementEarned\t" + std::to_string(c.achievement),
                      "ActivityStart\tYNQ\t\t" + level,
                      "CorrectAnswer\t" + std::to_string(c.questionLogId) + "\t\t",
                      "ActivityExit\t0\t1",
                      "TitleExit\t3",
                  }),
                  trip.ActivityLog());
        ExpectEveryScreenShown(trip, {{25, "A6_Background", c.startLooks[0], 240, 24},
                                      {25, "A6_Background", c.startLooks[1], 240, 24}});
    }
}

} // namespace
} // namespace trips
