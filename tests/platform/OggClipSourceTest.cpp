#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/OggClipSource.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TempDir.h"

namespace {

using platform::audio::OggClipSource;

// RMS of the left and right output of a whole file.
struct Levels {
    double left = 0;
    double right = 0;
};

Levels Play(const std::string& path) {
    std::unique_ptr<OggClipSource> source = OggClipSource::Open(path);
    Levels levels;
    if (!source) return levels;
    double l = 0, r = 0;
    std::size_t frames = 0;
    std::int32_t left = 0, right = 0;
    while (source->Next(left, right)) {
        l += static_cast<double>(left) * left;
        r += static_cast<double>(right) * right;
        ++frames;
    }
    levels.left = std::sqrt(l / static_cast<double>(frames));
    levels.right = std::sqrt(r / static_cast<double>(frames));
    return levels;
}

// Files of more than two channels are down-mixed by the Vorbis channel order instead of
// playing their first two channels (front left and centre for 5.1).
TEST(OggClipSource, WideFilesAreDownMixedByTheVorbisChannelOrder) {
    struct Case {
        unsigned channels;
        unsigned sounding; // the one channel that carries the tone
        const char* name;
        bool left, right;
    };
    const Case cases[] = {
        {3, 1, "centre of 3", true, true},       {3, 2, "right of 3", false, true},
        {4, 2, "rear left of 4", true, false},   {6, 1, "centre of 5.1", true, true},
        {6, 2, "front right of 5.1", false, true}, {6, 3, "rear left of 5.1", true, false},
        {6, 5, "LFE of 5.1", false, false},      {8, 6, "rear right of 7.1", false, true},
        {2, 1, "right of stereo", false, true},
    };
    testsupport::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t frames = 22050 / 2;
        std::vector<std::int16_t> samples(frames * c.channels, 0);
        for (std::size_t f = 0; f < frames; ++f)
            samples[f * c.channels + c.sounding] = static_cast<std::int16_t>(8000 * std::sin(f * 2 * 3.14159265 * 500 / 22050));
        const std::string path = dir.Write("wide.ogg", testsupport::MakeOggVorbis(samples, c.channels, 22050));
        const Levels levels = Play(path);
        // A sounding side carries a good part of the tone; a silent side next to nothing.
        EXPECT_EQ(c.left, levels.left > 1000) << levels.left;
        EXPECT_EQ(c.right, levels.right > 1000) << levels.right;
        EXPECT_LT(c.left ? 0.0 : levels.left, 300.0);
        EXPECT_LT(c.right ? 0.0 : levels.right, 300.0);
        if (c.left && c.right) {
            EXPECT_NEAR(levels.left, levels.right, 50.0);
        }
    }
}

} // namespace
