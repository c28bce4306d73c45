/*
 * Drives the audio service through CAudioKiv and checks what listeners hear, what the clip log
 * records and what the captured mix holds. Most tests use a headless backend on a hand-moved
 * clock: a test starts clips, Advance moves the clock and syncs the service, and the results due
 * by that time are asserted at once. Messages arrive on another thread, so Recorder gathers them
 * under a mutex and hands out copies. Capture tests write the mix to a WAV file and measure the
 * peaks of time windows in it. The last test runs against SDL in real time, so it polls instead of
 * advancing a clock.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/CAudioKiv.h"
#include "platform/kernel/CKernelKiv.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ManualClock.h"
#include "tests/support/OggWriter.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavWriter.h"

namespace {

using namespace Vornak::Tavi;

// The payload of a looped clip counts the repeats after its first pass. With 2^30 of them even a
// 10 ms clip lasts about 124 days, so such a loop ends only by a stop.
const tAudioPayload kLoopForever = 0x40000000;
const tAudioOptionsFlags kOnce = kAudioOptionsDoneMsgAfterComplete;
const tAudioOptionsFlags kLoop = kAudioOptionsDoneMsgAfterComplete | kAudioOptionsLooped;
const tEventType kAudioEvents[] = {kAllAudioEvents};

// Records every finished-clip message and the thread it came on.
class Recorder : public IEventListener {
public:
    // The 1 is the number of entries in kAudioEvents; change both together.
    Recorder() : IEventListener(kAudioEvents, 1) {}
    // Tests declare the recorder before their CAudioKiv, so that one is already gone here and the
    // temporary opens the service again just for this call. The members are destroyed only after
    // this body, so they still exist while the listener is being unregistered.
    ~Recorder() override { CAudioKiv().UnregisterAudioEventListener(this); }

    // Runs on the service thread while the test thread may be reading, hence the lock. The cast
    // relies on the subscription covering audio events only. All three lists grow under one lock,
    // so the same index in each describes the same message.
    tEventStatus Notify(const IEventMessage& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        const CAudioEventMessage& audio = static_cast<const CAudioEventMessage&>(msg);
        m_ids.push_back(audio.GetAudioID());
        m_types.push_back(msg.GetEventType());
        m_threads.push_back(std::this_thread::get_id());
        return kEventStatusOK;
    }
    // Returns a copy made under the lock, so the caller can compare it while further messages
    // arrive.
    std::vector<tAudioID> Ids() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ids;
    }
    std::vector<std::thread::id> Threads() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads;
    }
    std::vector<tEventType> Types() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_types;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<tAudioID> m_ids;
    std::vector<tEventType> m_types;
    std::vector<std::thread::id> m_threads;
};

// Memory clip: 16-bit mono samples with their header.
struct MemoryClip {
    std::vector<unsigned char> bytes;
    tAudioHeader header;
    // The size is filled in afterwards because it counts bytes, not samples: 1600 mono samples
    // give 3200 bytes, which last 100 ms at 16000 Hz.
    MemoryClip(const std::vector<std::int16_t>& samples, std::uint16_t rate)
        : bytes(testsupport::SampleBytes(samples)), header{0, kAudioHeaderMono16, rate, 0} {
        header.dataSize = static_cast<std::uint32_t>(bytes.size());
    }
    // Hands over the address of the sample bytes and no fill function; a start given both is
    // refused, as RefusesStartsItCannotPlay checks. Keep the MemoryClip alive and unchanged while
    // its clips play.
    tAudioID Start(CAudioKiv& audio, IEventListener* listener, tAudioOptionsFlags flags = kOnce,
                   tAudioPayload payload = 0) const {
        return audio.StartAudio(header, bytes.data(), nullptr, 100, 1, 0, listener, payload, flags);
    }
};

// A headless service on the manual clock, as the tests of the engine use it.
class AudioKivTest : public testing::Test {
protected:
    // The clock starts at 1000, so logged times are 1000 plus the milliseconds advanced. The
    // backend is chosen here because the service opens with the first CAudioKiv, which the test
    // body creates.
    AudioKivTest() : m_clock(1000) { m_profile->backend = platform::Backend::Headless; }

    // Moving the clock alone leaves it to the service thread when to catch up; the Sync lets a
    // test assert states and messages on the very next line.
    void Advance(std::uint32_t ms) {
        m_clock.Advance(ms);
        platform::audio::Sync();
    }

    testsupport::ProfileScope m_profile;
    testsupport::ManualClockScope m_clock;
    testsupport::TempDir m_dir;
};

// Peak of the absolute sample values in a captured file's data.
int Peak(const std::vector<unsigned char>& wav, std::size_t from = 44) {
    int peak = 0;
    for (std::size_t i = from; i + 1 < wav.size(); i += 2) {
        // Joins two little-endian bytes and lets the cast restore the sign: 0x18 0xFC becomes
        // 0xFC18, which is -1000 and counts as 1000. Working in int keeps the absolute value of
        // -32768 representable.
        const int s = static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8));
        peak = std::max(peak, std::abs(s));
    }
    return peak;
}

// Reads the little-endian data size at offset 40, which holds for a plain 44-byte header; anything
// shorter gives 0.
std::uint32_t DataBytes(const std::vector<unsigned char>& wav) {
    if (wav.size() < 44) return 0;
    return static_cast<std::uint32_t>(wav[40] | (wav[41] << 8) | (wav[42] << 16) | (wav[43] << 24));
}

TEST_F(AudioKivTest, ClipEndReachesItsListenerOnceOnTheServiceThread) {
    Recorder recorder;
    CAudioKiv audio;
    EXPECT_STREQ("headless", platform::audio::BackendName());
    const MemoryClip clip(std::vector<std::int16_t>(1600, 1000), 16000); // 100 ms
    const tAudioID id = clip.Start(audio, &recorder);
    ASSERT_NE(kNoAudioID, id);
    ASSERT_NE(0u, id);
    EXPECT_TRUE(audio.IsAudioPlaying(id));

    Advance(50);
    EXPECT_TRUE(recorder.Ids().empty());
    EXPECT_EQ(50u, audio.GetAudioTime(id));
    // 110 ms in all, just past the clip's 100 ms end.
    Advance(60);
    ASSERT_EQ(std::vector<tAudioID>{id}, recorder.Ids());
    EXPECT_EQ(kAudioCompletedEvent, recorder.Types()[0]);
    EXPECT_NE(std::this_thread::get_id(), recorder.Threads()[0]);
    EXPECT_FALSE(audio.IsAudioPlaying(id));
    EXPECT_FALSE(audio.IsAudioPlaying());

    // Nothing more for that clip, whatever happens later.
    audio.StopAudio(id, false);
    audio.StopAllAudio();
    Advance(1000);
    EXPECT_EQ(1u, recorder.Ids().size());
}

TEST_F(AudioKivTest, StopsSendOneMessagePerClipBeforeReturning) {
    Recorder recorder;
    Recorder fallback;
    // The fallback receives the messages of clips started without a listener of their own, here
    // only c.
    CAudioKiv audio(&fallback);
    EXPECT_EQ(&fallback, audio.GetDefaultAudioEventListener());
    const MemoryClip clip(std::vector<std::int16_t>(16000, 1000), 16000);
    const tAudioID a = clip.Start(audio, &recorder);
    const tAudioID b = clip.Start(audio, &recorder, kLoop, kLoopForever);
    const tAudioID c = clip.Start(audio, nullptr);
    const tAudioID quiet = clip.Start(audio, &recorder);
    const tAudioID silent = clip.Start(audio, &recorder, kAudioOptionsNoDoneMsg);
    EXPECT_EQ(5u, std::vector<tAudioID>({a, b, c, quiet, silent}).size());

    // True as the second argument suppresses the message; the same call with false, below, sends
    // it.
    audio.StopAudio(quiet, true);
    EXPECT_TRUE(recorder.Ids().empty());
    audio.StopAudio(a, false);
    EXPECT_EQ(std::vector<tAudioID>{a}, recorder.Ids()); // no Sync needed
    audio.StopAllAudio();
    // Stopping everything adds only b here: a has had its message, quiet was stopped without one,
    // and silent was started with the option that asks for none.
    EXPECT_EQ((std::vector<tAudioID>{a, b}), recorder.Ids());
    EXPECT_EQ(std::vector<tAudioID>{c}, fallback.Ids());
    EXPECT_FALSE(audio.IsAudioPlaying());
    audio.SetDefaultAudioEventListener(nullptr);
}

TEST_F(AudioKivTest, ClipLogRecordsStartsStopsAndEndsWithTheirTimes) {
    CAudioKiv audio;
    // Entries left from earlier would shift the indexes compared below.
    platform::audio::ClearClipLog();
    const MemoryClip clip(std::vector<std::int16_t>(1600, 1000), 16000); // 100 ms
    const tAudioID a = clip.Start(audio, nullptr);
    Advance(40);
    const tAudioID b = clip.Start(audio, nullptr, kAudioOptionsNoDoneMsg);
    audio.StopAudio(b, true);
    Advance(100); // a ends on its own
    const std::string missing = m_dir.Path() + "/none.ogg";
    EXPECT_EQ(kNoAudioID, audio.StartAudio(missing, 100, 1, 0, nullptr, 0, kOnce));

    using E = platform::audio::ClipEvent;
    const std::vector<E> log = platform::audio::ClipLog();
    ASSERT_EQ(4u, log.size());
    // The refused file leaves no entry. Clip a runs out at 1100, but the clock jumps from 1040 to
    // 1140 in one step, and the end is logged with the clock value at which the service finds it.
    const struct {
        E::Kind kind;
        tAudioID id;
        std::uint32_t time;
    } expected[] = {{E::kStarted, a, 1000}, {E::kStarted, b, 1040}, {E::kStopped, b, 1040}, {E::kEnded, a, 1140}};
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(expected[i].kind, log[i].kind) << i;
        EXPECT_EQ(expected[i].id, log[i].id) << i;
        EXPECT_EQ(expected[i].time, log[i].timeMs) << i;
    }
    EXPECT_EQ(clip.bytes.data(), log[0].data);
    EXPECT_EQ(clip.bytes.size(), log[0].bytes);
    platform::audio::ClearClipLog();
    EXPECT_TRUE(platform::audio::ClipLog().empty());
}

TEST_F(AudioKivTest, LoopingClipWrapsSilentlyUntilStopped) {
    Recorder recorder;
    CAudioKiv audio;
    const MemoryClip clip(std::vector<std::int16_t>(160, 1000), 16000); // 10 ms
    const tAudioID id = clip.Start(audio, &recorder, kLoop, kLoopForever);
    // A hundred passes of the 10 ms clip; the time read below adds up over the passes instead of
    // restarting with each.
    Advance(1000);
    EXPECT_TRUE(recorder.Ids().empty());
    EXPECT_TRUE(audio.IsAudioPlaying(id));
    EXPECT_EQ(1000u, audio.GetAudioTime(id));
    audio.StopAudio(id, false);
    EXPECT_EQ(std::vector<tAudioID>{id}, recorder.Ids());
}

TEST_F(AudioKivTest, ClipSettingsReadBackAsWrittenAndPauseHoldsTime) {
    CAudioKiv audio;
    const MemoryClip clip(std::vector<std::int16_t>(16000, 1000), 16000);
    const tAudioID id = clip.Start(audio, nullptr);
    // 255 lies above full volume, yet it must read back unchanged; any limiting belongs to the
    // mix, not to the stored setting.
    for (std::uint8_t v : {0, 37, 100, 255}) {
        audio.SetAudioVolume(id, v);
        EXPECT_EQ(v, audio.GetAudioVolume(id));
    }
    audio.SetAudioPan(id, -45);
    EXPECT_EQ(-45, audio.GetAudioPan(id));
    audio.SetAudioPriority(id, 45);
    EXPECT_EQ(45, audio.GetAudioPriority(id));
    audio.SetMasterVolume(80);
    EXPECT_EQ(80, audio.GetMasterVolume());
    audio.SetMasterVolume(100);
    // An id that was never handed out reads back 0.
    EXPECT_EQ(0, audio.GetAudioVolume(id + 1000));

    Advance(100);
    audio.PauseAudio(id);
    Advance(100);
    EXPECT_EQ(100u, audio.GetAudioTime(id));
    // A paused clip still counts as playing.
    EXPECT_TRUE(audio.IsAudioPlaying(id));
    audio.ResumeAudio(id);
    audio.PauseAudioSystem();
    Advance(100);
    EXPECT_EQ(100u, audio.GetAudioTime(id));
    audio.ResumeAudioSystem();
    Advance(100);
    // The clock has moved 400 ms, but the clip's own pause and the system pause each held it for
    // 100 ms.
    EXPECT_EQ(200u, audio.GetAudioTime(id));
}

TEST_F(AudioKivTest, UnregisteredListenerHearsNothingMore) {
    Recorder recorder;
    CAudioKiv audio(&recorder);
    const MemoryClip clip(std::vector<std::int16_t>(160, 1000), 16000);
    clip.Start(audio, &recorder);
    clip.Start(audio, nullptr);
    // The recorder is both the first clip's own listener and the default that serves the second,
    // so this one call has to clear both roles before the 10 ms clips end.
    audio.UnregisterAudioEventListener(&recorder);
    EXPECT_EQ(nullptr, audio.GetDefaultAudioEventListener());
    Advance(100);
    EXPECT_TRUE(recorder.Ids().empty());
}

TEST_F(AudioKivTest, RefusesStartsItCannotPlay) {
    CAudioKiv audio;
    const MemoryClip clip(std::vector<std::int16_t>(160, 1000), 16000);
    // Each copy spoils a single header field, so a refusal can be put down to that field.
    tAudioHeader noRate = clip.header;
    noRate.sampleRate = 0;
    tAudioHeader empty = clip.header;
    empty.dataSize = 0;
    tAudioHeader odd = clip.header;
    odd.type = 7;
    auto fill = [](void*, void*, std::uint32_t) { return true; };
    EXPECT_EQ(kNoAudioID, audio.StartAudio(noRate, clip.bytes.data(), nullptr, 100, 1, 0, nullptr, 0, kOnce));
    EXPECT_EQ(kNoAudioID, audio.StartAudio(empty, clip.bytes.data(), nullptr, 100, 1, 0, nullptr, 0, kOnce));
    EXPECT_EQ(kNoAudioID, audio.StartAudio(odd, clip.bytes.data(), nullptr, 100, 1, 0, nullptr, 0, kOnce));
    EXPECT_EQ(kNoAudioID, audio.StartAudio(clip.header, nullptr, nullptr, 100, 1, 0, nullptr, 0, kOnce));
    EXPECT_EQ(kNoAudioID, audio.StartAudio(clip.header, clip.bytes.data(), fill, 100, 1, 0, nullptr, 0, kOnce));

    // Each refused file gets a line naming it and the fault. A file cut after its header
    // pages (granule position 0) is Ogg Vorbis without a sound.
    std::vector<unsigned char> headersOnly = testsupport::MakeOggVorbis(std::vector<std::int16_t>(22050, 500), 1, 22050);
    std::size_t cut = 0;
    // Walks the file page by page. An Ogg page starts with 27 fixed bytes, with the granule
    // position at offset 6 and the segment count at offset 26, so the condition makes sure those
    // can be read. The first page with a non-zero granule position carries sound and ends the
    // walk.
    while (cut + 27 <= headersOnly.size()) {
        std::uint64_t granule = 0;
        for (int i = 0; i < 8; ++i) granule |= static_cast<std::uint64_t>(headersOnly[cut + 6 + i]) << (8 * i);
        if (granule != 0) break;
        const std::size_t segments = headersOnly[cut + 26];
        std::size_t size = 27 + segments;
        // The segment table follows the fixed bytes and its entries add up to the body size: one
        // segment of 30 bytes makes a page of 27 + 1 + 30 = 58.
        for (std::size_t s = 0; s < segments; ++s) size += headersOnly[cut + 27 + s];
        cut += size;
    }
    // Together these prove that header pages were passed and a sounding page was found; otherwise
    // the cut file would not be the case meant here.
    ASSERT_GT(cut, 0u);
    ASSERT_LT(cut, headersOnly.size());
    headersOnly.resize(cut);
    // The content decides, not the extension: clip.ogg holds a WAV file. An empty recording and
    // one cut after its headers must give the same fault.
    const struct {
        std::string path;
        const char* fault;
    } files[] = {
        {m_dir / "missing.ogg", "cannot be opened"},
        {m_dir.Write("fake.ogg", std::string("OggS but not really")), "is not Ogg Vorbis"},
        {m_dir.Write("clip.ogg", testsupport::MakePcmWav({1, 2, 3}, 1, 16000)), "is not Ogg Vorbis"},
        {m_dir.Write("silent.ogg", testsupport::MakeOggVorbis({}, 1, 22050)), "holds no audio that decodes"},
        {m_dir.Write("cut.ogg", headersOnly), "holds no audio that decodes"},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        // A fresh capture for each file, so a line from an earlier one cannot satisfy the check.
        testsupport::DebugCapture debug;
        EXPECT_EQ(kNoAudioID, audio.StartAudio(f.path, 100, 1, 0, nullptr, 0, kOnce));
        EXPECT_TRUE(debug.Contains("CAudioKiv::StartAudio: cannot play " + f.path + ": " + f.fault))
            << (debug.Lines().empty() ? std::string("no line") : debug.Lines()[0]);
    }
    EXPECT_FALSE(audio.IsAudioPlaying());
}

TEST_F(AudioKivTest, CapturesMemoryClipOnceAndLooping) {
    Recorder recorder;
    CAudioKiv audio;
    const auto sine = testsupport::SineWave(8000, 1, 16000, 440.0); // 500 ms
    const MemoryClip clip(sine, 16000);
    const std::string path = m_dir / "memory.wav";
    // Capture begins before the first start, so a position in the file equals the milliseconds
    // advanced since that start.
    ASSERT_TRUE(platform::audio::StartCapture(path));
    const tAudioID once = clip.Start(audio, &recorder);
    Advance(700);
    EXPECT_EQ(std::vector<tAudioID>{once}, recorder.Ids());
    const tAudioID looping = clip.Start(audio, &recorder, kLoop, kLoopForever);
    Advance(1300);
    EXPECT_EQ(1u, recorder.Ids().size());
    EXPECT_TRUE(audio.IsAudioPlaying(looping));
    ASSERT_TRUE(platform::audio::StopCapture());

    const auto wav = testsupport::ReadFileBytes(path);
    // 88200 frames of 4 bytes plus the header, 352844 bytes.
    ASSERT_EQ(44u + 2000u * 44100u / 1000u * 4u, wav.size()); // 2 s of 16-bit stereo
    EXPECT_EQ(wav.size() - 44, DataBytes(wav));
    // The first clip, the silence after it, then the loop sounding to the end.
    const std::size_t frame = 4;
    // Cuts out a span by time. Scaling to whole frames comes before multiplying by the frame size,
    // so a slice always begins on a left sample: 490 ms is frame 21609, byte 86436.
    auto window = [&](std::uint32_t fromMs, std::uint32_t toMs) {
        std::vector<unsigned char> part(wav.begin() + 44 + fromMs * 441 / 10 * frame,
                                        wav.begin() + 44 + toMs * 441 / 10 * frame);
        return Peak(part, 0);
    };
    EXPECT_GT(window(0, 490), 10000);
    // The windows keep 10 ms away from the clip's end at 500 ms, so the exact last frame does not
    // matter.
    EXPECT_EQ(0, window(510, 700));
    EXPECT_GT(window(700, 2000), 10000);
    EXPECT_GT(window(1950, 2000), 10000);
}

TEST_F(AudioKivTest, CapturesStreamedOggOnceAndLooping) {
    const auto sine = testsupport::SineWave(22050, 2, 44100, 330.0); // 500 ms stereo
    const auto ogg = testsupport::MakeOggVorbis(sine, 2, 44100);
    ASSERT_FALSE(ogg.empty());
    const std::string file = m_dir.Write("Music.ogg", ogg);

    Recorder recorder;
    CAudioKiv audio;
    const std::string path = m_dir / "streamed.wav";
    ASSERT_TRUE(platform::audio::StartCapture(path));
    const tAudioID once = audio.StartAudio(file, 100, 1, 0, &recorder, 0, kOnce);
    ASSERT_NE(kNoAudioID, once);
    Advance(450);
    EXPECT_TRUE(recorder.Ids().empty());
    Advance(250);
    EXPECT_EQ(std::vector<tAudioID>{once}, recorder.Ids());

    const tAudioID looping = audio.StartAudio(file, 100, 1, 0, &recorder, kLoopForever, kLoop);
    ASSERT_NE(kNoAudioID, looping);
    Advance(1800);
    EXPECT_EQ(1u, recorder.Ids().size());
    EXPECT_TRUE(audio.IsAudioPlaying(looping));
    // 1800 ms is well into the fourth pass of the 500 ms file.
    EXPECT_EQ(1800u, audio.GetAudioTime(looping));
    audio.StopAudio(looping, false);
    ASSERT_TRUE(platform::audio::StopCapture());

    const auto wav = testsupport::ReadFileBytes(path);
    ASSERT_EQ(44u + 2500u * 441u / 10u * 4u, wav.size());
    auto window = [&](std::uint32_t fromMs, std::uint32_t toMs) {
        std::vector<unsigned char> part(wav.begin() + 44 + fromMs * 441 / 10 * 4, wav.begin() + 44 + toMs * 441 / 10 * 4);
        return Peak(part, 0);
    };
    EXPECT_GT(window(0, 450), 6000);
    EXPECT_EQ(0, window(520, 700));
    // Every 100 ms of the loop sounds: no gap at the wraps.
    for (std::uint32_t ms = 700; ms < 2500; ms += 100) EXPECT_GT(window(ms, ms + 100), 6000) << ms;
}

TEST_F(AudioKivTest, SameCallsAtSameClockGiveSameMix) {
    const auto sine = testsupport::SineWave(4000, 1, 16000, 523.0);
    const MemoryClip clip(sine, 16000);
    std::vector<std::vector<unsigned char>> runs;
    for (int run = 0; run < 2; ++run) {
        CAudioKiv audio;
        const std::string path = m_dir / ("run" + std::to_string(run) + ".wav");
        ASSERT_TRUE(platform::audio::StartCapture(path));
        // Three repeats of a 250 ms clip make 1000 ms: 490 ms play before the pause below, and the
        // remaining 510 fit into the last 900, so its natural end is part of the comparison.
        const tAudioID a = clip.Start(audio, nullptr, kLoop, 3);
        Advance(120);
        audio.SetAudioVolume(a, 40);
        audio.SetAudioPan(a, 60);
        clip.Start(audio, nullptr);
        // Ticks of the service thread in between change nothing.
        for (int i = 0; i < 10; ++i) {
            // Moves the clock without a Sync and sleeps, so the service thread wakes at points
            // that differ between runs. The pause must still take effect at 490 ms in both.
            m_clock.Advance(37);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        audio.PauseAudio(a);
        Advance(200);
        audio.ResumeAudio(a);
        Advance(900);
        ASSERT_TRUE(platform::audio::StopCapture());
        runs.push_back(testsupport::ReadFileBytes(path));
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST_F(AudioKivTest, ServiceOpensWithFirstUserAndClosesWithLast) {
    EXPECT_FALSE(platform::audio::IsOpen());
    {
        CAudioKiv first;
        CAudioKiv second;
        EXPECT_TRUE(platform::audio::IsOpen());
    }
    EXPECT_FALSE(platform::audio::IsOpen());
    EXPECT_STREQ("", platform::audio::BackendName());
    // A capture needs an open service.
    EXPECT_FALSE(platform::audio::StartCapture(m_dir / "closed.wav"));
}

// Under SDL_AUDIODRIVER=dummy SDL plays into nothing, in real time.
TEST(AudioKivWindow, SdlOutputStartsMixesAndStopsCleanly) {
    // Stands outside the fixture because the device runs in real time and needs no manual clock.
    // The second round checks that the service can open again after closing.
    testsupport::ProfileScope profile;
    profile->backend = platform::Backend::Window;
    const MemoryClip clip(std::vector<std::int16_t>(1600, 1000), 16000); // 100 ms
    for (int round = 0; round < 2; ++round) {
        Recorder recorder;
        CAudioKiv audio;
        ASSERT_STREQ("window", platform::audio::BackendName());
        EXPECT_GT(platform::audio::OutputRate(), 0u);
        const tAudioID looping = clip.Start(audio, &recorder, kLoop, kLoopForever);
        // Unlike the loop, this clip ends by itself, so its message is the one awaited. The wait
        // gives up after 2000 sleeps of 5 ms, at least 10 seconds, and the check after it then
        // fails instead of hanging.
        const tAudioID once = clip.Start(audio, &recorder);
        // The device pulls blocks on its own thread; the short clip ends on its own.
        for (int i = 0; i < 2000 && recorder.Ids().empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        EXPECT_EQ(std::vector<tAudioID>{once}, recorder.Ids());
        EXPECT_GT(platform::audio::MixedFrames(), 0u);
        audio.StopAllAudio();
        EXPECT_EQ((std::vector<tAudioID>{once, looping}), recorder.Ids());
    }
    EXPECT_FALSE(platform::audio::IsOpen());
}

} // namespace
