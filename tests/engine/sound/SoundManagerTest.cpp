/*
 * Tests how the sound manager decides whether a sound may play, and that its lists stay right
 * afterwards. A Play request meets the category lookup, the slot check by priority, the limit per
 * sound class and the rules hooked in at several points; a sound that leaves gives up its slot and
 * its place in the class count. The manager is one static instance, created with numbered
 * categories and destroyed after the test. GameFrame moves time by running the player's frame and
 * then the manager's Update. Background music lies outside the categories but counts as a streamed
 * sound.
 */
#include "tests/support/SoundFixture.h"

#include <memory>

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundRule.h"
#include "engine/sound/StreamingSound.h"
#include "tests/support/OggWriter.h"

namespace {

using mw::MemorySound;
using mw::Sound;
using mw::SoundCategoryData;
using mw::SoundClass;
using mw::SoundManager;
using mw::SoundRule;
using mw::StreamingSound;
using soundtest::SoundListener;

// Logs every Apply as "<tag> own>other" (with "+playing" when the new sound already
// plays), and can veto, stop the other category's oldest sound, or claim a stop.
class ProbeRule : public SoundRule {
public:
    ProbeRule(const std::string& tag, std::uint32_t kind, std::uint32_t category, std::uint32_t other,
              std::vector<std::string>* log, std::uint32_t type = kAll)
        : SoundRule(type, category, other, kind), m_tag(tag), m_log(log) {}
    // Lets a test count deletions, since one rule can sit in several categories and must still be
    // deleted once. The counter must outlive the rule.
    ~ProbeRule() override {
        if (destroyed) ++*destroyed;
    }
    bool Apply(Sound* sound, SoundCategoryData* own, SoundCategoryData* other, mw::SoundRuleResult& result) override {
        if (m_log)
            m_log->push_back(m_tag + " " + std::to_string(own->GetId()) + ">" + std::to_string(other->GetId()) +
                             (sound->IsPlaying() ? "+playing" : ""));
        if (vetoOn == other->GetId()) result.veto = true;
        if (stopOldest && !other->GetSounds().empty()) {
            // The front entry is the oldest, as sounds are appended when played. Stop can take
            // that entry off the list, so it is not touched again here.
            other->GetSounds().front().sound->Stop();
            ++result.stopped;
        }
        // Reports a stop that did not happen, to check that the manager doesn't take the count at
        // its word.
        if (claimStop) ++result.stopped;
        return true;
    }

    std::uint32_t vetoOn = kAll;
    bool stopOldest = false;
    bool claimStop = false;
    int* destroyed = nullptr;

private:
    std::string m_tag;
    std::vector<std::string>* m_log;
};

// A sound whose Stop does nothing, so it never sends a stopped event.
class StubbornSound : public MemorySound {
public:
    StubbornSound() : MemorySound("Pop", true) {}
    void Stop() override {}
};

class SoundManagerTest : public soundtest::SoundFixture {
protected:
    SoundManagerTest() {
        RegisterDuckSettings(10, 4, 70);
        Write("Audio/SFX/Pop.wav", Tone(2000));
        Write("Audio/SFX/Blip.wav", Tone(100));
    }
    // Runs after the test's local sounds are gone and before the base fixture is torn down. It
    // also keeps the static instance from reaching the next test.
    ~SoundManagerTest() override { SoundManager::Destroy(); }

    // Categories 0 to n-1 with these slot counts, installed as the instance.
    SoundManager* MakeManager(const std::vector<std::uint32_t>& slots) {
        // Create leaves an existing manager in place, so without this a second call in one test
        // would hand back the old categories.
        SoundManager::Destroy();
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < slots.size(); ++i) ids.push_back(i);
        SoundManager::Create(static_cast<std::uint32_t>(slots.size()), ids.data(), slots.data());
        return SoundManager::sm_pInstance;
    }
    static SoundManager* Manager() { return SoundManager::sm_pInstance; }

    // A looping memory sound, so it stays listed until something stops it.
    static std::unique_ptr<MemorySound> Clip(std::uint32_t volume = 100, std::uint32_t priority = 100,
                                             const char* name = "Pop") {
        std::unique_ptr<MemorySound> sound(new MemorySound(name, true));
        sound->SetLoop(true);
        sound->SetVolume(volume);
        sound->SetPriority(priority);
        return sound;
    }
    // Gives the sounds in list order, oldest first. The category must exist, since an unknown id
    // yields a null category.
    static std::vector<Sound*> Listed(std::uint32_t category) {
        std::vector<Sound*> sounds;
        for (const mw::SoundData& entry : Manager()->GetCategory(category)->GetSounds()) sounds.push_back(entry.sound);
        return sounds;
    }
    // The player's frame comes first so that clips which end in it have been reported before the
    // manager updates.
    void GameFrame(std::uint32_t ms = 33) {
        Frame(ms);
        Manager()->Update(ms);
    }
    void WriteOgg(const std::string& name, std::uint32_t ms) {
        Write(name, testsupport::MakeOggVorbis(testsupport::SineWave(ms * 22050 / 1000, 1, 22050, 440.0), 1, 22050));
    }
};

TEST_F(SoundManagerTest, CategoryWithoutSlotsRefusesEverySound) {
    MakeManager({0});
    // AddRule hands the rule to the manager, which deletes it, so the test doesn't.
    ProbeRule* rule = new ProbeRule("replace", SoundRule::eReplacementCheck, 0, 0, nullptr);
    rule->claimStop = true; // even a rule that claims to have made room cannot
    Manager()->AddRule(rule);
    testsupport::DebugCapture debug;
    auto sound = Clip();
    EXPECT_FALSE(Manager()->Play(sound.get(), 0, false));
    EXPECT_FALSE(Manager()->Play(sound.get(), 0, true));
    EXPECT_EQ(2u, debug.Count("SoundManager::Play: Lower priority sound skipped [Pop]"));
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_TRUE(Listed(0).empty());
}

TEST_F(SoundManagerTest, FullCategoryReplacesItsOldestSoundOfNoHigherPriority) {
    struct Case {
        std::vector<std::uint32_t> listedPriorities;
        std::uint32_t newPriority;
        int replaced; // index of the listed sound stopped, -1 for a refusal
    };
    // The walk goes from the oldest sound and stops at the first whose priority is not above the
    // newcomer's. With 200, 100, 50 and a newcomer of 150, the 200 is passed over, the 100 gives
    // way, and the newer 50 stays although its priority is lower.
    const Case cases[] = {
        {{100}, 100, 0},
        {{100}, 99, -1},
        {{100}, 301, 0},
        {{200, 100, 50}, 150, 1}, // the oldest one that is not above, and only that one
        {{200, 300}, 150, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "new priority " << c.newPriority << ", " << c.listedPriorities.size()
                                        << " listed");
        MakeManager({static_cast<std::uint32_t>(c.listedPriorities.size())});
        std::vector<std::unique_ptr<MemorySound>> listed;
        for (std::uint32_t priority : c.listedPriorities) {
            listed.push_back(Clip(100, priority));
            ASSERT_TRUE(Manager()->Play(listed.back().get(), 0, false));
        }
        auto newcomer = Clip(100, c.newPriority);
        testsupport::DebugCapture debug;
        EXPECT_EQ(c.replaced >= 0, Manager()->Play(newcomer.get(), 0, false));
        EXPECT_EQ(c.replaced >= 0, newcomer->IsPlaying());
        EXPECT_EQ(c.replaced < 0, debug.Contains("SoundManager::Play: Lower priority sound skipped [Pop]"));
        std::vector<Sound*> expected;
        for (std::size_t i = 0; i < listed.size(); ++i) {
            EXPECT_EQ(static_cast<int>(i) != c.replaced, listed[i]->IsPlaying()) << i;
            if (static_cast<int>(i) != c.replaced) expected.push_back(listed[i].get());
        }
        if (c.replaced >= 0) expected.push_back(newcomer.get());
        EXPECT_EQ(expected, Listed(0));
        SoundManager::Destroy();
    }
}

TEST_F(SoundManagerTest, ReplacementRulesRunOnlyWhenNoSoundGaveWay) {
    MakeManager({1, 1});
    std::vector<std::string> log;
    ProbeRule* rule = new ProbeRule("replace", SoundRule::eReplacementCheck, 0, 1, &log);
    rule->stopOldest = true;
    Manager()->AddRule(rule);
    auto high = Clip(100, 200);
    auto low = Clip(100, 100);
    ASSERT_TRUE(Manager()->Play(high.get(), 0, false));
    // Equal priority is enough to give way, so this 200 replaces the other 200 without the rule
    // being asked.
    auto same = Clip(100, 200);
    EXPECT_TRUE(Manager()->Play(same.get(), 0, false)); // the priority walk made room
    EXPECT_TRUE(log.empty());
    // Nothing of lower priority: the rule runs with its own category as other, whatever
    // its other-category field says, and its stop makes room.
    EXPECT_TRUE(Manager()->Play(low.get(), 0, false));
    EXPECT_EQ(std::vector<std::string>{"replace 0>0"}, log);
    EXPECT_FALSE(same->IsPlaying());
    EXPECT_EQ(std::vector<Sound*>{low.get()}, Listed(0));
}

TEST_F(SoundManagerTest, GlobalLimitStopsTheQuietestSoundOfTheFirstEligibleCategory) {
    // Three slots in each of 13 categories keep the slot check out of play, so the refusals below
    // come from the limit of five memory sounds.
    MakeManager(std::vector<std::uint32_t>(13, 3));
    auto a7 = Clip(100), b10 = Clip(80), c10 = Clip(80), d11 = Clip(100), e11 = Clip(100);
    const std::pair<MemorySound*, std::uint32_t> placed[] = {
        {a7.get(), 7}, {b10.get(), 10}, {c10.get(), 10}, {d11.get(), 11}, {e11.get(), 11}};
    for (const auto& entry : placed) ASSERT_TRUE(Manager()->Play(entry.first, entry.second, false));
    GameFrame();
    ASSERT_EQ(5u, Manager()->GetClassCount(SoundClass::eMemory));

    testsupport::DebugCapture debug;
    auto ninety = Clip(90);
    // Category 7 holds a sound at 100, louder than the new one at 90, so the search moves on to
    // category 10, where both sounds are at 80.
    EXPECT_TRUE(Manager()->Play(ninety.get(), 12, false));
    EXPECT_TRUE(debug.Contains("SoundManager::Play: Global limit reached, stopping lower priority sound [Pop]"));
    EXPECT_FALSE(c10->IsPlaying()); // the newer of the two quietest
    EXPECT_TRUE(b10->IsPlaying());
    EXPECT_EQ(5u, Manager()->GetClassCount(SoundClass::eMemory));

    auto seventy = Clip(70);
    EXPECT_FALSE(Manager()->Play(seventy.get(), 12, false));
    EXPECT_TRUE(debug.Contains("SoundManager::Play: Global limit reached, sound skipped [Pop]"));
    EXPECT_FALSE(seventy->IsPlaying());
    EXPECT_EQ((std::vector<Sound*>{ninety.get()}), Listed(12));

    // Categories above the new sound's category in priority are passed over.
    Manager()->SetCategoryPriority(10, 60);
    // The order runs from low to high priority, so raising category 10 to 60 moves it to the end.
    EXPECT_EQ(10u, Manager()->GetPriorityOrder().back()->GetId());
    auto louder = Clip(85);
    // Outside category 10 the volumes are 100, 100, 100 and 90, none below 85; the 80 in category
    // 10 is off limits from category 12.
    EXPECT_FALSE(Manager()->Play(louder.get(), 12, false));
    EXPECT_TRUE(b10->IsPlaying());
    EXPECT_TRUE(Manager()->Play(louder.get(), 10, false)); // from category 10 every category counts
    EXPECT_FALSE(b10->IsPlaying());
}

TEST_F(SoundManagerTest, BackgroundMusicTakesAStreamedSlotFromTheNextUpdate) {
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    WriteOgg("Audio/SFX/Wave.ogg", 3000);
    MakeManager({3});
    StreamingSound music;
    Manager()->SetBackgroundMusic(&music);
    // SetBackgroundMusic doesn't touch the count itself; Update adds the music.
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eStreaming));
    GameFrame();
    EXPECT_EQ(1u, Manager()->GetClassCount(SoundClass::eStreaming)); // set, not even playing
    EXPECT_TRUE(Manager()->Play("Wave", 0, 100));
    EXPECT_TRUE(Manager()->Play("Wave", 0, 100));
    EXPECT_EQ(3u, Manager()->GetClassCount(SoundClass::eStreaming));
    testsupport::DebugCapture debug;
    // The music and two copies fill the limit of three streamed sounds while the category still
    // has a free slot, so the class limit is what forces a copy out. The music is not the one that
    // goes.
    EXPECT_TRUE(Manager()->Play("Wave", 0, 100));
    EXPECT_TRUE(debug.Contains("Global limit reached, stopping lower priority sound [Wave]"));
    EXPECT_EQ(2u, Listed(0).size());
    Manager()->SetBackgroundMusic(nullptr);
    GameFrame();
    EXPECT_EQ(2u, Manager()->GetClassCount(SoundClass::eStreaming));
}

TEST_F(SoundManagerTest, PlayReportsWhetherTheSoundStarted) {
    MakeManager({2});
    testsupport::DebugCapture debug;
    MemorySound missing("Missing", true);
    EXPECT_FALSE(Manager()->Play(&missing, 0, false));
    EXPECT_FALSE(Manager()->Play(&missing, 0, true)); // its copy fails and is deleted
    EXPECT_TRUE(Listed(0).empty());
    EXPECT_EQ(0u, missing.ListenerCount());
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
    // One line per attempt: the sound is put on the list before it is started, so a failed start
    // has to take it off again, along with its listener and its place in the class count.
    EXPECT_EQ(2u, debug.Count("SoundCategoryData::Remove Missing"));
    EXPECT_FALSE(Manager()->Play("Nowhere", 0, 100));
    EXPECT_TRUE(debug.Contains("Failed to find audio: Nowhere"));

    auto sound = Clip();
    EXPECT_TRUE(Manager()->Play(sound.get(), 0, false));
    // Just the start of the line is compared, as the address that follows differs from run to run.
    EXPECT_TRUE(debug.Contains("SoundCategoryData::Add Pop [0x"));
    EXPECT_EQ(1u, Manager()->GetClassCount(SoundClass::eMemory));
}

TEST_F(SoundManagerTest, RefusalsLeaveTheSoundAsItWas) {
    MakeManager({1});
    auto sound = Clip();
    ASSERT_TRUE(Manager()->Play(sound.get(), 0, false));
    const std::uint32_t id = sound->GetId();
    // Playing a listed sound again stops it first, so the checks that refuse must come before that
    // stop. An unchanged clip id shows the sound was neither stopped nor restarted.
    EXPECT_FALSE(Manager()->Play(sound.get(), 7, false)); // no such category
    sound->SetVolume(0);
    EXPECT_FALSE(Manager()->Play(sound.get(), 0, false));
    EXPECT_FALSE(Manager()->Play(nullptr, 0, false));
    EXPECT_EQ(id, sound->GetId());
    EXPECT_EQ(std::vector<Sound*>{sound.get()}, Listed(0));
}

TEST_F(SoundManagerTest, ClassCountsFollowTheListsBetweenUpdates) {
    MakeManager({3});
    auto loop = Clip();
    MemorySound blip("Blip", true);
    Manager()->Play(loop.get(), 0, false);
    Manager()->Play(&blip, 0, true);
    EXPECT_EQ(2u, Manager()->GetClassCount(SoundClass::eMemory));
    // The blip lasts 100 ms. Just the player's frame runs here, without Update, so the count must
    // drop through the end event itself.
    Frame(150); // the copy of the blip ends and is deleted
    EXPECT_EQ(1u, Manager()->GetClassCount(SoundClass::eMemory));
    EXPECT_EQ(std::vector<Sound*>{loop.get()}, Listed(0));
    loop->Stop();
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
    Manager()->Update(33);
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
}

TEST_F(SoundManagerTest, StopAndStopAllEmptyCategoriesButSpareTheMusic) {
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    MakeManager({2, 2});
    StreamingSound music;
    Manager()->SetBackgroundMusic(&music);
    Manager()->PlayBackgroundMusic("Theme", false);
    auto a = Clip(), b = Clip(), c = Clip();
    Manager()->Play(a.get(), 0, false);
    Manager()->Play(b.get(), 0, true);
    Manager()->Play(c.get(), 1, false);
    testsupport::DebugCapture debug;
    Manager()->Stop(5); // no category: nothing
    Manager()->Stop(0);
    EXPECT_EQ("SoundManager::Stop: [category:0]", debug.Lines().at(0));
    EXPECT_TRUE(Listed(0).empty());
    EXPECT_TRUE(c->IsPlaying());
    Manager()->StopAll();
    EXPECT_TRUE(debug.Contains("SoundManager::StopAll"));
    EXPECT_TRUE(Listed(1).empty());
    EXPECT_TRUE(music.IsPlaying());

    // A listed sound that sends no stopped event is taken off all the same.
    StubbornSound stubborn;
    stubborn.SetLoop(true);
    ASSERT_TRUE(Manager()->Play(&stubborn, 1, false));
    // Stop on this sound does nothing, so the manager can't rely on the event and has to clear the
    // category's list and the class count itself.
    Manager()->Stop(1);
    EXPECT_TRUE(Listed(1).empty());
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
}

TEST_F(SoundManagerTest, PauseResumeAndIsPlayingWorkPerCategory) {
    MakeManager({2, 1});
    auto a = Clip(), b = Clip();
    EXPECT_FALSE(Manager()->IsPlaying(0));
    EXPECT_FALSE(Manager()->IsPlaying(9));
    Manager()->Pause(9);
    Manager()->Resume(9);
    Manager()->Play(a.get(), 0, false);
    Manager()->Play(b.get(), 1, false);
    EXPECT_TRUE(Manager()->IsPlaying(0));
    Manager()->Pause(0);
    EXPECT_TRUE(a->IsPaused());
    EXPECT_FALSE(b->IsPaused());
    Manager()->Resume(0);
    EXPECT_FALSE(a->IsPaused());
    EXPECT_TRUE(Manager()->IsPlaying(0));
}

TEST_F(SoundManagerTest, PlayByNameListsTheGroupSoundAndPlayFromGroupListsCopies) {
    Write("Audio/Memory/Bell.wav", Tone(2000));
    MakeManager({1, 2});
    mw::SoundGroup group(0, "Audio/Memory/");
    MemorySound* bell = group.Load("Bell");
    ASSERT_NE(nullptr, bell);
    SoundListener events;
    bell->AddListener(&events);

    // The name is found in a group, so the group's own sound is listed instead of a copy, and the
    // volume of 60 is set on that shared object.
    EXPECT_TRUE(Manager()->Play("Bell", 0, 60));
    EXPECT_EQ(bell, Manager()->GetSound(0));
    EXPECT_EQ(60u, bell->GetVolume());
    EXPECT_TRUE(Manager()->Play("Bell", 0, 50)); // the same sound again: stopped and started anew
    EXPECT_EQ(bell, Manager()->GetSound(0));
    // 0 is sent on a start and 2 on a stop: the second Play stops the running sound before it
    // starts it again.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2, 0}), events.codes);

    EXPECT_TRUE(Manager()->PlayFromGroup("Bell", 1, 40));
    EXPECT_TRUE(Manager()->PlayFromGroup(std::string("Bell"), 1, 40));
    const std::vector<Sound*> copies = Listed(1);
    ASSERT_EQ(2u, copies.size());
    for (Sound* copy : copies) {
        EXPECT_NE(bell, copy);
        EXPECT_TRUE(copy->IsPlaying());
        EXPECT_EQ("Bell.wav", copy->GetName());
    }
    EXPECT_EQ(40u, bell->GetVolume());
    // The sound is stopped before it is copied, so the group sound left category 0.
    EXPECT_FALSE(bell->IsPlaying());
    EXPECT_TRUE(Listed(0).empty());

    testsupport::DebugCapture debug;
    EXPECT_FALSE(Manager()->PlayFromGroup("Gong", 1, 40));
    EXPECT_FALSE(Manager()->PlayFromGroup(static_cast<const char*>(nullptr), 1, 40));
    EXPECT_TRUE(debug.Contains("SoundManager::PlaySoundFromGroup: Sound not found in any group [Gong]"));
    EXPECT_EQ(copies, Listed(1));
    // Must come before Unload, which deletes bell.
    bell->RemoveListener(&events);
    group.Unload();
    EXPECT_EQ(2u, Listed(1).size()); // copies share the buffer, not the group sound's life
}

TEST_F(SoundManagerTest, NameInNoGroupPlaysAnOwnedStreamedCopy) {
    WriteOgg("Audio/SFX/Wave.ogg", 200);
    MakeManager({1});
    EXPECT_TRUE(Manager()->Play("Wave", 0, 90));
    Sound* copy = Manager()->GetSound(0);
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(SoundClass::eStreaming, copy->GetClass());
    EXPECT_EQ(90u, copy->GetVolume());
    EXPECT_TRUE(copy->IsPlaying());
    EXPECT_EQ(1u, Manager()->GetClassCount(SoundClass::eStreaming));
    // Ten frames of 33 ms cover 330 ms, more than the 200 ms of sound. The copy pointer is dead
    // after this loop, so the checks go through the category.
    for (int i = 0; i < 10; ++i) GameFrame(); // it ends, and the copy goes with it
    EXPECT_EQ(nullptr, Manager()->GetSound(0));
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eStreaming));
}

TEST_F(SoundManagerTest, BackgroundMusicPlaysOutsideTheCategories) {
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    WriteOgg("Audio/Music/Other.ogg", 3000);
    MakeManager({1});
    Manager()->PlayBackgroundMusic("Theme", false); // no music set: nothing
    StreamingSound music;
    Manager()->SetBackgroundMusic(&music);

    Manager()->PlayBackgroundMusic("Theme", false);
    ASSERT_TRUE(music.IsPlaying());
    EXPECT_EQ(70u, music.GetVolume());
    // The clip id is the measure of a restart: it stays the same while the running clip is kept
    // and changes when a new one starts.
    const std::uint32_t id = music.GetId();
    // Volume and flag are disturbed on purpose, so that the next call visibly resets them to 70
    // and not ducked.
    music.SetVolume(20);
    music.SetIsDucked(true);
    Manager()->PlayBackgroundMusic("Theme", false); // its own name while playing: volume and flag only
    EXPECT_EQ(id, music.GetId());
    EXPECT_EQ(70u, music.GetVolume());
    EXPECT_FALSE(music.GetIsDucked());
    music.Pause();
    Manager()->PlayBackgroundMusic("Theme", false);
    EXPECT_FALSE(music.IsPaused());
    EXPECT_EQ(id, music.GetId());
    Manager()->PlayBackgroundMusic("Theme", true);
    EXPECT_NE(id, music.GetId());
    Manager()->PlayBackgroundMusic("Other", false);
    EXPECT_EQ("Other", music.GetName());
    EXPECT_TRUE(music.IsPlaying());

    testsupport::DebugCapture debug;
    // An empty name stops the music and becomes its name. It equals the current name on the next
    // call, which must not be mistaken for a track to resume.
    Manager()->PlayBackgroundMusic("", false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_EQ("", music.GetName());
    EXPECT_TRUE(debug.Contains("Failed to find audio: "));
    Manager()->PlayBackgroundMusic("", false); // an empty name stays a stop
    EXPECT_FALSE(music.IsPlaying());
    Manager()->PlayBackgroundMusic("Theme", false);
    Manager()->StopBackgroundMusic();
    EXPECT_FALSE(music.IsPlaying());
}

TEST_F(SoundManagerTest, RulesRunAtTheirPointsOfThePlayPath) {
    MakeManager({1, 1});
    std::vector<std::string> log;
    Manager()->AddRule(new ProbeRule("pre-slot", SoundRule::ePreSlotCheck, 0, 1, &log));
    Manager()->AddRule(new ProbeRule("replace", SoundRule::eReplacementCheck, 0, 1, &log));
    Manager()->AddRule(new ProbeRule("pre-play", SoundRule::ePrePlay, 0, 1, &log));
    Manager()->AddRule(new ProbeRule("post-play", SoundRule::ePostPlay, 0, 1, &log));
    Manager()->AddRule(new ProbeRule("typed", SoundRule::ePrePlay, 0, 1, &log, 7));
    // It attaches to category 0 but has no partner to look at, so it is skipped when its turn
    // comes and doesn't appear in the log.
    Manager()->AddRule(new ProbeRule("nowhere", SoundRule::ePrePlay, 0, 42, &log)); // no category 42
    // Since the manager refuses it, the test stays the owner; the unique_ptr deletes it.
    std::unique_ptr<ProbeRule> unattached(new ProbeRule("unattached", SoundRule::ePrePlay, 42, 0, &log));
    Manager()->AddRule(unattached.get()); // no category 42: the manager does not take it

    auto first = Clip(), second = Clip();
    Manager()->Play(first.get(), 0, false);
    // A free slot leaves the replacement rule out. No +playing tag appears, so pre-play rules run
    // before the sound starts.
    EXPECT_EQ((std::vector<std::string>{"pre-slot 0>1", "pre-play 0>1"}), log);
    log.clear();
    second->SetType(7);
    Manager()->Play(second.get(), 0, false); // the first gives way
    // The post-play rule runs as a sound leaves its category: here it belongs to first, which is
    // stopped after the pre-slot rules for second and before its pre-play rules.
    EXPECT_EQ((std::vector<std::string>{"pre-slot 0>1", "post-play 0>1", "pre-play 0>1", "typed 0>1"}), log);
    log.clear();
    second->Stop();
    MemorySound missing("Missing", true);
    Manager()->Play(&missing, 0, false);
    // The first entry comes from stopping second. Missing then passes both earlier points, fails
    // to start and is removed, which triggers post-play once more.
    EXPECT_EQ((std::vector<std::string>{"post-play 0>1", "pre-slot 0>1", "pre-play 0>1", "post-play 0>1"}), log);
}

TEST_F(SoundManagerTest, PreSlotRuleForEveryOtherCategoryRunsOncePerCategory) {
    MakeManager(std::vector<std::uint32_t>(13, 1));
    std::vector<std::string> log;
    ProbeRule* rule = new ProbeRule("r", SoundRule::ePreSlotCheck, 5, SoundRule::kAll, &log);
    rule->vetoOn = 2;
    Manager()->AddRule(rule);
    auto sound = Clip();
    testsupport::DebugCapture debug;
    EXPECT_FALSE(Manager()->Play(sound.get(), 5, false));
    ASSERT_EQ(13u, log.size()); // a veto does not cut the walk short
    // The walk goes in id order and includes the rule's own category, so r 5>5 is among the 13
    // lines.
    for (std::uint32_t i = 0; i < 13; ++i) EXPECT_EQ("r 5>" + std::to_string(i), log[i]);
    EXPECT_TRUE(debug.Lines().empty()); // a veto is silent
    EXPECT_FALSE(sound->IsPlaying());
}

TEST_F(SoundManagerTest, RulesForEveryCategoryAreDeletedOnceWithTheManager) {
    MakeManager({1, 1, 1});
    int destroyed = 0;
    // With kAll as its own category the rule is attached to all three categories as the same
    // object, so deletion has to count it once.
    ProbeRule* everywhere = new ProbeRule("e", SoundRule::ePrePlay, SoundRule::kAll, 0, nullptr);
    everywhere->destroyed = &destroyed;
    Manager()->AddRule(everywhere);
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(std::vector<SoundRule*>{everywhere}, Manager()->GetCategory(i)->GetRules());
    Manager()->RemoveRule(everywhere);
    for (std::uint32_t i = 0; i < 3; ++i) EXPECT_TRUE(Manager()->GetCategory(i)->GetRules().empty());
    // RemoveRule detaches without deleting, so the rule can be added again; adding it twice must
    // not lead to a second deletion.
    Manager()->AddRule(everywhere);
    Manager()->AddRule(everywhere);
    SoundManager::Destroy();
    EXPECT_EQ(nullptr, SoundManager::sm_pInstance);
    EXPECT_EQ(1, destroyed);
}

TEST_F(SoundManagerTest, CreateKeepsTheFirstManagerAndRepeatedIdsReplace) {
    // Id 4 comes twice. The later entry with 3 slots replaces the one with 1, so two categories
    // remain, while the priority order has an entry for each of the three positions.
    const std::uint32_t ids[] = {4, 2, 4};
    const std::uint32_t slots[] = {1, 2, 3};
    SoundManager::Create(3, ids, slots);
    SoundManager* first = Manager();
    SoundManager::Create(1, ids, slots);
    EXPECT_EQ(first, Manager());
    EXPECT_EQ(2u, Manager()->GetCategories().size());
    EXPECT_EQ(3u, Manager()->GetCategory(4)->GetSlots());
    EXPECT_EQ(3u, Manager()->GetPriorityOrder().size());
    EXPECT_EQ(50u, Manager()->GetCategory(2)->GetPriority());
    EXPECT_EQ(nullptr, Manager()->GetCategory(0));
    EXPECT_EQ(5u, Manager()->GetClassLimit(SoundClass::eMemory));
    EXPECT_EQ(3u, Manager()->GetClassLimit(SoundClass::eStreaming));
}

TEST_F(SoundManagerTest, UpdateRunsTheDuckingStepOfListedSoundsAndTheMusic) {
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    MakeManager({1});
    StreamingSound music;
    Manager()->SetBackgroundMusic(&music);
    Manager()->PlayBackgroundMusic("Theme", false);
    auto sound = Clip(60);
    Manager()->Play(sound.get(), 0, false);
    sound->SetIsDucked(true);
    music.SetIsDucked(true);
    std::vector<std::uint32_t> soundLevels, musicLevels;
    // The player's volume is read, since the ducking shows in the clip. Levels fall by 4 an
    // update: 60 gives 56, 52, 48 and then holds, and 70 gives 66, 62, 58. The drop ends at 12,
    // the first multiple of 4 past the 10 registered in the fixture.
    for (int i = 0; i < 4; ++i) {
        GameFrame();
        soundLevels.push_back(Player()->Volume(sound->GetId()));
        musicLevels.push_back(Player()->Volume(music.GetId()));
    }
    EXPECT_EQ((std::vector<std::uint32_t>{56, 52, 48, 48}), soundLevels);
    EXPECT_EQ((std::vector<std::uint32_t>{66, 62, 58, 58}), musicLevels);
}

// Sounds the manager holds but did not create may be deleted by their owners at any
// time; the manager must not keep them.
TEST_F(SoundManagerTest, DeletedSoundsLeaveNothingBehind) {
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    MakeManager({1, 1});
    // Unbound: it sends no stopped event when it goes.
    MemorySound* unbound = new MemorySound("Pop", false);
    unbound->SetLoop(true);
    ASSERT_TRUE(Manager()->Play(unbound, 0, false));
    // The manager must learn of this from the deletion itself, and drop both the list entry and
    // the count.
    delete unbound;
    EXPECT_TRUE(Listed(0).empty());
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));

    StreamingSound* music = new StreamingSound();
    Manager()->SetBackgroundMusic(music);
    Manager()->PlayBackgroundMusic("Theme", false);
    delete music;
    EXPECT_EQ(nullptr, Manager()->GetBackgroundMusic());
    // Update and PlayBackgroundMusic run with no music set, where a kept pointer would be used
    // after deletion.
    GameFrame();
    Manager()->PlayBackgroundMusic("Theme", false);

    // A copy the category owns, played again elsewhere: its stop deletes it, so a fresh
    // copy takes its place.
    auto original = Clip();
    Manager()->Play(original.get(), 0, true);
    Sound* copy = Manager()->GetSound(0);
    // The copy pointer must not be used after this call: being stopped deletes the sound, and
    // category 1 holds a different object.
    EXPECT_TRUE(Manager()->Play(copy, 1, false));
    EXPECT_TRUE(Listed(0).empty());
    ASSERT_EQ(1u, Listed(1).size());
    EXPECT_TRUE(Listed(1)[0]->IsPlaying());
    EXPECT_TRUE(Manager()->Play(Manager()->GetSound(1), 1, true));
    ASSERT_EQ(1u, Listed(1).size());
    GameFrame();
}

} // namespace

namespace {

// A voice line ends in the same frame as two copies of an effect, and its listener stops
// everything: the copies are deleted by that stop, and their ends, already collected in
// the same batch, must reach nobody (they used to reach the deleted copies).
TEST_F(SoundManagerTest, ListenerStoppingEverythingSurvivesEndsInTheSameBatch) {
    // As long as Blip, so the voice and both effects end in one frame; the voice is started first
    // and is reported first.
    Write("Audio/SFX/Voice.wav", Tone(100));
    mw::SoundGroup group(0, "Audio/SFX/");
    ASSERT_NE(nullptr, group.Load("Blip"));
    MakeManager({1, 2});
    MemorySound voice("Voice", true);
    SoundListener voiceEvents;
    int stops = 0;
    voiceEvents.onEvent = [&](Sound*, std::uint32_t code) {
        if (code == Sound::eEnded) {
            ++stops;
            // Runs inside the delivery of the end events, while the two copies' ends are still
            // waiting.
            Manager()->StopAll();
        }
    };
    voice.AddListener(&voiceEvents);
    ASSERT_TRUE(Manager()->Play(&voice, 0, false));
    ASSERT_TRUE(Manager()->PlayFromGroup("Blip", 1, 100));
    ASSERT_TRUE(Manager()->PlayFromGroup("Blip", 1, 100));
    ASSERT_EQ(2u, Listed(1).size());
    GameFrame(150); // all three end in this frame, the voice first
    EXPECT_EQ(1, stops);
    EXPECT_TRUE(Listed(0).empty());
    EXPECT_TRUE(Listed(1).empty());
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
    // Neither the deleted copies nor the finished voice may stay registered with the player, or it
    // would call into dead sounds later.
    EXPECT_EQ(0u, Player()->GetListenerCount());
    // voiceEvents was declared after voice and is destroyed before it, so it must be taken off
    // first.
    voice.RemoveListener(&voiceEvents);
}

// The same with a listener that deletes another sound whose end is in the batch.
TEST_F(SoundManagerTest, ListenerDeletingASoundOfTheSameBatchSurvives) {
    Write("Audio/SFX/Voice.wav", Tone(100));
    MemorySound* first = new MemorySound("Voice", true);
    MemorySound* second = new MemorySound("Voice", true);
    SoundListener events;
    // Captured by reference so that second can be set to null; that is how the test later knows
    // the listener ran.
    events.onEvent = [&](Sound* sound, std::uint32_t code) {
        if (code == Sound::eEnded && sound == first) {
            delete second;
            second = nullptr;
        }
    };
    first->AddListener(&events);
    ASSERT_TRUE(first->Play());
    ASSERT_TRUE(second->Play());
    Frame(150);
    EXPECT_EQ(nullptr, second);
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4}), events.codes);
    delete first;
}

// An unbound sound hears nothing of its clip's end: once the clip has ended, the manager
// takes it off its category and out of the class count at the next update.
TEST_F(SoundManagerTest, UnboundSoundWhoseClipEndedGivesUpItsSlot) {
    MakeManager({1});
    MemorySound unbound("Blip", false);
    SoundListener events;
    unbound.AddListener(&events);
    ASSERT_TRUE(Manager()->Play(&unbound, 0, false));
    EXPECT_EQ(1u, Manager()->GetClassCount(SoundClass::eMemory));
    // 50 ms into a 100 ms clip the sound still holds its slot; another 100 ms takes it past the
    // end.
    GameFrame(50);
    EXPECT_EQ(std::vector<Sound*>{&unbound}, Listed(0));
    GameFrame(100); // the clip has ended
    EXPECT_TRUE(Listed(0).empty());
    EXPECT_EQ(0u, Manager()->GetClassCount(SoundClass::eMemory));
    EXPECT_FALSE(unbound.IsPlaying());
    // The sound's own listeners get one start and one end, although the end was noticed by Update
    // and not sent by the clip.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 4}), events.codes);
    // The slot is free again.
    MemorySound next("Blip", true);
    EXPECT_TRUE(Manager()->Play(&next, 0, false));
    unbound.RemoveListener(&events);
}

} // namespace
