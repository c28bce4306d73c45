// The three mini games played in the host from the activity picker, from a fresh save:
// what each play earned is in the save (its counts and badges), the activity log holds
// no learning event for them, and every screen reached shows its scene.
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "TripKit.h"
#include "game/scenes/SceneIds.h"

namespace trips {
namespace {

constexpr std::uint32_t kShellBadge = 20;
constexpr std::uint32_t kFireworksBadge = 21;
constexpr std::uint32_t kFossilsQuickBadge = 19;

struct MiniGameCase {
    const char* script;
    std::uint32_t seed;
    std::uint32_t frames;
    std::uint32_t game;                  // its scene id
    std::uint32_t plays;                 // the game entered so often, each time ended into play again
    int correct;                         // "[Correct Answer]" lines of the whole run
    std::vector<std::uint32_t> badges;   // every badge in the save
    std::function<void(const game::GameSaveGameData&)> checkSave;
};

TEST(MiniGameTripTest, EachMiniGameFromThePickerEarnsWhatItsPlaysDid) {
    const MiniGameCase cases[] = {
        // Five won plays of the shell game, two balls found in each: its badge with the fifth.
        {"shells_five_plays.input", 7, 7800, game::SceneId::eShellGame, 5, 10, {kShellBadge},
         [](const game::GameSaveGameData& s) { EXPECT_EQ(5u, s.ShellSpecialWins); }},
        // Two rounds of fireworks: the pops add up over both, the badge comes with the 25th.
        {"fireworks_two_rounds.input", 5, 3800, game::SceneId::eFireworks, 2, 0, {kFireworksBadge},
         [](const game::GameSaveGameData& s) {
             EXPECT_GE(s.FireworksPops, 25u);
             EXPECT_LE(s.FireworksPops, 16u * 30u) << "more pops than two rounds' rockets";
         }},
        // Fossil pairs won at the first go, four pairs inside the first minute: the quick
        // badge, not yet the one for ten won games.
        {"fossils_quick_win.input", 3, 2500, game::SceneId::eFossilPairs, 1, 4, {kFossilsQuickBadge},
         [](const game::GameSaveGameData& s) { EXPECT_EQ(1u, s.FossilPairsGames); }},
    };
    // The plays side by side, each in its own folder.
    std::vector<std::future<std::unique_ptr<Trip>>> runs;
    for (const MiniGameCase& c : cases) {
        TripOptions options;
        options.script = c.script;
        options.seed = c.seed;
        options.frames = c.frames;
        options.captureEvery = 30;
        runs.push_back(std::async(std::launch::async, [options] { return std::make_unique<Trip>(options); }));
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const MiniGameCase& c = cases[i];
        SCOPED_TRACE(c.script);
        const std::unique_ptr<Trip> played = runs[i].get();
        const Trip& trip = *played;
        ASSERT_EQ(0, trip.Result().exitCode) << trip.Result().err;

        // Start-up, main menu, picker; the game and play again in turn; no back to the picker.
        std::vector<std::uint32_t> scenes = {game::SceneId::eTamoLogo, game::SceneId::eTitleCard,
                                             game::SceneId::eIntroVideo, game::SceneId::eMainMenu,
                                             game::SceneId::eActivityPicker};
        for (std::uint32_t i = 0; i < c.plays; ++i) {
            scenes.push_back(c.game);
            scenes.push_back(game::SceneId::ePlayAgain);
        }
        scenes.push_back(game::SceneId::eActivityPicker);
        EXPECT_EQ(scenes, trip.SceneIds());
        EXPECT_EQ(c.correct, trip.CountLines("[Correct Answer]"));
        trip.ExpectNoMissingAsset();

        game::GameSaveGameData save;
        ASSERT_TRUE(trip.ReadSave(save));
        EXPECT_EQ(c.badges, Trip::Badges(save));
        // Activity mode counts each finished play of the game, and nothing of the story:
        // each theme still has its first level open only.
        EXPECT_EQ(c.plays, save.SceneCount[c.game]);
        EXPECT_EQ(0u, save.SceneCompleted[c.game]);
        for (std::uint32_t progress : save.ThemeProgress) EXPECT_EQ(1u, progress);
        c.checkSave(save);

        // The mini games log no learning event: the title's start and end only.
        EXPECT_EQ((std::vector<std::string>{"TitleStart\t4242\tPN-FT-01\t1.0.0\t1", "TitleExit\t3"}),
                  trip.ActivityLog());
        ExpectEveryScreenShown(trip);
    }
}

} // namespace
} // namespace trips
