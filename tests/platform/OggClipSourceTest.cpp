#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/audio/OggClipSource.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/OggWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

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

// One audio page of a Vorbis stream: where it starts in the file and its granule position.
struct AudioPage {
    std::size_t at;
    std::int64_t granule;
};
struct AudioStream {
    std::uint32_t rate;
    std::uint32_t serial;
    std::size_t longestPacket; // the most frames one packet completes: half the long block
    std::vector<AudioPage> pages; // header pages (position 0) left out
};

// The Vorbis streams of a file in the order they begin (the links of a chain; the sound
// track of a video; the files joined under one serial number).
std::vector<AudioStream> AudioStreams(const std::vector<unsigned char>& bytes) {
    std::vector<AudioStream> streams;
    std::vector<std::uint32_t> serials;
    auto word = [&](std::size_t at) {
        return static_cast<std::uint32_t>(bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) |
                                          (static_cast<std::uint32_t>(bytes[at + 3]) << 24));
    };
    for (std::size_t at : testsupport::OggPageOffsets(bytes)) {
        const std::uint32_t serial = word(at + 14);
        const std::size_t body = at + 27 + bytes[at + 26];
        if ((bytes[at + 5] & 2) != 0) {
            // The identification header: "\x01vorbis", the version, channels, then the rate.
            if (body + 30 <= bytes.size() && std::memcmp(&bytes[body], "\x01vorbis", 7) == 0) {
                serials.push_back(serial);
                const std::size_t longBlock = std::size_t(1) << (bytes[body + 28] >> 4);
                streams.push_back(AudioStream{word(body + 12), serial, longBlock / 2, {}});
            }
            continue;
        }
        std::int64_t granule = 0;
        for (int b = 7; b >= 0; --b) granule = (granule << 8) | bytes[at + 6 + b];
        // A page belongs to the latest stream begun under its serial number.
        for (std::size_t s = serials.size(); s-- > 0;) {
            if (serials[s] != serial) continue;
            if (granule > 0) streams[s].pages.push_back(AudioPage{at, granule});
            break;
        }
    }
    return streams;
}

// Every frame a source hands out to its end, left and right.
std::vector<std::int32_t> Frames(OggClipSource& source) {
    std::vector<std::int32_t> frames;
    std::int32_t left = 0, right = 0;
    while (source.Next(left, right)) {
        frames.push_back(left);
        frames.push_back(right);
    }
    return frames;
}

// count frames of a from aFrom on are those of b from bFrom on (both long enough).
::testing::AssertionResult SameFrames(const std::vector<std::int32_t>& a, std::size_t aFrom,
                                      const std::vector<std::int32_t>& b, std::size_t bFrom, std::size_t count) {
    // A count from a difference that went below zero wraps: too short as well.
    if (aFrom > a.size() / 2 || count > a.size() / 2 - aFrom || bFrom > b.size() / 2 || count > b.size() / 2 - bFrom)
        return ::testing::AssertionFailure() << "too short for " << count << " frames";
    for (std::size_t i = 0; i < 2 * count; ++i)
        if (a[2 * aFrom + i] != b[2 * bFrom + i])
            return ::testing::AssertionFailure() << "differ at frame " << i / 2 << " of the stretch";
    return ::testing::AssertionSuccess();
}

const int kBeforeLast = -2;

enum DamageExpect {
    kSame,    // the whole file's frames
    kFilled,  // silence for the lost page, then the whole file's frames in their places
    kLate,    // starts where the second page's positions put it
    kShifted, // silence for the jump, the rest later by it
    kOnlyPage, // the sound of the one page left, where its positions put it (by granule)
    kClosedUp, // the lost page's frames left out, the rest straight after
    kEnded,    // the whole file's frames up to the lost page, and no more
};
// Which pages the damage takes: the page, or every audio page of the first stream but that
// one; kAllButThePageAlone also leaves out the pictures' pages before it but the first.
enum DamageSpread { kThePage, kAllButThePage, kAllButThePageAlone };
struct DamageCase {
    const char* name;
    const std::vector<unsigned char>* whole;
    std::size_t link; // the stream damaged
    int page;         // its audio page damaged, from 0; kBeforeLast: the page before its last; -1: none
    testsupport::TheoraVideoSpec::PageDamage damage;
    std::int64_t jump; // added to the positions of the stream's audio pages from the third on
    OggClipSource::Start start;
    DamageExpect expect;
    const char* line; // in a line naming the file; null: no line at all
    DamageSpread spread = kThePage;
    std::size_t inRow = 1; // kThePage: the pages lost in a row, ending with it
    // Files joined under one serial number: what a line says where the next begins (told
    // at each seam). With kFilled no other line may name the file.
    const char* seamLine = nullptr;
};

// Plays the damaged file of one case, twice (the second time after a rewind), against
// the whole file it was made from.
void PlayDamaged(const DamageCase& c, testsupport::TempDir& dir) {
    ASSERT_FALSE(c.whole->empty());
    const std::vector<AudioStream> streams = AudioStreams(*c.whole);
    ASSERT_GT(streams.size(), c.link);
    const std::vector<AudioPage>& pages = streams[c.link].pages;
    ASSERT_GE(pages.size(), 2u);
    const std::size_t damaged = static_cast<std::size_t>(c.page == kBeforeLast ? pages.size() - 2 : c.page);
    // The first page lost, and the position where the sound before the loss ends: a file
    // of a join whose first sound page is lost keeps nothing of its own before it.
    const std::size_t firstLost = damaged + 1 - c.inRow;
    const std::int64_t keptEnd = c.page != -1 && firstLost > 0 ? pages[firstLost - 1].granule : 0;
    std::vector<unsigned char> bytes = *c.whole;
    if (c.jump != 0) {
        for (std::size_t i = 2; i < pages.size(); ++i)
            for (int b = 0; b < 8; ++b)
                bytes[pages[i].at + 6 + b] = static_cast<unsigned char>((pages[i].granule + c.jump) >> (8 * b));
        testsupport::RechecksumOggPages(bytes);
    }
    // From the last on, so the offsets of the ones before stay good.
    for (std::size_t i = damaged + 1; c.page != -1 && c.spread == kThePage && i-- > firstLost;)
        testsupport::DamageOggPage(bytes, pages[i].at, c.damage);
    if (c.page != -1 && c.spread != kThePage)
        testsupport::DamageSoundButOnePage(bytes, damaged, c.damage, c.spread == kAllButThePageAlone);
    const std::string path = dir.Write("damaged.ogg", bytes);
    std::unique_ptr<OggClipSource> reference = OggClipSource::Open(dir.Write("whole.ogg", *c.whole), c.start);
    ASSERT_TRUE(reference);
    const std::vector<std::int32_t> whole = Frames(*reference);
    // Where the damaged stream's positions count from among the frames handed out: after
    // the links before it (a clip placed by granule counts from the file's time 0). Files
    // joined under one serial number are one link, timed as one.
    std::size_t base = 0;
    std::uint64_t baseMs = 0;
    std::size_t inLink = 0; // frames of the damaged stream's link before it
    for (std::size_t k = 0; k < c.link; ++k) {
        const std::size_t length = static_cast<std::size_t>(streams[k].pages.back().granule);
        base += length;
        inLink += length;
        if (streams[k + 1].serial != streams[k].serial) {
            baseMs += static_cast<std::uint64_t>(inLink) * 1000 / streams[k].rate;
            inLink = 0;
        }
    }
    std::string line = c.line ? c.line : "";
    const std::uint32_t rate = streams[c.link].rate;
    if (c.expect == kFilled) {
        // Where the silence starts, on the clip's time line.
        const std::uint64_t atMs = baseMs + (inLink + static_cast<std::uint64_t>(keptEnd)) * 1000 / rate;
        line = "sound lost at " + std::to_string(atMs) + " ms; " + line;
    }
    std::size_t silentFrames = 0; // kFilled: the span that went silent
    std::vector<std::string> lines;

    testsupport::DebugCapture debug;
    std::unique_ptr<OggClipSource> source = OggClipSource::Open(path, c.start);
    ASSERT_TRUE(source);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "first pass" : "after a rewind");
        const std::vector<std::int32_t> got = Frames(*source);
        const std::size_t frames = got.size() / 2;
        // Each fault is told once a pass, not again where the clip ends.
        std::vector<std::string> told;
        for (const std::string& l : debug.Lines()) {
            // Each seam of a join has its own line, told by where it is.
            const bool seam = c.seamLine && l.find(c.seamLine) != std::string::npos;
            std::string fault = l;
            const std::size_t at = fault.find(" at ");
            if (at != std::string::npos && !seam) fault.erase(at, fault.find(" ms", at) - at);
            EXPECT_TRUE(std::find(told.begin(), told.end(), fault) == told.end()) << "told again: " << l;
            told.push_back(fault);
            lines.push_back(l);
        }
        debug.Clear();
        switch (c.expect) {
        case kSame:
            EXPECT_EQ(whole.size(), got.size());
            EXPECT_TRUE(got == whole);
            break;
        case kFilled: {
            // As it was up to the end of the page before the lost one; then silence for
            // the lost page and the packet after it (which laps a block from before the
            // gap); from there on the whole file's frames at their places, to the same end.
            EXPECT_EQ(whole.size(), got.size());
            const std::size_t from = base + static_cast<std::size_t>(keptEnd);
            const std::size_t lostTo = base + static_cast<std::size_t>(pages[damaged].granule);
            const std::size_t end = base + static_cast<std::size_t>(pages.back().granule);
            const std::size_t packet = streams[c.link].longestPacket;
            EXPECT_TRUE(SameFrames(got, 0, whole, 0, from));
            std::size_t to = from;
            while (to < frames && got[2 * to] == 0 && got[2 * to + 1] == 0) ++to;
            ASSERT_LT(to, end);
            // After a hole the decoder cannot cut the stream's last packet to its position
            // (it knows no position before it): with the stream still ending on time, the
            // last page's sound may come up to a packet early.
            std::size_t early = 0;
            if (damaged + 2 == pages.size())
                while (early < packet && !SameFrames(got, to, whole, to + early, 64)) ++early;
            EXPECT_GT(to + early, lostTo) << "silence from " << from;
            EXPECT_LE(to + early, lostTo + packet) << "silence from " << from;
            silentFrames = to - from;
            EXPECT_TRUE(SameFrames(got, to, whole, to + early, end - to - early));
            // What follows (the next link) as it was.
            EXPECT_TRUE(SameFrames(got, end, whole, end, frames - end));
            break;
        }
        case kLate: {
            // The second page's samples as in the whole file: at once, or, placed by
            // granule, after as much silence as their place in it.
            std::unique_ptr<OggClipSource> placed = OggClipSource::Open(path, OggClipSource::kByGranule);
            ASSERT_TRUE(placed);
            const std::size_t late = static_cast<std::size_t>(placed->LeadIn());
            const std::size_t silent = c.start == OggClipSource::kByGranule ? late : 0;
            ASSERT_EQ(whole.size() / 2 - late + silent, frames);
            for (std::size_t i = 0; i < 2 * silent; ++i) ASSERT_EQ(0, got[i]) << "frame " << i / 2;
            // When the page left is the last, its last packet is not cut (as after a hole):
            // its sound may come up to a block early.
            std::size_t early = 0;
            if (pages.size() == 2)
                while (early < 1024 && !SameFrames(got, silent, whole, late + early, 64)) ++early;
            EXPECT_GE(late + early, static_cast<std::size_t>(pages[0].granule));
            EXPECT_LE(late + early, static_cast<std::size_t>(pages[0].granule) + 1024);
            EXPECT_TRUE(SameFrames(got, silent, whole, late + early, frames - silent - early));
            break;
        }
        case kOnlyPage: {
            // Silence up to where the page's sound begins (its first packet only primes the
            // decoder), then its sound as in the whole file, up to its position.
            const std::size_t end = base + static_cast<std::size_t>(pages[damaged].granule);
            const std::size_t from = static_cast<std::size_t>(source->LeadIn());
            ASSERT_EQ(end, frames);
            EXPECT_GT(from, base + static_cast<std::size_t>(pages[damaged - 1].granule));
            EXPECT_LT(from, end);
            for (std::size_t i = 0; i < 2 * from; ++i) ASSERT_EQ(0, got[i]) << "frame " << i / 2;
            EXPECT_TRUE(SameFrames(got, from, whole, from, end - from));
            break;
        }
        case kClosedUp: {
            // As it was up to the lost page; the last page's sound then comes at once, up to
            // a block more of it (its last packet not cut after the hole).
            const std::size_t from = base + static_cast<std::size_t>(keptEnd);
            const std::size_t lost = static_cast<std::size_t>(pages[damaged].granule - keptEnd);
            EXPECT_TRUE(SameFrames(got, 0, whole, 0, from));
            EXPECT_GE(frames + lost, whole.size() / 2);
            EXPECT_LE(frames + lost, whole.size() / 2 + 1024);
            break;
        }
        case kEnded: {
            const std::size_t from = base + static_cast<std::size_t>(keptEnd);
            EXPECT_EQ(from, frames);
            EXPECT_TRUE(SameFrames(got, 0, whole, 0, from));
            break;
        }
        case kShifted: {
            ASSERT_GE(pages.size(), 3u);
            // Silence as long as the jump, within the page that made it; the rest of the
            // file as it was, that much later.
            const std::size_t jump = static_cast<std::size_t>(c.jump);
            ASSERT_EQ(whole.size() / 2 + jump, frames);
            const std::size_t before = static_cast<std::size_t>(pages[1].granule);
            const std::size_t after = static_cast<std::size_t>(pages[2].granule);
            EXPECT_TRUE(SameFrames(got, 0, whole, 0, before));
            std::size_t zeros = 0, longest = 0;
            for (std::size_t i = before; i < after + jump; ++i) {
                zeros = got[2 * i] == 0 && got[2 * i + 1] == 0 ? zeros + 1 : 0;
                longest = std::max(longest, zeros);
            }
            EXPECT_GE(longest, jump);
            EXPECT_TRUE(SameFrames(got, after + jump, whole, after, frames - after - jump));
            break;
        }
        }
        ASSERT_TRUE(source->Rewind());
    }
    for (const std::string& l : debug.Lines()) lines.push_back(l);
    if (c.seamLine) {
        // Each seam the clip reaches is told where it is on the clip's time line.
        const std::string named = "OggClipSource: " + path + ": ";
        std::size_t seamFrames = 0;
        std::uint64_t linkMs = 0;
        std::size_t inLinkFrames = 0;
        for (std::size_t k = 1; k < streams.size(); ++k) {
            const std::size_t length = static_cast<std::size_t>(streams[k - 1].pages.back().granule);
            seamFrames += length;
            inLinkFrames += length;
            if (streams[k].serial != streams[k - 1].serial) {
                linkMs += static_cast<std::uint64_t>(inLinkFrames) * 1000 / streams[k - 1].rate;
                inLinkFrames = 0;
                continue;
            }
            if (seamFrames > whole.size() / 2) break;
            const std::string at =
                "at " + std::to_string(linkMs + static_cast<std::uint64_t>(inLinkFrames) * 1000 / streams[k - 1].rate) +
                " ms under the same serial number";
            bool found = false;
            for (const std::string& l : lines)
                found = found || (l.find(named) == 0 && l.find(c.seamLine) != std::string::npos &&
                                  l.find(at) != std::string::npos);
            EXPECT_TRUE(found) << "no line naming the file and saying \"" << at << "\" and \"" << c.seamLine << "\"";
        }
        // Nothing else is wrong with a join whose lost page is filled: no line may say more.
        for (const std::string& l : lines) {
            if (c.expect != kFilled) continue;
            EXPECT_TRUE(l.find(c.seamLine) != std::string::npos || l.find(line) != std::string::npos) << l;
        }
    }
    if (c.line) {
        const std::string named = "OggClipSource: " + path + ": ";
        bool found = false;
        for (const std::string& l : lines) {
            if (l.find(named) == std::string::npos || l.find(line) == std::string::npos) continue;
            found = true;
            // The line gives the span that went silent (to the ms, rounded either way).
            if (c.expect == kFilled) {
                const double saidMs = std::stod(l.substr(l.find(named) + named.size()));
                EXPECT_NEAR(static_cast<double>(silentFrames) * 1000 / rate, saidMs, 1.0) << l;
            }
        }
        EXPECT_TRUE(found) << "no line naming the file and saying \"" << line << "\"";
    } else {
        EXPECT_TRUE(lines.empty()) << lines.front();
    }
}

// A damaged page in a Vorbis stream (a bad checksum, or the page gone, as a broken copy
// leaves it) loses its packets: the samples after it keep the places their granule
// positions give them, with silence for what was lost and a line naming the file, so the
// clip lasts as long as the whole one and ends with the same samples; the line gives the
// span that went silent. A lost first page cannot be told from a late start, however far
// into the file the next page lies; positions that jump too far, or go back, are damage:
// played on with a line, except that positions going back after a hole end the clip. Each
// fault is told once, and each case plays the same again after a rewind, also when so
// many pages are lost that the seek back finds nothing to start from.
TEST(OggClipSource, DamagedPagesAreFilledWithSilenceByGranulePositions) {
    using testsupport::TheoraVideoSpec;
    const std::vector<std::int16_t> tone = testsupport::HissingSineWave(22050 * 5, 1, 22050, 440.0);
    const std::vector<unsigned char> plain = testsupport::MakeOggVorbis(tone, 1, 22050);
    const std::vector<unsigned char> chain = testsupport::MakeChainedOggVorbis(
        {testsupport::OggLink{testsupport::HissingSineWave(44100 * 2, 2, 44100, 440.0), 2, 44100},
         testsupport::OggLink{tone, 1, 22050}});
    // Short clips have few pages: three, and two.
    const std::vector<unsigned char> threePages =
        testsupport::MakeOggVorbis(testsupport::HissingSineWave(44100 * 11 / 10, 2, 44100, 440.0), 2, 44100);
    const std::vector<unsigned char> twoPages =
        testsupport::MakeOggVorbis(testsupport::HissingSineWave(44100 * 7 / 10, 2, 44100, 440.0), 2, 44100);
    // A steady tone at a low rate fills a page every 7.6 s.
    const std::vector<unsigned char> longPages =
        testsupport::MakeOggVorbis(testsupport::SineWave(8000 * 40, 1, 8000, 440.0), 1, 8000);
    // The sound behind 5 MB of another stream's pages from its second data page on, as in a
    // large video.
    std::vector<unsigned char> bulky = plain;
    {
        const testsupport::OggStreamPages data = testsupport::MakeDataStreamPages(5u << 20);
        const std::size_t secondDataPage = AudioStreams(plain)[0].pages[1].at;
        bulky.insert(bulky.begin() + static_cast<std::ptrdiff_t>(secondDataPage), data.rest.begin(), data.rest.end());
        // Among the first pages: after the sound's.
        const std::size_t afterFirstPages = testsupport::OggPageOffsets(plain)[1];
        bulky.insert(bulky.begin() + static_cast<std::ptrdiff_t>(afterFirstPages), data.first.begin(),
                     data.first.end());
    }
    // A video's sound track that starts at 0.5 s, a page every ten packets.
    TheoraVideoSpec video;
    video.width = 16;
    video.height = 16;
    video.quality = 20;
    video.frames.assign(30, testsupport::VideoPicture::Solid(16, 16, testsupport::VideoRgb{200, 20, 20}));
    video.sound = tone;
    video.soundStartSample = 11025;
    video.soundPacketsPerPage = 10;
    const std::vector<unsigned char> track = testsupport::MakeOggTheora(video);

    const TheoraVideoSpec::PageDamage kChecksum = TheoraVideoSpec::kBadChecksum;
    const TheoraVideoSpec::PageDamage kDropped = TheoraVideoSpec::kDropped;
    const OggClipSource::Start kAtOnce = OggClipSource::kAtOnce;
    const OggClipSource::Start kByGranule = OggClipSource::kByGranule;
    const char* const kFilledLine = "silence in its place";
    const char* const kSeekLine = "opened again to rewind";
    const DamageCase cases[] = {
        {"whole", &plain, 0, -1, kChecksum, 0, kAtOnce, kSame, nullptr},
        {"whole chain", &chain, 1, -1, kChecksum, 0, kAtOnce, kSame, nullptr},
        {"whole track starting late", &track, 0, -1, kChecksum, 0, kByGranule, kSame, nullptr},
        {"a page with a bad checksum", &plain, 0, 2, kChecksum, 0, kAtOnce, kFilled, kFilledLine},
        {"a page left out", &plain, 0, 2, kDropped, 0, kAtOnce, kFilled, kFilledLine},
        {"a page left out in the second link of a chain", &chain, 1, 2, kDropped, 0, kAtOnce, kFilled, kFilledLine},
        {"a page with a bad checksum in a track starting late", &track, 0, 3, kChecksum, 0, kByGranule, kFilled,
         kFilledLine},
        {"the page before the last with a bad checksum", &plain, 0, kBeforeLast, kChecksum, 0, kAtOnce, kFilled,
         kFilledLine},
        {"the page before the last left out", &plain, 0, kBeforeLast, kDropped, 0, kAtOnce, kFilled, kFilledLine},
        {"the page before the last of a chain's first link left out", &chain, 0, kBeforeLast, kDropped, 0, kAtOnce,
         kFilled, kFilledLine},
        {"the page before the last of a track starting late", &track, 0, kBeforeLast, kChecksum, 0, kByGranule,
         kFilled, kFilledLine},
        {"the page before the last of a short clip", &threePages, 0, kBeforeLast, kDropped, 0, kAtOnce, kFilled,
         kFilledLine},
        {"the first page left out", &plain, 0, 0, kDropped, 0, kAtOnce, kLate, nullptr},
        {"the first page left out, placed by granule", &plain, 0, 0, kDropped, 0, kByGranule, kLate, nullptr},
        {"the first page left out before 5 MB of another stream, placed by granule", &bulky, 0, 0, kDropped, 0,
         kByGranule, kLate, nullptr},
        // Of two pages the one before the last is the first: a late start.
        {"the first of a short clip's two pages left out, placed by granule", &twoPages, 0, kBeforeLast, kDropped, 0,
         kByGranule, kLate, nullptr},
        {"positions that jump 2 s", &plain, 0, -1, kChecksum, 22050 * 2, kAtOnce, kShifted, kFilledLine},
        {"positions that jump 20 s", &plain, 0, -1, kChecksum, 22050 * 20, kAtOnce, kSame, "positions jump"},
        {"positions that go back 1 s", &plain, 0, -1, kChecksum, -22050, kAtOnce, kSame, "positions go back"},
        // After a hole, positions that go back are another stream's under the same serial
        // number: its packets would decode to noise.
        {"a page left out, then positions that go back", &plain, 0, 2, kDropped, -22050 * 2, kAtOnce, kEnded,
         "not the stream its headers describe; the clip ends there"},
        // More than 10 s lost where only the link's length shows it.
        {"two pages of 15 s in all left out just before the last", &longPages, 0, kBeforeLast, kDropped, 0, kAtOnce,
         kClosedUp, "the sound's positions jump by", kThePage, 2},
        // The seek back to the start finds no sound page with a position before the last
        // one it knows of: the clip is opened again instead.
        {"every page of a track lost but the one before the last", &track, 0, kBeforeLast, kChecksum, 0, kByGranule,
         kOnlyPage, kSeekLine, kAllButThePage},
        {"every page of a track lost but one, with the pictures' pages before it but the first", &track, 0, 5,
         kChecksum, 0, kByGranule, kOnlyPage, kSeekLine, kAllButThePageAlone},
    };
    testsupport::TempDir dir;
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayDamaged(c, dir);
    }
}

// Files joined end to end under one serial number read as one stream whose headers come
// again at each seam. A page lost inside a file, also the first or second sound page after a
// seam, is an ordinary loss: silence over it where the file's positions say, one line giving
// the span, each seam told where it is, and the files after it on time. A page lost just
// before a file's last page is placed by that page's position, as in a plain file; where
// other headers follow, the clip still ends there, after the file's whole length. So it goes
// in a join that is a later link of a chain, or that another link follows.
TEST(OggClipSource, PagesLostInsideTheFilesOfAJoinAreFilledWithSilence) {
    using testsupport::TheoraVideoSpec;
    struct FileSpec {
        std::uint32_t rate;
        unsigned channels;
        std::uint32_t ms;
        float quality = testsupport::kVorbisQuality;
        bool newLink = false; // under a serial number of its own: the next link of a chain
    };
    const float q = testsupport::kVorbisQuality;
    struct Join {
        const char* name;
        std::vector<FileSpec> files;
        const char* seamLine; // what the line at each seam says
    };
    const char* const kPlaysOn = "under the same serial number; played on as a new part";
    const Join joins[] = {
        {"two stereo files at 44100 Hz", {{44100, 2, 3000}, {44100, 2, 3000}}, kPlaysOn},
        {"two mono files at 8000 Hz", {{8000, 1, 5000}, {8000, 1, 5000}}, kPlaysOn},
        {"two stereo files at 16000 Hz", {{16000, 2, 4000}, {16000, 2, 4000}}, kPlaysOn},
        {"two mono files at 32000 Hz", {{32000, 1, 2000}, {32000, 1, 2000}}, kPlaysOn},
        {"three mono files at 22050 Hz", {{22050, 1, 3000}, {22050, 1, 3000}, {22050, 1, 3000}}, kPlaysOn},
        {"three stereo files at 48000 Hz", {{48000, 2, 2000}, {48000, 2, 2000}, {48000, 2, 2000}}, kPlaysOn},
        // (libvorbisenc leaks a setup block for 5.1 at 44100 Hz and above.)
        {"two 5.1 files at 32000 Hz", {{32000, 6, 2000}, {32000, 6, 2000}}, kPlaysOn},
        {"a link at 22050 Hz, then two files joined at 44100 Hz",
         {{22050, 1, 3000}, {44100, 2, 2000, q, true}, {44100, 2, 2000}}, kPlaysOn},
        {"two files joined at 44100 Hz, then a link at 22050 Hz",
         {{44100, 2, 2000}, {44100, 2, 2000}, {22050, 1, 3000, q, true}}, kPlaysOn},
        // Other headers after the damaged file: the clip ends where it does.
        {"stereo at 44100 Hz, then mono at 22050 Hz", {{44100, 2, 3000}, {22050, 1, 2000}},
         "other headers (22050 Hz mono after 44100 Hz stereo); the clip ends there"},
        {"mono at 8000 Hz, then stereo at 48000 Hz", {{8000, 1, 5000}, {48000, 2, 1000}},
         "other headers (48000 Hz stereo after 8000 Hz mono); the clip ends there"},
        {"stereo at 44100 Hz, then other codebooks", {{44100, 2, 3000}, {44100, 2, 1000, 0.9f}},
         "other headers (other codebooks at 44100 Hz stereo); the clip ends there"},
    };
    // Which page of which file is lost: each file after a seam loses its first sound page
    // (dropped or damaged) or its second; any file its page before the last (in a link of
    // its own too: the same as in a chain).
    struct Loss {
        const char* name;
        int page;
        TheoraVideoSpec::PageDamage damage;
        bool afterSeam; // only in a file after a seam
    };
    const Loss losses[] = {
        {"first sound page left out", 0, TheoraVideoSpec::kDropped, true},
        {"first sound page with a bad checksum", 0, TheoraVideoSpec::kBadChecksum, true},
        {"second sound page left out", 1, TheoraVideoSpec::kDropped, true},
        {"page before the last left out", kBeforeLast, TheoraVideoSpec::kDropped, false},
        {"page before the last with a bad checksum", kBeforeLast, TheoraVideoSpec::kBadChecksum, false},
    };
    testsupport::TempDir dir;
    for (const Join& join : joins) {
        std::vector<testsupport::OggLink> links;
        for (const FileSpec& spec : join.files) {
            const std::size_t frames = static_cast<std::size_t>(spec.rate) * spec.ms / 1000;
            links.push_back(testsupport::OggLink{
                testsupport::HissingSineWave(frames, spec.channels, spec.rate, 440.0), spec.channels, spec.rate,
                spec.quality, !spec.newLink});
        }
        const std::vector<unsigned char> joined = testsupport::MakeChainedOggVorbis(links);
        // With other headers after a file, nothing after it plays.
        const bool endsAtSeam = join.seamLine != kPlaysOn;
        const std::size_t played = endsAtSeam ? join.files.size() - 1 : join.files.size();
        for (std::size_t file = 0; file < played; ++file) {
            for (const Loss& loss : losses) {
                if (loss.afterSeam && (file == 0 || join.files[file].newLink)) continue;
                const std::string name =
                    std::string(join.name) + ": file " + std::to_string(file + 1) + ", " + loss.name;
                SCOPED_TRACE(name);
                DamageCase c{name.c_str(), &joined, file, loss.page, loss.damage, 0, OggClipSource::kAtOnce,
                             kFilled, "silence in its place"};
                c.seamLine = join.seamLine;
                PlayDamaged(c, dir);
            }
        }
    }
}

} // namespace
