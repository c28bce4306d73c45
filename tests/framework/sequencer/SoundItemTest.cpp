/*
 * Drives the sequencer's sound steps through a real sound manager and judges them by the clip
 * events the headless audio service logs. The fixture writes the sound files, creates the manager
 * and clears the log; a test then appends steps, advances time with GameFrame and reads back the
 * log, the manager's category lists and the sequencer's count. A ProbeItem queued behind a sound
 * step writes a line to the journal when it starts, which shows the frame in which the step before
 * it let go. Log, sequencer and manager are shared state, so a test that runs several cases has to
 * reset them between cases.
 */
#include "tests/support/SoundFixture.h"

#include <functional>
#include <memory>

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/PlayMemorySoundSeqItem.h"
#include "framework/sequencer/PlayMyMemorySoundSeqItem.h"
#include "framework/sequencer/PlayMyStreamingSoundSeqItem.h"
#include "framework/sequencer/PlaySoundSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "tests/framework/sequencer/ProbeItem.h"
#include "tests/support/OggWriter.h"

namespace {

using mw::Sound;
using mw::SoundManager;
using mwfw::Sequencer;
using mwfw::SequencerItem;
using platform::audio::ClipEvent;

// Category ids given to SoundManager::Create. The refused-sound test depends on 77 being neither
// of them.
const std::uint32_t kVoice = 0;
const std::uint32_t kEffects = 1;

// The sound items against the real sound manager, sound player and headless audio
// service: a voice line streamed from "Audio/Dialogue", effects from "Audio/SFX", and a
// resident group holding "Chime".
class SoundItemTest : public soundtest::SoundFixture {
protected:
    SoundItemTest() : m_group(1, "Audio/Memory") {
        RegisterDuckSettings(10, 4, 70);
        // 22050 * 6 / 10 = 13230 samples, which at 22050 samples per second is 600 ms; the
        // clip-end test computes with that length.
        Write("Audio/Dialogue/PKNA0001.ogg",
              testsupport::MakeOggVorbis(testsupport::SineWave(22050 * 6 / 10, 1, 22050, 440.0), 1, 22050));
        Write("Audio/SFX/Pop.wav", Tone(600));
        Write("Audio/Memory/Chime.wav", Tone(600));
        const std::uint32_t ids[] = {kVoice, kEffects};
        const std::uint32_t slots[] = {3, 3};
        SoundManager::Create(2, ids, slots);
        // The group can only load "Chime" once its file has been written above. The pointer is
        // borrowed: the fixture never deletes it and gives it up with m_group.Unload().
        m_chime = m_group.Load("Chime");
        // Cleared last, so that the tests count only events of their own steps.
        platform::audio::ClearClipLog();
    }
    ~SoundItemTest() override {
        // The order matters: cutting a waiting step stops its sound, so the steps go while the
        // manager and the group's sound still exist, then the manager goes, and the group's sounds
        // are released last.
        m_sequencer.Empty();
        SoundManager::Destroy();
        m_group.Unload();
    }

    // One frame as the title runs it: the clock moves, finished clips reach their sounds,
    // then the script and the sound manager run.
    void GameFrame() {
        // Counted before the sequencer runs, so a probe starting in this frame writes this frame's
        // number: in the third call the line is "3 next init".
        ++m_journal.frame;
        Frame(33);
        m_sequencer.Update(33);
        // The manager is absent in the test that destroys it, and the frame must still run then.
        if (SoundManager::sm_pInstance) SoundManager::sm_pInstance->Update(33);
    }
    // Returns copies in log order, so a result stays usable after the log is cleared or grows.
    static std::vector<ClipEvent> Events(ClipEvent::Kind kind) {
        std::vector<ClipEvent> out;
        for (const ClipEvent& e : platform::audio::ClipLog())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    // An event with id 0 counts as a stop of whichever clip is asked about.
    static bool Stopped(std::uint32_t id) {
        for (const ClipEvent& e : Events(ClipEvent::kStopped))
            if (e.id == id || e.id == 0) return true;
        return false;
    }
    // Needs a live manager and a category it was created with; neither is checked here.
    static std::vector<mw::SoundData> Listed(std::uint32_t category) {
        const auto& sounds = SoundManager::sm_pInstance->GetCategory(category)->GetSounds();
        return std::vector<mw::SoundData>(sounds.begin(), sounds.end());
    }

    mw::SoundGroup m_group;
    mw::MemorySound* m_chime = nullptr;
    Sequencer m_sequencer;
    // Members are destroyed in reverse order, the journal before the sequencer. The destructor
    // therefore empties the queue itself, so that no probe outlives the journal it was given.
    seqtest::Journal m_journal;
};

TEST_F(SoundItemTest, SoundItemsCopyOnlyOwnedSoundsTheyDoNotWaitForAndStopWhatTheyWaitFor) {
    // These two are destroyed when the test body ends, before the fixture's destructor runs, so
    // each pass has to leave them stopped and out of the queue.
    mw::StreamingSound myStream;
    mw::MemorySound myMemory("Pop", true);
    struct Case {
        const char* name;
        // Builds a fresh step for each pass, because the sequencer deletes a step once it is done.
        std::function<SequencerItem*(bool noWait)> make;
        std::uint32_t category;
        Sound* self; // the sound that plays itself; null when it is the step's own
        // A step that does not wait is deleted at once and takes its own sound with it, so the
        // manager has to hold a copy. Sounds of the group or the caller outlive the step and are
        // listed as they are.
        bool copyWhenNoWait;
    };
    const Case cases[] = {
        {"group sound by name", [](bool n) { return new mwfw::PlaySoundSeqItem("Chime", kEffects, 0, n, 100); },
         kEffects, m_chime, false},
        {"streamed sound by name", [](bool n) { return new mwfw::PlaySoundSeqItem("PKNA0001", kVoice, 0, n, 100); },
         kVoice, nullptr, true},
        {"own streamed sound", [](bool n) { return new mwfw::PlayStreamingSoundSeqItem("PKNA0001", kVoice, 0, n, 100); },
         kVoice, nullptr, true},
        {"own memory sound", [](bool n) { return new mwfw::PlayMemorySoundSeqItem("Pop", kEffects, 0, n, 100); },
         kEffects, nullptr, true},
        {"caller's streamed sound",
         [&](bool n) { return new mwfw::PlayMyStreamingSoundSeqItem(&myStream, kVoice, "PKNA0001", n); },
         kVoice, &myStream, false},
        {"caller's memory sound", [&](bool n) { return new mwfw::PlayMyMemorySoundSeqItem(&myMemory, kEffects, n); },
         kEffects, &myMemory, false},
    };
    for (const Case& c : cases) {
        for (bool noWait : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.name << (noWait ? ", no wait" : ", waiting"));
            platform::audio::ClearClipLog();
            m_sequencer.AppendItem(c.make(noWait));
            m_sequencer.AppendItem(new seqtest::ProbeItem(m_journal, "next"));
            GameFrame();
            const std::vector<ClipEvent> started = Events(ClipEvent::kStarted);
            // Fatal on failure, because the clip id is read from the first entry next.
            ASSERT_EQ(1u, started.size());
            const std::uint32_t clip = started[0].id;
            // A step that does not wait is done (and deleted) in the frame it starts.
            EXPECT_EQ(noWait ? 1u : 2u, m_sequencer.GetCount());
            if (c.self) {
                EXPECT_TRUE(c.self->IsPlaying());
            }
            const std::vector<mw::SoundData> listed = Listed(c.category);
            ASSERT_EQ(1u, listed.size());
            // For "own memory sound" this expects true without waiting and false with it; for
            // "caller's memory sound" it expects false both times.
            EXPECT_EQ(noWait && c.copyWhenNoWait, listed[0].owned);
            if (c.self) {
                EXPECT_EQ(c.self, listed[0].sound);
            }

            // Cutting the script short stops only a sound the step was waiting for.
            GameFrame();
            m_sequencer.Empty();
            EXPECT_EQ(!noWait, Stopped(clip));
            if (c.self) {
                EXPECT_EQ(noWait, c.self->IsPlaying());
            }
            // Clears what this pass left playing, so the next one again finds exactly one listed
            // sound.
            SoundManager::sm_pInstance->StopAll();
            myStream.Stop();
            myMemory.Stop();
            m_chime->Stop();
        }
    }
}

TEST_F(SoundItemTest, WaitingVoiceStepEndsInTheFrameItsClipEndsAndTheNextStartsAfter) {
    m_sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem("PKNA0001", kVoice, 123, false, 100));
    m_sequencer.AppendItem(new seqtest::ProbeItem(m_journal, "next"));
    // The step starts in the first GameFrame, which moves the clock by 33 ms before the sequencer
    // runs.
    const std::uint32_t start = m_clock.Now() + 33;
    std::vector<std::uint32_t> frameTimes;
    // A count of 2 means the voice step is still ahead of the probe. The limit of 40 frames, 1320
    // ms, keeps a step that never ends from hanging the test.
    for (int i = 0; i < 40 && m_sequencer.GetCount() == 2; ++i) {
        GameFrame();
        frameTimes.push_back(m_clock.Now());
    }
    const std::vector<ClipEvent> ended = Events(ClipEvent::kEnded);
    ASSERT_EQ(1u, ended.size());
    // 600 ms of clip: over by the frame at or after start + 600, and not before.
    EXPECT_GE(ended[0].timeMs, start + 600);
    // Frames fall at multiples of 33 ms after the start: 18 give 594, 19 give 627, so the end is
    // reported at start + 627, in the 20th frame.
    EXPECT_LT(ended[0].timeMs, start + 600 + 33);
    EXPECT_EQ(ended[0].timeMs, frameTimes.back()); // the step ended in the frame the end was reported
    // The probe starts one frame after the voice step has gone, here in frame 21.
    GameFrame();
    EXPECT_EQ(m_journal.frame, static_cast<int>(frameTimes.size()) + 1);
    EXPECT_EQ(std::to_string(m_journal.frame) + " next init", m_journal.lines.at(0));
}

TEST_F(SoundItemTest, CuttingTaggedVoiceStepsStopsTheClipAtOnceAndTheNextStepFollows) {
    m_sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem("PKNA0001", kVoice, 123, false, 100));
    m_sequencer.AppendItem(new mwfw::PlaySoundSeqItem("Chime", kEffects, 123, false, 100));
    m_sequencer.AppendItem(new seqtest::ProbeItem(m_journal, "next"));
    GameFrame();
    GameFrame();
    const std::uint32_t clip = Events(ClipEvent::kStarted).at(0).id;
    // Both sound steps carry id 123, so one call removes the running voice and the chime queued
    // behind it. No frame runs before the checks, so the stop has to be logged within the call
    // itself.
    EXPECT_TRUE(m_sequencer.TerminateItemID(123, true));
    const std::vector<ClipEvent> stopped = Events(ClipEvent::kStopped);
    ASSERT_EQ(1u, stopped.size());
    EXPECT_EQ(clip, stopped[0].id);
    EXPECT_EQ(m_clock.Now(), stopped[0].timeMs);
    EXPECT_EQ(1u, Events(ClipEvent::kStarted).size()); // the waiting chime never started
    EXPECT_TRUE(m_journal.lines.empty());
    GameFrame();
    EXPECT_EQ("3 next init", m_journal.lines.at(0));
}

// The four steps are all told to wait, so an empty queue after one frame shows that a step does
// not hold the script for a sound that never started.
TEST_F(SoundItemTest, RefusedSoundLetsAWaitingStepEndOnItsFirstUpdate) {
    struct Case {
        const char* name;
        std::function<SequencerItem*()> make;
    };
    const Case cases[] = {
        {"no such category", [] { return new mwfw::PlayStreamingSoundSeqItem("PKNA0001", 77, 0, false, 100); }},
        {"volume 0", [] { return new mwfw::PlaySoundSeqItem("Chime", kEffects, 0, false, 0); }},
        {"no such clip", [] { return new mwfw::PlayMemorySoundSeqItem("Missing", kEffects, 0, false, 100); }},
        {"no such stream", [] { return new mwfw::PlaySoundSeqItem("Missing", kVoice, 0, false, 100); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::audio::ClearClipLog();
        testsupport::DebugCapture debug;
        m_sequencer.AppendItem(c.make());
        GameFrame();
        // No probe is queued here, so empty means that the sound step itself has ended.
        EXPECT_TRUE(m_sequencer.IsEmpty());
        EXPECT_TRUE(Events(ClipEvent::kStarted).empty());
    }
}

TEST_F(SoundItemTest, WithoutASoundManagerTheStepSaysSoAndEnds) {
    SoundManager::Destroy();
    testsupport::DebugCapture debug;
    m_sequencer.AppendItem(new mwfw::PlayStreamingSoundSeqItem("PKNA0001", kVoice, 0, false, 100));
    GameFrame();
    EXPECT_TRUE(m_sequencer.IsEmpty());
    EXPECT_TRUE(debug.Contains("PlayStreamingSoundSeqItem::Initialize: no sound manager [PKNA0001]"));
    // Puts a manager back for the fixture's destructor to destroy.
    const std::uint32_t ids[] = {kVoice};
    const std::uint32_t slots[] = {1};
    SoundManager::Create(1, ids, slots);
}

} // namespace
