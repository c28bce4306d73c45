/*
 * Checks the game's sound manager against short generated audio files: its categories and rules,
 * the resident effects, the fallback to streaming, and music ducked under a voice. Resident
 * effects have to be written before Create, which loads the group from what is on disk at that
 * moment. Time moves only when a test steps it, through GameFrame. All tests reach the manager
 * through its one static instance, which the fixture's destructor takes down before the next test.
 */
#include "tests/support/SoundFixture.h"

#include <set>

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sound/DuckMusicForNarratorSoundRule.h"
#include "framework/sound/FrameworkSoundType.h"
#include "framework/sound/OverrideAnyWithLowestVolumeSoundRule.h"
#include "framework/sound/OverrideSameWithLowestVolumeSoundRule.h"
#include "framework/sound/RestoreMusicAfterNarratorSoundRule.h"
#include "game/app/GameSoundManager.h"
#include "game/sound/SoundCategory.h"
#include "tests/support/OggWriter.h"

namespace {

using game::GameSoundManager;
using game::SoundCategory;
using mw::SoundManager;

class GameSoundManagerTest : public soundtest::SoundFixture {
protected:
    GameSoundManagerTest() { RegisterDuckSettings(10, 4, 70); }
    // A derived destructor runs before the base's, so the manager goes while the sound fixture it
    // was created under still stands.
    ~GameSoundManagerTest() override { SoundManager::Destroy(); }

    // The cast holds only after GameSoundManager::Create. Before that, or after Destroy, the
    // instance is null and so is the result.
    static GameSoundManager* Manager() { return static_cast<GameSoundManager*>(SoundManager::sm_pInstance); }
    // The name comes without its extension. Two seconds by default keep an effect playing well
    // past the few frames a test steps.
    void WriteResident(const std::string& name, std::uint32_t ms = 2000) {
        Write("Audio/Memory/" + name + ".wav", Tone(ms));
    }
    void WriteOgg(const std::string& name, std::uint32_t ms, double frequency = 440.0) {
        // The sample count is whole-number arithmetic: 2000 ms * 22050 / 1000 = 44100 samples.
        Write(name, testsupport::MakeOggVorbis(testsupport::SineWave(ms * 22050 / 1000, 1, 22050, frequency), 1,
                                               22050));
    }
    // The fixture's frame comes first, so the manager updates at the new time and not the one
    // before.
    void GameFrame(std::uint32_t ms = 33) {
        Frame(ms);
        Manager()->Update(ms);
    }
};

TEST_F(GameSoundManagerTest, CreateKeepsTheFirstManager) {
    GameSoundManager::Create();
    SoundManager* first = SoundManager::sm_pInstance;
    ASSERT_NE(nullptr, first);
    // A second Create must leave the first instance in place, since the pointer taken above is
    // compared with it.
    GameSoundManager::Create();
    EXPECT_EQ(first, SoundManager::sm_pInstance);
    SoundManager::Destroy();
    EXPECT_EQ(nullptr, SoundManager::sm_pInstance);
    EXPECT_EQ(nullptr, mw::SoundGroup::GetGroup(0)); // the group went with it
}

TEST_F(GameSoundManagerTest, ThirteenCategoriesWithTheirSlotsAndRules) {
    GameSoundManager::Create();
    // Indexed by category id: ids 3, 4 and 5 have no slot at all, and id 10 has the most, three.
    const std::uint32_t slots[] = {1, 1, 2, 0, 0, 0, 1, 2, 1, 1, 3, 1, 1};
    ASSERT_EQ(13u, Manager()->GetCategories().size());
    ASSERT_EQ(13u, Manager()->GetPriorityOrder().size());
    for (std::uint32_t id = 0; id < 13; ++id) {
        SCOPED_TRACE(id);
        const mw::SoundCategoryData* category = Manager()->GetCategory(id);
        ASSERT_NE(nullptr, category);
        EXPECT_EQ(slots[id], category->GetSlots());
        EXPECT_EQ(50u, category->GetPriority());
        // All priorities are equal at 50, so the priority order is expected to be plain id order.
        EXPECT_EQ(category, Manager()->GetPriorityOrder()[id]);
        // Categories 1 and 4 are left out because their rules are checked by type and order below.
        if (id != 1 && id != 4) {
            EXPECT_TRUE(category->GetRules().empty());
        }
    }
    const auto& actionRules = Manager()->GetCategory(SoundCategory::eLevelSound)->GetRules();
    ASSERT_EQ(2u, actionRules.size());
    // dynamic_cast gives null for a rule of another class, so each check fixes both the type and
    // its place in the list. The size is asserted first to keep the indexing in range.
    EXPECT_NE(nullptr, dynamic_cast<mwfw::OverrideSameWithLowestVolumeSoundRule*>(actionRules[0]));
    EXPECT_NE(nullptr, dynamic_cast<mwfw::OverrideAnyWithLowestVolumeSoundRule*>(actionRules[1]));
    const auto& voiceRules = Manager()->GetCategory(SoundCategory::eVoice)->GetRules();
    ASSERT_EQ(2u, voiceRules.size());
    EXPECT_NE(nullptr, dynamic_cast<mwfw::DuckMusicForNarratorSoundRule*>(voiceRules[0]));
    EXPECT_NE(nullptr, dynamic_cast<mwfw::RestoreMusicAfterNarratorSoundRule*>(voiceRules[1]));
    EXPECT_EQ(5u, Manager()->GetClassLimit(mw::SoundClass::eMemory));
    EXPECT_EQ(3u, Manager()->GetClassLimit(mw::SoundClass::eStreaming));

    // No slot: every sound played there is skipped, the rules of category 4 included.
    testsupport::DebugCapture debug;
    Write("Audio/SFX/Pop.wav", Tone(100));
    mw::MemorySound pop("Pop", true);
    for (std::uint32_t id : {SoundCategory::eSilent3, SoundCategory::eLevelSound, SoundCategory::eSilent5})
        EXPECT_FALSE(Manager()->Play(&pop, id, true)) << id;
    EXPECT_EQ(3u, debug.Count("SoundManager::Play: Lower priority sound skipped [Pop]"));
}

TEST_F(GameSoundManagerTest, ResidentGroupHoldsExactlyTheEffectsPresent) {
    // The set drops repeats, so 137 counts distinct names. The three names below pin the table's
    // order at its start, middle and end.
    std::set<std::string> names(std::begin(GameSoundManager::s_ResidentSFX), std::end(GameSoundManager::s_ResidentSFX));
    EXPECT_EQ(137u, names.size());
    EXPECT_STREQ("SFX_BubbleTransition", GameSoundManager::s_ResidentSFX[0]);
    EXPECT_STREQ("SFX_Fanfare", GameSoundManager::s_ResidentSFX[100]);
    EXPECT_STREQ("SFX_FrDogSnatch", GameSoundManager::s_ResidentSFX[136]);

    const std::set<std::string> present = {"SFX_BubbleTransition", "SFX_DinoRoar", "SFX_Fanfare", "SFX_FrDogSnatch"};
    for (const std::string& name : present) WriteResident(name);
    // This file lies in the right folder but must not be loaded: the group follows the list and
    // not the folder's contents.
    WriteResident("SFX_NotOnTheList");
    Write("Audio/SFX/SFX_BallRoll.ogg", {}); // a streamed clip is no resident effect
    // The capture has to stand before Create, whose loading writes the lines. With four effects
    // present, 137 - 4 = 133 lines are expected, and one stray line would break the count.
    testsupport::DebugCapture debug;
    GameSoundManager::Create();
    // Each missing effect is named once, and skipped.
    EXPECT_EQ(names.size() - present.size(), debug.Lines().size());
    for (const std::string& name : names)
        EXPECT_EQ(present.count(name) ? 0u : 1u, debug.Count("SoundGroup::Load: not found [" + name + ".wav]")) << name;

    mw::SoundGroup& group = Manager()->GetResidentSFX();
    EXPECT_EQ(&group, mw::SoundGroup::GetGroup(0));
    EXPECT_EQ("Audio/Memory/", group.GetResourcePath());
    std::set<std::string> loaded;
    for (const auto& entry : group.GetSounds()) {
        loaded.insert(entry.first);
        // The group's key has no extension, while the sound's own name keeps it: "SFX_Fanfare"
        // holds "SFX_Fanfare.wav".
        EXPECT_EQ(entry.first + ".wav", entry.second->GetName());
        EXPECT_EQ(mwfw::FrameworkSoundType::Action, entry.second->GetType());
        EXPECT_EQ(301u, entry.second->GetPriority());
    }
    EXPECT_EQ(present, loaded);

    // Unloading empties the group but keeps the object, so the reference taken above stays good
    // and the reload fills the same group from the same files.
    Manager()->UnloadResidentSFX();
    EXPECT_TRUE(group.GetSounds().empty());
    Manager()->LoadResidentSFX();
    EXPECT_EQ(present.size(), group.GetSounds().size());
}

TEST_F(GameSoundManagerTest, ResidentEffectsPlayByNameAndMissingOnesStream) {
    WriteResident("SFX_Fanfare");
    // This effect exists only as a streamed clip outside the resident folder, so playing it by
    // name has to take the other path.
    WriteOgg("Audio/SFX/SFX_DinoRoar.ogg", 2000, 330.0);
    Write("Audio/SFX/Pop.wav", Tone(2000));
    GameSoundManager::Create();
    mw::MemorySound* fanfare = Manager()->GetResidentSFX().GetSound("SFX_Fanfare");
    ASSERT_NE(nullptr, fanfare);

    EXPECT_TRUE(Manager()->Play("SFX_Fanfare", SoundCategory::eEffect, 80));
    // The same pointer shows that the group's own sound plays and not a copy.
    EXPECT_EQ(fanfare, Manager()->GetSound(SoundCategory::eEffect));
    EXPECT_TRUE(Manager()->Play("SFX_DinoRoar", SoundCategory::eEffect, 80));
    // Both effects are listed, so the second took a free slot and did not push out the first.
    const auto& listed = Manager()->GetCategory(SoundCategory::eEffect)->GetSounds();
    ASSERT_EQ(2u, listed.size());
    EXPECT_EQ(mw::SoundClass::eStreaming, listed.back().sound->GetClass());
    // The manager made this streaming sound itself for the name, so its entry is marked as owned.
    EXPECT_TRUE(listed.back().owned);
    EXPECT_TRUE(listed.back().sound->IsPlaying());
    EXPECT_EQ(1u, Manager()->GetClassCount(mw::SoundClass::eStreaming));

    // Priority 301 lets an effect take a full category's slot from a default sound.
    mw::MemorySound pop("Pop", true);
    // This fills the category's only slot, so the next sound must either displace it or be
    // refused.
    ASSERT_TRUE(Manager()->Play(&pop, SoundCategory::eSpare6, false));
    EXPECT_TRUE(Manager()->PlayFromGroup("SFX_Fanfare", SoundCategory::eSpare6, 80));
    EXPECT_FALSE(pop.IsPlaying());
    EXPECT_TRUE(Manager()->GetSound(SoundCategory::eSpare6)->IsPlaying());
    EXPECT_EQ(301u, Manager()->GetSound(SoundCategory::eSpare6)->GetPriority());
}

TEST_F(GameSoundManagerTest, DestroyingWhilePlayingLeavesNothingBehind) {
    WriteResident("SFX_Fanfare");
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    GameSoundManager::Create();
    mw::StreamingSound music;
    Manager()->SetBackgroundMusic(&music);
    Manager()->PlayBackgroundMusic("Theme", false);
    EXPECT_TRUE(Manager()->PlayFromGroup("SFX_Fanfare", SoundCategory::eEffect, 100));
    EXPECT_TRUE(Manager()->Play("SFX_Fanfare", SoundCategory::eVoice, 100));
    // The voice rule ducks the music within Play itself, before any update has run.
    EXPECT_TRUE(music.GetIsDucked());
    GameFrame();
    // Only 33 ms of the two-second effects have passed, so the manager is destroyed with the
    // effect, the voice and the music all still playing.
    SoundManager::Destroy();
    EXPECT_EQ(nullptr, mw::SoundGroup::GetGroup(0));
    EXPECT_TRUE(music.IsPlaying()); // not the manager's
}

// The music, a looping tone, under a silent narration: the captured mix falls to the
// ducked level while the narrator speaks and climbs back once the line has ended.
TEST_F(GameSoundManagerTest, MixedMusicDropsUnderTheNarratorAndComesBack) {
    // The constructor has already registered 10, 4 and 70, so those settings are dropped before
    // the new ones go in. The levels expected below fit the new values: 70 at rest and 70 - 50 =
    // 20 when ducked.
    mw::Settings::Destroy();
    RegisterDuckSettings(50, 10, 70);
    WriteOgg("Audio/Music/Theme.ogg", 3000);
    // 16000 zero samples at 16000 Hz make one second of silence, so whatever the capture holds
    // comes from the music alone.
    Write("Audio/Dialogue/VO_Line.wav", testsupport::MakePcmWav(std::vector<std::int16_t>(16000, 0), 1, 16000));
    GameSoundManager::Create();
    mw::StreamingSound music;
    music.SetLoop(true);
    Manager()->SetBackgroundMusic(&music);
    mw::MemorySound line("VO_Line", true);

    const std::string capture = m_dir / "mix.wav";
    // Capturing starts before the music and before time moves, so positions in the file match the
    // loop's t.
    ASSERT_TRUE(platform::audio::StartCapture(capture));
    Manager()->PlayBackgroundMusic("Theme", false);
    std::vector<std::uint32_t> levels;
    for (std::uint32_t t = 0; t < 2500; t += 50) {
        // The line starts at 500 ms and ends near 1500. The ten levels before it, indices 0 to 9,
        // belong to the music alone.
        if (t == 500) {
            ASSERT_TRUE(Manager()->Play(&line, SoundCategory::eVoice, false));
        }
        GameFrame(50);
        // Read after the step, so entry i is the level at (i + 1) * 50 ms.
        levels.push_back(Player()->Volume(music.GetId()));
    }
    ASSERT_TRUE(platform::audio::StopCapture());
    EXPECT_FALSE(line.IsPlaying());
    EXPECT_FALSE(music.GetIsDucked());
    EXPECT_EQ(70u, levels.front());
    EXPECT_EQ(20u, levels[20]); // 1050 ms: ducked as far as it goes
    EXPECT_EQ(70u, levels.back());

    const auto wav = testsupport::ReadFileBytes(capture);
    // The three windows keep clear of the fades: the first ends as the line starts, the second
    // lies between the fade down and the line's end, and the third leaves 500 ms for the climb
    // back.
    const int before = soundtest::CapturedPeak(wav, 100, 500);
    const int during = soundtest::CapturedPeak(wav, 900, 1450);
    const int after = soundtest::CapturedPeak(wav, 2000, 2500);
    EXPECT_GT(before, 5000);
    // Volume 20 against 70 is about 0.29 of the peak, between the limits of 1/5 and 2/5. A peak of
    // 7000 would fall to about 2000, inside 1400 to 2800.
    EXPECT_LT(during, before * 2 / 5);
    EXPECT_GT(during, before / 5); // lowered, not silenced
    EXPECT_NEAR(after, before, before / 10);
}

} // namespace
