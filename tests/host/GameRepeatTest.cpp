// The game itself in the host, headless: a run is a function of its script and seed.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_GAME_MODULE) && defined(MW_TITLEGEN_EXE)

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;

// The player data folder of the placeholder title's package for player 0.
const char* const kPlayerFolder = "Players/0/LP-PKG-FIELDTRIP-000000";
// A run hashes every frame it draws; in the sanitizer build that takes more than the
// default minute.
const int kRunTimeoutMs = 240000;

class GameRepeatTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_placeholder = new testsupport::TempDir;
        // The whole placeholder title takes minutes to write in the sanitizer build.
        const RunResult r = RunProgram({MW_TITLEGEN_EXE, MW_PLACEHOLDER_MANIFEST, s_placeholder->Path()}, {}, 600000);
        ASSERT_EQ(0, r.exitCode) << r.err;
    }
    static void TearDownTestSuite() {
        delete s_placeholder;
        s_placeholder = nullptr;
    }

    // One run in its own folder: its captures, frame hashes and player data land there.
    RunResult Run(const testsupport::TempDir& dir, const std::string& seed) const {
        const std::string script = dir.Write("script.txt",
                                             "# the activity picker from the main menu, its first game; home\n"
                                             "# there once its input is open, yes to leave, then home in the\n"
                                             "# picker and in the main menu\n"
                                             "560 tap 120 80\n"
                                             "700 press right\n701 release right\n"
                                             "760 press a\n761 release a\n"
                                             "1300 press home\n1302 release home\n1400 tap 310 166\n"
                                             "1600 press home\n1602 release home\n"
                                             "1800 press home\n1802 release home\n");
        return RunProgram({MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", *s_placeholder / "Title",
                           "--shared-audio", *s_placeholder / "Shared", "--data", dir / "Players", "--headless",
                           "--frames", "2100", "--input", script, "--seed", seed, "--frame-hashes",
                           dir / "hashes.txt", "--capture", "400,650,850", "--capture-dir", dir.Path()},
                          {}, kRunTimeoutMs);
    }

    // Every file a run wrote, by its name inside the run's folder, with its bytes.
    static std::map<std::string, std::vector<unsigned char>> Files(const testsupport::TempDir& dir) {
        std::map<std::string, std::vector<unsigned char>> files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path())) {
            if (!entry.is_regular_file()) continue;
            const std::string name = std::filesystem::relative(entry.path(), dir.Path()).string();
            files[name] = testsupport::ReadFileBytes(entry.path().string());
        }
        return files;
    }

    static std::vector<std::string> SceneLines(const std::string& err) {
        std::vector<std::string> scenes;
        for (const std::string& line : testsupport::Lines(err)) {
            if (line.compare(0, 6, "scene ") == 0 && line.find(" entered at frame ") != std::string::npos)
                scenes.push_back(line);
        }
        return scenes;
    }

    static testsupport::TempDir* s_placeholder;
};

testsupport::TempDir* GameRepeatTest::s_placeholder = nullptr;

// Two runs of one script and seed write the same bytes: captures, frame hashes, save and
// activity log; the scenes start at the same frames. Another seed reaches the save.
TEST_F(GameRepeatTest, SameScriptAndSeedGiveTheSameRunByteForByte) {
    testsupport::TempDir first;
    testsupport::TempDir second;
    testsupport::TempDir reseeded;
    const RunResult a = Run(first, "5");
    const RunResult b = Run(second, "5");
    const RunResult c = Run(reseeded, "6");
    for (const RunResult* r : {&a, &b, &c}) {
        ASSERT_EQ(0, r->exitCode) << r->err;
        EXPECT_NE(std::string::npos, r->err.find("the title popped itself")) << r->err;
    }
    // The run went through the picker's choice, which draws the game's level.
    EXPECT_NE(std::string::npos, a.err.find("scene 30 entered at frame")) << a.err;
    EXPECT_NE(std::string::npos, a.err.find("scene 21 entered at frame")) << a.err;

    const auto files = Files(first);
    for (const char* name : {"hashes.txt", "frame_0400.png", "frame_0650.png", "frame_0850.png"})
        EXPECT_EQ(1u, files.count(name)) << name;
    for (const std::string name : {"SaveGame.bin", "ActivityLog.txt"})
        EXPECT_EQ(1u, files.count(std::string(kPlayerFolder) + "/" + name)) << name;
    // Home ends the title some frames after 1800: one hash line for every frame run.
    const std::vector<unsigned char>& hashes = files.at("hashes.txt");
    EXPECT_GT(testsupport::Lines(std::string(hashes.begin(), hashes.end())).size(), 1800u);

    const auto again = Files(second);
    for (const auto& file : files) {
        if (file.first == "script.txt") continue;
        const auto other = again.find(file.first);
        ASSERT_NE(again.end(), other) << file.first;
        EXPECT_TRUE(file.second == other->second) << file.first << " differs between two runs";
    }
    EXPECT_EQ(files.size(), again.size());
    EXPECT_EQ(SceneLines(a.err), SceneLines(b.err));
    EXPECT_GE(SceneLines(a.err).size(), 5u);

    const std::string save = std::string(kPlayerFolder) + "/SaveGame.bin";
    EXPECT_FALSE(files.at(save) == Files(reseeded).at(save)) << "the seed does not reach the save";
}

} // namespace

#endif
