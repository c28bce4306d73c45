// The game itself in the host: a run is a function of its script and seed, headless
// and in a window of any scale.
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

    // The script of every run: taps and presses that choose and leave a game.
    static std::string WriteScript(const testsupport::TempDir& dir) {
        return dir.Write("script.txt",
                         "# the activity picker from the main menu, its first game; home\n"
                         "# there once its input is open, yes to leave, then home in the\n"
                         "# picker and in the main menu\n"
                         "560 tap 120 80\n"
                         "700 press right\n701 release right\n"
                         "760 press a\n761 release a\n"
                         "1300 press home\n1302 release home\n1400 tap 310 166\n"
                         "1600 press home\n1602 release home\n"
                         "1800 press home\n1802 release home\n");
    }

    std::vector<std::string> GameArgs(const testsupport::TempDir& dir) const {
        return {MW_HOST_EXE,  "--module", MW_GAME_MODULE,    "--title", *s_placeholder / "Title", "--shared-audio",
                *s_placeholder / "Shared", "--data", dir / "Players", "--frames", "2100",        "--input",
                WriteScript(dir), "--capture", "400,650,850", "--capture-dir", dir.Path()};
    }

    // One run in its own folder: its captures, frame hashes and player data land there.
    RunResult Run(const testsupport::TempDir& dir, const std::string& seed) const {
        std::vector<std::string> args = GameArgs(dir);
        args.insert(args.end(), {"--headless", "--seed", seed, "--frame-hashes", dir / "hashes.txt"});
        return RunProgram(args, {}, kRunTimeoutMs);
    }

    // One run in a window of the given scale, on the manual clock so that it repeats;
    // the script's presses and taps go in as the window's key and mouse events, at window
    // pixels. SDL's offscreen video driver gives the window without an X server, which
    // would copy every enlarged frame (the X path is HostTest's).
    RunResult RunInWindow(const testsupport::TempDir& dir, const std::string& scale) const {
        std::vector<std::string> args = GameArgs(dir);
        args.insert(args.end(), {"--manual-clock", "--seed", "5", "--scale", scale});
        return RunProgram(args, WindowEnvironment(), kRunTimeoutMs);
    }

    // SDL's offscreen video driver, with no X display or session bus to find.
    static std::map<std::string, std::string> WindowEnvironment() {
        return {{"SDL_VIDEODRIVER", "offscreen"},
                {"DISPLAY", ""},
                {"EGL_PLATFORM", ""},
                {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
    }

    // The title's opening, its video whole, untouched, headless (scale null) or in a
    // window of that scale on the manual clock; the frame hashes go to the run's folder.
    RunResult RunOpening(const testsupport::TempDir& dir, const char* scale) const {
        std::vector<std::string> args = {MW_HOST_EXE,    "--module",   MW_GAME_MODULE,
                                         "--title",      *s_placeholder / "Title",
                                         "--shared-audio", *s_placeholder / "Shared",
                                         "--data",       dir / "Players",
                                         "--frames",     "420",
                                         "--seed",       "1",
                                         "--frame-hashes", dir / "hashes.txt"};
        if (scale == nullptr) {
            args.push_back("--headless");
            return RunProgram(args, {}, kRunTimeoutMs);
        }
        args.insert(args.end(), {"--manual-clock", "--scale", scale});
        return RunProgram(args, WindowEnvironment(), kRunTimeoutMs);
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

// A window twice the screen's size plays the script as a window at the screen's size:
// the same save, activity log, scenes and captures (which stay at the screen's size).
TEST_F(GameRepeatTest, ScaledWindowPlaysAsTheUnscaledOne) {
    testsupport::TempDir unscaled;
    testsupport::TempDir scaled;
    const RunResult a = RunInWindow(unscaled, "1");
    const RunResult b = RunInWindow(scaled, "2");
    for (const RunResult* r : {&a, &b}) {
        ASSERT_EQ(0, r->exitCode) << r->err;
        EXPECT_NE(std::string::npos, r->err.find("the title popped itself")) << r->err;
    }
    // The picker's tap chose the game.
    EXPECT_NE(std::string::npos, a.err.find("scene 21 entered at frame")) << a.err;
    EXPECT_EQ(SceneLines(a.err), SceneLines(b.err));

    const auto files = Files(unscaled);
    const auto again = Files(scaled);
    const std::string player = kPlayerFolder;
    for (const std::string& name : {player + "/SaveGame.bin", player + "/ActivityLog.txt",
                                    std::string("frame_0400.png"), std::string("frame_0650.png"),
                                    std::string("frame_0850.png")}) {
        ASSERT_EQ(1u, files.count(name)) << name;
        ASSERT_EQ(1u, again.count(name)) << name;
        EXPECT_TRUE(files.at(name) == again.at(name)) << name << " differs between scale 1 and scale 2";
    }
}

// A scaled window draws the opening as the headless surface does, its video too: every
// frame hash is the same. The window's buffer is larger than the screen, whose picture
// lies in its corner; at these scales the enlarged video came out differently there.
TEST_F(GameRepeatTest, ScaledWindowDrawsTheOpeningVideoAsHeadless) {
    testsupport::TempDir headless;
    const RunResult h = RunOpening(headless, nullptr);
    ASSERT_EQ(0, h.exitCode) << h.err;
    // The frames compared hold the whole video.
    EXPECT_NE(std::string::npos, h.err.find("Video Started")) << h.err;
    EXPECT_NE(std::string::npos, h.err.find("Video Finished")) << h.err;
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(headless / "hashes.txt");
    const std::vector<std::string> want = testsupport::Lines(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(420u, want.size());

    for (const char* scale : {"3", "8"}) {
        SCOPED_TRACE(std::string("scale ") + scale);
        testsupport::TempDir dir;
        const RunResult w = RunOpening(dir, scale);
        ASSERT_EQ(0, w.exitCode) << w.err;
        const std::vector<unsigned char> got = testsupport::ReadFileBytes(dir / "hashes.txt");
        const std::vector<std::string> lines = testsupport::Lines(std::string(got.begin(), got.end()));
        ASSERT_EQ(want.size(), lines.size());
        std::vector<std::string> differing;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (lines[i] != want[i]) differing.push_back(want[i].substr(0, want[i].find(' ')));
        EXPECT_TRUE(differing.empty()) << differing.size() << " frames differ from the headless run's, from frame "
                                       << (differing.empty() ? std::string() : differing.front()) << " to "
                                       << (differing.empty() ? std::string() : differing.back());
    }
}

// Without a sound device the window runs silent and says so in one line of the host's;
// the sound library's own complaints (ALSA writes about ten lines for a device it cannot
// open) are not passed on. With a device, or headless, there is no such line.
TEST_F(GameRepeatTest, WindowWithoutASoundDeviceSaysSoInOneLine) {
    const char* const kSilent = "mwhost: no sound device, running silent";
    const struct {
        const char* name;
        bool headless;
        std::map<std::string, std::string> audio;
        bool silent;
    } cases[] = {
        {"no such ALSA device", false, {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "mw-no-such-device"}}, true},
        {"no such SDL driver", false, {{"SDL_AUDIODRIVER", "mw-no-such-driver"}}, true},
        {"SDL's dummy device", false, {{"SDL_AUDIODRIVER", "dummy"}}, false},
        {"headless", true, {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "mw-no-such-device"}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", *s_placeholder / "Title",
                                         "--data", dir / "Players", "--frames", "3"};
        if (c.headless) args.push_back("--headless");
        std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ""},
                                                  {"EGL_PLATFORM", ""}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
        env.insert(c.audio.begin(), c.audio.end());
        const RunResult r = RunProgram(args, env, kRunTimeoutMs);
        ASSERT_EQ(0, r.exitCode) << r.err;
        // Everything the terminal shows about the sound: the host's line, the platform's
        // audio lines, and anything from SDL or ALSA.
        std::vector<std::string> soundLines;
        for (const std::string& text : {r.out, r.err})
            for (const std::string& line : testsupport::Lines(text))
                if (line.rfind("audio:", 0) == 0 || line.find("sound device") != std::string::npos ||
                    line.find("ALSA") != std::string::npos || line.find("SDL") != std::string::npos)
                    soundLines.push_back(line);
        EXPECT_EQ(c.silent ? std::vector<std::string>{kSilent} : std::vector<std::string>{}, soundLines) << r.err;
    }
}

} // namespace

#endif
