/*
 * Tests the game's sound rules, which stop, duck or refuse sounds when another one starts or
 * leaves. The fixture writes short sound files, creates the one global sound manager and gives it
 * a music stream. Tests then list looping sounds in categories and either apply a rule directly,
 * reading its result, or add it to the manager and play a sound to set it off. A rule has to be
 * added before the play it should act on. Tests that need full categories destroy the manager and
 * create a smaller one, which the fixture's destructor then destroys.
 */
#include "tests/support/SoundFixture.h"

#include <memory>

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sound/DuckMusicForNarratorSoundRule.h"
#include "framework/sound/DuckMusicIfNarratorPlayingSoundRule.h"
#include "framework/sound/FrameworkSoundType.h"
#include "framework/sound/OverrideAnyWithLowestVolumeSoundRule.h"
#include "framework/sound/OverrideSameWithLowestVolumeSoundRule.h"
#include "framework/sound/PlayerDeathSoundRule.h"
#include "framework/sound/RestoreMusicAfterNarratorSoundRule.h"
#include "framework/sound/VaryEnemySoundsSoundRule.h"
#include "tests/support/OggWriter.h"

namespace {

using mw::MemorySound;
using mw::Sound;
using mw::SoundCategoryData;
using mw::SoundManager;
using mw::SoundRule;
using mw::SoundRuleResult;
using mwfw::FrameworkSoundType;
using soundtest::SoundListener;

class SoundRuleTest : public soundtest::SoundFixture {
protected:
    SoundRuleTest() {
        // The music plays at 70 and, once ducked, drops by 4 a frame. The levels checked further
        // down follow from these two numbers.
        RegisterDuckSettings(10, 4, 70);
        // Pop is long and Blip short, so that a test can let Blip run out in a single frame step.
        Write("Audio/SFX/Pop.wav", Tone(2000));
        Write("Audio/SFX/Blip.wav", Tone(100));
        Write("Audio/Music/Theme.ogg",
              testsupport::MakeOggVorbis(testsupport::SineWave(3 * 22050, 1, 22050, 440.0), 1, 22050));
        // Thirteen categories, numbered 0 to 12, with five slots each.
        const std::vector<std::uint32_t> slots(13, 5);
        std::vector<std::uint32_t> ids;
        for (std::uint32_t i = 0; i < 13; ++i) ids.push_back(i);
        SoundManager::Create(13, ids.data(), slots.data());
        Manager()->SetBackgroundMusic(&m_music);
    }
    // The destructor's body runs before the members are destroyed, so the manager is gone before
    // m_music, which it was given a pointer to.
    ~SoundRuleTest() override { SoundManager::Destroy(); }

    // Reads the static pointer on each call and keeps no copy, because some tests replace the
    // manager halfway.
    static SoundManager* Manager() { return SoundManager::sm_pInstance; }
    static SoundCategoryData* Category(std::uint32_t id) { return Manager()->GetCategory(id); }

    // A looping memory sound listed in a category.
    std::unique_ptr<MemorySound> Listed(std::uint32_t category, std::uint32_t volume = 100,
                                        std::uint32_t type = FrameworkSoundType::Action, const char* name = "Pop") {
        std::unique_ptr<MemorySound> sound(new MemorySound(name, true));
        // Looping keeps the sound playing however many frames a test runs, so it leaves its
        // category only when something stops it.
        sound->SetLoop(true);
        sound->SetVolume(volume);
        sound->SetType(type);
        // This is an ordinary play, so rules already added to the manager act on it too. The
        // manager gets a plain pointer and the caller owns the sound, so the result must be kept
        // for as long as the sound should play.
        EXPECT_TRUE(Manager()->Play(sound.get(), category, false));
        return sound;
    }
    // Makes a sound that is not yet played, to act as the newcomer that a rule is asked about or
    // that a test plays itself.
    std::unique_ptr<MemorySound> Unlisted(std::uint32_t volume, std::uint32_t type = FrameworkSoundType::Action,
                                          const char* name = "Pop") {
        std::unique_ptr<MemorySound> sound(new MemorySound(name, true));
        sound->SetVolume(volume);
        sound->SetType(type);
        return sound;
    }
    // The two belong together: the first ducks when a narrator sound starts, the second undoes it
    // when that sound leaves. With the first alone, the music would stay ducked.
    void AttachNarratorRules() {
        Manager()->AddRule(new mwfw::DuckMusicForNarratorSoundRule());
        Manager()->AddRule(new mwfw::RestoreMusicAfterNarratorSoundRule());
    }
    // Runs the fixture's frame and then the manager's update for the same time. The fade of ducked
    // music is measured with this, while Frame alone is enough to let a sound end.
    void GameFrame(std::uint32_t ms = 33) {
        Frame(ms);
        Manager()->Update(ms);
    }

    mw::StreamingSound m_music;
};

// Kind, type filter and the two categories tell the manager when to run a rule and on what, so
// they are pinned here as plain numbers. The value kAll as the type filter lets sounds of any type
// through.
TEST_F(SoundRuleTest, EachRuleFixesItsKindTypeAndCategoriesAndClearsTheVeto) {
    struct Case {
        const char* name;
        std::shared_ptr<SoundRule> rule;
        std::uint32_t kind, type, category, other;
    };
    const std::uint32_t any = SoundRule::kAll;
    const Case cases[] = {
        {"PlayerDeath", std::make_shared<mwfw::PlayerDeathSoundRule>(), 0, 2, 2, 1},
        {"VaryEnemySounds", std::make_shared<mwfw::VaryEnemySoundsSoundRule>(), 0, 4, 4, 4},
        {"OverrideSame", std::make_shared<mwfw::OverrideSameWithLowestVolumeSoundRule>(), 0, 4, 4, 4},
        {"OverrideAny", std::make_shared<mwfw::OverrideAnyWithLowestVolumeSoundRule>(), 1, any, 4, 4},
        {"DuckMusicForNarrator", std::make_shared<mwfw::DuckMusicForNarratorSoundRule>(), 2, any, 1, 0},
        {"RestoreMusicAfterNarrator", std::make_shared<mwfw::RestoreMusicAfterNarratorSoundRule>(), 3, any, 1, 0},
        {"DuckMusicIfNarratorPlaying", std::make_shared<mwfw::DuckMusicIfNarratorPlayingSoundRule>(), 2, any, 0, 0},
    };
    auto sound = Unlisted(50);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.kind, c.rule->GetKind());
        EXPECT_EQ(c.type, c.rule->GetTypeFilter());
        EXPECT_EQ(c.category, c.rule->GetCategory());
        EXPECT_EQ(c.other, c.rule->GetOtherCategory());
        SoundRuleResult result;
        // Set beforehand, so that the check shows Apply clearing the flag and not just leaving it
        // alone. The categories are empty, so there is nothing to stop or to veto.
        result.veto = true;
        c.rule->Apply(sound.get(), Category(c.category), Category(c.other), result);
        EXPECT_FALSE(result.veto);
        EXPECT_EQ(0u, result.stopped);
    }
    EXPECT_EQ(10u, FrameworkSoundType::Last);
    EXPECT_EQ(FrameworkSoundType::Ambient, FrameworkSoundType::Last);
}

TEST_F(SoundRuleTest, NarratorDucksCategoryZeroAndTheMusicUntilItLeaves) {
    enum Leaving { eStopped, eEnded, eFailed };
    AttachNarratorRules();
    for (Leaving leaving : {eStopped, eEnded, eFailed}) {
        SCOPED_TRACE(leaving);
        Manager()->PlayBackgroundMusic("Theme", true);
        auto skip = Listed(0);
        // The three ways out: Pop loops until it is stopped, Blip runs out by itself, and Missing
        // has no file, so it fails to start.
        std::unique_ptr<MemorySound> narrator(new MemorySound(leaving == eFailed   ? "Missing"
                                                              : leaving == eEnded ? "Blip"
                                                                                  : "Pop",
                                                              true));
        narrator->SetLoop(leaving == eStopped);
        // Added before the category, so it is told first: what it sees is what the new
        // sound met when it started (or failed).
        SoundListener events;
        std::vector<bool> duckedAtStart;
        events.onEvent = [&](Sound*, std::uint32_t code) {
            // Takes note of the ducking at the start (0) or the failure (3). The second is needed
            // because Missing never reports a start.
            if (code == 0 || code == 3) duckedAtStart = {skip->GetIsDucked(), m_music.GetIsDucked()};
        };
        narrator->AddListener(&events);
        // The result is not checked, since this play is meant to fail for Missing.
        Manager()->Play(narrator.get(), 1, false);
        // Holds for the failed sound too: the ducking is done before the sound starts, so a
        // failure has to undo it.
        EXPECT_EQ((std::vector<bool>{true, true}), duckedAtStart);
        if (leaving == eStopped) {
            EXPECT_TRUE(m_music.GetIsDucked());
            narrator->Stop();
        } else if (leaving == eEnded) {
            EXPECT_TRUE(m_music.GetIsDucked());
            // A single step of 150 ms is longer than Blip lasts.
            Frame(150);
        }
        EXPECT_FALSE(narrator->IsPlaying());
        EXPECT_FALSE(skip->GetIsDucked());
        EXPECT_FALSE(m_music.GetIsDucked());
        // The listener is destroyed before the narrator at the end of the round, so it is taken
        // off first.
        narrator->RemoveListener(&events);
        Manager()->StopAll();
    }
}

TEST_F(SoundRuleTest, NarrationReplacingAnotherKeepsTheMusicDucked) {
    SoundManager::Destroy();
    const std::uint32_t ids[] = {0, 1};
    // One slot per category, so a second narration has to push the first one out.
    const std::uint32_t slots[] = {1, 1};
    SoundManager::Create(2, ids, slots);
    Manager()->SetBackgroundMusic(&m_music);
    AttachNarratorRules();
    Manager()->PlayBackgroundMusic("Theme", false);
    auto first = Listed(1);
    EXPECT_TRUE(m_music.GetIsDucked());
    // Added after the category: it sees the music as the post-play rules left it.
    SoundListener firstEvents;
    // Starts as true, so the test also fails if the stop is never heard.
    bool duckedAtStop = true;
    firstEvents.onEvent = [&](Sound*, std::uint32_t code) {
        if (code == 2) duckedAtStop = m_music.GetIsDucked();
    };
    first->AddListener(&firstEvents);
    // Playing the second stops the first, and the restore rule unducks the music. The duck rule
    // then acts for the new sound, so the music ends up ducked again. No frame passes in between,
    // so its volume has not moved yet.
    auto second = Listed(1);
    EXPECT_FALSE(first->IsPlaying());
    EXPECT_FALSE(duckedAtStop);
    EXPECT_TRUE(m_music.GetIsDucked());
    std::vector<std::uint32_t> levels;
    for (int i = 0; i < 3; ++i) {
        GameFrame();
        levels.push_back(Player()->Volume(m_music.GetId()));
    }
    // 70 - 4 = 66, then 62 and 58: the fade starts from the full level and runs on without a
    // break.
    EXPECT_EQ((std::vector<std::uint32_t>{66, 62, 58}), levels);
    first->RemoveListener(&firstEvents);
}

// The duck rule acts at the moment a narrator sound starts. Music that begins later has missed
// that moment and keeps its full level of 70.
TEST_F(SoundRuleTest, MusicStartedDuringANarrationIsNotDucked) {
    AttachNarratorRules();
    auto narrator = Listed(1);
    Manager()->PlayBackgroundMusic("Theme", false);
    EXPECT_FALSE(m_music.GetIsDucked());
    for (int i = 0; i < 3; ++i) GameFrame();
    EXPECT_EQ(70u, Player()->Volume(m_music.GetId()));
    // Ducked music is unmarked by a new start in any case.
    m_music.SetIsDucked(true);
    Manager()->PlayBackgroundMusic("Theme", false);
    EXPECT_FALSE(m_music.GetIsDucked());
}

TEST_F(SoundRuleTest, OverrideRulesStopTheQuietestQuieterSound) {
    struct Case {
        const char* what;
        bool sameOnly;
        std::size_t listedCount; // the first ones of: Pop 50, Pop 40, Pop 40, Blip 30, Pop 20 (jump)
        std::uint32_t newVolume;
        int stopped; // index into the listed sounds, -1 for none
    };
    // A sound is stopped only if it is quieter than the newcomer: 45 stops a 40, but 40 does not.
    // The "same" rule also wants equal name and type, so Blip at 30 and the jump sound at 20 are
    // passed over and the first Pop at 40 goes.
    const Case cases[] = {
        {"any, 45 over 50 40 40", false, 3, 45, 1}, // the oldest of the equally quiet
        {"any, 40 over 50 40 40", false, 3, 40, -1},
        {"any, 45 over all", false, 5, 45, 4},
        {"same, 45", true, 5, 45, 1}, // Blip and the other type do not count
        {"same, 40", true, 5, 40, -1},
        {"same, 60", true, 5, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<MemorySound>> listed;
        // The order matters, since stopped is an index into this list. Five sounds fill the
        // category's five slots exactly.
        listed.push_back(Listed(4, 50));
        listed.push_back(Listed(4, 40));
        listed.push_back(Listed(4, 40));
        listed.push_back(Listed(4, 30, FrameworkSoundType::Action, "Blip"));
        listed.push_back(Listed(4, 20, FrameworkSoundType::Jump));
        // Destroys the surplus sounds, which also takes them out of the category. Otherwise the
        // jump sound at 20 would be picked in the first case too.
        listed.resize(c.listedCount);
        auto newcomer = Unlisted(c.newVolume);
        std::unique_ptr<SoundRule> rule;
        if (c.sameOnly)
            rule.reset(new mwfw::OverrideSameWithLowestVolumeSoundRule());
        else
            rule.reset(new mwfw::OverrideAnyWithLowestVolumeSoundRule());
        SoundRuleResult result;
        const bool acted = rule->Apply(newcomer.get(), Category(4), Category(4), result);
        EXPECT_EQ(c.stopped >= 0, acted);
        EXPECT_EQ(c.stopped >= 0 ? 1u : 0u, result.stopped);
        for (std::size_t i = 0; i < listed.size(); ++i)
            EXPECT_EQ(static_cast<int>(i) != c.stopped, listed[i]->IsPlaying()) << i;
        // Empties the category, so that the next case finds five free slots.
        Manager()->Stop(4);
    }
}

TEST_F(SoundRuleTest, AnyOverrideMakesRoomInAFullCategoryThroughTheManager) {
    SoundManager::Destroy();
    const std::uint32_t ids[] = {4};
    const std::uint32_t slots[] = {2};
    SoundManager::Create(1, ids, slots);
    Manager()->AddRule(new mwfw::OverrideAnyWithLowestVolumeSoundRule());
    auto loud = Listed(4, 50);
    // With both listed sounds at 200, neither has a lower priority than the newcomer, so the
    // manager cannot free a slot by priority. Of the two, the rule then stops the one at 30, which
    // is quieter than 45, and leaves the one at 50.
    loud->SetPriority(200);
    auto quiet = Listed(4, 30);
    quiet->SetPriority(200);
    auto newcomer = Unlisted(45);
    EXPECT_TRUE(Manager()->Play(newcomer.get(), 4, false)); // no lower priority: the rule makes room
    EXPECT_FALSE(quiet->IsPlaying());
    EXPECT_TRUE(loud->IsPlaying());
}

TEST_F(SoundRuleTest, VaryEnemySoundsVetoesARepeatOfTheSameNameAndType) {
    Write("Audio/Memory/SFX_DinoRoar.wav", Tone(2000));
    Write("Audio/SFX/SFX_DinoRoar.ogg",
          testsupport::MakeOggVorbis(testsupport::SineWave(22050, 1, 22050, 330.0), 1, 22050));
    mw::SoundGroup group(0, "Audio/Memory/");
    // A sound loaded through the group carries the file's ending in its name. That is why
    // "SFX_DinoRoar.wav" counts as a repeat below and the streamed "SFX_DinoRoar" does not.
    MemorySound* roar = group.Load("SFX_DinoRoar");
    ASSERT_NE(nullptr, roar);
    roar->SetType(FrameworkSoundType::Action);
    roar->SetLoop(true);
    ASSERT_TRUE(Manager()->Play(roar, 4, true));

    mwfw::VaryEnemySoundsSoundRule rule;
    struct Case {
        const char* what;
        Sound* sound;
        bool veto;
    };
    mw::StreamingSound streamed("SFX_DinoRoar", true);
    streamed.SetType(FrameworkSoundType::Action);
    auto otherType = Unlisted(100, FrameworkSoundType::Jump, "SFX_DinoRoar.wav");
    auto sameName = Unlisted(100, FrameworkSoundType::Action, "SFX_DinoRoar.wav");
    const Case cases[] = {
        {"streamed, name without extension", &streamed, false},
        {"another type", otherType.get(), false},
        {"same name and type", sameName.get(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SoundRuleResult result;
        // The rule returns the same answer that it writes to the veto flag.
        EXPECT_EQ(c.veto, rule.Apply(c.sound, Category(4), Category(4), result));
        EXPECT_EQ(c.veto, result.veto);
    }

    Manager()->AddRule(new mwfw::VaryEnemySoundsSoundRule());
    testsupport::DebugCapture debug;
    // The veto makes the play return false without a debug line, as a refused repeat is not an
    // error.
    EXPECT_FALSE(Manager()->PlayFromGroup("SFX_DinoRoar", 4, 100)); // a second roar is not started
    EXPECT_TRUE(debug.Lines().empty());
    EXPECT_EQ(1u, Category(4)->GetSounds().size());
    // The streamed roar has a different name, so it is let in beside the first one.
    EXPECT_TRUE(Manager()->Play(&streamed, 4, true));
    EXPECT_EQ(2u, Category(4)->GetSounds().size());
}

TEST_F(SoundRuleTest, PlayerDeathStopsTheVoiceEvenWhenPaused) {
    auto line = Listed(1);
    auto pausedLine = Listed(1);
    pausedLine->Pause();
    auto other = Listed(3);
    mwfw::PlayerDeathSoundRule rule;
    auto death = Unlisted(100, FrameworkSoundType::Death);
    SoundRuleResult result;
    // The second category passed is the one that gets emptied. Both voice sounds count as stopped,
    // the paused one included, and category 3 is left alone.
    EXPECT_TRUE(rule.Apply(death.get(), Category(2), Category(1), result));
    EXPECT_EQ(2u, result.stopped);
    EXPECT_FALSE(result.veto);
    EXPECT_FALSE(line->IsPlaying());
    EXPECT_FALSE(pausedLine->IsPlaying());
    EXPECT_TRUE(Category(1)->GetSounds().empty());
    EXPECT_TRUE(other->IsPlaying());

    // Through the manager: only a death sound played into category 2 sets it off.
    Manager()->AddRule(new mwfw::PlayerDeathSoundRule());
    auto again = Listed(1);
    auto jump = Unlisted(100, FrameworkSoundType::Jump);
    // The sound goes into the right category but has the wrong type, so the rule's type filter
    // keeps it from acting.
    EXPECT_TRUE(Manager()->Play(jump.get(), 2, false));
    EXPECT_TRUE(again->IsPlaying());
    EXPECT_TRUE(Manager()->Play(death.get(), 2, false));
    EXPECT_FALSE(again->IsPlaying());
}

TEST_F(SoundRuleTest, SoundsStartDuckedWhileTheNarratorSpeaks) {
    // The rule is bound to category 0: when a sound starts there, it looks for a playing narrator
    // and, if it finds one, ducks the new sound and the music.
    Manager()->AddRule(new mwfw::DuckMusicIfNarratorPlayingSoundRule());
    Manager()->PlayBackgroundMusic("Theme", false);
    auto quiet = Listed(0);
    EXPECT_FALSE(quiet->GetIsDucked());
    EXPECT_FALSE(m_music.GetIsDucked());
    // The narrator plays in category 1, so its own start does not run the rule. The music is
    // ducked only when the next sound of category 0 begins.
    auto narrator = Listed(1);
    auto during = Listed(0);
    EXPECT_TRUE(during->GetIsDucked());
    EXPECT_TRUE(m_music.GetIsDucked());
    EXPECT_FALSE(quiet->GetIsDucked()); // only the new sound
}

} // namespace
