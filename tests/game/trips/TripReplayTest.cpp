// A trip replayed: two runs of one script and seed, every frame drawn and hashed, write
// the same bytes (frame hashes, captures, save, activity log) and enter the same scenes
// at the same frames.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>

#include "TripKit.h"
#include "game/scenes/SceneIds.h"

namespace trips {
namespace {

TEST(TripReplayTest, OneTripTwiceIsTheSameByteForByte) {
    TripOptions options;
#ifdef MW_TRIPS_SHORT
    // The sanitizer build replays the short fossil game from the picker.
    options.script = "fossils_quick_win.input";
    options.frames = 2500;
    const std::uint32_t lastScene = game::SceneId::eActivityPicker;
    const std::size_t sceneCount = 8;
#else
    options.script = "dig_trip.input";
    options.frames = 7850;
    const std::uint32_t lastScene = game::SceneId::eWorld;
    const std::size_t sceneCount = 10;
#endif
    options.seed = 3;
    options.captureEvery = 150;
    options.hashes = true;
    options.drawAll = true;
    std::future<Trip*> second = std::async(std::launch::async, [&] { return new Trip(options); });
    const Trip first(options);
    const std::unique_ptr<const Trip> again(second.get());
    ASSERT_EQ(0, first.Result().exitCode) << first.Result().err;
    ASSERT_EQ(0, again->Result().exitCode) << again->Result().err;

    // The run played to its end: the dig's search, question and world; or the fossil
    // game, won, and back to the picker.
    ASSERT_EQ(sceneCount, first.Scenes().size());
    EXPECT_EQ(lastScene, first.Scenes().back().id);
    EXPECT_TRUE(first.Scenes() == again->Scenes());

    const auto files = first.Files();
    const auto others = again->Files();
    for (const char* name : {"hashes.txt", "frame_0150.png", "frame_2400.png",
                             "Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin",
                             "Players/0/LP-PKG-FIELDTRIP-000000/ActivityLog.txt"})
        EXPECT_EQ(1u, files.count(name)) << name;
    // One hash for every frame, each drawn.
    const std::vector<unsigned char>& hashes = files.at("hashes.txt");
    const std::vector<std::string> lines = testsupport::Lines(std::string(hashes.begin(), hashes.end()));
    EXPECT_EQ(options.frames, lines.size());
    for (const std::string& line : lines) ASSERT_EQ(std::string::npos, line.find("undrawn")) << line;
    EXPECT_EQ(files.size(), others.size());
    for (const auto& file : files) {
        const auto other = others.find(file.first);
        ASSERT_NE(others.end(), other) << file.first;
        EXPECT_TRUE(file.second == other->second) << file.first << " differs between two runs";
    }
}

} // namespace
} // namespace trips
