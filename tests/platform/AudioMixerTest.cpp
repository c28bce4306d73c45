#include <gtest/gtest.h>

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

TEST(AudioMixer, ResampledClipLastsItsDurationAtEveryRate) {
    struct Case {
        std::uint32_t rate;
        std::size_t frames;
    };
    const Case cases[] = {{8000, 800}, {16000, 1600}, {22050, 2205}, {44100, 4410}, {48000, 4800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        AudioMixer mixer(kRate);
        Clip clip = Constant(c.frames, 1000);
        std::vector<ClipEnd> ends;
        const tAudioID id = mixer.Start(clip.Source(c.rate), ClipParams(), ends);
        ASSERT_NE(kNoAudioID, id);
        std::vector<std::int16_t> out;
        MixUntilQuiet(mixer, out, ends, 1, 100000);
        // A tenth of a second whatever the source rate, give or take the last frame.
        EXPECT_NEAR(4410.0, static_cast<double>(SoundingFrames(out)), 1.0);
        ASSERT_EQ(1u, ends.size());
        EXPECT_EQ(id, ends[0].id);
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
