// An Ogg Vorbis file cut short: its stream lacks the page marked last. It plays as far as
// it goes and says so once, naming the file, as an asset line; a whole file says nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/OggClipSource.h"
#include "platform/debug/Report.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"

namespace {

using platform::audio::OggClipSource;

std::size_t FramesPlayed(OggClipSource& source) {
    std::size_t frames = 0;
    std::int32_t left = 0, right = 0;
    while (source.Next(left, right)) ++frames;
    return frames;
}

// A video with its sound track multiplexed in, whose pages lie among the pictures'.
std::vector<unsigned char> VideoWithSound() {
    testsupport::TheoraVideoSpec video;
    video.width = 16;
    video.height = 16;
    video.quality = 20;
    video.frames.assign(40, testsupport::VideoPicture::Solid(16, 16, testsupport::VideoRgb{20, 200, 20}));
    video.sound = testsupport::HissingSineWave(22050 * 4, 1, 22050, 440.0);
    return testsupport::MakeOggTheora(video);
}

// Plain, chained and multiplexed: the whole file says nothing, the file cut says so once,
// and its sound stops where the file does, however often it is played.
TEST(OggClipSource, AFileCutShortIsNamedOnceAndPlaysAsFarAsItGoes) {
    const struct {
        const char* name;
        std::vector<unsigned char> whole;
    } cases[] = {
        {"plain", testsupport::MakeOggVorbis(testsupport::HissingSineWave(22050 * 4, 1, 22050, 440.0), 1, 22050)},
        {"chained", testsupport::MakeChainedOggVorbis(
                        {testsupport::OggLink{testsupport::HissingSineWave(44100 * 2, 2, 44100, 440.0), 2, 44100},
                         testsupport::OggLink{testsupport::HissingSineWave(22050 * 2, 1, 22050, 440.0), 1, 22050}})},
        {"video", VideoWithSound()},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(c.whole.empty());
        const std::string whole = dir.Write(std::string(c.name) + ".ogg", c.whole);
        const std::string cut =
            dir.Write(std::string(c.name) + "-cut.ogg",
                      std::vector<unsigned char>(c.whole.begin(), c.whole.begin() + c.whole.size() * 3 / 5));
        testsupport::DebugCapture debug;
        std::unique_ptr<OggClipSource> reference = OggClipSource::Open(whole);
        ASSERT_NE(nullptr, reference);
        const std::size_t wholeFrames = FramesPlayed(*reference);

        std::unique_ptr<OggClipSource> source = OggClipSource::Open(cut);
        ASSERT_NE(nullptr, source);
        const std::size_t cutFrames = FramesPlayed(*source);
        EXPECT_GT(cutFrames, 0u);
        EXPECT_LT(cutFrames, wholeFrames);
        // Played again from its start (a looped sound): the same frames.
        ASSERT_TRUE(source->Rewind());
        EXPECT_EQ(cutFrames, FramesPlayed(*source));
        // One line, at the open: the rewind opens nothing.
        EXPECT_EQ(std::vector<std::string>{"OggClipSource: " + cut +
                                           ": the file does not end with a stream's last page; cut short, it plays "
                                           "as far as it goes" +
                                           platform::kAssetFault},
                  debug.Lines());
    }
}

} // namespace
