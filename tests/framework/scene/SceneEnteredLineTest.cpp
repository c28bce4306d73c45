/*
 * Runs one change between two scenes and compares two separate records of it: the lines the probe
 * scenes log on entering, and the debug text captured meanwhile. The expected debug lines are
 * built from the log, so no frame number is fixed here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/DebugCapture.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using testsupport::ProbeScene;
using testsupport::SceneLog;

// Scripted runs find each scene's start by its debug line: the scene's id and the host's
// frame count when the scene was entered.
TEST(SceneEnteredLineTest, EveryEnteredSceneWritesItsIdAndFrame) {
    SceneLog log;
    testsupport::SceneKit kit;
    log.frame = [&kit] { return kit.Frame(); };
    ProbeScene* first = nullptr;
    kit.AddScene({10, "A", {0, 0, 11, 0, 0, 0, 0}, 0}, [&] { return first = new ProbeScene(&log, "A", 0xFFFFFFFFu); });
    kit.AddScene({11, "B", {}, 0}, [&] { return new ProbeScene(&log, "B", 0x808080FFu); });
    // The capture has to exist before Start, which enters the first scene at once.
    testsupport::DebugCapture debug;
    ASSERT_TRUE(kit.Start(10));
    kit.Pump(3);
    first->Finish();
    ASSERT_TRUE(kit.PumpUntil([&] { return kit.Manager().GetSceneId() == 11 && !kit.Manager().IsChangePending(); }, 120));

    const std::vector<std::string> entered = log.With("Enter");
    ASSERT_EQ(2u, entered.size());
    std::vector<std::string> expected;
    for (const std::string& line : entered) {
        // "<frame> <name> Enter"
        const std::string frame = line.substr(0, line.find(' '));
        expected.push_back("scene " + std::string(line.find(" A ") != std::string::npos ? "10" : "11") +
                           " entered at frame " + frame);
    }
    std::vector<std::string> lines;
    for (const std::string& line : debug.Lines()) {
        if (line.compare(0, 6, "scene ") == 0) lines.push_back(line);
    }
    EXPECT_EQ(expected, lines);
    // The comparison above would also pass if both records stayed at frame 0, so the second
    // scene's number must differ from that.
    EXPECT_NE("0", expected.back().substr(expected.back().rfind(' ') + 1)) << "the second scene comes later";
}

} // namespace
