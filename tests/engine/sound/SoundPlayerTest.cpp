/*
 * Drives the sound player with generated clips and checks the ids it hands out and when listeners
 * hear that a clip has ended. An ending takes two steps: Notify queues the id, then the next
 * Update or a Shutdown calls the listener recorded for that id and drops the entry. Frame lets
 * playing time pass in milliseconds, while DeviceReportsEnd feeds Notify directly so that a test
 * can choose the order of arrival. Looping clips are used where an end must not come from the clip
 * itself.
 */
#include "tests/support/SoundFixture.h"

#include "platform/audio/CAudioEventMessage.h"
#include "tests/support/OggWriter.h"

namespace {

using mw::SoundPlayer;
using soundtest::PlayerListener;

class SoundPlayerTest : public soundtest::SoundFixture {
protected:
    // At two bytes a sample the 1600 samples fill 3200 bytes, and PlayClip passes that byte count,
    // not the sample count.
    SoundPlayerTest() : m_pcm(testsupport::SampleBytes(std::vector<std::int16_t>(1600, 3000))) {}

    // 100 ms of samples at the 16000 Hz every memory clip plays at.
    std::uint32_t PlayClip(PlayerListener* listener, bool loop = false) {
        return Player()->PlayMemory(m_pcm.data(), static_cast<std::uint32_t>(m_pcm.size()), listener, 100, 100, 0,
                                    loop);
    }
    // What the device's audio thread does when a clip ends.
    void DeviceReportsEnd(std::uint32_t id) {
        const Vornak::Tavi::CAudioEventMessage msg(Vornak::Tavi::kAudioCompletedEvent,
                                                   Vornak::Tavi::tAudioMsgData{id, 0});
        Player()->Notify(msg);
    }
    std::string WriteOgg(const std::string& name, std::uint32_t ms = 200) {
        // 22 samples per millisecond falls slightly short of 22050 Hz: the default 200 ms gives
        // 4400 samples, about 199.5 ms.
        return Write(name, testsupport::MakeOggVorbis(testsupport::SineWave(ms * 22, 1, 22050, 600.0), 1, 22050));
    }

    std::vector<unsigned char> m_pcm;
};

TEST_F(SoundPlayerTest, ClipEndReachesTheGameThreadExactlyOnce) {
    PlayerListener listener;
    const std::uint32_t id = PlayClip(&listener);
    ASSERT_NE(0u, id);
    EXPECT_EQ(&listener, Player()->GetSoundListener(id));
    Frame(50);
    EXPECT_TRUE(listener.codes.empty());
    // 50 + 60 = 110 ms passes the clip's 100 ms; the first 50 ms did not.
    Frame(60);
    // This must be an ASSERT, because threads[0] is read next and an empty list would make that
    // read invalid.
    ASSERT_EQ(std::vector<std::uint32_t>{0}, listener.codes);
    EXPECT_EQ(std::this_thread::get_id(), listener.threads[0]);
    EXPECT_EQ(0u, Player()->GetListenerCount());
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(1u, listener.codes.size());
}

TEST_F(SoundPlayerTest, ClipWithoutListenerEndsSilently) {
    const std::uint32_t id = PlayClip(nullptr);
    EXPECT_NE(0u, id);
    EXPECT_EQ(0u, Player()->GetListenerCount());
    Frame(200);
    EXPECT_FALSE(Player()->IsPlaying(id));
}

TEST_F(SoundPlayerTest, FinishedIdsAreDeliveredInArrivalOrderOncePerId) {
    std::vector<std::string> calls;
    PlayerListener a, b;
    a.onEvent = [&] { calls.push_back("a"); };
    b.onEvent = [&] { calls.push_back("b"); };
    // All three loop, so the messages below are their only ends. Arrival order is third, second,
    // third, first, which gives a, b, nothing, a: the first delivery for third has already used up
    // its entry.
    const std::uint32_t first = PlayClip(&a, true);
    const std::uint32_t second = PlayClip(&b, true);
    const std::uint32_t third = PlayClip(&a, true);
    DeviceReportsEnd(third);
    DeviceReportsEnd(second);
    DeviceReportsEnd(third); // a second message for the same id finds no entry
    DeviceReportsEnd(first);
    DeviceReportsEnd(12345); // no listener: dropped
    Player()->Update(0);
    EXPECT_EQ((std::vector<std::string>{"a", "b", "a"}), calls);
    // The queue was emptied by the first Update, so a second one has nothing to repeat.
    Player()->Update(0);
    EXPECT_EQ(3u, calls.size());
}

TEST_F(SoundPlayerTest, StoppedClipsEndReachesNobody) {
    PlayerListener listener;
    const std::uint32_t id = PlayClip(&listener, true);
    // Stopping by id means the listener never hears of the end, unlike StopAll, which still lets
    // the event through.
    Player()->Stop(id);
    EXPECT_FALSE(Player()->IsPlaying(id));
    Frame();
    EXPECT_TRUE(listener.codes.empty());

    // RemoveSoundListener drops the id's entry whoever holds it.
    PlayerListener other;
    // The entry belongs to listener, yet naming other in the call removes it all the same: only
    // the id decides.
    const std::uint32_t kept = PlayClip(&listener, true);
    Player()->RemoveSoundListener(&other, kept);
    EXPECT_EQ(nullptr, Player()->GetSoundListener(kept));
}

TEST_F(SoundPlayerTest, ListenerMayStartAndStopClipsWhileBeingTold) {
    PlayerListener listener;
    std::uint32_t restarted = 0;
    // This runs inside the player's own delivery, so the listener table gains and loses entries
    // while the player is working through finished ids. The clip stopped at once must add no code;
    // only the restarted one may.
    listener.onEvent = [&] {
        Player()->Stop(PlayClip(&listener, true));
        restarted = PlayClip(&listener);
    };
    PlayClip(&listener);
    Frame(150);
    ASSERT_EQ(1u, listener.codes.size());
    EXPECT_NE(0u, restarted);
    EXPECT_EQ(&listener, Player()->GetSoundListener(restarted));
    // The restarted clip ends in this stretch and brings the second code. Its callback starts yet
    // another clip, which is still there when the test ends.
    Frame(150);
    EXPECT_EQ(2u, listener.codes.size());
    // The listener goes before the fixture: its last clip must not outlive it.
    listener.onEvent = nullptr;
    // The callback has to be cleared first, since Shutdown also tells listeners and the callback
    // would answer by starting a new clip.
    Player()->Shutdown();
}

TEST_F(SoundPlayerTest, StopAllKeepsListenersUntilTheirEventsArrive) {
    PlayerListener a, b;
    PlayClip(&a, true);
    PlayClip(&b);
    Player()->StopAll();
    EXPECT_FALSE(Player()->IsPlaying());
    EXPECT_EQ(2u, Player()->GetListenerCount());
    // No time needs to pass: StopAll has already caused the events, for the looping clip as well,
    // and Update only hands them over.
    Player()->Update(0);
    EXPECT_EQ(1u, a.codes.size());
    EXPECT_EQ(1u, b.codes.size());
    EXPECT_EQ(0u, Player()->GetListenerCount());
}

TEST_F(SoundPlayerTest, ShutdownDeliversWhatIsQueuedAndLaterMessagesWait) {
    PlayerListener early, late;
    PlayClip(&early, true);
    Player()->Shutdown();
    EXPECT_EQ(1u, early.codes.size());

    // The player still accepts clips after Shutdown. This one is stopped and its entry removed, so
    // the single code counted at the end can only come from the next clip.
    const std::uint32_t id = PlayClip(&late, true);
    Player()->Stop(id);
    Player()->RemoveSoundListener(id);
    // A message that comes after Shutdown stays queued for the next Update.
    const std::uint32_t next = PlayClip(&late, true);
    DeviceReportsEnd(next);
    EXPECT_TRUE(late.codes.empty());
    Player()->Update(0);
    EXPECT_EQ(1u, late.codes.size());
}

TEST_F(SoundPlayerTest, RefusedStartsReturnZeroAndRecordNothing) {
    PlayerListener listener;
    // Zero is the id that means no clip. Each of the three refusals must also leave no listener
    // entry behind, or the count below would not be 0.
    EXPECT_EQ(0u, Player()->PlayMemory(nullptr, 0, &listener, 100, 100, 0, false));
    EXPECT_EQ(0u, Player()->PlayStreaming("Nowhere", &listener, 100, 100, 0, false));
    // The file exists and can be found by name, but its four bytes are no Ogg stream, so the
    // refusal comes from the content.
    const std::string broken = Write("Audio/Music/Broken.ogg", {'n', 'o', 'p', 'e'});
    EXPECT_EQ(0u, Player()->PlayStreaming("Broken", &listener, 100, 100, 0, false));
    EXPECT_EQ(0u, Player()->GetListenerCount());
}

TEST_F(SoundPlayerTest, StreamedNamesFindTheSameFileWithOrWithoutExtension) {
    WriteOgg("Audio/Music/Theme.ogg");
    WriteOgg("Audio/Dialogue/Line.ogg_v2");
    // Line.ogg_v2 has ".ogg" inside its name but not at the end, and it lies in another folder
    // than Theme. It must be found exactly as written.
    for (const char* name : {"Theme", "Theme.ogg", "Line.ogg_v2"}) {
        SCOPED_TRACE(name);
        const std::uint32_t id = Player()->PlayStreaming(name, nullptr, 100, 100, 0, false);
        EXPECT_NE(0u, id);
        Player()->Stop(id);
    }
    // The device's shared clips are the fallback.
    m_dir.Write("Shared/h_TROM_Click.ogg",
                testsupport::MakeOggVorbis(testsupport::SineWave(2205, 1, 22050, 900.0), 1, 22050));
    EXPECT_NE(0u, Player()->PlayStreaming("h_TROM_Click", nullptr, 100, 100, 0, false));
    EXPECT_NE(0u, Player()->PlayStreaming("h_TROM_Click.ogg", nullptr, 100, 100, 0, false));
}

TEST_F(SoundPlayerTest, ClipSettingsGoToTheDeviceAsEightBits) {
    const std::uint32_t id = PlayClip(nullptr, true);
    EXPECT_EQ(100, Player()->Volume(id));
    EXPECT_EQ(42, Player()->Volume(id, std::uint8_t(42)));
    EXPECT_EQ(-20, Player()->Pan(id, std::int8_t(-20)));
    EXPECT_EQ(-20, Player()->Pan(id));
    // A sound priority of 301 reaches the device as 45.
    EXPECT_EQ(45, Player()->Priority(id, static_cast<std::int8_t>(301 & 0xFF)));
    EXPECT_EQ(45, Player()->Priority(id));
    // The argument's type picks the overload: an std::uint32_t is taken as a clip id to read, an
    // std::uint8_t as a new overall volume. Without the cast a plain 70 would not say which is
    // meant.
    EXPECT_EQ(70, Player()->Volume(std::uint8_t(70)));
    EXPECT_EQ(70, Player()->Volume());
    Player()->Volume(std::uint8_t(100));

    // Only unpaused time counts: 100 ms played, 100 ms paused by id, 100 ms under the pause of
    // everything, then 100 ms played, which makes 200.
    Frame(100);
    Player()->Pause(id);
    Frame(100);
    EXPECT_EQ(100u, Player()->GetTime(id));
    Player()->Resume(id);
    Player()->Pause();
    Frame(100);
    Player()->Resume();
    Frame(100);
    EXPECT_EQ(200u, Player()->GetTime(id));
    EXPECT_TRUE(Player()->IsPlaying(id));
}

TEST_F(SoundPlayerTest, CreatingAgainReplacesThePlayerSafely) {
    PlayerListener listener;
    SoundPlayer* old = Player();
    PlayClip(&listener);
    SoundPlayer::Create(16, false);
    EXPECT_NE(nullptr, Player());
    // The old player's clip ends after it is gone: nobody is told, nothing breaks.
    Frame(300);
    EXPECT_TRUE(listener.codes.empty());
    // The replacement is a new player and gets its sound folder before it is asked to play.
    Player()->Initialize("Audio/");
    const std::uint32_t id = PlayClip(&listener);
    Frame(300);
    // A single code shows that the clip of the replaced player added nothing, even this late.
    EXPECT_EQ(1u, listener.codes.size());
    EXPECT_FALSE(Player()->IsPlaying(id));
    (void)old;
}

} // namespace
