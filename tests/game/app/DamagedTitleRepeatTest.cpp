// A run repeats whatever the title holds: the main menu's background cut short leaves
// every button at one point, and a tap there chooses the same one in every run, however
// the allocator laid out the heap.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/game/app/GameAppRig.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

// A hang guard only: every frame is drawn and hashed, slowly in the sanitizer build.
const int kRunLimitMs = 600000;

// The same run under other heap layouts: each of these moved the buttons' addresses, and
// so the menu's choice, when the menu walked its buttons in address order.
const char* const kHeapLayouts[] = {"", "glibc.malloc.top_pad=1048576",
                                    "glibc.malloc.tcache_count=0:glibc.malloc.mxfast=0"};

// The lines of a run with what differs by design masked: the sound lines' addresses and
// the run's own player folder.
std::vector<std::string> ComparableLines(const std::string& err, const std::string& dataFolder) {
    static const std::regex address("\\[0x[0-9a-f]+\\]");
    std::vector<std::string> lines;
    for (std::string line : testsupport::Lines(err)) {
        line = std::regex_replace(line, address, "[address]");
        for (std::size_t at = line.find(dataFolder); at != std::string::npos; at = line.find(dataFolder))
            line.replace(at, dataFolder.size(), "<data>");
        lines.push_back(line);
    }
    return lines;
}

struct HostRun {
    std::vector<std::string> lines;
    std::string hashes;
    std::vector<unsigned char> save;
};

TEST(DamagedTitleRepeatTest, AMenuBackgroundCutShortPlaysTheSameUnderEveryHeapLayout) {
    testsupport::TempDir copy;
    const std::string title = PlaceholderTitleWithout(copy, {});
    const std::string cut = title + "/AnimData/M1_Background.anim";
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) / 2);
    // After the tour, two taps where the buttons stand: the first selects, the second
    // chooses.
    const std::string script = copy.Write("taps.txt", "900 tap 61 30\n930 tap 61 30\n");

    std::vector<HostRun> runs;
    for (const char* layout : kHeapLayouts) {
        SCOPED_TRACE(layout);
        testsupport::TempDir dir;
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", title, "--shared-audio",
             PlaceholderFolder() + "/Shared", "--data", dir / "Players", "--headless", "--frames", "1100", "--seed",
             "1", "--input", script, "--frame-hashes", dir / "hashes.txt"},
            {{"GLIBC_TUNABLES", layout}}, kRunLimitMs);
        ASSERT_EQ(0, r.exitCode) << r.err;
        const std::vector<unsigned char> hashes = testsupport::ReadFileBytes(dir / "hashes.txt");
        runs.push_back(HostRun{ComparableLines(r.err, dir.Path()), std::string(hashes.begin(), hashes.end()),
                           testsupport::ReadFileBytes(dir / ("Players/0/" + std::string(kPackageId) + "/SaveGame.bin"))});
    }

    std::string lines;
    for (const std::string& line : runs[0].lines) lines += line + "\n";
    // The damage is met and named, and the menu chose something: a scene after it began.
    EXPECT_NE(std::string::npos, lines.find("M1_Background.anim: sequence 0")) << lines;
    EXPECT_NE(std::string::npos, lines.find("scene 29 entered at frame")) << lines;
    EXPECT_NE(std::string::npos, lines.find("entered at frame 960")) << lines;
    EXPECT_GT(testsupport::Lines(runs[0].hashes).size(), 1000u);
    for (std::size_t i = 1; i < runs.size(); ++i) {
        SCOPED_TRACE(kHeapLayouts[i]);
        EXPECT_EQ(runs[0].lines, runs[i].lines);
        EXPECT_TRUE(runs[0].hashes == runs[i].hashes) << "frame hashes differ";
        EXPECT_TRUE(runs[0].save == runs[i].save) << "saves differ";
    }
}

} // namespace
} // namespace apptest
