#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/PrivateXServer.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PngWriter.h"
#include "tests/support/RunProgram.h"
#include "tests/support/StartedProgram.h"
#include "tests/support/TempDir.h"

namespace {

using hosttest::PrivateXServer;
using testsupport::Image;
using testsupport::Rgba;
using testsupport::Lines;
using testsupport::RunProgram;
using testsupport::RunResult;

// "frame <n> <ms>" for frames first..last at 30 frames per second from 0.
std::vector<std::string> FrameLines(unsigned first, unsigned last) {
    std::vector<std::string> lines;
    for (unsigned n = first; n <= last; ++n) {
        lines.push_back("frame " + std::to_string(n) + " " + std::to_string((n - 1) * 1000u / 30u));
    }
    return lines;
}

// The lines other than "frame" lines, each with the number of the update that wrote it
// (input is reported before the frame line; suspend and resume count with the update
// after them).
std::vector<std::string> EventLines(const std::string& out) {
    std::vector<std::string> events;
    unsigned frames = 0;
    for (const std::string& line : Lines(out)) {
        if (line.compare(0, 6, "frame ") == 0) {
            ++frames;
        } else {
            events.push_back(std::to_string(frames + 1) + ": " + line);
        }
    }
    return events;
}

// What a file the run wrote holds, as text ("" when it is not there).
std::string FileText(const std::string& path) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

const Rgba kBlue{0, 0, 255, 255};
const Rgba kRed{255, 0, 0, 255};

// The test module's frame n: the red square at x = (n - 1) x 8, on blue.
void ExpectFrame(const Image& img, unsigned n) {
    const int x = static_cast<int>((n - 1) * 8);
    EXPECT_EQ(img.At(x, 0), kRed) << "frame " << n;
    EXPECT_EQ(img.At(x + 15, 15), kRed) << "frame " << n;
    EXPECT_EQ(img.At(x + 16, 0), kBlue) << "frame " << n;
    EXPECT_EQ(img.At(x, 16), kBlue) << "frame " << n;
    EXPECT_EQ(img.Count(kRed), 256u) << "frame " << n;
    EXPECT_EQ(img.Count(kBlue), static_cast<std::size_t>(img.width) * img.height - 256u) << "frame " << n;
}

// The file a library of the system is loaded from: a library without CreateApp.
std::string LibraryFile(const char* name) {
    void* handle = dlopen(name, RTLD_LAZY | RTLD_LOCAL);
    struct link_map* map = nullptr;
    const std::string file = handle && dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map ? map->l_name : name;
    if (handle) dlclose(handle);
    return file;
}

class HostTest : public ::testing::Test {
protected:
    std::vector<std::string> Host(std::initializer_list<std::string> extra) const {
        std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_HOST_MODULE};
        args.insert(args.end(), extra);
        return args;
    }
    Image Capture(unsigned frame) const {
        Image img;
        EXPECT_TRUE(testsupport::ReadCapture(m_dir.Path(), frame, img)) << "frame " << frame;
        return img;
    }

    testsupport::TempDir m_dir;
};

TEST_F(HostTest, HeadlessRunWritesTheRequestedCaptures) {
    const RunResult r = RunProgram(Host({"--headless", "--frames", "10", "--size", "160x120", "--capture", "1,3,9-10",
                                  "--capture-dir", m_dir.Path()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> expected = {"enter 160x120"};
    for (const std::string& l : FrameLines(1, 10)) expected.push_back(l);
    expected.push_back("exit");
    EXPECT_EQ(Lines(r.out), expected);
    EXPECT_NE(r.err.find("10 updates, frame count reached"), std::string::npos) << r.err;

    for (unsigned n : {1u, 3u, 9u, 10u}) {
        const Image img = Capture(n);
        ASSERT_EQ(img.width, 160);
        ASSERT_EQ(img.height, 120);
        ExpectFrame(img, n);
    }
    EXPECT_FALSE(testsupport::FileExists(m_dir / "frame_0002.png"));
    EXPECT_FALSE(testsupport::FileExists(m_dir / "frame_0011.png"));
}

// The window's scale is accepted headless and changes nothing: there is no window.
TEST_F(HostTest, HeadlessRunsRepeatExactly) {
    testsupport::TempDir other;
    const RunResult a = RunProgram(Host({"--headless", "--frames", "6", "--capture", "6", "--capture-dir", m_dir.Path()}));
    const RunResult b = RunProgram(
        Host({"--headless", "--scale", "3", "--frames", "6", "--capture", "6", "--capture-dir", other.Path()}));
    ASSERT_EQ(a.exitCode, 0) << a.err;
    ASSERT_EQ(b.exitCode, 0) << b.err;
    EXPECT_EQ(a.out, b.out);
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir / "frame_0006.png"),
              testsupport::ReadFileBytes(other / "frame_0006.png"));
    const Image img = Capture(6);
    EXPECT_EQ(img.width, 480);
    EXPECT_EQ(img.height, 272);
}

TEST_F(HostTest, TitleThatPopsItselfIsExited) {
    const RunResult r = RunProgram(Host({"--headless", "--frames", "100"}), {{"MW_HOSTMODULE_POP_AT", "4"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> expected = {"enter 480x272"};
    for (const std::string& l : FrameLines(1, 4)) expected.push_back(l);
    expected.push_back("exit");
    EXPECT_EQ(Lines(r.out), expected);
    EXPECT_NE(r.err.find("the title popped itself"), std::string::npos) << r.err;
}

// Whatever the title throws ends the run with status 3 and a line naming the call; the
// title is released without Exit.
TEST_F(HostTest, TitleThatThrowsEndsTheRunWithItsOwnStatus) {
    const struct {
        const char* spec;
        const char* message;
        std::size_t frames;
    } cases[] = {
        {"enter", "frame 0: the title's Enter threw: asked to fail in enter", 0},
        {"update:3", "frame 3: the title's Update threw: asked to fail at frame 3", 2},
        {"update-int:1", "frame 1: the title's Update threw something that is not a std::exception", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        const RunResult r = RunProgram(Host({"--headless", "--frames", "10"}), {{"MW_HOSTMODULE_THROW", c.spec}});
        EXPECT_EQ(r.exitCode, 3) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        std::vector<std::string> expected;
        if (std::string(c.spec) != "enter") expected.push_back("enter 480x272");
        for (const std::string& l : FrameLines(1, c.frames)) expected.push_back(l);
        EXPECT_EQ(Lines(r.out), expected);
    }
}

TEST_F(HostTest, CaptureOfAFrameTheRunNeverReachedFailsTheRun) {
    const RunResult r = RunProgram(Host({"--headless", "--frames", "100", "--capture", "2,6", "--capture-dir",
                                         m_dir.Path()}),
                                   {{"MW_HOSTMODULE_POP_AT", "4"}});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("frame 6: not reached, nothing to capture"), std::string::npos) << r.err;
    EXPECT_FALSE(Capture(2).Empty());
}

TEST_F(HostTest, BadCommandLinesAndModulesAreRefused) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{MW_HOST_EXE}, "--module is required"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--size", "480"}, "bad value for --size"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--size", "0x272"}, "bad value for --size"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--cheats", "maybe"}, "bad value for --cheats"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--scale", "0"}, "bad value for --scale"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--scale", "9"}, "bad value for --scale"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--scale", "2x"}, "bad value for --scale"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--capture", "3,,4"}, "bad value for --capture"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--capture", "5-2"}, "bad value for --capture"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--frames"}, "missing value for --frames"},
        // "Stop after 0 frames" played on without end.
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--frames", "0"}, "bad value for --frames: 0"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--player", "99999999999"}, "bad value for --player"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--bogus", "1"}, "unknown option --bogus"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--seed", "-1"}, "bad value for --seed"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--seed", "4294967296"}, "bad value for --seed"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--content-pack", ""}, "bad value for --content-pack"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--draw", "some"}, "bad value for --draw"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--draw", "captures"}, "--draw captures needs --headless"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--frame-hashes", m_dir / "no/such/hashes.txt"},
         "cannot write"},
        {{MW_HOST_EXE, "--module", "/no/such/module.so", "--headless"}, "cannot load /no/such/module.so"},
        {{MW_HOST_EXE, "--module", LibraryFile("libz.so.1"), "--headless"}, "CreateApp"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--frames", "5", "--capture", "2,6"},
         "capture frame 6 is beyond --frames 5"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--input", m_dir.Path()}, "is not a file"},
        // An empty path names nothing: the run played no script, or captured at the root.
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--input", ""},
         "mwhost: --input \"\": an empty path names no file\n"},
        {{MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--capture", "1", "--capture-dir", ""},
         "mwhost: --capture-dir \"\": an empty path names no folder\n"},
    };
    for (const auto& c : cases) {
        const RunResult r = RunProgram(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// An option the host does not know is told as unknown wherever it stands, last too, where
// there is no word after it; only a known option given last is missing its value. Flags
// take no value, so a flag before the unknown option changes nothing.
TEST_F(HostTest, AnUnknownOptionIsUnknownWhereverItStands) {
    const struct {
        const char* name;
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {"alone", {"--bogus"}, "unknown option --bogus"},
        {"first", {"--bogus", "--module", MW_HOST_MODULE}, "unknown option --bogus"},
        {"last", {"--module", MW_HOST_MODULE, "--bogus"}, "unknown option --bogus"},
        {"last after a flag", {"--module", MW_HOST_MODULE, "--headless", "--bogus"}, "unknown option --bogus"},
        {"between", {"--module", MW_HOST_MODULE, "--bogus", "--headless"}, "unknown option --bogus"},
        {"between values", {"--module", MW_HOST_MODULE, "--bogus", "--frames", "3"}, "unknown option --bogus"},
        {"one dash, last", {"--module", MW_HOST_MODULE, "-b"}, "unknown option -b"},
        {"a known option last", {"--module", MW_HOST_MODULE, "--headless", "--frames"}, "missing value for --frames"},
        {"the module last", {"--headless", "--module"}, "missing value for --module"},
        {"flags alone", {"--headless", "--manual-clock", "--scene-memory"}, "--module is required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> args = {MW_HOST_EXE};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = RunProgram(args);
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), std::string("mwhost: ") + c.message) << r.err;
        EXPECT_EQ(r.out, "");
    }

    // Flags given last are whole options, as --help is anywhere.
    const RunResult flagsLast =
        RunProgram(Host({"--frames", "2", "--manual-clock", "--scene-memory", "--headless"}));
    EXPECT_EQ(flagsLast.exitCode, 0) << flagsLast.err;
    const RunResult help = RunProgram(Host({"--frames", "2", "--help"}));
    EXPECT_EQ(help.exitCode, 0) << help.err;
    EXPECT_EQ(help.out.compare(0, 14, "usage: mwhost "), 0) << help.out;
    // A usage that cannot be written is said with its cause, and no success.
    std::vector<std::string> full = {"/bin/sh", "-c", "exec \"$@\" >/dev/full", "sh"};
    for (const std::string& word : Host({"--help"})) full.push_back(word);
    const RunResult unwritten = RunProgram(full);
    EXPECT_EQ(unwritten.exitCode, 1);
    EXPECT_EQ(unwritten.err, "mwhost: cannot write to standard output (No space left on device)\n");
}

// A module whose CreateApp returns nothing ends the run before it starts, and the host
// passes on the module's own reason.
TEST_F(HostTest, ModuleThatMakesNoApplicationIsRefusedWithItsReason) {
    const RunResult r = RunProgram(Host({"--headless", "--frames", "3"}), {{"MW_HOSTMODULE_THROW", "create"}});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("CreateApp made no application (CreateApp: asked to make nothing)"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
}

// A host holds its player data for as long as it runs: a second host there would save over
// the first's play. The second is refused before it writes anything, its frame hashes too,
// and the folder is free again once the first has gone, however it ended. A folder the
// host made to hold goes when it is left empty.
TEST_F(HostTest, ASecondHostOnPlayerDataInUseIsRefusedBeforeItWritesAnything) {
    const std::string data = m_dir / "Players", first = m_dir / "first.txt", second = m_dir / "second.txt";
    const std::string script = "\"$@\" --frames 1000000 --frame-hashes " + first +
                               " & host=$!; n=0; while [ ! -s " + first + " ] && [ $n -lt 1200 ]; do sleep 0.05; n=$((n+1)); done; "
                               "\"$@\" --frames 5 --frame-hashes " + second + "; echo \"second $?\"; "
                               "kill -KILL $host; wait $host; \"$@\" --frames 5; echo \"third $?\"";
    std::vector<std::string> args = {"/bin/sh", "-c", script, "sh"};
    for (const std::string& word : Host({"--headless", "--size", "64x48", "--data", data})) args.push_back(word);
    const RunResult r = RunProgram(args);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(r.err.find("mwhost: --data " + data + ": another host or soak is using this folder\n"), std::string::npos)
        << r.err;
    const std::vector<std::string> said = Lines(r.out);
    EXPECT_NE(std::find(said.begin(), said.end(), "second 1"), said.end()) << r.out;
    EXPECT_NE(std::find(said.begin(), said.end(), "third 0"), said.end()) << r.out;
    EXPECT_FALSE(std::filesystem::exists(second)) << "the refused host wrote its frame hashes";

    // Made only to be held, a folder the title keeps nothing in goes with the run.
    const RunResult unused = RunProgram(Host({"--headless", "--frames", "2", "--data", m_dir / "new/Players"}));
    EXPECT_EQ(0, unused.exitCode) << unused.err;
    EXPECT_FALSE(std::filesystem::exists(m_dir / "new"));
}

// A capture that cannot be written is said with its cause, leaves no file and fails the run.
TEST_F(HostTest, CaptureThatCannotBeWrittenFailsTheRun) {
    const std::string folder = m_dir / "captures";
    std::filesystem::create_directory(folder);
    const std::string capture = folder + "/frame_0002.png";
    const struct {
        const char* what;
        std::string dir;
        std::vector<std::string> prefix;
        std::string said;
    } cases[] = {
        {"a folder that is not there", m_dir / "missing/folder", {},
         "cannot write " + (m_dir / "missing/folder/frame_0002.png") + " (No such file or directory)"},
        // Written whole before it is put in place: the disk's last word is the sync's.
        {"a full disk", folder,
         {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e", "inject=fsync:error=ENOSPC", "--"},
         "cannot write " + capture + " (No space left on device)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.prefix;
        for (const std::string& word :
             Host({"--headless", "--frames", "2", "--size", "64x48", "--capture", "2", "--capture-dir", c.dir}))
            args.push_back(word);
        const RunResult r = RunProgram(args, c.prefix.empty() ? std::map<std::string, std::string>{} : testsupport::Traced());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_NE(r.err.find("mwhost: frame 2: " + c.said + "\n"), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(c.dir + "/frame_0002.png"));
        EXPECT_EQ(std::vector<std::string>{}, testsupport::Lines(RunProgram({"/bin/ls", "-A", folder}).out))
            << "a temporary stayed";
    }
}

// What stands at a capture's name in the folder is never written through: a link (planted
// in a shared folder such as /tmp, where the README's example puts captures) is replaced
// by the capture and what it named is untouched; a folder is refused and stays.
TEST_F(HostTest, ACaptureTakesThePlaceOfALinkAndNeverWritesThroughIt) {
    const std::string folder = m_dir / "captures";
    std::filesystem::create_directory(folder);
    const std::string precious = m_dir.Write("precious.txt", std::string("the user's own\n"));
    std::filesystem::create_symlink(precious, folder + "/frame_0002.png");
    std::filesystem::create_directory(folder + "/frame_0003.png");
    const RunResult r = RunProgram(
        Host({"--headless", "--frames", "3", "--size", "64x48", "--capture", "2,3", "--capture-dir", folder}));
    EXPECT_EQ(2, r.exitCode) << r.err;
    EXPECT_NE(r.err.find("mwhost: frame 3: cannot write " + folder + "/frame_0003.png (Is a directory)\n"),
              std::string::npos)
        << r.err;
    const std::vector<unsigned char> kept = testsupport::ReadFileBytes(precious);
    EXPECT_EQ("the user's own\n", std::string(kept.begin(), kept.end()));
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(folder + "/frame_0002.png")));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder + "/frame_0003.png")));
    Image img;
    ASSERT_TRUE(testsupport::ReadCapture(folder, 2, img));
    EXPECT_EQ(64, img.width);
}

// The window backend: on an X display (a private Xvfb) and through SDL's offscreen
// driver, which needs none. The session bus is switched off: D-Bus's failed search for
// one under X keeps memory the leak checker reports.
void RunInWindow(const std::string& videoDriver, const std::string& display, const testsupport::TempDir& dir) {
    const RunResult r = RunProgram({MW_HOST_EXE, "--module", MW_HOST_MODULE, "--frames", "5", "--size", "160x120",
                             "--capture", "2,5", "--capture-dir", dir.Path()},
                            {{"SDL_VIDEODRIVER", videoDriver}, {"DISPLAY", display}, {"EGL_PLATFORM", ""},
                             {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 7u) << r.out;
    EXPECT_EQ(lines.front(), "enter 160x120");
    EXPECT_EQ(lines.back(), "exit");
    for (unsigned n : {2u, 5u}) {
        Image img;
        ASSERT_TRUE(testsupport::ReadCapture(dir.Path(), n, img)) << "frame " << n;
        ASSERT_EQ(img.width, 160);
        ExpectFrame(img, n);
    }
}

TEST_F(HostTest, WindowBackendUnderX) {
    PrivateXServer x;
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    RunInWindow("x11", x.Display(), m_dir);
}

TEST_F(HostTest, WindowBackendOffscreen) { RunInWindow("offscreen", "", m_dir); }

// With no desktop to reach, SDL falls back on its offscreen driver: the window played
// unseen until the title ended, and the run ended with success; headless, a surface EGL
// could not make played undrawn. Either is refused before the title starts, in one line
// (the backend's lines and the Wayland library's went to the terminal too), leaving the
// hashes of the run before and no player folder. The offscreen driver still serves a run
// that asks for it (above).
TEST_F(HostTest, ARunWithNothingToDrawOnIsRefusedBeforeTheTitleStarts) {
    const struct {
        const char* name;
        bool headless;
        std::map<std::string, std::string> env;
        const char* why;
    } cases[] = {
        {"no desktop named", false, {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}},
         "cannot open the window: no desktop to show a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); SDL "
         "found only its offscreen driver, which shows nothing; --headless plays without one"},
        {"a desktop not there", false, {{"DISPLAY", ":8765"}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", ""}},
         "cannot open the window: no desktop to show a window on (DISPLAY \":8765\" cannot be reached)"},
        {"a driver SDL lacks", false, {{"SDL_VIDEODRIVER", "nosuch"}}, "cannot open the window: SDL video did not start"},
        {"no EGL", true, {{"__EGL_VENDOR_LIBRARY_FILENAMES", "/nonexistent.json"}},
         "cannot make the headless drawing surface: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string hashes = m_dir.Write("hashes.txt", "1 8f9b435fb03dc80d\n");
        std::vector<std::string> args =
            Host({"--frames", "5", "--data", m_dir / "Players", "--frame-hashes", hashes});
        if (c.headless) args.push_back("--headless");
        std::map<std::string, std::string> env = {
            {"SDL_VIDEODRIVER", ""}, {"EGL_PLATFORM", ""}, {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}};
        for (const auto& e : c.env) env[e.first] = e.second;
        const RunResult r = RunProgram(args, env);
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_EQ(r.err.rfind(std::string("mwhost: ") + c.why, 0), 0u) << r.err;
        EXPECT_EQ(1u, Lines(r.err).size()) << r.err;
        EXPECT_EQ(r.out, "") << "the title started";
        const std::vector<unsigned char> kept = testsupport::ReadFileBytes(hashes);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "1 8f9b435fb03dc80d\n");
        EXPECT_FALSE(testsupport::FileExists(m_dir / "Players"));
    }
}

// A stop (Ctrl-C, SIGTERM, a terminal's hangup) ends the frame going on, then the title,
// which exits as at a window's closing, and then the host by the same signal, so that a
// script running it stops too: in the window, SDL turned a Ctrl-C into "window closed" and
// success; headless, the title never exited. A stop signal ignored when the host started
// (nohup, a script's background job) stays ignored: the run plays on to its frame count.
TEST_F(HostTest, AStopExitsTheTitleThenEndsTheHostByTheSignal) {
    const struct {
        const char* name;
        bool window;
        int signal;
        std::vector<int> ignored; // at its start
    } cases[] = {
        {"Ctrl-C in the window", true, SIGINT, {}},
        {"SIGTERM headless", false, SIGTERM, {}},
        {"a hangup headless", false, SIGHUP, {}},
        {"Ctrl-C ignored at the start", false, SIGINT, {SIGINT}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::vector<std::string> args = {"/usr/bin/env", "SDL_VIDEODRIVER=offscreen", "DISPLAY=", "EGL_PLATFORM=",
                                         "DBUS_SESSION_BUS_ADDRESS=disabled:", MW_HOST_EXE, "--module", MW_HOST_MODULE,
                                         "--size", "160x120", "--frames", c.ignored.empty() ? "1000000" : "300"};
        if (!c.window) args.push_back("--headless");
        testsupport::Started host(args, dir / "host.out", dir / "host.err", false, c.ignored);
        const auto text = [&](const char* name) { return FileText(dir / name); };
        ASSERT_TRUE(testsupport::Eventually(
            [&] { return text("host.out").find("\nframe 5 ") != std::string::npos || host.Ended(); }, 120));
        ASSERT_EQ(0, kill(host.Pid(), c.signal));
        const int status = host.WaitStatus(120);
        const std::string out = text("host.out"), err = text("host.err");
        const std::vector<std::string> lines = Lines(out);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ("exit", lines.back()) << "the title did not exit";
        if (!c.ignored.empty()) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status << "\n" << err;
            EXPECT_NE(std::string::npos, err.find("mwhost: 300 updates, frame count reached\n")) << err;
            continue;
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status << "\n" << err;
        const std::string said = std::string(" updates, stopped by ") +
                                 (c.signal == SIGINT ? "SIGINT" : c.signal == SIGTERM ? "SIGTERM" : "SIGHUP") + "\n";
        EXPECT_NE(std::string::npos, err.find(said)) << err;
    }
}

// `timeout` ends what it bounds by signalling it, then its own process group, which holds
// it: one stop, sent twice at once. When the second came after the host had taken the first,
// the host took it for a second stop and died at once, the title never exiting (about one run
// in five, the play since the last save lost). Each run here is ended as `timeout` ends it
// when its time is up (SIGALRM, once the title plays).
TEST_F(HostTest, ARunThatTimeoutEndsExitsTheTitleEveryTime) {
    constexpr int kRuns = 64, kAtOnce = 8;
    for (int first = 0; first < kRuns; first += kAtOnce) {
        std::vector<std::unique_ptr<testsupport::TempDir>> dirs;
        std::vector<std::unique_ptr<testsupport::Started>> runs;
        for (int i = 0; i < kAtOnce; ++i) {
            dirs.push_back(std::make_unique<testsupport::TempDir>());
            runs.push_back(std::make_unique<testsupport::Started>(
                std::vector<std::string>{"/usr/bin/timeout", "600", MW_HOST_EXE, "--module", MW_HOST_MODULE,
                                         "--headless", "--size", "64x48"},
                *dirs.back() / "host.out", *dirs.back() / "host.err"));
        }
        const auto text = [&](int i, const char* name) { return FileText(*dirs[i] / name); };
        // Each ended once its title plays.
        std::vector<bool> ended(kAtOnce, false);
        ASSERT_TRUE(testsupport::Eventually(
            [&] {
                for (int i = 0; i < kAtOnce; ++i) {
                    if (ended[i] || text(i, "host.out").find("\nframe 5 ") == std::string::npos) continue;
                    EXPECT_EQ(0, kill(runs[i]->Pid(), SIGALRM));
                    ended[i] = true;
                }
                return std::find(ended.begin(), ended.end(), false) == ended.end();
            },
            120));
        for (int i = 0; i < kAtOnce; ++i) {
            SCOPED_TRACE("run " + std::to_string(first + i + 1));
            runs[i]->WaitStatus(120);
            const std::string err = text(i, "host.err");
            const std::vector<std::string> lines = Lines(text(i, "host.out"));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ("exit", lines.back()) << "the title did not exit\n" << err;
            EXPECT_NE(std::string::npos, err.find(" updates, stopped by SIGTERM\n")) << err;
        }
    }
}

// One sender's stop sent twice at once is one stop, however late the second comes to the
// host; a second stop from a person (Ctrl-C pressed again at the terminal, a signal from
// elsewhere, or a signal sent again a while later) still ends the host at once. The host is
// held in a frame, its frame hashes' pipe full, so that the first stop waits for the frame:
// the test drains the pipe to let it end.
TEST_F(HostTest, AStopSentTwiceAtOnceIsOneStopAndASecondStopEndsTheHostAtOnce) {
    enum class Sent { TwiceByOneSender, CtrlCTwice, FromElsewhere, AgainLater };
    const struct {
        const char* name;
        Sent sent;
        int signal;
        bool oneStop;
    } cases[] = {
        {"one sender's two signals a moment apart", Sent::TwiceByOneSender, SIGTERM, true},
        {"Ctrl-C pressed twice at the terminal", Sent::CtrlCTwice, SIGINT, false},
        {"a second signal from another process", Sent::FromElsewhere, SIGTERM, false},
        {"the same sender again two seconds later", Sent::AgainLater, SIGTERM, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string fifo = dir / "hashes";
        ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
        const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        ASSERT_GE(reader, 0);
        const int room = fcntl(reader, F_SETPIPE_SZ, 4096);
        ASSERT_GT(room, 0);
        // A terminal of its own for Ctrl-C: the host leads its session, the terminal's
        // foreground.
        int terminal = -1;
        std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_HOST_MODULE, "--headless", "--size", "64x48",
                                         "--frame-hashes", fifo};
        if (c.sent == Sent::CtrlCTwice) {
            terminal = posix_openpt(O_RDWR | O_NOCTTY);
            ASSERT_GE(terminal, 0);
            ASSERT_EQ(0, grantpt(terminal));
            ASSERT_EQ(0, unlockpt(terminal));
            args.insert(args.begin(), {"/bin/sh", "-c", "exec setsid --ctty \"$@\" <\"$0\"", ptsname(terminal)});
        }
        testsupport::Started host(args, dir / "host.out", dir / "host.err");
        const auto text = [&](const char* name) { return FileText(dir / name); };
        // Held in the frame whose line the full pipe cannot take.
        int held = 0;
        ASSERT_TRUE(testsupport::Eventually(
            [&] { return (ioctl(reader, FIONREAD, &held) == 0 && held > room - 64) || host.Ended(); }, 120))
            << text("host.err");
        ASSERT_FALSE(host.Ended()) << text("host.err");
        const auto pause = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
        switch (c.sent) {
        case Sent::TwiceByOneSender:
            ASSERT_EQ(0, RunProgram({"/bin/sh", "-c", "kill -TERM $0; sleep 0.2; kill -TERM $0", std::to_string(host.Pid())})
                             .exitCode);
            break;
        case Sent::CtrlCTwice:
            ASSERT_EQ(1, write(terminal, "\x03", 1));
            pause(300);
            ASSERT_EQ(1, write(terminal, "\x03", 1));
            break;
        case Sent::FromElsewhere:
            ASSERT_EQ(0, kill(host.Pid(), c.signal));
            pause(300);
            ASSERT_EQ(0, RunProgram({"/bin/kill", "-TERM", std::to_string(host.Pid())}).exitCode);
            break;
        case Sent::AgainLater:
            ASSERT_EQ(0, kill(host.Pid(), c.signal));
            pause(2000);
            ASSERT_EQ(0, kill(host.Pid(), c.signal));
            break;
        }
        if (c.oneStop) {
            pause(500);
            EXPECT_FALSE(host.Ended()) << "ended at the second of one stop's signals\n" << text("host.err");
            // Drained, the frame ends, and with it the run.
            char bytes[4096];
            ASSERT_TRUE(testsupport::Eventually([&] {
                while (read(reader, bytes, sizeof bytes) > 0) {
                }
                return host.Ended();
            }, 120));
            const std::vector<std::string> lines = Lines(text("host.out"));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ("exit", lines.back()) << "the title did not exit";
            EXPECT_NE(std::string::npos, text("host.err").find(" updates, stopped by SIGTERM\n")) << text("host.err");
        } else {
            const int status = host.WaitStatus(10);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal)
                << "status " << status << "\n" << text("host.err");
            EXPECT_EQ(std::string::npos, text("host.err").find(" updates, stopped by ")) << text("host.err");
        }
        close(reader);
        if (terminal >= 0) close(terminal);
    }
}

// A window on the manual clock runs its frames at the headless run's times, whatever its
// scale.
TEST_F(HostTest, WindowOnTheManualClockKeepsTheHeadlessFrameTimes) {
    std::vector<std::string> expected = {"enter 160x120"};
    for (const std::string& l : FrameLines(1, 12)) expected.push_back(l);
    expected.push_back("exit");
    for (const char* scale : {"1", "2"}) {
        SCOPED_TRACE(scale);
        const RunResult r = RunProgram(Host({"--manual-clock", "--scale", scale, "--frames", "12", "--size", "160x120"}),
                                       {{"SDL_VIDEODRIVER", "offscreen"}, {"DISPLAY", ""}, {"EGL_PLATFORM", ""},
                                        {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.out), expected);
    }
}

TEST_F(HostTest, InputScriptDrivesTheTitle) {
    const std::string script = m_dir.Write("input.txt",
                                           "# buttons, two quick taps, a drag, a pause, then home\n"
                                           "2 press a\n"
                                           "3 release a\n"
                                           "5 tap 100 50\n"
                                           "7 tap 100 50\n"
                                           "30 down 200 100\n"
                                           "31 move 220 110\n"
                                           "31 move 230 120\n"
                                           "32 up\n"
                                           "34 suspend\n"
                                           "36 resume\n"
                                           "38 press home\n");
    const RunResult r = RunProgram(Host({"--headless", "--frames", "100", "--input", script, "--capture", "30,31",
                                         "--capture-dir", m_dir.Path()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Frames 34 and 35 are suspended, so update n after them is frame n + 2.
    const std::vector<std::string> expected = {
        "1: enter 480x272",           "2: pressed 0x10",
        "3: released 0x10",           "5: stylus down 100 50",
        "6: stylus up 100 50 taps 1", "7: stylus down 100 50",
        "8: stylus up 100 50 taps 2", "30: stylus down 200 100",
        "32: stylus up 230 120 taps 1", "34: suspend",
        "34: resume",                 "36: pressed 0x100",
        "37: exit",
    };
    EXPECT_EQ(EventLines(r.out), expected);
    EXPECT_NE(r.err.find("36 updates, the title popped itself"), std::string::npos) << r.err;
    // The stylus mark follows the touch: where it went down, then where it was dragged.
    const Rgba white{255, 255, 255, 255};
    const Image down = Capture(30);
    EXPECT_EQ(down.At(200, 100), white);
    EXPECT_EQ(down.Count(white), 16u);
    const Image dragged = Capture(31);
    EXPECT_EQ(dragged.At(230, 120), white);
    EXPECT_EQ(dragged.At(200, 100), kBlue);
}

// A script that cannot be read or parsed, or that the run would write its frame hashes over,
// is refused before anything is written.
TEST_F(HostTest, UnreadableInputScriptIsRefused) {
    const std::string script = m_dir.Write("bad.txt", "1 press a\n2 wiggle\n");
    // The run before's frame hashes stay as they were: the refused run writes nothing.
    const std::string before = m_dir.Write("hashes.txt", "1 8f9b435fb03dc80d\n");
    const RunResult r =
        RunProgram(Host({"--headless", "--frames", "3", "--input", script, "--frame-hashes", before}));
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("line 2: unknown command 'wiggle'"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    const std::vector<unsigned char> hashes = testsupport::ReadFileBytes(before);
    EXPECT_EQ(std::string(hashes.begin(), hashes.end()), "1 8f9b435fb03dc80d\n");
    const RunResult missing = RunProgram(Host({"--headless", "--frames", "3", "--input", m_dir / "none.txt"}));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("cannot open"), std::string::npos) << missing.err;

    // The frame hashes given the script's own file, by its name or another, emptied it before
    // it was read and played none.
    const std::string good = m_dir.Write("good.txt", "1 press a\n");
    const std::string other = m_dir / "other.txt";
    ASSERT_EQ(0, link(good.c_str(), other.c_str()));
    for (const std::string& hashes : {good, other}) {
        const RunResult same = RunProgram(Host({"--headless", "--frames", "3", "--input", good, "--frame-hashes", hashes}));
        EXPECT_EQ(same.exitCode, 1);
        EXPECT_EQ(same.err, "mwhost: --frame-hashes " + hashes + ": the --input script itself, which the run would write over\n");
        const std::vector<unsigned char> kept = testsupport::ReadFileBytes(good);
        EXPECT_EQ(std::string(kept.begin(), kept.end()), "1 press a\n");
    }
}

// A module named without a folder was looked for among the system's libraries, and the file
// in the working folder "could not be opened": it is the file there, as any file given is.
TEST_F(HostTest, AModuleNamedWithoutAFolderIsTheFileInTheWorkingFolder) {
    std::filesystem::copy_file(MW_HOST_MODULE, m_dir / "module.so");
    const RunResult r = RunProgram({"/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", m_dir.Path(), MW_HOST_EXE,
                                    "--module", "module.so", "--headless", "--frames", "2", "--size", "64x48"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out), (std::vector<std::string>{"enter 64x48", "frame 1 0", "frame 2 33", "exit"}));
}

// A frame-hashes file among what the run reads or saves was emptied as the run started: the
// module under the host (which then died of a bus error), a title's file, a player's save.
// Each is refused, by any name, before anything is written; the file stays as it was.
TEST_F(HostTest, AFrameHashesFileTheRunReadsOrSavesIsRefused) {
    const std::string module = m_dir / "module.so";
    std::filesystem::copy_file(MW_HOST_MODULE, module);
    const std::vector<unsigned char> moduleBytes = testsupport::ReadFileBytes(module);
    m_dir.Write("Title/meta.inf", std::string("PackageId=LP-HASHES\n"));
    m_dir.Write("Shared/a.ogg", std::string("sound"));
    m_dir.Write("Players/LP-HASHES/save.dat", std::string("kept"));
    std::filesystem::create_directory_symlink(m_dir / "Title", m_dir / "link");
    // Another name of a sound, outside its folder.
    ASSERT_EQ(0, link((m_dir / "Shared/a.ogg").c_str(), (m_dir / "sound.txt").c_str()));
    m_dir.Write("Pack/meta.inf", std::string("PackageId=LP-PKG-FIELDTRIP-PACK01\n"));
    m_dir.MakeDir("captures");
    const struct {
        std::string hashes;
        std::string data;
        std::string why;
    } cases[] = {
        {module, m_dir / "Players", "the --module itself, which the run would write over"},
        {m_dir / "Title/meta.inf", m_dir / "Players", "inside the --title folder, which the run only reads"},
        {m_dir / "link/meta.inf", m_dir / "Players", "inside the --title folder, which the run only reads"},
        {m_dir / "Shared/../Title/new.txt", m_dir / "Players", "inside the --title folder, which the run only reads"},
        {m_dir / "Shared/a.ogg", m_dir / "Players", "inside the --shared-audio folder, which the run only reads"},
        {m_dir / "Players/LP-HASHES/save.dat", m_dir / "Players", "inside the --data folder, which holds the players' saves"},
        // A --data folder not made yet is judged where it will be.
        {m_dir / "New/hashes.txt", m_dir / "New/", "inside the --data folder, which holds the players' saves"},
        {m_dir / "sound.txt", m_dir / "Players", "inside the --shared-audio folder, which the run only reads"},
        {m_dir / "Pack/meta.inf", m_dir / "Players",
         "inside the --content-pack folder " + m_dir / "Pack" + ", which the run only reads"},
        // Its lines were lost under the capture, and the run ended with success.
        {m_dir / "captures/frame_0002.png", m_dir / "Players", "the capture of frame 2, which the run writes in its place"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hashes);
        const RunResult r = RunProgram({MW_HOST_EXE, "--module", module, "--title", m_dir / "Title", "--shared-audio",
                                        m_dir / "Shared", "--content-pack", m_dir / "Pack", "--data", c.data,
                                        "--headless", "--frames", "3", "--capture", "1,2", "--capture-dir",
                                        m_dir / "captures", "--frame-hashes", c.hashes});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "mwhost: --frame-hashes " + c.hashes + ": " + c.why + "\n");
    }
    EXPECT_EQ(testsupport::ReadFileBytes(module), moduleBytes);
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir / "Title/meta.inf").size(), 20u);
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir / "Shared/a.ogg").size(), 5u);
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir / "Players/LP-HASHES/save.dat").size(), 4u);
    EXPECT_FALSE(testsupport::FileExists(m_dir / "Title/new.txt"));
    EXPECT_FALSE(testsupport::FileExists(m_dir / "New"));
    EXPECT_EQ(testsupport::ReadFileBytes(m_dir / "Pack/meta.inf").size(), 34u);
    EXPECT_FALSE(testsupport::FileExists(m_dir / "captures/frame_0001.png"));
}

// Real X events on the window: a mouse click arrives as a stylus tap, a key as a button.
// The click is at window pixels: the window is a whole number of times the screen (2 by
// default when the desktop has room for it and its frame, else 1), and the tap reaches
// the title at the screen pixel under the click, kept on the screen.
TEST_F(HostTest, SyntheticClickInTheWindowIsAStylusTap) {
#ifndef MW_XSEND_EXE
    GTEST_SKIP() << "built without the X client library";
#else
    const struct {
        const char* size;
        const char* scale; // empty: the host's default
        const char* clickX;
        const char* clickY;
        const char* tapped;
    } cases[] = {
        {"160x120", "", "81", "61", "40 30"},   // 320x240 fits the 640x480 desktop: scale 2
        {"480x272", "", "40", "30", "40 30"},   // 960x544 does not: scale 1
        {"160x120", "1", "40", "30", "40 30"},
        {"160x120", "3", "122", "92", "40 30"},
        {"160x120", "2", "319", "239", "159 119"}, // the last window pixel
        {"160x120", "2", "900", "700", "159 119"}, // past the window's edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.size) + " scale '" + c.scale + "' click " + c.clickX + "," + c.clickY);
        PrivateXServer x("640x480x24");
        if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
        const std::map<std::string, std::string> onX = {{"DISPLAY", x.Display()}};
        // The window is found by its title folder's name; a title folder holds its description.
        const std::string title = m_dir / "ClickTitle";
        m_dir.Write("ClickTitle/meta.inf", std::string("PackageId=LP-CLICK\n"));
        std::vector<std::string> args = {MW_HOST_EXE, "--module", MW_HOST_MODULE, "--title", title,
                                         "--frames", "900", "--size", c.size};
        if (*c.scale != '\0') {
            args.push_back("--scale");
            args.push_back(c.scale);
        }
        bool sent = false;
        int clickStatus = -1;
        int keyStatus = -1;
        const RunResult r = RunProgram(
            args,
            {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.Display()}, {"EGL_PLATFORM", ""},
             {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}, {"MW_HOSTMODULE_POP_ON_TAP", "1"}},
            60000, [&](const std::string& out) {
                if (sent || out.find("enter ") == std::string::npos) return;
                sent = true;
                keyStatus = RunProgram({MW_XSEND_EXE, "ClickTitle", "key", "z"}, onX).exitCode;
                clickStatus = RunProgram({MW_XSEND_EXE, "ClickTitle", "click", c.clickX, c.clickY}, onX).exitCode;
            });
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(keyStatus, 0);
        EXPECT_EQ(clickStatus, 0);
        std::vector<std::string> events;
        for (const std::string& line : Lines(r.out)) {
            if (line.compare(0, 6, "frame ") != 0) events.push_back(line);
        }
        const std::vector<std::string> expected = {std::string("enter ") + c.size,
                                                   "pressed 0x10",
                                                   "released 0x10",
                                                   std::string("stylus down ") + c.tapped,
                                                   std::string("stylus up ") + c.tapped + " taps 1",
                                                   "exit"};
        EXPECT_EQ(events, expected) << r.err;
        EXPECT_NE(r.err.find("the title popped itself"), std::string::npos) << r.err;
    }
#endif
}

// A binary PPM file ("P6", 8-bit) as RGBA; false for anything else.
bool ReadPpm(const std::string& path, Image& img) {
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    const std::string text(bytes.begin(), bytes.end());
    std::istringstream in(text);
    std::string magic;
    int width = 0;
    int height = 0;
    int maxValue = 0;
    if (!(in >> magic >> width >> height >> maxValue) || magic != "P6" || maxValue != 255) return false;
    const std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;
    const std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (width <= 0 || height <= 0 || bytes.size() != start + 3 * count) return false;
    img.width = static_cast<std::uint16_t>(width);
    img.height = static_cast<std::uint16_t>(height);
    img.rgba.clear();
    for (std::size_t i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) img.rgba.push_back(bytes[start + 3 * i + c]);
        img.rgba.push_back(255);
    }
    return true;
}

// A scaled window shows the screen enlarged with whole pixels from its top-left corner:
// the title's 16x16 red square on blue is a 32x32 block at scale 2, at an even column of
// the top row, and every 2x2 block of window pixels is one colour.
TEST_F(HostTest, ScaledWindowShowsTheScreenWithWholePixels) {
#ifndef MW_XSEND_EXE
    GTEST_SKIP() << "built without the X client library";
#else
    PrivateXServer x("640x480x24");
    if (x.Display().empty()) GTEST_SKIP() << "Xvfb could not be started";
    const std::string grab = m_dir / "window.ppm";
    m_dir.Write("GrabTitle/meta.inf", std::string("PackageId=LP-GRAB\n"));
    int grabStatus = -1;
    const RunResult r = RunProgram(
        {MW_HOST_EXE, "--module", MW_HOST_MODULE, "--title", m_dir / "GrabTitle", "--frames", "60", "--size",
         "160x120", "--scale", "2"},
        {{"SDL_VIDEODRIVER", "x11"}, {"DISPLAY", x.Display()}, {"EGL_PLATFORM", ""},
         {"DBUS_SESSION_BUS_ADDRESS", "disabled:"}},
        60000, [&](const std::string& out) {
            if (grabStatus != -1 || out.find("frame 5 ") == std::string::npos) return;
            grabStatus = RunProgram({MW_XSEND_EXE, "GrabTitle", "grab", grab}, {{"DISPLAY", x.Display()}}).exitCode;
        });
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_EQ(grabStatus, 0);
    Image window;
    ASSERT_TRUE(ReadPpm(grab, window));
    ASSERT_EQ(window.width, 320);
    ASSERT_EQ(window.height, 240);
    EXPECT_EQ(window.Count(kRed), 32u * 32u);
    EXPECT_EQ(window.Count(kRed) + window.Count(kBlue), 320u * 240u);
    int left = -1;
    for (int px = 0; px < 320 && left < 0; ++px) {
        if (window.At(px, 0) == kRed) left = px;
    }
    ASSERT_GE(left, 0) << "no red in the top row";
    EXPECT_EQ(left % 2, 0);
    EXPECT_EQ(window.At(left + 31, 31), kRed);
    std::size_t mixedBlocks = 0;
    for (int py = 0; py < 240; py += 2) {
        for (int px = 0; px < 320; px += 2) {
            const Rgba c = window.At(px, py);
            if (!(window.At(px + 1, py) == c && window.At(px, py + 1) == c && window.At(px + 1, py + 1) == c))
                ++mixedBlocks;
        }
    }
    EXPECT_EQ(mixedBlocks, 0u);
#endif
}

// FNV-1a over width and height (16-bit little-endian) and the RGBA bytes, written out
// here as the host's hash lines are documented.
std::string HashOf(const Image& img) {
    std::uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](std::uint8_t byte) {
        hash ^= byte;
        hash *= 1099511628211ull;
    };
    for (std::uint16_t v : {img.width, img.height}) {
        add(static_cast<std::uint8_t>(v));
        add(static_cast<std::uint8_t>(v >> 8));
    }
    for (std::uint8_t byte : img.rgba) add(byte);
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

TEST_F(HostTest, FrameHashesGiveOneLinePerFrame) {
    const std::string script = m_dir.Write("suspend.txt", "4 suspend\n5 resume\n");
    const std::string hashes = m_dir / "hashes.txt";
    const RunResult r = RunProgram(Host({"--headless", "--frames", "7", "--size", "64x48", "--input", script,
                                         "--frame-hashes", hashes, "--capture", "2,3,7", "--capture-dir",
                                         m_dir.Path()}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(hashes);
    const std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(7u, lines.size());
    // The title's square moves each update, so updates 2, 3 and 6 are the frames 2, 3 and 7.
    EXPECT_EQ("2 " + HashOf(Capture(2)), lines[1]);
    EXPECT_EQ("3 " + HashOf(Capture(3)), lines[2]);
    EXPECT_EQ("4 suspended", lines[3]);
    EXPECT_EQ("7 " + HashOf(Capture(7)), lines[6]);
    EXPECT_NE(lines[1].substr(2), lines[2].substr(2));

    // Hashes alone, without captures, are the same.
    const std::string again = m_dir / "again.txt";
    ASSERT_EQ(0, RunProgram(Host({"--headless", "--frames", "7", "--size", "64x48", "--input", script,
                                  "--frame-hashes", again}))
                     .exitCode);
    EXPECT_EQ(bytes, testsupport::ReadFileBytes(again));
}

// Two hosts given one frame-hashes file wrote their lines into each other's and both ended
// with success: the second, by the file's name or a link to it, is refused and leaves the
// first's lines as they are. Pipes and devices are shared as before.
TEST_F(HostTest, AFrameHashesFileAnotherHostIsWritingIsRefused) {
    const std::string hashes = m_dir / "hashes.txt";
    testsupport::Started first(Host({"--headless", "--frames", "1000000", "--size", "64x48", "--frame-hashes", hashes}),
                               m_dir / "first.out", m_dir / "first.err");
    const auto written = [&] {
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(hashes);
        return std::string(bytes.begin(), bytes.end());
    };
    ASSERT_TRUE(testsupport::Eventually([&] { return written().find("\n5 ") != std::string::npos || first.Ended(); }, 120));
    ASSERT_EQ(0, symlink(hashes.c_str(), (m_dir / "link.txt").c_str()));
    for (const std::string& name : {hashes, m_dir / "link.txt"}) {
        SCOPED_TRACE(name);
        const RunResult second = RunProgram(Host({"--headless", "--frames", "5", "--size", "64x48", "--frame-hashes", name}));
        EXPECT_EQ(second.exitCode, 1);
        EXPECT_NE(second.err.find("mwhost: --frame-hashes " + name + ": another host is writing it\n"), std::string::npos)
            << second.err;
        EXPECT_EQ(second.out, "") << "the title started";
        EXPECT_EQ(written().compare(0, 2, "1 "), 0) << "the first host's lines were emptied";
    }
    EXPECT_FALSE(first.Ended());

    testsupport::Started discarding(
        Host({"--headless", "--frames", "1000000", "--size", "64x48", "--frame-hashes", "/dev/null"}),
        m_dir / "null.out", m_dir / "null.err");
    ASSERT_TRUE(testsupport::Eventually(
        [&] {
            const std::vector<unsigned char> out = testsupport::ReadFileBytes(m_dir / "null.out");
            return std::string(out.begin(), out.end()).find("\nframe 5 ") != std::string::npos || discarding.Ended();
        },
        120));
    const RunResult shared =
        RunProgram(Host({"--headless", "--frames", "3", "--size", "64x48", "--frame-hashes", "/dev/null"}));
    EXPECT_EQ(shared.exitCode, 0) << shared.err;
    EXPECT_FALSE(discarding.Ended());
}

// Two hosts given one capture folder wrote their frames over each other's, each saying it
// wrote its own: the second is refused before it writes anything. A host may capture into
// its own player data folder, which it holds already.
TEST_F(HostTest, ACaptureFolderAnotherHostIsWritingInIsRefused) {
    const std::string captures = m_dir / "captures";
    ASSERT_EQ(0, mkdir(captures.c_str(), 0777));
    testsupport::Started first(Host({"--headless", "--frames", "1000000", "--size", "64x48", "--capture", "999999",
                                     "--capture-dir", captures}),
                               m_dir / "first.out", m_dir / "first.err");
    ASSERT_TRUE(testsupport::Eventually(
        [&] {
            const std::vector<unsigned char> out = testsupport::ReadFileBytes(m_dir / "first.out");
            return std::string(out.begin(), out.end()).find("\nframe 5 ") != std::string::npos || first.Ended();
        },
        120));
    const RunResult second = RunProgram(
        Host({"--headless", "--frames", "5", "--size", "64x48", "--capture", "2", "--capture-dir", captures + "/"}));
    EXPECT_EQ(second.exitCode, 1);
    EXPECT_EQ(second.err, "mwhost: --capture-dir " + captures + "/: another host or soak is using this folder\n");
    EXPECT_EQ(second.out, "") << "the title started";
    EXPECT_FALSE(testsupport::FileExists(captures + "/frame_0002.png"));
    EXPECT_FALSE(first.Ended());

    const std::string own = m_dir / "own";
    const RunResult inData = RunProgram(Host({"--headless", "--frames", "5", "--size", "64x48", "--data", own,
                                              "--capture", "2", "--capture-dir", own}));
    EXPECT_EQ(inData.exitCode, 0) << inData.err;
    EXPECT_TRUE(testsupport::FileExists(own + "/frame_0002.png"));
}

// A frame-hashes file that cannot take a line (a full device; a disk that fills mid-run,
// strace's ENOSPC at the file's 50th write) is said once with its cause and the frame, and
// fails the run; the title plays on to its end, and the lines before are in the file.
TEST_F(HostTest, FrameHashesThatCannotBeWrittenFailTheRunWithTheirCause) {
    testsupport::GiveToOrdinaryUser(m_dir.Path());
    const std::string filling = m_dir / "hashes.txt";
    const struct {
        const char* what;
        std::string file;
        std::vector<std::string> prefix;
        unsigned frame; // the first line not taken
        const char* cause;
    } cases[] = {
        {"a full device", "/dev/full", {}, 1, "No space left on device"},
        {"a disk that fills mid-run", filling,
         {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=write", "-e", "inject=write:error=ENOSPC:when=50+",
          "-P", filling, "--"},
         50, "No space left on device"},
        // 1,000 bytes end nine bytes into frame 51's line. The signal the limit sends, at its
        // default, killed the host (status 153) with the line cut and the play lost; ignored
        // or not, the write says why.
        {"a file size limit, its signal ignored", filling,
         {"/bin/sh", "-c", "trap '' XFSZ; exec \"$@\"", "sh", "/usr/bin/prlimit", "--fsize=1000", "--"},
         51, "File too large"},
        {"a file size limit, its signal at its default", filling, testsupport::UnderFileSizeLimit(1000), 51,
         "File too large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = c.prefix;
        for (const std::string& word :
             testsupport::AsOrdinaryUser(Host({"--headless", "--frames", "90", "--size", "64x48", "--frame-hashes", c.file})))
            args.push_back(word);
        const bool traced = !c.prefix.empty() && c.prefix[0] == "/usr/bin/strace";
        const RunResult r = RunProgram(args, traced ? testsupport::Traced() : std::map<std::string, std::string>{});
        EXPECT_EQ(2, r.exitCode) << r.err;
        std::vector<std::string> said;
        for (const std::string& line : Lines(r.err))
            if (line.find("cannot write") != std::string::npos) said.push_back(line);
        EXPECT_EQ(std::vector<std::string>{"mwhost: frame " + std::to_string(c.frame) + ": cannot write " + c.file +
                                           " (" + c.cause + "); no more frame hashes are written"},
                  said)
            << r.err;
        EXPECT_NE(r.err.find("mwhost: 90 updates, frame count reached"), std::string::npos) << r.err;
        EXPECT_EQ(FrameLines(1, 90).size() + 2, Lines(r.out).size()) << "the title did not play on";
        if (c.file == filling) {
            const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(filling);
            const std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
            // Whole lines only, up to the last frame taken.
            ASSERT_EQ(c.frame - 1, lines.size());
            const std::string& last = lines.back();
            EXPECT_EQ(std::to_string(c.frame - 1) + " ", last.substr(0, last.find(' ') + 1));
            EXPECT_EQ(16u, last.size() - last.find(' ') - 1) << last;
            EXPECT_EQ('\n', bytes.back());
        }
    }

}

// A pipe whose reader left after a line (`mwhost ... | head -1`) is its user's stop, with no
// frame count too: the run ends with the frame, the title exits (keeping its play) and the
// host ends by SIGPIPE as a program that does not catch it does. It died by SIGPIPE at once,
// the title never saving, and then, taking the write's failure as any other, played on for
// ever. With the signal ignored since the host started, the failure is said, and the run
// ends the same way with status 2.
TEST_F(HostTest, AFrameHashesReaderThatLeavesStopsTheRun) {
    testsupport::GiveToOrdinaryUser(m_dir.Path());
    const std::string fifo = m_dir / "hashes.fifo";
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0666));
    ASSERT_EQ(0, chmod(fifo.c_str(), 0666));
    const struct {
        const char* what;
        const char* signal; // the shell's trap for SIGPIPE as the host starts
        int status;
        std::string ending;
        bool said;
    } cases[] = {
        {"SIGPIPE at its default", "-", 128 + SIGPIPE, "stopped by SIGPIPE", false},
        {"SIGPIPE ignored", "''", 2, "the frame hashes' reader left", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {
            "/bin/sh", "-c",
            std::string("trap ") + c.signal + " PIPE; head -n 1 \"$0\" >/dev/null & \"$@\"; echo \"status $?\" >&2",
            fifo};
        for (const std::string& word :
             testsupport::AsOrdinaryUser(Host({"--headless", "--size", "64x48", "--frame-hashes", fifo})))
            args.push_back(word);
        const RunResult r = RunProgram(args);
        EXPECT_NE(r.err.find("status " + std::to_string(c.status) + "\n"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" updates, " + c.ending + "\n"), std::string::npos) << r.err;
        ASSERT_FALSE(Lines(r.out).empty());
        EXPECT_EQ("exit", Lines(r.out).back()) << "the title did not exit";
        std::vector<std::string> said;
        for (const std::string& line : Lines(r.err))
            if (line.find("cannot write") != std::string::npos) said.push_back(line);
        if (c.said) {
            ASSERT_EQ(1u, said.size()) << r.err;
            EXPECT_NE(said[0].find(": cannot write " + fifo + " (Broken pipe); no more frame hashes are written"),
                      std::string::npos)
                << said[0];
        } else {
            EXPECT_TRUE(said.empty()) << r.err;
        }
    }
}

// --draw captures: the captured frames are drawn as in a full run, the others are not
// (their hash lines say so), and the title runs every frame as before.
TEST_F(HostTest, DrawCapturesDrawsOnlyTheCapturedFrames) {
    const std::string hashes = m_dir / "hashes.txt";
    const RunResult r = RunProgram(Host({"--headless", "--frames", "10", "--size", "160x120", "--draw", "captures",
                                         "--capture", "3,9", "--capture-dir", m_dir.Path(), "--frame-hashes", hashes}));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("10 updates, frame count reached"), std::string::npos) << r.err;
    std::vector<std::string> expected = {"enter 160x120"};
    for (const std::string& l : FrameLines(1, 10)) expected.push_back(l);
    expected.push_back("exit");
    EXPECT_EQ(Lines(r.out), expected);
    ExpectFrame(Capture(3), 3);
    ExpectFrame(Capture(9), 9);
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(hashes);
    const std::vector<std::string> lines = Lines(std::string(bytes.begin(), bytes.end()));
    ASSERT_EQ(10u, lines.size());
    for (unsigned n = 1; n <= 10; ++n) {
        if (n == 3 || n == 9) {
            EXPECT_EQ(std::to_string(n) + " " + HashOf(Capture(n)), lines[n - 1]);
        } else {
            EXPECT_EQ(std::to_string(n) + " undrawn", lines[n - 1]);
        }
    }
}

// The device the title sees: its generator seeded from the time of day the host pins
// (--seed, else a fixed one when headless), and the player's content packs.
TEST_F(HostTest, SeedAndContentPacksReachTheTitle) {
    const std::map<std::string, std::string> report = {{"MW_HOSTMODULE_REPORT_DEVICE", "1"}};
    auto device = [&](std::initializer_list<std::string> extra) {
        std::vector<std::string> args = Host({"--headless", "--frames", "1"});
        args.insert(args.end(), extra);
        const RunResult r = RunProgram(args, report);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> lines;
        for (const std::string& line : Lines(r.out)) {
            if (line.compare(0, 6, "frame ") != 0 && line != "exit" && line.compare(0, 6, "enter ") != 0)
                lines.push_back(line);
        }
        return lines;
    };
    const std::vector<std::string> seven = device({"--seed", "7"});
    ASSERT_EQ(2u, seven.size());
    EXPECT_EQ("time of day 7", seven[1]);
    EXPECT_EQ(seven, device({"--seed", "7"}));
    EXPECT_NE(seven[0], device({"--seed", "8"})[0]);
    EXPECT_EQ(device({"--seed", "1"}), device({})) << "a headless run without a seed repeats too";

    const std::vector<std::string> packs =
        device({"--player", "2", "--content-pack", m_dir / "Downloads/A/", "--content-pack", m_dir / "Downloads/B"});
    ASSERT_EQ(4u, packs.size());
    EXPECT_EQ("pack " + m_dir / "Downloads/A", packs[2]);
    EXPECT_EQ("pack " + m_dir / "Downloads/B", packs[3]);
}

} // namespace

