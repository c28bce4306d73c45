#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/MemoryClipSource.h"
#include "tests/support/WavWriter.h"

namespace {

using platform::audio::AudioMixer;
using platform::audio::ClipEnd;
using platform::audio::ClipParams;
using platform::audio::MemoryClipSource;
using Vornak::Tavi::kNoAudioID;
using Vornak::Tavi::tAudioID;

const std::uint32_t kRate = 44100;

struct Clip {
    std::vector<unsigned char> bytes;
    std::unique_ptr<MemoryClipSource> Source(std::uint32_t rate, unsigned channels = 1) const {
        return std::unique_ptr<MemoryClipSource>(new MemoryClipSource(bytes.data(), bytes.size(), channels, rate));
    }
};

Clip Constant(std::size_t frames, std::int16_t value, unsigned channels = 1) {
    return Clip{testsupport::SampleBytes(std::vector<std::int16_t>(frames * channels, value))};
}

// Mixes in blocks until the clip count drops to 0 or limit frames are done; returns the
// frames mixed and appends the output.
std::size_t MixUntilQuiet(AudioMixer& mixer, std::vector<std::int16_t>& out, std::vector<ClipEnd>& ends,
                          std::size_t block, std::size_t limit) {
    std::size_t done = 0;
    std::vector<std::int16_t> buffer(2 * block);
    while (mixer.ClipCount() > 0 && done < limit) {
        mixer.Mix(buffer.data(), block, ends);
        out.insert(out.end(), buffer.begin(), buffer.end());
        done += block;
    }
    return done;
}

ClipParams Looping(std::uint32_t passes) {
    ClipParams p;
    p.options = Vornak::Tavi::kAudioOptionsDoneMsgAfterComplete | Vornak::Tavi::kAudioOptionsLooped;
    p.payload = passes;
    return p;
}

// The number of output frames holding a non-zero left sample.
std::size_t SoundingFrames(const std::vector<std::int16_t>& out) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < out.size(); i += 2) n += out[i] != 0;
    return n;
}

// Starts a clip the way a streamed one (converted as it plays) or a memory one (through
// the shared conversion) is started.
tAudioID StartAs(bool memory, AudioMixer& mixer, const Clip& clip, std::uint32_t rate, unsigned channels,
                 const ClipParams& params, std::vector<ClipEnd>& ends) {
    if (memory) return mixer.StartMemory(MemoryClipSource(clip.bytes.data(), clip.bytes.size(), channels, rate), params, ends);
    return mixer.Start(clip.Source(rate, channels), params, ends);
}

double Rms(const std::vector<std::int16_t>& out, std::size_t from, std::size_t to) {
    double sum = 0;
    for (std::size_t i = 2 * from; i < 2 * to && i < out.size(); i += 2) sum += static_cast<double>(out[i]) * out[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

TEST(AudioMixer, ResampledClipLastsItsDurationAtEveryRate) {
    struct Case {
        std::uint32_t rate;
        std::size_t frames;
    };
    // A tenth of a second at every rate, and clips of whole blocks of the streamed
    // conversion (the input running out just as a block was used up).
    const Case cases[] = {{8000, 800},   {16000, 1600}, {22050, 2205},  {44100, 4410},
                          {48000, 4800}, {96000, 9600}, {96000, 10240}, {48000, 5120}};
    for (bool memory : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.frames << " frames at " << c.rate << (memory ? " memory" : " streamed"));
            AudioMixer mixer(kRate);
            Clip clip = Constant(c.frames, 1000);
            std::vector<ClipEnd> ends;
            const tAudioID id = StartAs(memory, mixer, clip, c.rate, 1, ClipParams(), ends);
            ASSERT_NE(kNoAudioID, id);
            std::vector<std::int16_t> out;
            MixUntilQuiet(mixer, out, ends, 1, 100000);
            // As long at the output rate, give or take the last frame.
            EXPECT_NEAR(std::round(c.frames * 44100.0 / c.rate), static_cast<double>(SoundingFrames(out)), 1.0);
            ASSERT_EQ(1u, ends.size());
            EXPECT_EQ(id, ends[0].id);
        }
    }
}

// Linear interpolation let a 30 kHz tone of a 96 kHz stream through as an audible
// 14.1 kHz tone at -8.6 dB; what lies above the output's limit must be filtered out.
TEST(AudioMixer, ResamplingKeepsTonesBelowTheOutputsLimitAndDropsThoseAbove) {
    struct Case {
        std::uint32_t rate;
        double frequency;
        bool kept;
    };
    const Case cases[] = {{96000, 30000.0, false}, {96000, 5000.0, true}, {48000, 23000.0, false},
                          {16000, 1000.0, true},   {22050, 9000.0, true}};
    for (bool memory : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.frequency << " Hz at " << c.rate << (memory ? " memory" : " streamed"));
            const Clip clip{testsupport::SampleBytes(testsupport::SineWave(c.rate / 2, 1, c.rate, c.frequency, 16000.0))};
            AudioMixer mixer(kRate);
            std::vector<ClipEnd> ends;
            ASSERT_NE(kNoAudioID, StartAs(memory, mixer, clip, c.rate, 1, ClipParams(), ends));
            std::vector<std::int16_t> out(2 * kRate / 2);
            mixer.Mix(out.data(), kRate / 2, ends);
            const double gainDb = 20 * std::log10(std::max(Rms(out, 2000, 20000), 0.01) / (16000 / std::sqrt(2.0)));
            if (c.kept) {
                EXPECT_GT(gainDb, -0.5);
            } else {
                EXPECT_LT(gainDb, -50.0);
            }
        }
    }
}

// Overlapping plays of one effect read one conversion: the copies are sample for sample
// the same, and the same as the effect played alone.
TEST(AudioMixer, OverlappingPlaysOfOneEffectShareItsConversion) {
    const Clip clip{testsupport::SampleBytes(testsupport::SineWave(3000, 1, 16000, 440.0))};
    std::vector<std::int16_t> alone(2 * 9000);
    {
        AudioMixer mixer(kRate);
        std::vector<ClipEnd> ends;
        ClipParams left;
        left.pan = -100;
        StartAs(true, mixer, clip, 16000, 1, left, ends);
        mixer.Mix(alone.data(), 9000, ends);
    }
    AudioMixer mixer(kRate);
    std::vector<ClipEnd> ends;
    ClipParams left, right;
    left.pan = -100;
    right.pan = 100;
    StartAs(true, mixer, clip, 16000, 1, left, ends);
    std::vector<std::int16_t> out(2 * 9000);
    mixer.Mix(out.data(), 1000, ends);
    StartAs(true, mixer, clip, 16000, 1, right, ends); // 1000 frames later
    mixer.Mix(out.data() + 2000, 8000, ends);
    for (std::size_t i = 0; i < 8000; ++i) {
        ASSERT_EQ(alone[2 * i], out[2 * i]) << i;
        ASSERT_EQ(alone[2 * i], out[2 * (i + 1000) + 1]) << i;
    }
}

// A looped memory clip is converted as one turn of an endless loop: a steady level
// stays steady across the joins instead of dipping where one pass meets the next.
TEST(AudioMixer, LoopedMemoryClipJoinsItsPassesWithoutADip) {
    for (std::uint32_t rate : {16000u, 22050u, 11025u}) {
        SCOPED_TRACE(rate);
        const Clip clip = Constant(rate / 10, 8000);
        AudioMixer mixer(kRate);
        std::vector<ClipEnd> ends;
        StartAs(true, mixer, clip, rate, 1, Looping(5), ends);
        std::vector<std::int16_t> out(2 * 4 * 4400);
        mixer.Mix(out.data(), 4 * 4400, ends);
        for (std::size_t i = 0; i < 4 * 4400; ++i) ASSERT_NEAR(8000, out[2 * i], 80) << "frame " << i;
        EXPECT_TRUE(ends.empty());
    }
}

TEST(AudioMixer, OutputDoesNotDependOnBlockSize) {
    const auto sine = testsupport::SineWave(3000, 1, 16000, 440.0);
    const auto stereo = testsupport::SineWave(2000, 2, 22050, 300.0);
    const Clip a{testsupport::SampleBytes(sine)};
    const Clip b{testsupport::SampleBytes(stereo)};
    std::vector<std::vector<std::int16_t>> outputs;
    std::vector<std::vector<tAudioID>> endOrders;
    for (std::size_t block : {1u, 7u, 256u, 4096u}) {
        AudioMixer mixer(kRate);
        std::vector<ClipEnd> ends;
        ClipParams quiet;
        quiet.volume = 60;
        quiet.pan = -30;
        mixer.Start(a.Source(16000), quiet, ends);
        mixer.Start(b.Source(22050, 2), Looping(1), ends);
        std::vector<std::int16_t> out;
        MixUntilQuiet(mixer, out, ends, block, 20000);
        out.resize(2 * 12000, 0);
        outputs.push_back(out);
        std::vector<tAudioID> order;
        for (const ClipEnd& e : ends) order.push_back(e.id);
        endOrders.push_back(order);
    }
    for (std::size_t i = 1; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[0], outputs[i]);
        EXPECT_EQ(endOrders[0], endOrders[i]);
    }
    // The shorter clip (8820 output frames) ends before the looped one (2 x 4000).
    ASSERT_EQ(2u, endOrders[0].size());
    EXPECT_EQ(2u, endOrders[0][0]);
}

// Integer-only clip content (a wobbling sawtooth over a little pseudo-random noise, some of
// it loud enough to saturate the mix), so the golden below depends on the mixer and the
// resampler alone.
std::vector<std::int16_t> Wobble(std::size_t frames, unsigned channels, std::uint32_t seed, int amplitude) {
    std::vector<std::int16_t> samples(frames * channels);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        state = state * 1664525u + 1013904223u;
        const int period = 37 + static_cast<int>(seed % 50) + static_cast<int>((i / 997) % 5);
        const int saw = static_cast<int>(i % static_cast<std::size_t>(period)) * 2 * amplitude / period - amplitude;
        const int noise = static_cast<int>(state >> 22) - 512;
        samples[i] = static_cast<std::int16_t>(std::max(-32768, std::min(32767, saw + noise)));
    }
    return samples;
}

// FNV-1a over the output samples and then the ids of the finished-clip messages.
std::uint64_t Digest(const std::vector<std::int16_t>& out, const std::vector<ClipEnd>& ends) {
    std::uint64_t h = 14695981039346656037ull;
    const auto eat = [&h](std::uint32_t v, int bytes) {
        for (int b = 0; b < bytes; ++b) {
            h ^= (v >> (8 * b)) & 0xFFu;
            h *= 1099511628211ull;
        }
    };
    for (std::int16_t s : out) eat(static_cast<std::uint16_t>(s), 2);
    for (const ClipEnd& e : ends) eat(e.id, 4);
    return h;
}

// The mix of a fixed set of clips (memory clips at 11.025, 16, 22.05 and 44.1 kHz, mono
// and stereo, looped and once, overlapping plays of one effect, a streamed clip converted
// as it plays, volume, pan, master volume, a pause and a stop on the way) mixed in uneven
// blocks is pinned sample for sample: a faster mixer must not change one sample or the
// order of the messages. The digest was taken from the mixer that converted and mixed
// frame by frame, on x86-64 with Debian's libspeexdsp.
TEST(AudioMixer, MixOfAFixedClipSetIsPinnedSampleForSample) {
    const Clip a{testsupport::SampleBytes(Wobble(4000, 1, 1, 9000))};   // 16 kHz mono
    const Clip b{testsupport::SampleBytes(Wobble(3000, 2, 2, 7000))};   // 22.05 kHz stereo
    const Clip c{testsupport::SampleBytes(Wobble(5000, 1, 3, 20000))};  // 44.1 kHz mono, loud
    const Clip d{testsupport::SampleBytes(Wobble(1500, 1, 4, 12000))};  // 11.025 kHz mono
    const Clip e{testsupport::SampleBytes(Wobble(2500, 2, 5, 15000))};  // 44.1 kHz stereo
    const Clip f{testsupport::SampleBytes(Wobble(2000, 1, 6, 16000))};  // 22.05 kHz mono, streamed

    AudioMixer mixer(kRate);
    mixer.SetMasterVolume(90);
    std::vector<ClipEnd> ends;
    std::vector<std::int16_t> out;
    std::size_t block = 0;
    const std::size_t blocks[] = {1, 256, 1023, 7, 4096, 512, 3, 2000};
    const auto mix = [&](std::size_t times) {
        for (std::size_t i = 0; i < times; ++i, ++block) {
            const std::size_t frames = blocks[block % 8];
            std::vector<std::int16_t> buffer(2 * frames);
            mixer.Mix(buffer.data(), frames, ends);
            out.insert(out.end(), buffer.begin(), buffer.end());
        }
    };
    ClipParams p = Looping(3);
    p.pan = -40;
    const tAudioID loopA = StartAs(true, mixer, a, 16000, 1, p, ends);
    p = Looping(2);
    p.volume = 70;
    p.pan = 25;
    StartAs(true, mixer, b, 22050, 2, p, ends);
    p = Looping(4);
    p.pan = 100;
    StartAs(true, mixer, c, 44100, 1, p, ends);
    mix(3);
    ClipParams once;
    once.volume = 80;
    StartAs(true, mixer, d, 11025, 1, once, ends);
    once.pan = -100;
    StartAs(true, mixer, a, 16000, 1, once, ends); // shares loopA's samples, not its loop
    StartAs(false, mixer, f, 22050, 1, Looping(1), ends);
    mix(4);
    const tAudioID stereo = StartAs(true, mixer, e, 44100, 2, Looping(1), ends);
    mixer.Pause(loopA);
    mix(2);
    mixer.Resume(loopA);
    mixer.SetVolume(stereo, 55);
    mixer.SetPan(stereo, -60);
    StartAs(true, mixer, b, 22050, 2, once, ends); // a second play of b while the loop plays
    mix(5);
    mixer.Stop(stereo, false, ends);
    mixer.SetMasterVolume(100);
    for (int i = 0; i < 200 && mixer.ClipCount() > 0; ++i) mix(1);

    EXPECT_EQ(0u, mixer.ClipCount());
    EXPECT_EQ(8u, ends.size());
    EXPECT_EQ(0x0262e7cbfdca2eb8ull, Digest(out, ends)) << std::hex << Digest(out, ends);
}

// A source that only hands out frames one at a time (as a streamed file does), with values
// beyond 16 bits such as a downmix of many channels can give: the mixer takes them as they
// come, scaled in 64 bits and saturated only in the output.
class RampSource : public platform::audio::ClipSource {
public:
    explicit RampSource(std::size_t frames) : m_frames(frames) {}
    std::uint32_t Rate() const override { return kRate; }
    bool Next(std::int32_t& left, std::int32_t& right) override {
        if (m_position >= m_frames) return false;
        left = static_cast<std::int32_t>(m_position * 97 % 90001) - 45000;
        right = -left / 3;
        ++m_position;
        return true;
    }
    bool Rewind() override {
        m_position = 0;
        return true;
    }

private:
    std::size_t m_frames;
    std::size_t m_position = 0;
};

TEST(AudioMixer, FrameByFrameSourcesMixTheirWideFramesInAnyBlocks) {
    const std::size_t frames = 700;
    for (std::size_t block : {1u, 333u, 4096u}) {
        SCOPED_TRACE(block);
        AudioMixer mixer(kRate);
        std::vector<ClipEnd> ends;
        ClipParams p = Looping(1);
        p.volume = 50;
        const tAudioID id = mixer.Start(std::unique_ptr<platform::audio::ClipSource>(new RampSource(frames)), p, ends);
        std::vector<std::int16_t> out;
        MixUntilQuiet(mixer, out, ends, block, 100000);
        ASSERT_GE(out.size(), 2 * 2 * frames);
        for (std::size_t i = 0; i < 2 * frames; ++i) {
            const std::int64_t left = static_cast<std::int64_t>(i % frames * 97 % 90001) - 45000;
            const std::int64_t gain = 50ll * 100 * 100 * 65536 / 1000000;
            const std::int64_t want[2] = {left * gain / 65536, (-left / 3) * gain / 65536};
            for (int side = 0; side < 2; ++side)
                ASSERT_EQ(std::max<std::int64_t>(-32768, std::min<std::int64_t>(32767, want[side])), out[2 * i + side])
                    << "frame " << i << " side " << side;
        }
        for (std::size_t i = 2 * 2 * frames; i < out.size(); ++i) ASSERT_EQ(0, out[i]);
        ASSERT_EQ(1u, ends.size());
        EXPECT_EQ(id, ends[0].id);
    }
}

TEST(AudioMixer, LoopWrapsWithoutGapOrMessage) {
    AudioMixer mixer(kRate);
    const Clip clip = Constant(1000, 8000);
    std::vector<ClipEnd> ends;
    mixer.Start(clip.Source(kRate), Looping(2), ends);
    std::vector<std::int16_t> out(2 * 2999);
    mixer.Mix(out.data(), 2999, ends);
    EXPECT_TRUE(ends.empty());
    for (std::size_t i = 0; i < out.size(); ++i) ASSERT_EQ(8000, out[i]) << "sample " << i;
    std::vector<std::int16_t> tail(2 * 10);
    mixer.Mix(tail.data(), 10, ends);
    EXPECT_EQ(8000, tail[0]);
    EXPECT_EQ(0, tail[2]);
    EXPECT_EQ(1u, ends.size());
}

TEST(AudioMixer, VolumePanAndMasterScaleEachSide) {
    struct Case {
        std::uint8_t volume;
        std::int8_t pan;
        std::uint8_t master;
        std::int16_t left;
        std::int16_t right;
    };
    const Case cases[] = {
        {100, 0, 100, 10000, 10000}, {50, 0, 100, 5000, 5000},   {50, 0, 50, 2500, 2500},
        {100, -100, 100, 10000, 0},  {100, 100, 100, 0, 10000},  {100, -50, 100, 10000, 5000},
        {200, 0, 255, 10000, 10000}, {100, -128, 100, 10000, 0}, {0, 0, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.volume) << " " << int(c.pan) << " " << int(c.master));
        AudioMixer mixer(kRate);
        mixer.SetMasterVolume(c.master);
        const Clip clip = Constant(100, 10000);
        std::vector<ClipEnd> ends;
        ClipParams p;
        p.volume = c.volume;
        p.pan = c.pan;
        const tAudioID id = mixer.Start(clip.Source(kRate), p, ends);
        EXPECT_EQ(c.volume, mixer.Volume(id));
        EXPECT_EQ(c.pan, mixer.Pan(id));
        std::int16_t out[2];
        mixer.Mix(out, 1, ends);
        EXPECT_NEAR(c.left, out[0], 1);
        EXPECT_NEAR(c.right, out[1], 1);
    }
}

TEST(AudioMixer, LoudClipsSaturateInsteadOfWrapping) {
    AudioMixer mixer(kRate);
    const Clip up = Constant(10, 30000);
    const Clip down = Constant(10, -30000);
    std::vector<ClipEnd> ends;
    for (int i = 0; i < 3; ++i) mixer.Start(up.Source(kRate), ClipParams(), ends);
    std::int16_t out[2];
    mixer.Mix(out, 1, ends);
    EXPECT_EQ(32767, out[0]);
    mixer.StopAll(ends);
    for (int i = 0; i < 3; ++i) mixer.Start(down.Source(kRate), ClipParams(), ends);
    mixer.Mix(out, 1, ends);
    EXPECT_EQ(-32768, out[1]);
}

TEST(AudioMixer, PausedClipsAndPausedSystemDoNotAdvance) {
    AudioMixer mixer(kRate);
    const Clip clip = Constant(44100, 5000);
    std::vector<ClipEnd> ends;
    const tAudioID id = mixer.Start(clip.Source(kRate), ClipParams(), ends);
    std::vector<std::int16_t> out(2 * 441);
    mixer.Mix(out.data(), 441, ends);
    EXPECT_EQ(10u, mixer.TimeMs(id));
    mixer.Pause(id);
    mixer.Mix(out.data(), 441, ends);
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(10u, mixer.TimeMs(id));
    mixer.Resume(id);
    mixer.PauseAll();
    mixer.Mix(out.data(), 441, ends);
    EXPECT_EQ(0, out[0]);
    EXPECT_EQ(10u, mixer.TimeMs(id));
    mixer.ResumeAll();
    mixer.Mix(out.data(), 441, ends);
    EXPECT_EQ(5000, out[0]);
    EXPECT_EQ(20u, mixer.TimeMs(id));
    EXPECT_TRUE(ends.empty());
}

TEST(AudioMixer, FullMixerGivesWayToEqualOrHigherPriority) {
    AudioMixer mixer(kRate);
    const Clip clip = Constant(100, 1);
    std::vector<ClipEnd> ends;
    std::vector<tAudioID> ids;
    for (std::size_t i = 0; i < AudioMixer::kMaxVoices; ++i) {
        ClipParams p;
        p.priority = i == 3 ? 9 : 5;
        ids.push_back(mixer.Start(clip.Source(kRate), p, ends));
    }
    ClipParams low;
    low.priority = 4;
    EXPECT_EQ(kNoAudioID, mixer.Start(clip.Source(kRate), low, ends));
    EXPECT_TRUE(ends.empty());

    ClipParams same;
    same.priority = 5;
    const tAudioID added = mixer.Start(clip.Source(kRate), same, ends);
    EXPECT_NE(kNoAudioID, added);
    ASSERT_EQ(1u, ends.size());
    EXPECT_EQ(ids[0], ends[0].id); // the oldest of the lowest priority
    EXPECT_FALSE(mixer.IsPlaying(ids[0]));
    EXPECT_EQ(AudioMixer::kMaxVoices, mixer.ClipCount());
}

TEST(AudioMixer, StopsAndForgottenListenersControlMessages) {
    AudioMixer mixer(kRate);
    const Clip clip = Constant(100, 1);
    std::vector<ClipEnd> ends;
    const tAudioID a = mixer.Start(clip.Source(kRate), ClipParams(), ends);
    const tAudioID b = mixer.Start(clip.Source(kRate), ClipParams(), ends);
    ClipParams silent;
    silent.options = Vornak::Tavi::kAudioOptionsNoDoneMsg;
    mixer.Start(clip.Source(kRate), silent, ends);
    ClipParams owned;
    owned.listener = reinterpret_cast<Vornak::Tavi::IEventListener*>(0x10);
    mixer.Start(clip.Source(kRate), owned, ends);
    mixer.ForgetListener(owned.listener);

    mixer.Stop(a, true, ends);
    EXPECT_TRUE(ends.empty());
    mixer.StopAll(ends);
    ASSERT_EQ(1u, ends.size());
    EXPECT_EQ(b, ends[0].id);
    EXPECT_EQ(0u, mixer.ClipCount());
    // Unknown ids read back 0 and change nothing.
    mixer.SetVolume(a, 40);
    EXPECT_EQ(0u, mixer.Volume(a));
    EXPECT_EQ(0u, mixer.TimeMs(a));
}

TEST(AudioMixer, RefusesClipsWithNothingToPlay) {
    AudioMixer mixer(kRate);
    std::vector<ClipEnd> ends;
    const Clip empty{{}};
    const Clip halfFrame{{0x12}};
    EXPECT_EQ(kNoAudioID, mixer.Start(empty.Source(kRate), ClipParams(), ends));
    EXPECT_EQ(kNoAudioID, mixer.Start(halfFrame.Source(kRate), ClipParams(), ends));
    const Clip clip = Constant(4, 1);
    EXPECT_EQ(kNoAudioID, mixer.Start(clip.Source(0), ClipParams(), ends));
    EXPECT_EQ(kNoAudioID, mixer.Start(nullptr, ClipParams(), ends));
    EXPECT_EQ(0u, mixer.ClipCount());
}

} // namespace
