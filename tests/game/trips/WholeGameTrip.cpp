// The whole game in one player folder, as a child plays it: the park's three levels (the
// park's own cases), then the city's three and the dig's three, each level in the folder
// the one before left, in the order the theme menu leads: after a theme's third level it
// names the first theme still to finish, and after the last theme the badge of every
// theme finished comes, with its achievement. Each level plays as in a folder of its own
// (the same script, scenes and answers); the badges, the scene counts and every theme's
// progress add up over the themes. Then the badge book shows what the save holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "StoryTrips.h"
#include "game/scenes/SceneIds.h"

namespace trips {

namespace {

constexpr std::uint32_t kEveryThemeBadge = 9;
constexpr int kBadges = 25;
constexpr int kPerPage = 5;

std::vector<std::uint32_t> Joined(std::vector<std::uint32_t> a, const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    return a;
}

std::map<std::uint32_t, std::uint32_t> Added(std::map<std::uint32_t, std::uint32_t> a,
                                             const std::map<std::uint32_t, std::uint32_t>& b) {
    for (const auto& entry : b) a[entry.first] += entry.second;
    return a;
}

// A badge's description in the badge book: "PKNA0023" to "PKNA0047" while not earned,
// "PKNA0048" to "PKNA0072" once earned.
std::string BadgeLine(int badge, bool earned) {
    const int clip = (earned ? 48 : 23) + badge;
    return std::string("PKNA00") + std::to_string(clip);
}

// The badge book opened from the main menu in the folder the trip left, by
// badge_book.input: each of its pages captured, then each badge touched, and what it
// shows and says against the save.
void ExpectBadgeBookShowsTheSave(const Trip& trip, const game::GameSaveGameData& save) {
    TripOptions options;
    options.script = "badge_book.input";
    options.seed = 3;
    options.frames = 1620;
    options.captureEvery = 180;
    options.after = &trip;
    const Trip book(options);
    ASSERT_EQ(0, book.Result().exitCode) << book.Result().err;
    ASSERT_EQ((std::vector<std::uint32_t>{game::SceneId::eTamoLogo, game::SceneId::eTitleCard,
                                          game::SceneId::eIntroVideo, game::SceneId::eMainMenu,
                                          game::SceneId::eBadgeBook}),
              book.SceneIds());
    book.ExpectNoMissingAsset();

    // Every badge touched speaks its earned or not-earned line, as the save holds it.
    std::vector<std::string> expected;
    for (int b = 0; b < kBadges; ++b) expected.push_back(BadgeLine(b, save.Badge[b] != 0));
    std::vector<std::string> heard;
    const std::string playing = "Playing audio file: ";
    for (const std::string& line : testsupport::Lines(book.Result().err)) {
        if (line.compare(0, playing.size(), playing) != 0) continue;
        const std::string clip = line.substr(playing.size());
        for (int b = 0; b < kBadges; ++b)
            if (clip == BadgeLine(b, false) || clip == BadgeLine(b, true)) heard.push_back(clip);
    }
    EXPECT_EQ(expected, heard);

    // Each page shows its five badges earned or not, as the save holds them, and the tally
    // the number held: the slots stand at the background's points, 80 pixels apart.
    const int held = static_cast<int>(Trip::Badges(save).size());
    for (int page = 0; page < kBadges / kPerPage; ++page) {
        testsupport::Image image;
        ASSERT_TRUE(book.Capture(720 + 180 * page, image)) << "page " << page + 1;
        for (int slot = 0; slot < kPerPage; ++slot) {
            const int b = page * kPerPage + slot;
            const bool earned = save.Badge[b] != 0;
            const double right = PictureShown(image, 48 + 80 * slot, 88,
                                              PanelPicture("M3_Badge", earned ? "Achieved" : "Unachieved", b));
            const double wrong = PictureShown(image, 48 + 80 * slot, 88,
                                              PanelPicture("M3_Badge", earned ? "Unachieved" : "Achieved", b));
            EXPECT_GT(right, 0.95) << "badge " << b;
            EXPECT_GT(right, wrong) << "badge " << b << (earned ? " earned" : " not earned") << " shown otherwise";
        }
        const double tally = PictureShown(image, 210, 25, PanelPicture("M3_BadgeTally", "Tally", held));
        EXPECT_GT(tally, 0.95) << "page " << page + 1;
        for (int n = 0; n <= kBadges; ++n) {
            if (n == held) continue;
            EXPECT_GT(tally, PictureShown(image, 210, 25, PanelPicture("M3_BadgeTally", "Tally", n)))
                << "page " << page + 1 << ": " << held << " badges held";
        }
    }
}

} // namespace

std::vector<StoryCase> WholeGameTrips() {
    struct Step {
        StoryCase level;
        const char* name;
    };
    const Step steps[] = {{CityTrip(), "WholeCity"}, {CityTrip2(), "WholeCityLevel2"}, {CityTrip3(), "WholeCityLevel3"},
                          {DigTrip(), "WholeDig"},   {DigTrip2(), "WholeDigLevel2"},   {DigTrip3(), "WholeDigLevel3"}};
    std::vector<StoryCase> chain;
    StoryCase before = ParkTrip3();
    // The scene counts of the themes finished before the one being played.
    std::map<std::uint32_t, std::uint32_t> finished = before.counts;
    for (const Step& step : steps) {
        StoryCase c = step.level;
        c.name = step.name;
        c.after = before.name;
        c.badges = Joined(before.badges, c.badges);
        c.counts = Added(finished, c.counts);
        for (const auto& done : before.completed)
            c.completed[done.first] = std::max(c.completed[done.first], done.second);
        c.played = before.played;
        c.played[c.theme] = c.level;
        if (c.level == 3) finished = c.counts;
        chain.push_back(c);
        before = c;
    }
    // The city complete, the menu names the dig, the one theme left.
    chain[2].welcome = ThemeToFinish("PKNA0113");
    // The sorting's achievement was the park's, earned once.
    std::vector<std::string>& dig = chain[3].log;
    dig.erase(std::remove(dig.begin(), dig.end(), "AchievementEarned\t33"), dig.end());
    // Every theme finished: the menu names none, and gives its badge and its achievement.
    StoryCase& last = chain.back();
    last.welcome = EveryThemeFinished();
    last.badges = Joined(last.badges, {kEveryThemeBadge});
    last.log.insert(std::find(last.log.begin(), last.log.end(), "TitleExit\t3"), "AchievementEarned\t26");
    const auto own = last.more;
    last.more = [own](const Trip& trip, const game::GameSaveGameData& save) {
        own(trip, save);
        ExpectBadgeBookShowsTheSave(trip, save);
    };
    return chain;
}

} // namespace trips
