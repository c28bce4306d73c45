#include <gtest/gtest.h>

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundManager.h"
#include "tests/support/SceneKit.h"

namespace {

// Memory clips are named by what holds their samples; two ".wav" files of one size are
// told apart only when the test names one.
TEST(SceneKitTest, MemoryClipsAreNamedByTheirSoundOrByAnUnambiguousSize) {
    testsupport::SceneKit kit;
    kit.WriteWav("Audio/SFX/Pop", 300);
    kit.WriteWav("Audio/SFX/Tick", 200);
    kit.WriteWav("Audio/SFX/Tock", 200);
    mw::MemorySound pop("Pop", true);
    mw::MemorySound tick("Tick", true);
    mw::MemorySound tock("Tock", true);
    mw::SoundManager* sounds = mw::SoundManager::sm_pInstance;
    kit.Pump();
    ASSERT_TRUE(sounds->Play(&pop, 1, false));
    ASSERT_TRUE(sounds->Play(&tick, 2, false));
    kit.Pump();
    kit.NameMemoryClip("Tock", &tock);
    ASSERT_TRUE(sounds->Play(&tock, 3, false));
    EXPECT_EQ((std::vector<std::string>{"Pop", "?", "Tock"}), kit.StartedClips());
    EXPECT_TRUE(kit.IsClipPlaying("Pop"));
    pop.Stop();
    EXPECT_FALSE(kit.IsClipPlaying("Pop"));
    EXPECT_EQ(std::vector<std::string>{"Pop"}, kit.StoppedClips());
    const std::vector<testsupport::ClipRecord> clips = kit.Clips();
    EXPECT_EQ(1, clips.front().frame);
    EXPECT_EQ(2, clips.back().frame);
    EXPECT_TRUE(kit.IsClipPlaying("Tock"));
    kit.Pump(10); // 330 ms: every clip has ended
    EXPECT_FALSE(kit.IsClipPlaying("Tock"));
}

} // namespace
