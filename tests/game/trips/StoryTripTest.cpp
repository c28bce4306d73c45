// Story-mode trips through each theme's levels in the host, by the scripts of this folder,
// one theme to a file (ParkTrip.cpp, CityTrip.cpp, DigTrip.cpp): the first level from a
// fresh save, each later level in the player folder its level before left, as a child
// goes on. Each step in the order of the story's flow, every answer judged and logged in
// order, the save, the activity log and the badges holding what the trip earned, and
// every screen reached showing its scene. The themes are played side by side, each theme's
// trips in a folder of their own; and the whole game, its nine levels in one folder
// (WholeGameTrip.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "StoryTrips.h"
#include "game/save/GameFlowStep.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/SceneIds.h"

namespace trips {

std::vector<std::uint32_t> StoryScenes(std::uint32_t theme, std::uint32_t lastStep) {
    std::vector<std::uint32_t> scenes;
    for (std::uint32_t step = game::GameFlowStep::kThemeFirstStep[theme]; step <= lastStep; ++step)
        if (game::GameSceneData::StepScene(step) != 0) scenes.push_back(game::GameSceneData::StepScene(step));
    return scenes;
}

std::vector<std::string> LevelOpened(const char* themeLine) {
    return {"SFX_Fanfare.wav", "PKNA0017", themeLine, "PKNA0015"};
}

std::vector<std::string> ThemeToFinish(const char* themeLine) { return {themeLine, "PKNA0015"}; }

std::vector<std::string> EveryThemeFinished() { return {"h_TROM_BadgeSfx_6", "PKNA0015"}; }

std::vector<std::string> YesNo(const char* level, std::initializer_list<const char*> answers) {
    std::vector<std::string> lines = {std::string("ActivityStart\tYNQ\t\t") + level};
    for (const char* a : answers) lines.push_back(a);
    lines.push_back("ActivityExit\t0\t1");
    return lines;
}

namespace {

// The clips started after the run's last scene entry (the theme menu after the tally),
// its music aside.
std::vector<std::string> ThemeMenuWelcome(const Trip& trip) {
    const std::string playing = "Playing audio file: ";
    std::vector<std::string> clips;
    for (const std::string& line : testsupport::Lines(trip.Result().err)) {
        if (line.compare(0, 6, "scene ") == 0 && line.find(" entered at frame ") != std::string::npos) clips.clear();
        if (line.compare(0, playing.size(), playing) == 0 && line.compare(playing.size(), 4, "MUS_") != 0)
            clips.push_back(line.substr(playing.size()));
    }
    return clips;
}

// Each world entry shows its section's background under the water's light, which adds
// between a tenth and a fifth of its pattern to every channel.
void ExpectEveryWorldShown(const Trip& trip, const std::vector<WorldLook>& worlds) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < trip.Scenes().size(); ++i) {
        if (trip.Scenes()[i].id != game::SceneId::eWorld) continue;
        ASSERT_LT(seen, worlds.size());
        const WorldLook& look = worlds[seen++];
        const long frame = trip.SettledFrame(i);
        ASSERT_GT(frame, 0) << "no capture of the world entered at frame " << trip.Scenes()[i].frame;
        testsupport::Image image;
        ASSERT_TRUE(trip.Capture(frame, image)) << frame;
        const testsupport::Rgba want = PanelColour(look.background, "");
        const testsupport::Rgba got = image.At(look.x, look.y);
        const int pairs[3][2] = {{want.r, got.r}, {want.g, got.g}, {want.b, got.b}};
        for (const auto& p : pairs) {
            EXPECT_GE(p[1], p[0] - 4) << look.background << " at frame " << frame;
            EXPECT_LE(p[1], p[0] + 52) << look.background << " at frame " << frame;
        }
    }
    EXPECT_EQ(worlds.size(), seen);
}

std::vector<StoryCase> Cases() {
    std::vector<StoryCase> cases = {ParkTrip(),  ParkTrip2(), ParkTrip3(), CityTrip(), CityTrip2(),
                                    CityTrip3(), DigTrip(),   DigTrip2(),  DigTrip3()};
    for (StoryCase& c : WholeGameTrips()) cases.push_back(std::move(c));
    return cases;
}

class StoryTripTest : public ::testing::TestWithParam<StoryCase> {
public:
    // Every trip a selected test needs starts when the suite does (a later level also needs
    // the levels before it); each test waits for its own. Run one test to a process, as
    // ctest does by default, a test plays only its own theme's chain.
    static void SetUpTestSuite() {
        const std::vector<StoryCase> cases = Cases();
        std::set<std::string> needed;
        for (auto c = cases.rbegin(); c != cases.rend(); ++c)
            if (Selected(c->name) || needed.count(c->name)) {
                needed.insert(c->name);
                if (c->after) needed.insert(c->after);
            }
        for (const StoryCase& c : cases) {
#ifdef MW_TRIPS_SHORT
            // The sanitizer build plays the dig's own trips only.
            if (c.theme != 2) continue;
#endif
            // Nor a level whose level before is left out (the whole game's, there).
            if (!needed.count(c.name) || (c.after && !Runs().count(c.after))) continue;
            TripOptions options;
            options.script = c.script;
            options.seed = c.seed;
            options.frames = c.frames;
            options.captureEvery = 30;
            // A later level goes on in the player folder its level before left; the themes
            // play side by side.
            std::shared_future<std::shared_ptr<Trip>> before;
            if (c.after) before = Runs().at(c.after);
            Runs()[c.name] = std::async(std::launch::async, [options, before]() mutable {
                                 std::shared_ptr<Trip> earlier = before.valid() ? before.get() : nullptr;
                                 options.after = earlier.get();
                                 return std::make_shared<Trip>(options);
                             }).share();
        }
    }
    // Whether the run's filter selects the case's test.
    static bool Selected(const std::string& name) {
        const ::testing::TestSuite* suite = ::testing::UnitTest::GetInstance()->current_test_suite();
        for (int i = 0; suite && i < suite->total_test_count(); ++i) {
            const ::testing::TestInfo* info = suite->GetTestInfo(i);
            const std::string test = info->name();
            if (info->should_run() && test.size() > name.size() &&
                test.compare(test.size() - name.size() - 1, std::string::npos, "/" + name) == 0)
                return true;
        }
        return false;
    }
    static void TearDownTestSuite() { Runs().clear(); }
    static std::map<std::string, std::shared_future<std::shared_ptr<Trip>>>& Runs() {
        static std::map<std::string, std::shared_future<std::shared_ptr<Trip>>> runs;
        return runs;
    }
};

TEST_P(StoryTripTest, PlaysTheLevelToItsTally) {
    const StoryCase& c = GetParam();
    const auto run = Runs().find(c.name);
    if (run == Runs().end()) GTEST_SKIP() << "the sanitizer build plays the dig's own trips only";
    const std::shared_ptr<Trip> played = run->second.get();
    const Trip& trip = *played;
    ASSERT_EQ(0, trip.Result().exitCode) << trip.Result().err;
    ASSERT_EQ(c.scenes, trip.SceneIds());
    trip.ExpectNoMissingAsset();
    // Start-up, main menu, theme menu, then the theme's search with its three finds.
    ASSERT_GT(c.scenes.size(), 5u);
    EXPECT_EQ(3, trip.CountLines("[Correct Answer]", 5, 6));

    // Every answer judged outside the unlogged scenes is in the log, in the same order.
    std::vector<std::string> judged;
    int entry = -1;
    std::size_t entryStart = 0;
    const auto endEntry = [&] {
        if (entry >= 0 && c.lastUnlogged.count(trip.Scenes()[entry].id) && judged.size() > entryStart) judged.pop_back();
    };
    for (const std::string& line : testsupport::Lines(trip.Result().err)) {
        if (line.compare(0, 6, "scene ") == 0 && line.find(" entered at frame ") != std::string::npos) {
            endEntry();
            ++entry;
            entryStart = judged.size();
        }
        if (entry >= 0 && c.unlogged.count(trip.Scenes()[entry].id)) continue;
        if (line == "[Correct Answer]" || line == "[Wrong Answer]") judged.push_back(line);
    }
    endEntry();
    std::vector<std::string> logged;
    for (const std::string& line : c.log) {
        if (line.compare(0, 14, "CorrectAnswer\t") == 0) logged.push_back("[Correct Answer]");
        if (line.compare(0, 12, "WrongAnswer\t") == 0) logged.push_back("[Wrong Answer]");
    }
    EXPECT_EQ(logged, judged);
    EXPECT_EQ(c.log, trip.ActivityLog());

    game::GameSaveGameData save;
    ASSERT_TRUE(trip.ReadSave(save));
    EXPECT_EQ(c.badges, Trip::Badges(save));
    // Each theme's finished levels counted, and the level after them open.
    std::uint32_t trips = 0;
    for (std::uint32_t theme = 0; theme < 3; ++theme) {
        EXPECT_EQ(c.played[theme], save.ThemeTripCount[theme]) << "theme " << theme;
        EXPECT_EQ(c.played[theme] + 1, save.ThemeProgress[theme]) << "theme " << theme;
        trips += c.played[theme];
    }
    EXPECT_EQ(trips, save.TripCount);
    // The theme menu's welcome; the achievement of every theme finished (logged as 26)
    // comes with its badge, never before.
    EXPECT_EQ(c.welcome, ThemeMenuWelcome(trip));
    EXPECT_EQ(std::count(c.badges.begin(), c.badges.end(), 9u), save.AchievementEarned[9]);
    EXPECT_EQ(c.lastStep, save.ThemeLevelStep[c.theme][c.level - 1]);
    for (const auto& count : c.counts) EXPECT_EQ(count.second, save.SceneCount[count.first]) << "scene " << count.first;
    for (const auto& done : c.completed)
        EXPECT_EQ(done.second, save.SceneCompleted[done.first]) << "scene " << done.first;
    // Every line heard (the openings, the mini game's, the tally's): none refused for a
    // clip still playing.
    EXPECT_EQ(std::string::npos, trip.Result().err.find("Lower priority sound skipped"));
    ExpectEveryWorldShown(trip, c.worlds);
    if (c.more) c.more(trip, save);
    ExpectEveryScreenShown(trip, c.visits);
}

INSTANTIATE_TEST_SUITE_P(Themes, StoryTripTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<StoryCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace trips
