/*
 * Follows a debug line from CDebugKiv, or from the platform's Report and Note, to the outputs it
 * may reach: the terminal, the log file that the profile names and the DebugCapture sink. Tests
 * that look at the file point debugLogPath into a temporary folder and then compare the bytes read
 * back. WriteLine builds a new CDebugKiv for each line, so appending, path changes and whole lines
 * across threads cannot depend on one long-lived object.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/debug/CDebugKiv.h"
#include "platform/debug/Report.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

using Vornak::Tavi::CDebugKiv;

namespace {

std::string ReadText(const std::string& path) {
    std::vector<unsigned char> bytes = testsupport::ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// Raises the level to 4 first, as a new CDebugKiv drops level 4 lines. The default level equals
// that limit and so still passes; a caller that gave 5 would write nothing.
void WriteLine(const char* line, std::uint16_t level = 4) {
    CDebugKiv debug(0x400);
    debug.SetDebugLevel(4);
    debug.DebugOut(level, line);
}

} // namespace

TEST(DebugKiv, WritesTheLineAsTextWithOneNewline) {
    struct Case {
        const char* line;
        const char* written;
    };
    // Rows cover a missing newline, one already there that must not be doubled, printf directives
    // that must stay plain text as no arguments come with them, and an empty line.
    const Case cases[] = {
        {"[Correct Answer]", "[Correct Answer]\n"},
        {"Level=[1],Sublevel=[2]\n", "Level=[1],Sublevel=[2]\n"},
        {"100%s done %d", "100%s done %d\n"},
        {"", "\n"},
    };
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    profile->debugLogPath = dir / "debug.log";
    std::string expected;
    for (const Case& c : cases) {
        // A new capture per row holds that row's line alone, while the file keeps growing, so
        // expected collects all the rows.
        testsupport::DebugCapture capture;
        WriteLine(c.line);
        std::string got = c.written;
        // The sink gets a line without its newline, the file with it. Each written text ends in
        // one, so pop_back is valid even for "\n".
        got.pop_back();
        ASSERT_EQ(std::vector<std::string>{got}, capture.Lines()) << c.line;
        expected += c.written;
    }
    EXPECT_EQ(expected, ReadText(profile->debugLogPath));
}

TEST(DebugKiv, FiltersLinesAboveTheDebugLevel) {
    testsupport::DebugCapture capture;
    CDebugKiv debug(0x400);
    debug.DebugOut(4, "hidden before the level is raised");
    debug.SetDebugLevel(4);
    debug.DebugOut(5, "hidden above the level");
    debug.DebugOut(4, "shown");
    debug.DebugOut(0, "shown too");
    EXPECT_EQ((std::vector<std::string>{"shown", "shown too"}), capture.Lines());
}

TEST(DebugKiv, AppendsToTheProfilesLogFileOnlyWhenOneIsSet) {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    const std::string log = dir.Write("debug.log", std::string("earlier run\n"));
    WriteLine("not logged: no path yet");
    profile->debugLogPath = log;
    WriteLine("first");
    WriteLine("second\n");
    // The path counts at the moment of each write, so clearing it stops the logging at once and
    // leaves the file as it was.
    profile->debugLogPath.clear();
    WriteLine("not logged: path cleared");
    EXPECT_EQ("earlier run\nfirst\nsecond\n", ReadText(log));
}

// A reported line reaches the terminal; a noted one (a reason the user is told in other
// words) only the log and the sink.
TEST(DebugKiv, NotedLinesStayOffTheTerminal) {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    profile->debugLogPath = dir / "debug.log";
    testsupport::DebugCapture capture;
    testing::internal::CaptureStderr();
    platform::Report("reported %d", 1);
    platform::Note("noted %d", 2);
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ("reported 1\n", terminal);
    EXPECT_EQ("reported 1\nnoted 2\n", ReadText(profile->debugLogPath));
    EXPECT_EQ((std::vector<std::string>{"reported 1", "noted 2"}), capture.Lines());
}

TEST(DebugKiv, UnwritableLogPathStillReachesTheOtherOutputs) {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    profile->debugLogPath = dir / "missing/folder/debug.log";
    testsupport::DebugCapture capture;
    WriteLine("still seen");
    EXPECT_TRUE(capture.Contains("still seen"));
    EXPECT_FALSE(testsupport::FileExists(profile->debugLogPath));
}

TEST(DebugKiv, LinesFromSeveralThreadsStayWhole) {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    profile->debugLogPath = dir / "debug.log";
    const int kThreads = 4;
    const int kLines = 200;
    // Each line is one digit plus 120 letters, 121 in all; ten threads or fewer keep that length
    // fixed.
    const std::string body(120, 'x');
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is copied because the loop goes on changing it; the references stay valid because the
        // threads are joined before the locals go.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kLines; ++i) WriteLine((std::to_string(t) + body).c_str());
        });
    }
    for (std::thread& t : threads) t.join();

    const std::string text = ReadText(profile->debugLogPath);
    std::size_t lines = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        ASSERT_NE(std::string::npos, end);
        ASSERT_EQ(body.size() + 1, end - start) << "torn line at " << start;
        ++lines;
        start = end + 1;
    }
    EXPECT_EQ(static_cast<std::size_t>(kThreads * kLines), lines);
}

TEST(DebugCapture, PutsThePreviousSinkBack) {
    testsupport::DebugCapture outer;
    {
        testsupport::DebugCapture inner;
        WriteLine("inner");
        EXPECT_EQ(1u, inner.Count("inner"));
    }
    WriteLine("outer");
    EXPECT_EQ((std::vector<std::string>{"outer"}), outer.Lines());
}
