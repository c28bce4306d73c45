// Chained Ogg files (several logical streams one after another, as joining files gives):
// every link plays at its own rate and channel count, from the decoder through the mixer
// to the service's output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/CAudioKiv.h"
#include "platform/audio/OggClipSource.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/OggWriter.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TheoraWriter.h"
#include "tests/support/WavWriter.h"

namespace {

using platform::audio::AudioMixer;
using platform::audio::ClipEnd;
using platform::audio::ClipParams;
using platform::audio::OggClipSource;
using testsupport::OggLink;

const double kTone = 440.0;

struct LinkSpec {
    std::uint32_t rate;
    unsigned channels;
    std::uint32_t ms;
    float quality = testsupport::kVorbisQuality;
};

// A 440 Hz tone in every link (both sides of a stereo link).
std::vector<OggLink> Links(const std::vector<LinkSpec>& specs) {
    std::vector<OggLink> links;
    for (const LinkSpec& s : specs) {
        const std::size_t frames = static_cast<std::size_t>(s.rate) * s.ms / 1000;
        std::vector<std::int16_t> tone = testsupport::SineWave(frames, s.channels, s.rate, kTone, 12000.0);
        for (std::size_t i = 1; i < tone.size() && s.channels == 2; i += 2) tone[i] = tone[i - 1];
        links.push_back(OggLink{tone, s.channels, s.rate, s.quality});
    }
    return links;
}

std::string Describe(const std::vector<LinkSpec>& specs) {
    std::string text;
    for (const LinkSpec& s : specs) {
        if (!text.empty()) text += " + ";
        text += std::to_string(s.ms) + " ms at " + std::to_string(s.rate) + " Hz " + (s.channels == 1 ? "mono" : "stereo");
        if (s.quality != testsupport::kVorbisQuality) text += " of quality " + std::to_string(s.quality);
    }
    return text;
}

// The chains the tests play: a drop of rate after the output's own, low first links
// before the output's rate (a short one too), three rates, a short low link in the
// middle, and one rate with a change of channels.
const std::vector<std::vector<LinkSpec>>& Chains() {
    static const std::vector<std::vector<LinkSpec>> s_chains = {
        {{44100, 2, 2000}, {8000, 1, 2000}},
        {{8000, 1, 2000}, {44100, 2, 2000}},
        {{8000, 1, 300}, {44100, 2, 1000}},
        {{22050, 1, 700}, {48000, 2, 600}, {16000, 1, 500}},
        {{44100, 2, 500}, {8000, 1, 300}, {22050, 1, 500}},
        {{44100, 1, 500}, {44100, 2, 500}},
    };
    return s_chains;
}

// Frequency of the left side over [from, to) frames by its zero crossings.
double Pitch(const std::vector<std::int16_t>& stereo, std::size_t from, std::size_t to, std::uint32_t rate) {
    std::size_t crossings = 0;
    for (std::size_t i = from + 1; i < to && 2 * i < stereo.size(); ++i)
        crossings += (stereo[2 * (i - 1)] < 0) != (stereo[2 * i] < 0);
    return crossings / 2.0 * rate / static_cast<double>(to - from);
}

// Index of the last frame whose left side is louder than a faint level, plus one.
std::size_t SoundingEnd(const std::vector<std::int16_t>& stereo) {
    std::size_t end = 0;
    for (std::size_t i = 0; 2 * i < stereo.size(); ++i)
        if (std::abs(stereo[2 * i]) > 500) end = i + 1;
    return end;
}

// Checks a mix of a chain at rate: each link lasts its own time and carries the tone at
// its pitch, the right side too; the whole sounds as long as its links together.
void ExpectChainPlayed(const std::vector<LinkSpec>& chain, const std::vector<std::int16_t>& out, std::uint32_t rate) {
    std::size_t start = 0;
    std::uint32_t totalMs = 0;
    for (std::size_t k = 0; k < chain.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "link " << k);
        const std::size_t length = static_cast<std::size_t>(rate) * chain[k].ms / 1000;
        // Away from the joins, where the filters and the codec's windows overlap.
        const std::size_t margin = rate / 20;
        EXPECT_NEAR(kTone, Pitch(out, start + margin, start + length - margin, rate), kTone * 0.02);
        double left = 0, right = 0;
        for (std::size_t i = start + margin; i < start + length - margin && 2 * i + 1 < out.size(); ++i) {
            left += std::abs(out[2 * i]);
            right += std::abs(out[2 * i + 1]);
        }
        EXPECT_GT(left, 5000.0 * static_cast<double>(length - 2 * margin));
        EXPECT_NEAR(left, right, left * 0.05);
        start += length;
        totalMs += chain[k].ms;
    }
    EXPECT_NEAR(static_cast<double>(totalMs), SoundingEnd(out) * 1000.0 / rate, 15.0);
}

// The file's clip mixed to its end (once, or looped once more) at the output's rate; the
// clip must start and end once.
std::vector<std::int16_t> MixWhole(const std::string& path, std::uint32_t rate, bool looped) {
    AudioMixer mixer(rate);
    std::vector<ClipEnd> ends;
    ClipParams params;
    if (looped) {
        params.options |= Vornak::Tavi::kAudioOptionsLooped;
        params.payload = 1;
    }
    std::vector<std::int16_t> out;
    EXPECT_NE(Vornak::Tavi::kNoAudioID, mixer.Start(OggClipSource::Open(path), params, ends));
    std::vector<std::int16_t> block(2 * 1000);
    for (int i = 0; i < 1000 && mixer.ClipCount() > 0; ++i) {
        mixer.Mix(block.data(), 1000, ends);
        out.insert(out.end(), block.begin(), block.end());
    }
    EXPECT_EQ(1u, ends.size());
    return out;
}

TEST(OggClipSource, ChainedLinksDecodeWholeAtTheirOwnRates) {
    testsupport::TempDir dir;
    for (const auto& chain : Chains()) {
        SCOPED_TRACE(Describe(chain));
        const std::string path = dir.Write("chain.ogg", testsupport::MakeChainedOggVorbis(Links(chain)));
        std::unique_ptr<OggClipSource> source = OggClipSource::Open(path);
        ASSERT_TRUE(source);
        EXPECT_EQ(chain[0].rate, source->Rate());
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass == 0 ? "first pass" : "after a rewind");
            // Runs of frames at one rate, in order.
            std::vector<std::pair<std::uint32_t, std::size_t>> runs;
            std::int32_t left = 0, right = 0;
            while (source->Next(left, right)) {
                if (runs.empty() || runs.back().first != source->Rate()) runs.push_back({source->Rate(), 0});
                ++runs.back().second;
            }
            std::vector<std::pair<std::uint32_t, std::size_t>> want;
            for (const LinkSpec& s : chain) {
                const std::size_t frames = static_cast<std::size_t>(s.rate) * s.ms / 1000;
                if (!want.empty() && want.back().first == s.rate)
                    want.back().second += frames;
                else
                    want.push_back({s.rate, frames});
            }
            EXPECT_EQ(want, runs);
            ASSERT_TRUE(source->Rewind());
        }
    }
}

TEST(AudioMixer, ChainedOggPlaysEveryLinkAtItsPitchForItsTime) {
    testsupport::TempDir dir;
    // The headless output's rate, and one a sound card may give the window backend; once,
    // and looped once more (the last link leads back into the first).
    for (const auto& chain : Chains()) {
        const std::string path = dir.Write("chain.ogg", testsupport::MakeChainedOggVorbis(Links(chain)));
        for (std::uint32_t rate : {44100u, 48000u}) {
            for (bool looped : {false, true}) {
                SCOPED_TRACE(testing::Message() << Describe(chain) << " into " << rate << " Hz"
                                                << (looped ? ", looped" : ""));
                const std::vector<std::int16_t> out = MixWhole(path, rate, looped);
                std::vector<LinkSpec> heard = chain;
                if (looped) heard.insert(heard.end(), chain.begin(), chain.end());
                ExpectChainPlayed(heard, out, rate);
            }
        }
    }
}

// Files joined end to end that share a serial number (against the Ogg rules) read as one
// stream whose headers come again. With the same headers the second file plays on as a
// new part; with others (rate, channels or codebooks), or with the second file's first
// page or codebooks lost, the first file's decoder would make noise of it (bursts at full
// scale), so the clip ends where the first file ends, with a line naming the file.
TEST(AudioMixer, FilesJoinedUnderOneSerialNumberNeverPlayNoise) {
    using testsupport::TheoraVideoSpec;
    struct Case {
        std::vector<LinkSpec> chain;
        bool playsOn;
        const char* line;
        int lostPage = -1; // of the second file, from 0 (its headers' pages are 0 and 1)
        TheoraVideoSpec::PageDamage damage = TheoraVideoSpec::kDropped;
    };
    const char* const kOnAsNewPart = "begins again at 1000 ms under the same serial number; played on as a new part";
    const Case cases[] = {
        {{{44100, 2, 1000}, {8000, 1, 1000}}, false, "other headers (8000 Hz mono after 44100 Hz stereo)"},
        {{{8000, 1, 1000}, {44100, 2, 1000}}, false, "other headers (44100 Hz stereo after 8000 Hz mono)"},
        {{{44100, 1, 1000}, {44100, 2, 1000}}, false, "other headers (44100 Hz stereo after 44100 Hz mono)"},
        {{{44100, 2, 1000}, {44100, 2, 1000, 0.9f}}, false, "other headers (other codebooks at 44100 Hz stereo)"},
        {{{44100, 2, 1000}, {44100, 2, 1000}}, true, kOnAsNewPart},
        {{{22050, 1, 1000}, {22050, 1, 1000}, {22050, 1, 500}}, true, kOnAsNewPart},
        {{{44100, 2, 1000}, {8000, 1, 1000}}, false, "at 1000 ms under the same serial number with its first page lost", 0},
        {{{44100, 2, 1000}, {8000, 1, 1000}}, false, "at 1000 ms under the same serial number with its first page lost", 0,
         TheoraVideoSpec::kBadChecksum},
        {{{44100, 2, 1000}, {44100, 2, 1000}}, false, "at 1000 ms under the same serial number with its codebooks lost", 1},
    };
    testsupport::TempDir dir;
    // Every frame a file gives, left and right.
    const auto frames = [](const std::string& file) {
        std::vector<std::int32_t> all;
        std::unique_ptr<OggClipSource> source = OggClipSource::Open(file);
        std::int32_t left = 0, right = 0;
        while (source && source->Next(left, right)) all.insert(all.end(), {left, right});
        return all;
    };
    for (const Case& c : cases) {
        const std::vector<OggLink> links = Links(c.chain);
        std::vector<unsigned char> joined = testsupport::MakeChainedOggVorbis(links, true);
        if (c.lostPage >= 0) {
            // The second file starts where the first alone ends.
            const std::size_t second = testsupport::MakeChainedOggVorbis({links[0]}).size();
            const std::vector<std::size_t> pages = testsupport::OggPageOffsets(joined);
            const std::size_t first = std::lower_bound(pages.begin(), pages.end(), second) - pages.begin();
            testsupport::DamageOggPage(joined, pages[first + c.lostPage], c.damage);
        }
        const std::string path = dir.Write("joined.ogg", joined);
        {
            // The frames of the files played one by one, as far as the clip goes.
            SCOPED_TRACE(Describe(c.chain) + (c.lostPage < 0 ? "" : ", a page of the second lost"));
            std::vector<std::int32_t> apart;
            for (std::size_t k = 0; k < (c.playsOn ? links.size() : 1); ++k) {
                const std::vector<std::int32_t> one =
                    frames(dir.Write("one.ogg", testsupport::MakeChainedOggVorbis({links[k]})));
                apart.insert(apart.end(), one.begin(), one.end());
            }
            EXPECT_TRUE(frames(path) == apart);
        }
        for (bool looped : {false, true}) {
            SCOPED_TRACE(testing::Message() << Describe(c.chain) << (c.lostPage < 0 ? "" : ", a page of the second lost")
                                            << (looped ? ", looped" : ""));
            testsupport::DebugCapture debug;
            const std::vector<std::int16_t> out = MixWhole(path, 44100, looped);
            std::size_t loudest = 0;
            for (std::int16_t sample : out) loudest = std::max<std::size_t>(loudest, std::abs(sample));
            EXPECT_LT(loudest, 16000u);
            std::vector<LinkSpec> heard = c.chain;
            if (!c.playsOn) heard.resize(1);
            const std::vector<LinkSpec> pass = heard;
            if (looped) heard.insert(heard.end(), pass.begin(), pass.end());
            ExpectChainPlayed(heard, out, 44100);
            bool named = false;
            for (const std::string& line : debug.Lines())
                named = named || (line.find("OggClipSource: " + path + ": ") == 0 && line.find(c.line) != std::string::npos);
            EXPECT_TRUE(named) << "no line naming the file and saying \"" << c.line << "\"";
        }
    }
}

// As the engine starts a streamed clip, through the service's headless output: the clip
// ends when its last link has played, and the capture holds every link at its pitch.
TEST(AudioKiv, ChainedOggLastsAllItsLinksThroughTheService) {
    testsupport::ProfileScope profile;
    profile->backend = platform::Backend::Headless;
    testsupport::ManualClockScope clock(1000);
    testsupport::TempDir dir;
    const std::vector<LinkSpec> chain = {{44100, 2, 1000}, {8000, 1, 1000}};
    const std::string file = dir.Write("Joined.ogg", testsupport::MakeChainedOggVorbis(Links(chain)));
    Vornak::Tavi::CAudioKiv audio;
    ASSERT_TRUE(platform::audio::StartCapture(dir / "heard.wav"));
    const Vornak::Tavi::tAudioID id =
        audio.StartAudio(file, 100, 1, 0, nullptr, 0, Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete);
    ASSERT_NE(Vornak::Tavi::kNoAudioID, id);
    clock.Advance(1990);
    platform::audio::Sync();
    EXPECT_TRUE(audio.IsAudioPlaying(id));
    clock.Advance(30);
    platform::audio::Sync();
    EXPECT_FALSE(audio.IsAudioPlaying(id));
    ASSERT_TRUE(platform::audio::StopCapture());

    const std::vector<unsigned char> wav = testsupport::ReadFileBytes(dir / "heard.wav");
    ASSERT_GT(wav.size(), 44u);
    std::vector<std::int16_t> heard((wav.size() - 44) / 2);
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] = static_cast<std::int16_t>(wav[44 + 2 * i] | (wav[45 + 2 * i] << 8));
    ExpectChainPlayed(chain, heard, platform::audio::OutputRate());
}

} // namespace
