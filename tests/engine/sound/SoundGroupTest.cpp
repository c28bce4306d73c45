/*
 * Covers groups that load, name, find and delete memory sounds. A sound is filed under the name it
 * was loaded by, while the sound itself carries the name with its .wav suffix. Groups also
 * register by id in a table shared by the whole program, which the static lookups read, so the
 * tests depend on groups leaving it when they are destroyed.
 */
#include "tests/support/SoundFixture.h"

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundGroup.h"

namespace {

using mw::MemorySound;
using mw::SoundGroup;

class SoundGroupTest : public soundtest::SoundFixture {
protected:
    SoundGroupTest() {
        Write("Audio/Memory/SFX_Fanfare.wav", Tone(50));
        Write("Audio/SFX/SFX_Pop.wav", Tone(50));
    }
};

TEST_F(SoundGroupTest, LoadsBoundSoundsUnderTheirBareNames) {
    SoundGroup group(0, "Audio/Memory/");
    EXPECT_EQ("Audio/Memory/", group.GetResourcePath());
    MemorySound* fanfare = group.Load("SFX_Fanfare");
    ASSERT_NE(nullptr, fanfare);
    EXPECT_EQ("SFX_Fanfare.wav", fanfare->GetName());
    EXPECT_TRUE(fanfare->GetBind());
    ASSERT_NE(nullptr, fanfare->GetBuffer());
    EXPECT_NE(0u, fanfare->GetBuffer()->GetByteCount());
    EXPECT_EQ(fanfare, group.GetSound("SFX_Fanfare"));
    EXPECT_TRUE(group.Contains("SFX_Fanfare"));
    EXPECT_EQ(nullptr, group.GetSound("SFX_Fanfare.wav"));
    EXPECT_FALSE(group.Contains("SFX_Fanfare.wav"));

    EXPECT_EQ(nullptr, group.Load("SFX_Missing"));
    EXPECT_EQ(1u, group.GetSounds().size());
}

TEST_F(SoundGroupTest, FindSoundAsksTheGroupsInIdOrder) {
    // The higher id is created first, so the result can't be explained by creation order.
    SoundGroup high(7, "");
    SoundGroup low(2, "");
    MemorySound* inHigh = high.Load("SFX_Pop");
    MemorySound* inLow = low.Load("SFX_Pop");
    high.Load("SFX_Fanfare");
    EXPECT_EQ(inLow, SoundGroup::FindSound("SFX_Pop"));
    EXPECT_EQ(inLow, SoundGroup::FindSound(std::string("SFX_Pop")));
    EXPECT_EQ(high.GetSound("SFX_Fanfare"), SoundGroup::FindSound("SFX_Fanfare"));
    EXPECT_EQ(nullptr, SoundGroup::FindSound("SFX_Nothing"));
    EXPECT_EQ(nullptr, SoundGroup::FindSound(static_cast<const char*>(nullptr)));
    EXPECT_NE(inHigh, inLow);
    EXPECT_EQ(&low, SoundGroup::GetGroup(2));
    EXPECT_EQ(nullptr, SoundGroup::GetGroup(3));
}

TEST_F(SoundGroupTest, NewerGroupOfAnIdHidesTheOlderUntilTheOlderGoes) {
    // On the heap so that it can be deleted while the newer group, a local, is still alive.
    SoundGroup* older = new SoundGroup(4, "");
    older->Load("SFX_Pop");
    SoundGroup newer(4, "");
    EXPECT_EQ(&newer, SoundGroup::GetGroup(4));
    // The lookup asks the group registered for id 4, which is the newer, empty one; the older
    // group's sound is out of reach.
    EXPECT_EQ(nullptr, SoundGroup::FindSound("SFX_Pop"));
    delete older;
    // The older group takes the id's registration with it, the newer one's included.
    EXPECT_EQ(nullptr, SoundGroup::GetGroup(4));
}

TEST_F(SoundGroupTest, UnloadDeletesTheSoundsAndStopsPlayingOnes) {
    SoundGroup group(0, "");
    group.Unload(); // empty: nothing happens
    MemorySound* pop = group.Load("SFX_Pop");
    group.Load("SFX_Fanfare");
    soundtest::SoundListener listener;
    pop->AddListener(&listener);
    pop->SetLoop(true);
    pop->Play();
    // Read before Unload, which deletes the sound and leaves pop dangling.
    const std::uint32_t id = pop->GetId();
    group.Unload();
    // 0 comes from Play and 2 from the stop that Unload performs before deleting the sound.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 2}), listener.codes);
    EXPECT_FALSE(Player()->IsPlaying(id));
    EXPECT_FALSE(group.Contains("SFX_Pop"));
    EXPECT_FALSE(group.Contains("SFX_Fanfare"));
    EXPECT_TRUE(group.GetSounds().empty());
}

// The second load replaces the first sound, which the group deletes (it used to be left
// behind with its buffer, still playing).
TEST_F(SoundGroupTest, NameLoadedTwiceReplacesAndDeletesTheFirstSound) {
    SoundGroup group(0, "");
    MemorySound* first = group.Load("SFX_Pop");
    first->SetLoop(true);
    ASSERT_TRUE(first->Play());
    // The clip id has to be taken now, as the second load deletes first.
    const std::uint32_t firstClip = first->GetId();
    MemorySound* second = group.Load("SFX_Pop");
    EXPECT_EQ(second, group.GetSound("SFX_Pop"));
    EXPECT_EQ(1u, group.GetSounds().size());
    EXPECT_FALSE(Player()->IsPlaying(firstClip));
    ASSERT_NE(nullptr, second->GetBuffer());
    // A single reference, the second sound's own: nothing of the deleted first sound still holds
    // this buffer.
    EXPECT_EQ(1, second->GetBuffer()->GetRefCount());
}

TEST(SoundGroupSuffix, AppendsWav) {
    EXPECT_EQ("SFX_Fanfare.wav", mw::AppendSuffix("SFX_Fanfare"));
    EXPECT_EQ(".wav", mw::AppendSuffix(""));
}

} // namespace
