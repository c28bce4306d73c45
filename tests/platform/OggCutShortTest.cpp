// The end of an Ogg Vorbis file: one cut short (its stream lacks the page marked last), one
// whose last page is damaged, one with bytes after its last page, and a video whose sound
// track lost its last page. Each plays as far as it goes and says what it is once, naming
// the file, as an asset line; a whole file says nothing.
#include <gtest/gtest.h>

#include <cstring>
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

// Whether the page starting there is marked as its stream's last.
bool EndsStream(const std::vector<unsigned char>& bytes, std::size_t page) { return (bytes[page + 5] & 4) != 0; }

// Whether the page starting there is of the file's Vorbis stream: its serial number is that
// of the page holding the identification header.
bool OfTheSound(const std::vector<unsigned char>& bytes, std::size_t page) {
    for (std::size_t at : testsupport::OggPageOffsets(bytes)) {
        const std::size_t body = at + 27 + bytes[at + 26];
        if (body + 7 <= bytes.size() && std::memcmp(&bytes[body], "\x01vorbis", 7) == 0)
            return std::memcmp(&bytes[at + 14], &bytes[page + 14], 4) == 0;
    }
    return false;
}

// What a file's end holds decides its line: a file that ends early is cut short; one whose
// last page is damaged says so; bytes after a whole file's last page are passed over, never
// taken for a cut; and a video whose pictures end whole while its sound track's last page
// is gone names the sound track's lost end. Each plays as far as it goes, the same again
// after a rewind, and is told of once, at the open.
TEST(OggClipSource, TheLineForAFilesEndSaysWhatItHolds) {
    const std::vector<unsigned char> plain =
        testsupport::MakeOggVorbis(testsupport::HissingSineWave(22050 * 4, 1, 22050, 440.0), 1, 22050);
    const std::vector<std::size_t> pages = testsupport::OggPageOffsets(plain);
    ASSERT_GE(pages.size(), 3u);
    const std::size_t last = pages.back();
    const std::size_t lastSize = plain.size() - last;
    // Bytes flipped where the last page lies: 64 in its body, or its first 64 (the capture
    // pattern and the header with them).
    ASSERT_GE(lastSize, 27u + plain[last + 26] + 2 * 64u) << "a last page too small to damage inside";
    auto flipped = [&](std::size_t from) {
        std::vector<unsigned char> bytes = plain;
        for (std::size_t i = from; i < from + 64; ++i) bytes[i] ^= 0xFF;
        return bytes;
    };
    std::vector<unsigned char> trailed = plain;
    trailed.insert(trailed.end(), 140000, 0);
    auto cut = [](const std::vector<unsigned char>& bytes, std::size_t size) {
        return std::vector<unsigned char>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    };

    // A video whose sound track's last page comes last, right after the pictures' last:
    // that page left out leaves a file that ends with a stream's last page, the pictures'.
    const std::vector<unsigned char> video = VideoWithSound();
    const std::vector<std::size_t> videoPages = testsupport::OggPageOffsets(video);
    ASSERT_GE(videoPages.size(), 3u);
    const std::size_t soundLast = videoPages.back();
    const std::size_t picturesLast = videoPages[videoPages.size() - 2];
    ASSERT_TRUE(EndsStream(video, soundLast) && OfTheSound(video, soundLast) && EndsStream(video, picturesLast) &&
                !OfTheSound(video, picturesLast))
        << "the video does not end with the pictures' last page, then the sound's";

    const std::string cutShort =
        "the file does not end with a stream's last page; cut short, it plays as far as it goes";
    const std::string damaged = "the last page is damaged (" + std::to_string(lastSize) +
                                " bytes at the end are no whole page); it plays as far as it goes";
    const std::string soundEndLost =
        "the sound track's end is lost: its stream has no last page; it plays as far as it goes";
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        const std::vector<unsigned char>* whole;
        bool playsWhole;
        std::vector<std::string> lines; // each after "OggClipSource: <file>: ", with the mark
    } cases[] = {
        {"whole", plain, &plain, true, {}},
        {"whole with 140,000 zero bytes after it", trailed, &plain, true,
         {"140000 bytes after the last page are no page; passed over"}},
        {"its last page with 64 bytes flipped in its body", flipped(last + lastSize / 2 - 32), &plain, false,
         {damaged}},
        {"its last page with its first 64 bytes flipped", flipped(last), &plain, false, {damaged}},
        // Its page then runs past the file's end as a page cut off would, but its header
        // cannot be the page's that belongs there (flags, stream, sequence, position), or
        // its lacing values divide the bytes there into packets that are no audio packets.
        {"its last page with 64 bytes flipped from its flags on", flipped(last + 5), &plain, false, {damaged}},
        {"its last page with its lacing values flipped", flipped(last + 27), &plain, false, {damaged}},
        {"cut in its last page", cut(plain, last + lastSize / 2), &plain, false, {cutShort}},
        {"cut in its last page's lacing values", cut(plain, last + 28), &plain, false, {cutShort}},
        {"cut in the middle", cut(plain, plain.size() / 2), &plain, false, {cutShort}},
        {"a video whose sound track's last page is lost", cut(video, soundLast), &video, false, {soundEndLost}},
        {"a video cut in its sound track's last page", cut(video, soundLast + (video.size() - soundLast) / 2), &video,
         false, {cutShort, soundEndLost}},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.Write("end-" + std::to_string(&c - cases) + ".ogg", c.bytes);
        testsupport::DebugCapture debug;
        std::unique_ptr<OggClipSource> reference = OggClipSource::Open(dir.Write("whole.ogg", *c.whole));
        ASSERT_NE(nullptr, reference);
        const std::size_t wholeFrames = FramesPlayed(*reference);
        ASSERT_TRUE(debug.Lines().empty());

        std::unique_ptr<OggClipSource> source = OggClipSource::Open(path);
        ASSERT_NE(nullptr, source);
        const std::size_t frames = FramesPlayed(*source);
        if (c.playsWhole) {
            EXPECT_EQ(wholeFrames, frames);
        } else {
            EXPECT_GT(frames, 0u);
            EXPECT_LT(frames, wholeFrames);
        }
        ASSERT_TRUE(source->Rewind());
        EXPECT_EQ(frames, FramesPlayed(*source));
        std::vector<std::string> expected;
        for (const std::string& line : c.lines)
            expected.push_back("OggClipSource: " + path + ": " + line + platform::kAssetFault);
        EXPECT_EQ(expected, debug.Lines());
    }
}

} // namespace
