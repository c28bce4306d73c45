// --scene-memory: the host's memory written beside each scene's entry, and nothing new
// without the option; --memory-every: the same figures as every nth frame ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#if defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

testsupport::RunResult RunGame(const testsupport::TempDir& dir, bool sceneMemory,
                               std::vector<std::string> extra = {}) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    std::vector<std::string> args = {MW_HOST_EXE, "--module",   MW_GAME_MODULE, "--title",  folder + "/Title",
                                     "--shared-audio", folder + "/Shared", "--data", dir / "Players",
                                     "--headless", "--frames",   "100",          "--draw",   "captures"};
    if (sceneMemory) args.push_back("--scene-memory");
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(args, {}, 240000);
}

// The logo is entered at frame 0 and the title card at about 80: each entry's line is
// followed by the memory line of the same scene and frame, with the figures read.
TEST(SceneMemoryTest, EachSceneEntryIsFollowedByTheMemoryThen) {
    testsupport::TempDir dir;
    const testsupport::RunResult r = RunGame(dir, true);
    ASSERT_EQ(0, r.exitCode) << r.err;
    const std::vector<std::string> lines = testsupport::Lines(r.err);
    int entries = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        unsigned scene = 0, frame = 0;
        char end = 0;
        if (std::sscanf(lines[i].c_str(), "scene %u entered at frame %u%c", &scene, &frame, &end) != 2) continue;
        ++entries;
        ASSERT_LT(i + 1, lines.size());
        long rss = -1, inUse = -1, held = -1;
        unsigned memoryScene = 0, memoryFrame = 0;
        ASSERT_EQ(5, std::sscanf(lines[i + 1].c_str(),
                                 "mwhost: memory at scene %u frame %u: rss %ld kB, heap in use %ld kB, heap held %ld kB",
                                 &memoryScene, &memoryFrame, &rss, &inUse, &held))
            << lines[i + 1];
        EXPECT_EQ(scene, memoryScene);
        EXPECT_EQ(frame, memoryFrame);
        EXPECT_GT(rss, 0);
        EXPECT_GT(inUse, 0);
        EXPECT_GE(held, inUse);
    }
    EXPECT_EQ(2, entries) << r.err;

    testsupport::TempDir plain;
    const testsupport::RunResult without = RunGame(plain, false);
    ASSERT_EQ(0, without.exitCode) << without.err;
    EXPECT_EQ(std::string::npos, without.err.find("mwhost: memory")) << without.err;
    EXPECT_NE(std::string::npos, without.err.find("scene 11 entered at frame")) << without.err;
}

// A frame's memory is read as the frame ends, once every nth frame (the run's last frame
// when it is one of them), before the title exits and the host ends.
TEST(SceneMemoryTest, EveryNthFrameEndsWithTheMemoryThen) {
    const struct {
        const char* every;
        std::vector<unsigned> frames;
    } cases[] = {{"40", {40, 80}}, {"50", {50, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.every);
        testsupport::TempDir dir;
        const testsupport::RunResult r = RunGame(dir, false, {"--memory-every", c.every});
        ASSERT_EQ(0, r.exitCode) << r.err;
        std::vector<unsigned> frames;
        bool ended = false;
        for (const std::string& line : testsupport::Lines(r.err)) {
            unsigned frame = 0;
            long rss = -1, inUse = -1, held = -1;
            ended = ended || line == "mwhost: 100 updates, frame count reached";
            if (std::sscanf(line.c_str(), "mwhost: memory at frame %u: rss %ld kB, heap in use %ld kB, heap held %ld kB",
                            &frame, &rss, &inUse, &held) != 4)
                continue;
            EXPECT_FALSE(ended) << line;
            EXPECT_GT(rss, 0);
            EXPECT_GE(held, inUse);
            frames.push_back(frame);
        }
        EXPECT_TRUE(ended) << r.err;
        EXPECT_EQ(c.frames, frames) << r.err;
    }
}

} // namespace

#endif
