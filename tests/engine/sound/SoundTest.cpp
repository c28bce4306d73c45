/*
 * Checks sounds as the game holds them, from the listener codes of one object to the samples that
 * reach the captured mix. A sound starts a clip on the player, keeps its id while it plays, and
 * tells its own listeners 0 for a start, 2 for a stop, 3 for a failed start and 4 for a natural
 * end. Memory sounds share a counted SoundBuffer, which must outlive every clip reading from it;
 * streaming sounds look for their file by name at each start. Volume, priority and pan are kept on
 * the sound and passed on to the device.
 */
#include "tests/support/SoundFixture.h"

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/StreamingSound.h"
#include "tests/support/OggWriter.h"

namespace {

using mw::MemorySound;
using mw::Sound;
using mw::StreamingSound;
using soundtest::SoundListener;

class SoundTest : public soundtest::SoundFixture {
protected:
    // Written before each test body runs, because a MemorySound loads its file while it is being
    // constructed. The tone lasts 100 ms, so Frame(150) takes it past its end.
    SoundTest() { Write("Audio/SFX/Pop.wav", Tone(100)); }
};

TEST_F(SoundTest, PlayStopAndEndTellTheListeners) {
    testsupport::DebugCapture debug;
    MemorySound sound("Pop", true);
    SoundListener listener;
    sound.AddListener(&listener);
    ASSERT_TRUE(sound.Play());
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_NE(0u, sound.GetId());
    EXPECT_TRUE(debug.Contains("Playing audio file: Pop"));
    sound.Stop();
    EXPECT_FALSE(sound.IsPlaying());
    EXPECT_EQ(0u, sound.GetId());
    sound.Stop(); // idle: nothing more
    ASSERT_TRUE(sound.Play());
    Frame(150);
    EXPECT_FALSE(sound.IsPlaying());
    // Play gives 0, Stop gives 2, the idle Stop gives nothing, the second Play gives 0 and its
    // natural end gives 4.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2, 0, 4}), listener.codes);

    // Playing again while playing stops the old clip first.
    sound.Play();
    sound.Play();
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2, 0, 4, 0, 2, 0}), listener.codes);
    // The listener is declared after the sound and so is destroyed first. The sound is still
    // playing, and its destructor stops the clip and would tell a listener that no longer exists.
    sound.RemoveListener(&listener);
}

// A sound asked for and not found would play as silence: the load names the file, and
// every play fails without a line of its own.
TEST_F(SoundTest, SoundWithoutFileFailsNamingItOnce) {
    testsupport::DebugCapture debug;
    MemorySound sound("Missing", true);
    SoundListener listener;
    sound.AddListener(&listener);
    EXPECT_EQ(nullptr, sound.GetBuffer());
    EXPECT_FALSE(sound.Play());
    EXPECT_FALSE(sound.IsPlaying());
    // A failed start reports 3 alone, with no 0 before it.
    EXPECT_EQ(std::vector<std::uint32_t>{3}, listener.codes);
    EXPECT_EQ(std::vector<std::string>{"MemorySound::Load: not found [Missing.wav] (asset fault)"}, debug.Lines());
}

TEST_F(SoundTest, PausesNestAndResumeReportsTheRealResume) {
    MemorySound sound("Pop", true);
    EXPECT_FALSE(sound.Resume()); // not paused
    // A pause on an idle sound must not be counted, or the two pauses below would need three
    // resumes.
    sound.Pause();                // idle: nothing
    EXPECT_FALSE(sound.IsPaused());
    // Looping keeps the 100 ms clip alive through the 100 ms frame near the end, where the elapsed
    // time is read.
    sound.SetLoop(true);
    sound.Play();
    sound.Pause();
    sound.Pause();
    EXPECT_TRUE(sound.IsPaused());
    Frame(100);
    EXPECT_EQ(0u, sound.GetElapsedTime());
    // Two pauses need two resumes. The first only lowers the depth from 2 to 1 and returns false;
    // the second reaches 0, restarts the clip and returns true.
    EXPECT_FALSE(sound.Resume());
    EXPECT_TRUE(sound.IsPaused());
    EXPECT_TRUE(sound.Resume());
    EXPECT_FALSE(sound.IsPaused());
    Frame(100);
    EXPECT_EQ(100u, sound.GetElapsedTime());
    EXPECT_FALSE(sound.Resume());
}

TEST_F(SoundTest, SettersKeepWhatTheyAreGiven) {
    MemorySound sound("Pop", true);
    sound.SetVolume(300);
    // Volume is cut to eight bits as it is stored: 300 - 256 = 44. Priority is stored whole and
    // cut only on its way to the device, where 301 arrives as 45.
    EXPECT_EQ(44u, sound.GetVolume());
    sound.SetPriority(301);
    EXPECT_EQ(301u, sound.GetPriority());
    sound.SetPan(-7);
    EXPECT_EQ(-7, sound.GetPan());
    sound.SetType(4);
    sound.SetIsDucked(true);
    // The class is only a stored value here: the object stays a MemorySound and still plays from
    // its buffer below.
    sound.SetClass(mw::SoundClass::eStreaming);
    EXPECT_EQ(4u, sound.GetType());
    EXPECT_TRUE(sound.GetIsDucked());
    EXPECT_EQ(mw::SoundClass::eStreaming, sound.GetClass());
    EXPECT_EQ("Pop", sound.GetName());

    sound.SetVolume(80);
    sound.Play();
    EXPECT_EQ(80, Player()->Volume(sound.GetId()));
    EXPECT_EQ(45, Player()->Priority(sound.GetId()));
    EXPECT_EQ(-7, Player()->Pan(sound.GetId()));
    // Values set before Play go out with the start; a volume set during play reaches the running
    // clip at once.
    sound.SetVolume(30);
    EXPECT_EQ(30, Player()->Volume(sound.GetId()));
}

TEST_F(SoundTest, CopiesStartIdleAndShareTheBuffer) {
    MemorySound* original = new MemorySound("Pop", true);
    original->SetVolume(70);
    original->SetType(5);
    SoundListener listener;
    original->AddListener(&listener);
    original->Play();
    mw::SoundBuffer* buffer = original->GetBuffer();
    ASSERT_NE(nullptr, buffer);
    const void* data = buffer->GetData();

    // The copy takes over name, volume, type and buffer, but neither the clip id nor the
    // listeners. It belongs to the caller, who deletes it.
    MemorySound* copy = static_cast<MemorySound*>(original->Copy());
    EXPECT_FALSE(copy->IsPlaying());
    EXPECT_EQ(0u, copy->GetId());
    EXPECT_EQ(70u, copy->GetVolume());
    EXPECT_EQ(5u, copy->GetType());
    EXPECT_EQ("Pop", copy->GetName());
    EXPECT_EQ(0u, copy->ListenerCount());
    EXPECT_EQ(buffer, copy->GetBuffer());
    EXPECT_EQ(2, buffer->GetRefCount());

    delete original; // bound: stops its clip
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2}), listener.codes);
    // The original gives back its one reference, 2 down to 1, so the samples stay at the same
    // address for the copy.
    EXPECT_EQ(1, buffer->GetRefCount());
    EXPECT_EQ(data, buffer->GetData());
    ASSERT_TRUE(copy->Play());
    // The copy is still playing here, so its clip has to stop before the buffer's count reaches 0
    // and the samples go.
    delete copy; // the last holder frees the data (ASan watches)
}

TEST_F(SoundTest, UnboundSoundsClipStopsBeforeItsSamplesAreFreed) {
    MemorySound* sound = new MemorySound("Pop", false);
    sound->SetLoop(true);
    ASSERT_TRUE(sound->Play());
    const std::uint32_t id = sound->GetId();
    // An unbound sound does not register itself with the player, so its clip has no listener and
    // nobody is told when it ends.
    EXPECT_EQ(nullptr, Player()->GetSoundListener(id));
    // Being unbound, the sound would leave its clip running. What stops the clip is the buffer,
    // because this was its last reference.
    delete sound;
    EXPECT_FALSE(Player()->IsPlaying(id));
    Frame(200); // the mixer would read the freed samples here
}

TEST_F(SoundTest, UnboundSoundKeepsPlayingWhileItsBufferLives) {
    MemorySound keeper("Pop", true);
    // The copy constructor shares the keeper's buffer, so two sounds hold it and deleting one
    // leaves the samples in place.
    MemorySound* sound = new MemorySound(keeper);
    sound->SetBind(false);
    sound->SetLoop(true);
    ASSERT_TRUE(sound->Play());
    const std::uint32_t id = sound->GetId();
    delete sound;
    Frame(50);
    EXPECT_TRUE(Player()->IsPlaying(id));
    // Loading another name releases the old buffer even though the new file is not found. With the
    // count at 0 the buffer goes, and the clip of the long deleted sound stops with it.
    keeper.Load("Missing"); // drops the last reference
    EXPECT_FALSE(Player()->IsPlaying(id));
}

TEST_F(SoundTest, ListenerMayDeleteTheSoundWhileBeingTold) {
    Sound* sound = new MemorySound("Pop", true);
    SoundListener first, second;
    first.onEvent = [](Sound* s, std::uint32_t code) {
        // The sound is deleted in the middle of its own notification. From then on neither the
        // object nor its listener list may be touched, which is why second never receives the 4.
        if (code == 4) delete s;
    };
    sound->AddListener(&first);
    sound->AddListener(&second);
    sound->Play();
    Frame(150);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4}), first.codes);
    EXPECT_EQ(std::vector<std::uint32_t>{0}, second.codes);
}

TEST_F(SoundTest, DuckingStepsTheDeviceVolume) {
    struct Case {
        // volume is the sound's own setting, amount how far ducking lowers it, step the change per
        // Update, and level the music level that limits a rise.
        std::uint32_t volume, amount, step, level;
        bool ducked;
        // The device volume before the first Update, so that a case can begin in the middle of a
        // fade.
        std::uint32_t start;
        std::vector<std::uint32_t> frames;
    };
    // Ducking steps down while the device is above volume - amount and may overshoot: with 60 and
    // 10 the goal is 50, and 60, 56, 52 ends at 48. Restoring steps up while the device is below
    // the sound's volume, but never past level: from 60 towards 100 it goes 64, 68, 70. A device
    // volume already above level is left alone, as in the case that stays at 100.
    const Case cases[] = {
        {60, 10, 4, 70, true, 60, {56, 52, 48, 48, 48}},
        {60, 10, 4, 70, false, 48, {52, 56, 60, 60}},
        {70, 10, 4, 70, true, 70, {66, 62, 58, 58}},
        {100, 10, 4, 70, false, 100, {100, 100}},
        {100, 10, 4, 70, false, 60, {64, 68, 70, 70, 70}}, // capped at the music level
        {5, 10, 4, 70, true, 5, {1, 0, 0}},                 // amount above the volume: down to 0
        {62, 10, 5, 70, false, 50, {55, 60, 65, 65}},       // may end a step above its volume
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.volume << (c.ducked ? " ducked" : " restored") << " from " << c.start);
        RegisterDuckSettings(c.amount, c.step, c.level);
        MemorySound sound("Pop", true);
        sound.SetLoop(true);
        sound.SetVolume(c.volume);
        sound.Play();
        // This sets the device directly and leaves the sound's own volume as it was, so the two
        // differ the way they do during a fade.
        Player()->Volume(sound.GetId(), static_cast<std::uint8_t>(c.start));
        sound.SetIsDucked(c.ducked);
        std::vector<std::uint32_t> seen;
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            // Each call takes one step, so frames lists one expected volume per call. The repeated
            // values at the end show that the fade has settled.
            sound.Update(33);
            seen.push_back(Player()->Volume(sound.GetId()));
        }
        EXPECT_EQ(c.frames, seen);
        // Each case registers its own settings, so the old ones must be gone before the next
        // round.
        mw::Settings::Destroy();
    }
}

TEST_F(SoundTest, DuckingLeavesAnIdleSoundAlone) {
    RegisterDuckSettings(10, 4, 70);
    MemorySound sound("Pop", true);
    sound.SetIsDucked(true);
    // An idle sound has id 0 and no clip whose volume could be stepped. The update must neither
    // fail nor start one.
    sound.Update(33);
    EXPECT_FALSE(sound.IsPlaying());
}

TEST_F(SoundTest, MemorySoundsOfOneNameShareAGroupSoundsBuffer) {
    mw::SoundGroup group(0, "Audio/Memory/");
    MemorySound* resident = group.Load("Pop");
    ASSERT_NE(nullptr, resident);
    MemorySound byName("Pop", true);
    EXPECT_EQ(resident->GetBuffer(), byName.GetBuffer());
    // The two references are the group's resident sound and byName, which took the loaded buffer
    // instead of reading the file again.
    EXPECT_EQ(2, resident->GetBuffer()->GetRefCount());
    // The same name with its extension is not a group key: it loads its own buffer.
    MemorySound withExtension("Pop.wav", true);
    EXPECT_NE(nullptr, withExtension.GetBuffer());
    EXPECT_NE(resident->GetBuffer(), withExtension.GetBuffer());
}

TEST_F(SoundTest, StreamingSoundFindsItsFileAtEveryStart) {
    testsupport::DebugCapture debug;
    StreamingSound missing("Theme", true);
    EXPECT_TRUE(debug.Contains("Failed to find audio: Theme"));
    EXPECT_EQ(mw::SoundClass::eStreaming, missing.GetClass());
    // The same object fails here and plays below once the file exists. The name is looked up again
    // at each start, so the failure at construction is not remembered.
    EXPECT_FALSE(missing.Play());

    Write("Audio/Music/Theme.ogg",
          testsupport::MakeOggVorbis(testsupport::SineWave(4410, 1, 22050, 440.0), 1, 22050)); // 200 ms
    // Attached only after the failed start, so the list begins with the 0 of the good one and
    // holds no 3.
    SoundListener listener;
    missing.AddListener(&listener);
    ASSERT_TRUE(missing.Play());
    Frame(300);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4}), listener.codes);

    StreamingSound unnamed;
    EXPECT_EQ("<unnamed>", unnamed.GetName());
    EXPECT_TRUE(unnamed.GetBind());
    Sound* copy = missing.Copy();
    EXPECT_EQ("Theme", copy->GetName());
    EXPECT_EQ(mw::SoundClass::eStreaming, copy->GetClass());
    delete copy;
    missing.RemoveListener(&listener);
}

// Loading a streamed sound reports it missing only where the player will not find it
// either: a device sound in the shared folder plays from there and is not missing.
TEST_F(SoundTest, StreamingSoundIsMissingOnlyWhereThePlayerFindsNothing) {
    const std::vector<unsigned char> clip =
        testsupport::MakeOggVorbis(testsupport::SineWave(2205, 1, 22050, 900.0), 1, 22050);
    Write("Audio/Music/Theme.ogg", clip);
    m_dir.Write("Shared/h_TROM_HomeSfx_6.ogg", clip);
    // The cases cover a file in the music folder, a shared one with and without its extension, a
    // name that has the device prefix but no file, and a name found nowhere.
    const struct {
        const char* name;
        bool found;
    } cases[] = {
        {"Theme", true},           {"h_TROM_HomeSfx_6", true}, {"h_TROM_HomeSfx_6.ogg", true},
        {"h_TROM_Gone_6", false},  {"Gone", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a message from an earlier name out of the check.
        testsupport::DebugCapture debug;
        StreamingSound sound(c.name, true);
        // The message comes from the constructor and the result from Play. Testing both against
        // the same flag keeps the two lookups in agreement.
        EXPECT_EQ(!c.found, debug.Contains(std::string("Failed to find audio: ") + c.name));
        EXPECT_EQ(c.found, sound.Play());
        sound.Stop();
    }
}

// A generated ".wav" from memory and a generated ".ogg" streamed, once and looping,
// through the headless output: the captured mix has the right length and is not silent.
TEST_F(SoundTest, MemoryAndStreamedSoundsReachTheMix) {
    Write("Audio/Memory/Chime.wav", Tone(300));
    Write("Audio/Music/Song.ogg",
          testsupport::MakeOggVorbis(testsupport::SineWave(11025, 2, 22050, 330.0), 2, 22050)); // 500 ms
    const std::string capture = m_dir / "mix.wav";
    // Capture starts before the first clip, so position 0 in the file is the moment the chime
    // begins and the windows below can be given in milliseconds.
    ASSERT_TRUE(platform::audio::StartCapture(capture));

    MemorySound chime("Chime", true);
    StreamingSound song("Song", true);
    SoundListener chimeEvents, songEvents;
    chime.AddListener(&chimeEvents);
    song.AddListener(&songEvents);

    // The timeline: chime from 0 to 300 ms, quiet until 600, song from 600 to 1100, quiet until
    // 1200, then both looping until 3000.
    ASSERT_TRUE(chime.Play());
    for (int i = 0; i < 12; ++i) Frame(50); // 600 ms
    ASSERT_TRUE(song.Play());
    for (int i = 0; i < 12; ++i) Frame(50); // 600 ms
    song.SetLoop(true);
    chime.SetLoop(true);
    ASSERT_TRUE(song.Play());
    ASSERT_TRUE(chime.Play());
    for (int i = 0; i < 36; ++i) Frame(50); // 1800 ms
    EXPECT_TRUE(song.IsPlaying());
    EXPECT_TRUE(chime.IsPlaying());
    song.Stop();
    chime.Stop();
    ASSERT_TRUE(platform::audio::StopCapture());

    // The first run ends by itself with 4. The looping run has no natural end, so it closes with
    // the 2 from Stop.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4, 0, 2}), chimeEvents.codes);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4, 0, 2}), songEvents.codes);
    const auto wav = testsupport::ReadFileBytes(capture);
    // A 44 byte header, then 3000 ms at 44.1 frames per millisecond and 4 bytes per stereo frame:
    // 132300 frames, 529200 bytes.
    ASSERT_EQ(44u + 3000u * 441u / 10u * 4u, wav.size());
    // The windows stay 20 ms clear of the expected edges, so a start or end that lands slightly
    // off does not fail the check.
    EXPECT_GT(soundtest::CapturedPeak(wav, 0, 280), 8000);       // the chime
    EXPECT_EQ(0, soundtest::CapturedPeak(wav, 320, 600));        // quiet
    EXPECT_GT(soundtest::CapturedPeak(wav, 600, 1080), 5000);    // the song once
    EXPECT_EQ(0, soundtest::CapturedPeak(wav, 1120, 1200));      // quiet
    for (std::uint32_t ms = 1200; ms < 3000; ms += 100)          // both looping, no gap
        EXPECT_GT(soundtest::CapturedPeak(wav, ms, ms + 100), 5000) << ms;
    // The listeners were declared after the sounds and are destroyed before them, so they are
    // detached first.
    chime.RemoveListener(&chimeEvents);
    song.RemoveListener(&songEvents);
}

} // namespace

namespace {

// Files as people make them, played as memory sounds through the headless output: the
// capture holds each at its own pitch and length (a 44.1 kHz file used to play 2.76
// times too slow and low, stereo as double-length mono, 8-bit as full-scale noise).
TEST_F(SoundTest, FilesOfAnyRateWidthAndSampleSizePlayAtTheirPitchAndLength) {
    // channels and bits choose how the tone is written, while rate, ms and frequency are what the
    // capture is measured against.
    struct Case {
        const char* name;
        unsigned channels, bits;
        std::uint32_t rate, ms;
        double frequency;
    };
    const Case cases[] = {
        {"Wide", 2, 16, 44100, 400, 1000.0},
        {"Old", 1, 8, 11025, 300, 600.0},
        {"Studio", 2, 8, 48000, 250, 1500.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The division drops a partial frame: 11025 * 300 / 1000 gives 3307 frames, not 3307.5.
        const std::size_t frames = static_cast<std::size_t>(c.rate) * c.ms / 1000;
        // Every channel in phase (the kit's stereo sine has its sides opposed).
        std::vector<std::int16_t> tone;
        for (std::int16_t s : testsupport::SineWave(frames, 1, c.rate, c.frequency, 12000.0))
            tone.insert(tone.end(), c.channels, s);
        std::vector<unsigned char> file;
        if (c.bits == 16) {
            file = testsupport::MakePcmWav(tone, c.channels, c.rate);
        } else {
            std::vector<std::uint8_t> bytes;
            // WAV files store 8-bit samples unsigned around 128. The peak 12000 / 256 is 46, so
            // the bytes run from 82 to 174, and 46 * 256 = 11776 still lies within the peak
            // tolerance below.
            for (std::int16_t s : tone) bytes.push_back(static_cast<std::uint8_t>(128 + s / 256));
            file = testsupport::MakePcm8Wav(bytes, c.channels, c.rate);
        }
        Write(std::string("Audio/Memory/") + c.name + ".wav", file);
        const std::string capture = m_dir / "tone.wav";
        ASSERT_TRUE(platform::audio::StartCapture(capture));
        MemorySound sound(c.name, true);
        ASSERT_TRUE(sound.Play());
        // The longest case lasts 400 ms, so a clip that played twice as long would still fit in
        // the second and be measured as too long.
        for (int i = 0; i < 20; ++i) Frame(50); // a second
        ASSERT_TRUE(platform::audio::StopCapture());

        // The left channel of the capture (44100 Hz stereo).
        const auto wav = testsupport::ReadFileBytes(capture);
        std::vector<int> left;
        // Starts behind the 44 byte header and moves 4 bytes per stereo frame. The low byte comes
        // first, and the cast restores the sign.
        for (std::size_t i = 44; i + 3 < wav.size(); i += 4)
            left.push_back(static_cast<std::int16_t>(wav[i] | (wav[i + 1] << 8)));
        // These starting values lie the wrong way round on purpose: if no sample is loud enough
        // they stay so, and the ASSERT_LT below fails instead of measuring silence.
        std::size_t first = left.size(), last = 0;
        for (std::size_t i = 0; i < left.size(); ++i) {
            // Samples under 2000 count as quiet. That also trims the first and last moments of the
            // sine, far less than the 3 ms allowed for the length.
            if (std::abs(left[i]) < 2000) continue;
            first = std::min(first, i);
            last = i;
        }
        ASSERT_LT(first, last);
        EXPECT_NEAR(static_cast<double>(c.ms), (last - first) * 1000.0 / 44100.0, 3.0);
        std::size_t changes = 0;
        // A sine changes sign twice per cycle: 1000 Hz over 400 ms makes about 800 changes, and
        // 800 / 2 / 0.4 s is 1000 again. Playback at a wrong rate would shift this result along
        // with the length.
        for (std::size_t i = first + 1; i <= last; ++i) changes += (left[i - 1] < 0) != (left[i] < 0);
        EXPECT_NEAR(c.frequency, changes / 2.0 / ((last - first) / 44100.0), c.frequency * 0.01);
        int peak = 0;
        for (std::size_t i = first; i <= last; ++i) peak = std::max(peak, std::abs(left[i]));
        // The peak shows that the sample width was read correctly, since 8-bit and 16-bit files
        // must arrive equally loud.
        EXPECT_NEAR(12000, peak, 1000);
    }
}

} // namespace
