// Fossil pairs in the host, headless, from the activity picker: the fossils it buries
// include the downloaded extras only when the pack is given with --content-pack.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace fossiltest {
namespace {

// The fossils line of the game's draw, or "" when the game was not reached.
std::string FossilsLine(const std::string& output) {
    for (const std::string& line : testsupport::Lines(output))
        if (line.compare(0, 25, "A5cQuestionData: fossils ") == 0) return line;
    return std::string();
}

TEST(FossilPairsHostTest, TheExtrasComeWithTheContentPackOnly) {
    testsupport::TempDir placeholder;
    // Every asset of the title is made, videos and all: in the sanitizer build that takes
    // more than the default minute, as do the host's runs below.
    const int timeoutMs = 300000;
    const testsupport::RunResult made =
        testsupport::RunProgram({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, placeholder.Path()}, {}, timeoutMs);
    ASSERT_EQ(0, made.exitCode) << made.err;
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "with the pack" : "without the pack");
        testsupport::TempDir dir;
        std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", placeholder / "Title",
                                         "--shared-audio", placeholder / "Shared", "--data", dir / "Players",
                                         "--headless", "--frames", "1100", "--seed", "3", "--input",
                                         std::string(MW_AREA_SCRIPTS) + "/fossils_from_picker.txt"};
        if (pack) {
            args.push_back("--content-pack");
            args.push_back(placeholder / "Packs/FossilExtras");
        }
        const testsupport::RunResult r = testsupport::RunProgram(args, {}, timeoutMs);
        ASSERT_EQ(0, r.exitCode) << r.err;
        EXPECT_NE(std::string::npos, r.err.find("scene 23 entered at frame")) << r.err;
        const std::string line = FossilsLine(r.err);
        ASSERT_NE("", line) << r.err;
        EXPECT_NE(std::string::npos, line.find(pack ? " of 10" : " of 8")) << line;
        // The eight buried, by number: the bone (9) and the pet's footprint (10) are the extras.
        std::istringstream numbers(line.substr(25, line.find(" of ") - 25));
        int extras = 0;
        int count = 0;
        for (int fossil; numbers >> fossil; ++count) extras += fossil >= 9 ? 1 : 0;
        EXPECT_EQ(8, count) << line;
        if (pack) {
            EXPECT_GT(extras, 0) << "this seed buries an extra: " << line;
        } else {
            EXPECT_EQ(0, extras) << line;
        }
        // Two spots were dug.
        EXPECT_NE(std::string::npos, r.err.find("SFX_Digging")) << r.err;
        for (const char* missing : {"Failed to find", "not found", "cannot open", "Cannot open"})
            EXPECT_EQ(std::string::npos, r.err.find(missing)) << missing;
    }
}

} // namespace
} // namespace fossiltest
