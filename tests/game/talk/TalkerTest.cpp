// Talkers in a scene on the headless stack: the game's sound manager on the headless
// audio, the manual clock at 33 ms a frame, and generated art: a white 16 x 24 character
// "Quon" ("Idle", "Wave"), a gesture library with every gesture the lines below use
// (as many frames as the number in its name; green facing left, blue facing right),
// and a red 4 x 4 lip flap with a 28-frame "Talk". All are anchored at "Origin", the
// bottom centre of the gestures and the character.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Window.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundManager.h"
#include "framework/sequencer/ClassFuncSeqItem.h"
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/talk/PK_SyncAnimSeqItem.h"
#include "game/app/GameSoundManager.h"
#include "game/sound/SoundCategory.h"
#include "game/talk/PlayerHold.h"
#include "game/talk/Talker.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/SceneKit.h"

namespace {

using game::SoundCategory;
using game::Talker;
using mw::HashString;
using mw::TileAnimation;
using testsupport::Rgba;

const std::uint32_t kWhite = 0xFFFFFFFFu;
const std::uint32_t kLeft = 0x00FF00FFu;
const std::uint32_t kRight = 0x0000FFFFu;
const std::uint32_t kMouth = 0xFF0000FFu;
const int kTalkFrames = 28;

Rgba ToRgba(std::uint32_t c) {
    return Rgba{std::uint8_t(c >> 24), std::uint8_t(c >> 16), std::uint8_t(c >> 8), std::uint8_t(c)};
}

// The number in a gesture's name: "F_20Point" has 20 frames.
int FramesOf(const std::string& gesture) { return std::atoi(gesture.c_str() + 2); }
// Its length at 12 frames per second, as the player cuts it.
int MsOf(const std::string& gesture) { return static_cast<int>((FramesOf(gesture) * 5461333LL) >> 16); }

// A scene as the activities build theirs: a world animation engine and data cache that
// its context pool hands out, a script sequencer run before the animations, and one view
// drawing the engine. Talkers and the character go before the engine. The character
// stands at depth 10: the title's projection shows depths from 0 to 1000, and the mouth
// is drawn one unit in front of the gesture.
class TalkScene : public mw::Scene {
public:
    TalkScene() : m_context(&m_engine, &m_dataMap), m_view(*this) {
        m_pool.m_pScene = this;
        m_pool.m_pWorldAnimationContext = &m_context;
        character.reset(new TileAnimation(m_dataMap.GetAnimData("Quon")));
        character->SetAnchor(HashString("Origin"));
        character->SetPosition(mw::Vector3(mw::FixedPoint(100), mw::FixedPoint(150), mw::FixedPoint(10)));
        character->Play(HashString("Wave"), 2);
        character->SetLoop(true);
        m_engine.AddAnimation(character.get());
    }
    ~TalkScene() override {
        sequencer.Empty();
        talkers.clear();
        m_engine.RemoveAnimation(character.get());
    }

    Talker& AddTalker(const char* gestures = "Quon_GestureLib", const char* lipFlap = "LipFlap") {
        talkers.emplace_back(new Talker(character.get(), gestures, lipFlap, &m_pool, sequencer, nullptr));
        return *talkers.back();
    }

    void Update(std::uint32_t ms) override {
        sequencer.Update(ms);
        m_engine.Update(ms);
    }
    mw::ContextPool* GetContextPool() override { return &m_pool; }
    std::uint32_t GetNumViews() override { return 1; }
    mw::Window* GetView(std::uint32_t) override { return &m_view; }
    mw::AnimationEngine& Engine() { return m_engine; }
    mw::AnimDataMap& DataMap() { return m_dataMap; }

private:
    class View : public mw::Window {
    public:
        explicit View(TalkScene& scene) : m_scene(scene) {}
        void Draw() override { m_scene.m_engine.Draw(); }

    private:
        TalkScene& m_scene;
    };

    mw::AnimDataMap m_dataMap;
    mw::AnimationEngine m_engine;
    mw::AnimationContext m_context;
    mw::ContextPool m_pool;
    View m_view;

public:
    std::unique_ptr<TileAnimation> character;
    std::vector<std::unique_ptr<Talker>> talkers;
    mwfw::Sequencer sequencer; // emptied first: its steps point at the talkers
};

// The world scene as far as a talker sees it: a scene whose type records say
// "SideScrollerScene" and which holds the player through the talker's hold.
class WorldScene : public TalkScene, public game::PlayerHold {
    MW_DECLARE_RTTI
public:
    void ClearStop() override { clearStops.push_back(character->GetVisible()); }
    // Whether the character was back each time the player was let go.
    std::vector<bool> clearStops;
};
MW_DEFINE_RTTI(WorldScene, "SideScrollerScene", mw::Scene)

// A scene with a hold that is not the world: the type test decides.
class OtherHoldingScene : public TalkScene, public game::PlayerHold {
    MW_DECLARE_RTTI
public:
    void ClearStop() override { ++clearStops; }
    int clearStops = 0;
};
MW_DEFINE_RTTI(OtherHoldingScene, "OtherHoldingScene", mw::Scene)

class TalkerTest : public ::testing::Test {
protected:
    TalkerTest() {
        mw::SoundManager::Destroy();
        game::GameSoundManager::Create();
        Talker::InitLipSyncData();
        std::set<std::string> gestures;
        for (const char* code : {"PKPR0201", "PKQN0004", "PKMT0145", "PKQN0019"})
            for (const mwfw::hashlip& s : Talker::GetSequenceList(code)) gestures.insert(s.name);
        testsupport::TileAnimSpec lib;
        for (const std::string& g : gestures) {
            for (char side : {'L', 'R'}) {
                testsupport::TileAnimSequenceSpec& s = lib.Sequence(std::string(1, side) + g);
                std::vector<testsupport::TileAnimPoint> mouth;
                for (int f = 0; f < FramesOf(g); ++f) {
                    s.Frame(testsupport::TileAnimImage::Solid(16, 24, side == 'L' ? kLeft : kRight));
                    mouth.push_back({std::int16_t(4 + f % 8), 6});
                }
                s.PointOnAllFrames("Origin", {8, 24}).Point("Mouth", mouth);
            }
        }
        kit.WriteAnim("Quon_GestureLib", lib);
        testsupport::TileAnimSpec lipFlap;
        testsupport::TileAnimSequenceSpec& talk = lipFlap.Sequence("Talk");
        for (int f = 0; f < kTalkFrames; ++f) talk.Frame(testsupport::TileAnimImage::Solid(4, 4, kMouth));
        talk.PointOnAllFrames("Origin", {2, 2});
        kit.WriteAnim("LipFlap", lipFlap);
        testsupport::TileAnimSpec quon = testsupport::MakeSpriteSpec(16, 24, {{"Idle", 4}, {"Wave", 4}}, {kWhite});
        for (testsupport::TileAnimSequenceSpec& s : quon.sequences) s.PointOnAllFrames("Origin", {8, 24});
        kit.WriteAnim("Quon", quon);
        for (const char* clip : {"PKPR0201", "PKQN0004", "PKMT0145"})
            kit.WriteOgg(std::string("Audio/Dialogue/") + clip, 1500);
    }

    template <typename S>
    S& Start() {
        S* made = nullptr;
        kit.AddScene({40, "Talk", {}, 0}, [&made]() -> mw::Scene* { return made = new S; });
        kit.Start(40);
        kit.Pump();
        return *made;
    }

    // The queued steps' ids, head first.
    static std::vector<std::uint32_t> Ids(mwfw::Sequencer& sequencer) {
        std::vector<std::uint32_t> ids;
        for (mwfw::Sequencer::Position p = sequencer.Begin(); p != sequencer.End(); ++p) ids.push_back((*p)->GetID());
        return ids;
    }
    // Frames until the sequencer is empty (0: not within max).
    int FramesUntilEmpty(TalkScene& scene, int max = 300) {
        for (int i = 1; i <= max; ++i) {
            kit.Pump();
            if (scene.sequencer.IsEmpty()) return i;
        }
        return 0;
    }
    // The colour the screen shows at the character's middle, and at the gesture's mouth.
    Rgba AtCharacter() const { return kit.Pixel(100, 140); }

    testsupport::SceneKit kit;
};

// A new talker leaves the scene as it was: its two animations loaded (shared with any
// talker on the same data), anchored, in the engine and hidden, and the character
// replaying its sequence from its first frame.
TEST_F(TalkerTest, ConstructionLoadsHiddenAnimationsAndReplaysTheCharacter) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    for (TileAnimation* a : {talker.GetVoAnim(), talker.GetLipFlapAnim()}) {
        EXPECT_TRUE(scene.Engine().HasAnimation(a));
        EXPECT_FALSE(a->GetVisible());
        EXPECT_TRUE(a->GetAnchorEnabled());
        EXPECT_EQ(HashString("Origin"), a->GetAnchorHash());
    }
    EXPECT_TRUE(scene.character->GetVisible());
    EXPECT_EQ(HashString("Wave"), scene.character->GetCurrentSequenceHash());
    EXPECT_EQ(0, scene.character->GetCurrentFrame());
    EXPECT_EQ(HashString("Wave"), talker.GetSavedSequence());
    EXPECT_EQ(484u, Talker::GetLipSyncCount());
    kit.Pump();
    EXPECT_EQ(ToRgba(kWhite), AtCharacter());

    const std::size_t dataCount = scene.DataMap().GetCount();
    const std::size_t animations = scene.Engine().GetAnimations().size();
    const std::vector<mwfw::hashlip> list = Talker::GetSequenceList("PKQN0112");
    Talker& second = scene.AddTalker();
    EXPECT_EQ(dataCount, scene.DataMap().GetCount());
    EXPECT_EQ(talker.GetVoAnim()->GetTileAnimData(), second.GetVoAnim()->GetTileAnimData());
    EXPECT_EQ(animations + 2, scene.Engine().GetAnimations().size());
    EXPECT_EQ(484u, Talker::GetLipSyncCount());
    EXPECT_EQ(list, Talker::GetSequenceList("PKQN0112"));
    scene.talkers.pop_back();
    EXPECT_EQ(animations, scene.Engine().GetAnimations().size());
    EXPECT_TRUE(scene.Engine().HasAnimation(talker.GetVoAnim()));
}

// The steps of a line and their ids, and what cutting by id removes.
TEST_F(TalkerTest, PlayVoQueuesTaggedStepsThatCutsRemoveByTheirIds) {
    const struct {
        const char* name;
        bool facingRight, untagged, idleAfter;
        std::vector<std::uint32_t> ids;
        std::uint32_t cut;
        std::vector<std::uint32_t> left;
    } cases[] = {
        {"untagged, idle after: cut 123", false, true, true, {0, 0, 0, 123}, 123, {0, 0, 0}},
        {"untagged, idle after: cut 0", false, true, true, {0, 0, 0, 123}, 0, {123}},
        {"tagged, no idle", true, false, false, {123, 123, 123}, 123, {}},
        {"tagged, idle after", true, false, true, {123, 123, 123, 123}, 123, {}},
    };
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    EXPECT_EQ(0u, Talker::GetSeqId(true));
    EXPECT_EQ(123u, Talker::GetSeqId(false));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        talker.PlayVo("PKQN0004", c.facingRight, c.untagged, c.idleAfter);
        EXPECT_EQ(c.ids, Ids(scene.sequencer));
        std::vector<mwfw::SequencerItem*> items(scene.sequencer.Begin(), scene.sequencer.End());
        EXPECT_NE(nullptr, dynamic_cast<mwfw::ClassFuncSeqItem*>(items[0]));
        auto* clip = dynamic_cast<mwfw::PlayStreamingSoundSeqItem*>(items[1]);
        ASSERT_NE(nullptr, clip);
        EXPECT_EQ("PKQN0004", clip->GetSound().GetName());
        auto* performance = dynamic_cast<mwfw::PK_SyncAnimSeqItem*>(items[2]);
        ASSERT_NE(nullptr, performance);
        EXPECT_EQ(Talker::GetSequenceList("PKQN0004"), performance->GetSegments());
        EXPECT_TRUE(performance->GetPlayer().IsPlaying());
        EXPECT_EQ(c.facingRight ? 'R' : 'L', performance->GetPlayer().GetSide());
        if (c.idleAfter) {
            EXPECT_NE(nullptr, dynamic_cast<mwfw::ClassFuncSeqItem*>(items[3]));
        }
        // Nothing shows until the sequencer reaches the steps.
        EXPECT_TRUE(scene.character->GetVisible());
        EXPECT_FALSE(talker.GetVoAnim()->GetVisible());

        scene.sequencer.TerminateItemID(c.cut, true);
        EXPECT_EQ(c.left, Ids(scene.sequencer));
        scene.sequencer.Empty();
    }
}

// One line through the stack: the gesture takes the character's place, the clip starts
// in the next frame as category 1's own copy at priority 150 and plays on, the gestures
// step through the line's segments facing right with the mouth on the gesture, holding
// the queue for the sum of their lengths, and then the character comes back.
TEST_F(TalkerTest, ALinePlaysItsClipAndGesturesThenTheCharacterReturns) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    const std::vector<mwfw::hashlip> list = Talker::GetSequenceList("PKPR0201");
    ASSERT_EQ(2u, list.size());
    const int ends[] = {MsOf(list[0].name), MsOf(list[0].name) + MsOf(list[1].name)}; // 416, 2082
    kit.ClearClips();
    talker.PlayVo("PKPR0201", true, false, true);

    kit.Pump();
    EXPECT_FALSE(scene.character->GetVisible());
    EXPECT_TRUE(talker.GetVoAnim()->GetVisible());
    EXPECT_TRUE(talker.GetLipFlapAnim()->GetVisible());
    EXPECT_TRUE(kit.StartedClips().empty());
    // Shown in the character's place, the mouth on the gesture's "Mouth" point at its depth.
    EXPECT_EQ(scene.character->GetPosition(), talker.GetVoAnim()->GetPosition());
    EXPECT_EQ(talker.GetVoAnim()->GetPoint(HashString("Mouth"), -1, mw::CURRENT_SEQUENCE_HASH),
              talker.GetLipFlapAnim()->GetPosition());
    EXPECT_EQ(mw::FixedPoint(10), talker.GetLipFlapAnim()->GetPosition().z);

    kit.Pump();
    EXPECT_EQ(std::vector<std::string>{"PKPR0201"}, kit.StartedClips());
    const auto& sounds = mw::SoundManager::sm_pInstance->GetCategory(SoundCategory::eVoice)->GetSounds();
    ASSERT_EQ(1u, sounds.size());
    EXPECT_TRUE(sounds.front().owned);
    EXPECT_EQ("PKPR0201", sounds.front().sound->GetName());
    EXPECT_EQ(150u, sounds.front().sound->GetPriority());

    int elapsed = 0;
    while (elapsed + 33 < ends[1]) {
        kit.Pump();
        elapsed += 33;
        const std::string& gesture = list[elapsed < ends[0] ? 0 : 1].name;
        EXPECT_EQ(HashString(("R" + gesture).c_str()), talker.GetVoAnim()->GetCurrentSequenceHash()) << elapsed;
        EXPECT_EQ(ToRgba(kRight), AtCharacter()) << elapsed;
        const mw::Vector3 mouth = talker.GetLipFlapAnim()->GetPosition();
        EXPECT_EQ(ToRgba(kMouth), kit.Pixel(mouth.x.ToInt(), mouth.y.ToInt())) << elapsed;
        EXPECT_TRUE(talker.GetLipFlapAnim()->GetHFlip());
    }
    EXPECT_TRUE(kit.IsClipPlaying("PKPR0201") || elapsed > 1500);
    kit.Pump(); // the update that reaches the sum ends the performance
    EXPECT_EQ(2112, elapsed + 33);
    EXPECT_FALSE(scene.character->GetVisible());
    EXPECT_EQ(HashString("RF_20Point"), talker.GetVoAnim()->GetCurrentSequenceHash());
    EXPECT_EQ(19, talker.GetVoAnim()->GetCurrentFrame());
    kit.Pump(); // Idle
    EXPECT_TRUE(scene.sequencer.IsEmpty());
    EXPECT_TRUE(scene.character->GetVisible());
    EXPECT_FALSE(talker.GetVoAnim()->GetVisible());
    EXPECT_FALSE(talker.GetLipFlapAnim()->GetVisible());
    EXPECT_EQ(HashString("Wave"), scene.character->GetCurrentSequenceHash());
    kit.Pump();
    EXPECT_EQ(ToRgba(kWhite), AtCharacter());
}

// A clip that is not there changes nothing of the gestures: the line holds the queue
// just as long. A code without a list plays its clip with no performance at all, and
// the table gains no entry.
TEST_F(TalkerTest, AMissingClipOrListLeavesTheRestOfTheLine) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    testsupport::DebugCapture debug;
    int total = 0;
    for (const mwfw::hashlip& s : Talker::GetSequenceList("PKQN0019")) total += MsOf(s.name);
    talker.PlayVo("PKQN0019", false, true, true);
    EXPECT_EQ(2 + (total + 32) / 33 + 1, FramesUntilEmpty(scene));
    EXPECT_TRUE(debug.Contains("Failed to find audio: PKQN0019"));
    EXPECT_TRUE(scene.character->GetVisible());

    kit.WriteOgg("Audio/Dialogue/PKNA0001", 300);
    kit.ClearClips();
    talker.PlayVo("PKNA0001", false, false, true);
    EXPECT_TRUE(debug.Contains("Talker::PlayVo: no lip-sync list for [PKNA0001]"));
    EXPECT_EQ(4, FramesUntilEmpty(scene));
    EXPECT_EQ(std::vector<std::string>{"PKNA0001"}, kit.StartedClips());
    EXPECT_TRUE(scene.character->GetVisible());
    EXPECT_FALSE(Talker::IsInSequenceList("PKNA0001"));
    EXPECT_EQ(484u, Talker::GetLipSyncCount());
}

// A talker whose gesture or lip-flap art is missing from the title still plays its
// lines: every gesture of the missing library has no frames, so the performance passes
// over one segment per update and the character comes back as usual.
TEST_F(TalkerTest, MissingArtLetsTheLineEndAndTheCharacterReturn) {
    const struct {
        const char* gestures;
        const char* lipFlap;
        int frames; // until the queue is empty, for PKQN0004's four segments
    } cases[] = {
        {"NoSuchGestureLib", "LipFlap", 2 + 4 + 1},
        {"NoSuchGestureLib", "NoSuchLipFlap", 2 + 4 + 1},
    };
    TalkScene& scene = Start<TalkScene>();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.gestures) + " / " + c.lipFlap);
        testsupport::DebugCapture debug;
        Talker& talker = scene.AddTalker(c.gestures, c.lipFlap);
        talker.PlayVo("PKQN0004", true, false, true);
        EXPECT_EQ(c.frames, FramesUntilEmpty(scene));
        EXPECT_TRUE(debug.Contains("Couldn't find sequence index by name: " +
                                   std::to_string(HashString("RF_10Surprise"))));
        EXPECT_TRUE(scene.character->GetVisible());
        EXPECT_FALSE(talker.GetVoAnim()->GetVisible());
        EXPECT_FALSE(talker.GetLipFlapAnim()->GetVisible());
        kit.Pump();
        EXPECT_EQ(ToRgba(kWhite), AtCharacter());
        scene.talkers.pop_back();
    }
}

// A gesture animation left looping (by its data or an owner) would repeat its first
// segment for ever; setting a line up stops the loop, so the line ends on time.
TEST_F(TalkerTest, ALoopingGestureAnimationStillStepsThroughTheLine) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    talker.GetVoAnim()->SetLoop(true);
    int total = 0;
    for (const mwfw::hashlip& s : Talker::GetSequenceList("PKQN0004")) total += MsOf(s.name);
    talker.PlayVo("PKQN0004", true, false, true);
    EXPECT_EQ(2 + (total + 32) / 33 + 1, FramesUntilEmpty(scene));
    EXPECT_FALSE(talker.GetVoAnim()->GetLoop());
    EXPECT_TRUE(scene.character->GetVisible());
}

// Cutting a tagged line while its gestures run stops them with the gesture still shown;
// the character comes back only with the next Idle.
TEST_F(TalkerTest, CuttingALineMidwayLeavesTheGestureUntilIdle) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    talker.PlayVo("PKMT0145", false, false, true);
    kit.Pump(12);
    ASSERT_EQ((std::vector<std::uint32_t>{123, 123}), Ids(scene.sequencer));
    EXPECT_TRUE(scene.sequencer.TerminateItemID(123, true));
    EXPECT_TRUE(scene.sequencer.IsEmpty());
    kit.Pump(3);
    EXPECT_FALSE(scene.character->GetVisible());
    EXPECT_TRUE(talker.GetVoAnim()->GetVisible());
    EXPECT_TRUE(talker.GetLipFlapAnim()->GetVisible());
    EXPECT_EQ(ToRgba(kLeft), AtCharacter());
    talker.Idle();
    kit.Pump();
    EXPECT_EQ(ToRgba(kWhite), AtCharacter());
    EXPECT_EQ(HashString("Wave"), scene.character->GetCurrentSequenceHash());
}

// Without idleAfter the gesture stays up after the line; a second line saves the
// character's unchanged sequence again and its Idle brings the character back on it.
TEST_F(TalkerTest, LinesBackToBackReturnToTheCharactersSequence) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    talker.PlayVo("PKPR0201", true, false, false);
    talker.PlayVo("PKQN0004", false, false, false);
    ASSERT_EQ(6u, scene.sequencer.GetCount());
    kit.PumpUntil([&] { return scene.sequencer.GetCount() == 3; });
    EXPECT_FALSE(scene.character->GetVisible());
    EXPECT_TRUE(talker.GetVoAnim()->GetVisible());
    kit.Pump(); // the second SetupForVo
    EXPECT_EQ(HashString("Wave"), talker.GetSavedSequence());
    talker.PlayVo("PKMT0145", true, true, true);
    EXPECT_GT(FramesUntilEmpty(scene), 0);
    EXPECT_TRUE(scene.character->GetVisible());
    EXPECT_FALSE(talker.GetVoAnim()->GetVisible());
    EXPECT_EQ(HashString("Wave"), scene.character->GetCurrentSequenceHash());
}

// Update keeps the gesture on a moving character; the lip flap stays where the
// performance last put it.
TEST_F(TalkerTest, UpdateMovesTheGestureWithTheCharacter) {
    TalkScene& scene = Start<TalkScene>();
    Talker& talker = scene.AddTalker();
    talker.PlayVo("PKPR0201", true, false, true);
    kit.Pump(5);
    const mw::Vector3 mouth = talker.GetLipFlapAnim()->GetPosition();
    const mw::Vector3 moved(mw::FixedPoint(180), mw::FixedPoint(120), mw::FixedPoint(10));
    scene.character->SetPosition(moved);
    talker.Update(33);
    EXPECT_EQ(moved, talker.GetVoAnim()->GetPosition());
    EXPECT_EQ(mouth, talker.GetLipFlapAnim()->GetPosition());
}

// In the world a line holds the player at once and lets it go after the character is
// back; a hold some script already had stays.
TEST_F(TalkerTest, InTheWorldALineHoldsThePlayerUntilItHasBeenSaid) {
    WorldScene& world = Start<WorldScene>();
    Talker& talker = world.AddTalker();
    for (bool heldBefore : {false, true}) {
        SCOPED_TRACE(heldBefore ? "held before" : "free before");
        world.m_bReachedEnd = heldBefore;
        world.clearStops.clear();
        talker.PlayVo("PKQN0004", true, false, true);
        EXPECT_TRUE(world.m_bReachedEnd);
        EXPECT_TRUE(world.m_bDisableMainCharInput);
        const std::vector<std::uint32_t> ids = heldBefore ? std::vector<std::uint32_t>{123, 123, 123, 123, 0, 0}
                                                          : std::vector<std::uint32_t>{123, 123, 123, 123, 0, 0, 0};
        EXPECT_EQ(ids, Ids(world.sequencer));
        EXPECT_GT(FramesUntilEmpty(world), 0);
        EXPECT_EQ(heldBefore, world.m_bReachedEnd);
        EXPECT_FALSE(world.m_bDisableMainCharInput);
        EXPECT_EQ(std::vector<bool>{true}, world.clearStops);
    }
}

// Only the world's type record makes a scene the world.
TEST_F(TalkerTest, ASceneThatIsNotTheWorldIsNotHeld) {
    OtherHoldingScene& scene = Start<OtherHoldingScene>();
    Talker& talker = scene.AddTalker();
    talker.PlayVo("PKQN0004", true, false, true);
    EXPECT_FALSE(scene.m_bReachedEnd);
    EXPECT_FALSE(scene.m_bDisableMainCharInput);
    EXPECT_EQ((std::vector<std::uint32_t>{123, 123, 123, 123}), Ids(scene.sequencer));
    EXPECT_GT(FramesUntilEmpty(scene), 0);
    EXPECT_EQ(0, scene.clearStops);
}

} // namespace
