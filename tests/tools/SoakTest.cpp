// The soak's memory figures: what its report says of the runs and scene entries it saw,
// and the soak itself over the host and the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tools/soak/SoakMemory.h"

namespace {

using soak::MemoryReport;
using soak::RunMemory;
using soak::SceneMemorySample;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

RunMemory HostRun(std::uint32_t index, std::uint32_t frames, std::vector<std::pair<std::uint32_t, long>> rss,
              std::vector<SceneMemorySample> scenes = {}) {
    RunMemory run;
    run.seed = 1;
    run.index = index;
    run.frames = frames;
    run.rss = std::move(rss);
    run.scenes = std::move(scenes);
    return run;
}

// Figures in MB, as the host writes them in kB.
SceneMemorySample Entry(std::uint32_t scene, std::uint32_t frame, double rss, double inUse, double held) {
    SceneMemorySample s;
    s.scene = scene;
    s.frame = frame;
    s.rssKb = static_cast<long>(rss * 1024);
    s.heapInUseKb = static_cast<long>(inUse * 1024);
    s.heapHeldKb = static_cast<long>(held * 1024);
    return s;
}

// Runs restarted before the warm-up ends (--restart-every 3000), or whose only sample past
// it is the first, give no growth figure: saying 0.0 MB would claim a measurement.
TEST(SoakMemoryTest, NoRunPastTheWarmUpIsReportedAsNotMeasured) {
    const struct {
        const char* name;
        std::vector<RunMemory> runs;
        std::uint32_t longest;
    } cases[] = {
        {"restarted every 3000 frames",
         {HostRun(0, 3000, {{1000, 90000}, {2000, 91000}, {3000, 92000}}),
          HostRun(1, 3000, {{1000, 90000}, {2000, 95000}, {3000, 99000}})},
         3000},
        {"one sample at the warm-up", {HostRun(0, 9100, {{8000, 90000}, {9000, 91000}})}, 9100},
        {"no samples", {HostRun(0, 200, {})}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string report = MemoryReport(c.runs, 9000);
        EXPECT_TRUE(Has(report, "memory not measured: no run played past the warm-up (frame 9000) to a later "
                                "sample; the longest played " + std::to_string(c.longest) + " frames\n"))
            << report;
        EXPECT_FALSE(Has(report, "growth")) << report;
        EXPECT_FALSE(Has(report, "rss, seed")) << report;
    }
}

TEST(SoakMemoryTest, GrowthIsTheLargestRiseOfTheRunsPastTheWarmUp) {
    const std::vector<RunMemory> runs = {
        HostRun(0, 3000, {{1000, 50000}, {2000, 99999}}), // restarted early: not counted
        HostRun(1, 12000, {{8000, 90000}, {9000, 92160}, {10000, 95232}, {11000, 94208}}),
        HostRun(2, 10000, {{9000, 92160}, {10000, 93184}}),
    };
    const std::string report = MemoryReport(runs, 9000);
    EXPECT_TRUE(Has(report, "rss, seed 1 run 1: 90.0 MB at frame 9000, peak 93.0 MB, 92.0 MB at frame 11000; "
                            "growth 3.0 MB\n"))
        << report;
    EXPECT_TRUE(Has(report, "rss, seed 1 run 2: 90.0 MB at frame 9000, peak 91.0 MB, 91.0 MB at frame 10000; "
                            "growth 1.0 MB\n"))
        << report;
    EXPECT_FALSE(Has(report, "run 0")) << report;
    EXPECT_TRUE(Has(report, "largest growth after warm-up: 3.0 MB (2 of 3 runs played past frame 9000)\n")) << report;
}

// Per scene: the change between its first and last entries within each run (never across
// a restart), and the change on entering it from the entry before; entries in the warm-up
// count for neither.
TEST(SoakMemoryTest, SceneFiguresComeFromTheEntriesAfterTheWarmUp) {
    const std::vector<RunMemory> runs = {
        HostRun(0, 20000, {},
            {Entry(9, 0, 50, 5, 6), Entry(21, 100, 90, 15, 20), // warm-up
             Entry(29, 9500, 95, 14, 21), Entry(21, 9800, 97, 16, 22), Entry(29, 12000, 98, 14, 23),
             Entry(21, 15000, 100, 16, 24)}),
        // A restart: memory starts low again, which is no fall of scene 21's.
        HostRun(1, 20000, {},
            {Entry(21, 9000, 80, 16, 20), Entry(29, 9300, 81, 14, 20), Entry(21, 9600, 82, 16.5, 20.5)}),
    };
    const std::string report = MemoryReport(runs, 9000);
    EXPECT_TRUE(Has(report, "\n   21       4 |                   +5.0    +0.5    +2.5 |                 +5.0    +2.5\n"
                            "   29       3 |                   +3.0    +0.0    +2.0 |                 +2.0    +1.0\n"
                            "from each run's first scene entry to its last: rss +7.0 MB, heap in use +2.5 MB, heap "
                            "held +3.5 MB (free in the heap +1.0 MB)\n"))
        << report;
    EXPECT_FALSE(Has(report, "\n    9 ")) << report;

    const std::vector<RunMemory> early = {HostRun(0, 20000, {}, {Entry(9, 0, 50, 5, 6), Entry(29, 400, 90, 15, 20)})};
    EXPECT_TRUE(Has(MemoryReport(early, 9000),
                    "memory at scene entries not measured: no scene was entered after the warm-up\n"));
    EXPECT_TRUE(Has(MemoryReport({HostRun(0, 20000, {})}, 9000),
                    "memory at scene entries not measured: the host wrote no memory lines\n"));
}

TEST(SoakMemoryTest, ReadsOnlyTheHostsMemoryLines) {
    SceneMemorySample s;
    ASSERT_TRUE(soak::ReadSceneMemoryLine(
        "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB", s));
    EXPECT_EQ(21u, s.scene);
    EXPECT_EQ(4500u, s.frame);
    EXPECT_EQ(97300, s.rssKb);
    EXPECT_EQ(15100, s.heapInUseKb);
    EXPECT_EQ(20480, s.heapHeldKb);
    for (const char* other : {
             "scene 21 entered at frame 4500",
             "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB",
             "mwhost: memory at scene 21 frame 4500: rss 97300 kB, heap in use 15100 kB, heap held 20480 kB later",
             "mwhost: 4500 updates, frame count reached",
         }) {
        EXPECT_FALSE(soak::ReadSceneMemoryLine(other, s)) << other;
    }
}

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

class SoakTest : public ::testing::Test {
protected:
    testsupport::RunResult Soak(std::vector<std::string> extra) {
        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        std::vector<std::string> args = {MW_SOAK_EXE,    "--host",  MW_HOST_EXE, "--module",         MW_GAME_MODULE,
                                         "--title",      folder + "/Title", "--shared-audio", folder + "/Shared",
                                         "--work",       m_dir.Path(),      "--seeds",        "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunProgram(args, {}, 600000);
    }

    testsupport::TempDir m_dir;
};

// The soak reads the host's memory lines at scene entries; runs cut short before the
// warm-up leave the growth unmeasured, and say so.
TEST_F(SoakTest, MemoryIsReportedOnlyFromPastTheWarmUp) {
    const testsupport::RunResult played = Soak({"--frames", "450", "--warm-up", "100", "--sample", "100"});
    ASSERT_EQ(0, played.exitCode) << played.out << played.err;
    EXPECT_TRUE(Has(played.out, "largest growth after warm-up: ")) << played.out;
    // The title card follows the logo at about frame 80; every later entry is measured.
    EXPECT_TRUE(Has(played.out, "memory at scene entries after the warm-up, MB")) << played.out;
    EXPECT_TRUE(Has(played.out, "from each run's first scene entry to its last: rss ")) << played.out;

    const testsupport::RunResult restarted =
        Soak({"--frames", "300", "--restart-every", "100", "--warm-up", "150", "--sample", "50"});
    ASSERT_EQ(0, restarted.exitCode) << restarted.out << restarted.err;
    EXPECT_TRUE(Has(restarted.out, "seed 1 run 2: frames 201-300")) << restarted.out;
    EXPECT_TRUE(Has(restarted.out, "memory not measured: no run played past the warm-up (frame 150) to a later "
                                   "sample; the longest played 100 frames\n"))
        << restarted.out;
    EXPECT_FALSE(Has(restarted.out, "growth")) << restarted.out;
}

#endif

} // namespace
