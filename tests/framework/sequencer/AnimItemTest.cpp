/*
 * Runs the sequencer steps that drive a tile animation and checks when each step ends and what the
 * sprite shows then. The fixture builds a small sprite from generated files. Some tests update the
 * sequencer and then the animation, as a frame does, so that the animation moves by its own clock.
 * The synchronised player is tested without animation updates: it sets the frames itself from the
 * time it is given. Animations are borrowed by the steps, while the steps belong to the sequencer
 * once appended.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/screen/Fader.h"
#include "engine/screen/WindowManager.h"
#include "framework/sequencer/ClassFuncSeqItemWithParam.h"
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"
#include "framework/sequencer/Sequencer.h"
#include "framework/sequencer/SyncAnimPlayer.h"
#include "framework/sequencer/SyncAnimSeqItem.h"
#include "framework/sequencer/WaitOnAnimSeqItem.h"
#include "tests/framework/sequencer/ProbeItem.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TileAnimWriter.h"

namespace {

using mw::FixedPoint;
using mw::HashString;
using mw::TileAnimation;
using mwfw::Sequencer;
using mwfw::SequencerItem;
using mwfw::SyncAnimPlayer;

// A sprite with sequences of 3, 6, 12 and 40 frames and one without frames, built from
// generated files on the headless display; 12 frames per second unless a test says so.
class AnimItemTest : public ::testing::Test {
protected:
    // One headless display serves the whole suite. It is only held here, so that it exists while
    // textures are made and released.
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(64, 64); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }
    // Also called directly by the table tests to give each case a fresh sprite, so it has to work
    // when a sprite already exists.
    void SetUp() override {
        const testsupport::TileAnimSpec spec = testsupport::MakeSpriteSpec(
            4, 4, {{"Walk", 3}, {"Six", 6}, {"Twelve", 12}, {"Long", 40}, {"Blank", 0}}, {0xFF0000FF, 0x00FF00FF});
        const testsupport::TileAnimFiles files = testsupport::WriteTileAnim(spec);
        m_anim.reset(); // before its data
        m_data.reset(new mw::TileAnimData("Sprite", files.anim.data(), static_cast<std::uint32_t>(files.anim.size()),
                                          files.tex.data(), static_cast<std::uint32_t>(files.tex.size()), false,
                                          false));
        m_anim.reset(m_data->CreateCellAnimation());
    }
    void TearDown() override {
        m_anim.reset();
        m_data.reset();
        // The default rate is static and one test lowers it to 1, so it is put back for the tests
        // that follow.
        TileAnimation::SetDefaultFramesPerSecond(FixedPoint(12));
    }

    // One frame as a scene runs it: the script, then the animation.
    void Frame(Sequencer& sequencer, std::uint32_t ms) {
        // The order decides the counts: a step sees the animation as the previous frame left it,
        // so an end reached in this frame is noticed in the next one.
        sequencer.Update(ms);
        m_anim->Update(ms);
    }
    // Returns the number of the update that emptied the sequencer, or 0 if it was still busy after
    // max updates.
    int UpdatesUntilEmpty(Sequencer& sequencer, std::uint32_t ms, int max = 100) {
        for (int i = 1; i <= max; ++i) {
            Frame(sequencer, ms);
            if (sequencer.IsEmpty()) return i;
        }
        return 0;
    }
    std::uint32_t Sequence() const { return m_anim->GetCurrentSequenceHash(); }
    int Shown() const { return m_anim->GetCurrentFrame(); }

    static testsupport::HeadlessGL* s_pGL;
    testsupport::ProfileScope m_profile;
    std::unique_ptr<mw::TileAnimData> m_data;
    // Declared after m_data, so it is also destroyed before the data it was created from.
    std::unique_ptr<TileAnimation> m_anim;
};

testsupport::HeadlessGL* AnimItemTest::s_pGL = nullptr;

TEST_F(AnimItemTest, AnimationStepsPlayHoldAndWaitForTheEnd) {
    struct Case {
        const char* name;
        std::function<void(TileAnimation&)> before;
        std::function<SequencerItem*(TileAnimation*)> make;
        int updates;
        const char* sequence;
        // A negative value means that the frame is not checked.
        int frame;
        bool held; // frozen: no playback speed
    };
    // At 12 frames a second Walk lasts 250 ms. Played from frame 0 it ends in the third 100 ms
    // update, and the step notices in the fourth. From frame 2 just 83 ms remain, so the step ends
    // in the second.
    const Case cases[] = {
        {"play and wait for 3 frames", nullptr,
         [](TileAnimation* a) { return new mwfw::PlayAnimSequenceSeqItem(a, HashString("Walk"), 0, false); }, 4, "Walk",
         2, false},
        {"play from frame 2", nullptr,
         [](TileAnimation* a) { return new mwfw::PlayAnimSequenceSeqItem(a, HashString("Walk"), 2, false); }, 2, "Walk",
         2, false},
        {"play without waiting", nullptr,
         [](TileAnimation* a) { return new mwfw::PlayAnimSequenceSeqItem(a, HashString("Six"), 0, true); }, 1, "Six", 1,
         false},
        {"hold a frame, flips off", [](TileAnimation& a) { a.SetHFlip(true); },
         [](TileAnimation* a) { return new mwfw::HoldAnimSequenceSeqItem(a, HashString("Six"), 4); }, 1, "Six", 4, true},
        {"wait on a playing sequence", [](TileAnimation& a) { a.Play(HashString("Walk"), 0); },
         [](TileAnimation* a) { return new mwfw::WaitOnAnimSeqItem(a); }, 4, "Walk", 2, false},
        {"wait on an ended sequence", [](TileAnimation& a) {
             // Frame 2 is Walk's last, and 100 ms is longer than its 83 ms, so the sequence has
             // ended before the step begins.
             a.Play(HashString("Walk"), 2);
             a.Update(100);
         },
         [](TileAnimation* a) { return new mwfw::WaitOnAnimSeqItem(a); }, 1, "Walk", 2, false},
        {"a looping sequence never ends", [](TileAnimation& a) { a.SetLoop(true); },
         [](TileAnimation* a) { return new mwfw::PlayAnimSequenceSeqItem(a, HashString("Walk"), 0, false); }, 0, "Walk",
         -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.before) c.before(*m_anim);
        Sequencer sequencer;
        sequencer.AppendItem(c.make(m_anim.get()));
        EXPECT_EQ(c.updates, UpdatesUntilEmpty(sequencer, 100, 50));
        EXPECT_EQ(HashString(c.sequence), Sequence());
        if (c.frame >= 0) {
            EXPECT_EQ(c.frame, Shown());
        }
        // A sequence that ran to its end keeps its playback speed; only a held one has a speed of
        // zero.
        EXPECT_EQ(c.held, m_anim->GetPlaybackSpeed() == FixedPoint());
        if (c.held) {
            EXPECT_FALSE(m_anim->GetHFlip());
        }
    }
}

// The engine members the title's scripts call through thunks, each run as a step.
TEST_F(AnimItemTest, EngineMembersBoundToStepsTakeEffect) {
    using mwfw::ClassFuncSeqItemWithParam;
    using mwfw::ClassFuncWithParam;
    mw::WindowManager::Create();
    mw::Fader window;
    mw::WindowManager::sm_pInstance->OpenWindow(&window, false);
    // Starts from a running, flipped Walk at frame 1, so that the changes made by Hold, and the
    // flip it must keep, can be seen.
    m_anim->Play(HashString("Walk"), 1);
    m_anim->SetHFlip(true);

    Sequencer sequencer;
    // SetVisible belongs to the base class, so the object is passed as the same mw::Animation type
    // that the thunk names.
    sequencer.AppendItem(new ClassFuncSeqItemWithParam<bool>(
        &ClassFuncWithParam<mw::Animation, bool, &mw::Animation::SetVisible>, static_cast<mw::Animation*>(m_anim.get()),
        false));
    sequencer.AppendItem(new ClassFuncSeqItemWithParam<bool>(
        &ClassFuncWithParam<TileAnimation, bool, &TileAnimation::SetLoop>, m_anim.get(), true));
    sequencer.AppendItem(new ClassFuncSeqItemWithParam<FixedPoint>(
        &ClassFuncWithParam<TileAnimation, FixedPoint, &TileAnimation::SetDepth>, m_anim.get(), FixedPoint(3)));
    sequencer.AppendItem(new ClassFuncSeqItemWithParam<FixedPoint>(
        &ClassFuncWithParam<TileAnimation, FixedPoint, &TileAnimation::SetFramesPerSecond>, m_anim.get(),
        FixedPoint(24)));
    // This thunk passes a name and nothing else, so the sequence is held at its first frame.
    sequencer.AppendItem(new ClassFuncSeqItemWithParam<std::uint32_t>(
        &ClassFuncWithParam<TileAnimation, std::uint32_t, &TileAnimation::Hold>, m_anim.get(), HashString("Six")));
    // The class and parameter types come from the member pointer here, so they need not be written
    // out. Closing leaves the window object alive; its state is read below.
    sequencer.AppendItem(mwfw::NewClassFuncSeqItemWithParam<&mw::WindowManager::CloseWindow>(
        mw::WindowManager::sm_pInstance, &window));
    // One update for each of the six steps.
    for (int i = 0; i < 6; ++i) sequencer.Update(33);
    EXPECT_FALSE(m_anim->GetVisible());
    EXPECT_TRUE(m_anim->GetLoop());
    EXPECT_EQ(FixedPoint(3), m_anim->GetDepth());
    EXPECT_EQ(FixedPoint(24), m_anim->GetFramesPerSecond());
    EXPECT_EQ(HashString("Six"), Sequence());
    EXPECT_EQ(0, Shown());
    EXPECT_EQ(FixedPoint(), m_anim->GetPlaybackSpeed());
    EXPECT_TRUE(m_anim->GetHFlip()); // Hold by name keeps the flips
    EXPECT_EQ(static_cast<std::uint32_t>(mw::Window::eClosed), window.GetWindowState());
    EXPECT_TRUE(mw::WindowManager::sm_pInstance->GetNormalWindows().empty());

    sequencer.AppendItem(new ClassFuncSeqItemWithParam<std::uint32_t>(
        &ClassFuncWithParam<TileAnimation, std::uint32_t, &TileAnimation::Play>, m_anim.get(), HashString("Walk")));
    sequencer.Update(33);
    EXPECT_EQ(HashString("Walk"), Sequence());
    // Play by name gives the animation its speed back after Hold had set it to zero.
    EXPECT_NE(FixedPoint(), m_anim->GetPlaybackSpeed());
    mw::WindowManager::Destroy();
}

TEST_F(AnimItemTest, SyncPlayerSetsFramesFromTheClockAndCarriesTimeIntoTheNextSequence) {
    SyncAnimPlayer player;
    EXPECT_EQ(5461333, player.GetFrameDuration().Raw()); // 83.33 ms in 16.16
    // Puts the sprite in a state that the player would not produce, so a change made by Play
    // itself would show.
    m_anim->Play(HashString("Twelve"), 7);
    player.Play(m_anim.get(), {HashString("Six"), HashString("Walk")});
    // 6 * 5461333 / 65536 is just under 500 and is cut to 499; in the same way Walk lasts 249 ms.
    EXPECT_EQ(499u, player.GetSequenceDuration());
    EXPECT_EQ(7, Shown()); // nothing touched before the first update
    std::vector<std::pair<std::string, int>> shown;
    for (int i = 0; i < 5; ++i) {
        // After 400 ms the frame is 400 / 83.33 = 4. At 500 ms the 499 ms of Six are over, so Walk
        // begins with the 1 ms left and shows frame 0.
        player.Update(100);
        shown.emplace_back(Sequence() == HashString("Six") ? "Six" : "Walk", Shown());
    }
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"Six", 1}, {"Six", 2}, {"Six", 3}, {"Six", 4}, {"Walk", 0}}),
              shown);
    EXPECT_EQ(1u, player.GetIndex());
    EXPECT_EQ(1u, player.GetElapsed());
    EXPECT_EQ(249u, player.GetSequenceDuration());
    EXPECT_TRUE(player.IsPlaying());
}

TEST_F(AnimItemTest, SyncStepEndsWhenTheLastSequenceHasPlayedShowingItsLastFrame) {
    Sequencer sequencer;
    sequencer.AppendItem(new mwfw::SyncAnimSeqItem(m_anim.get(), {HashString("Twelve")}));
    int updates = 0;
    while (!sequencer.IsEmpty() && updates < 50) {
        ++updates;
        // The animation itself is not updated, so what is shown comes from the player alone.
        sequencer.Update(100);
    }
    EXPECT_EQ(10, updates); // 12 frames last 999 ms
    EXPECT_EQ(HashString("Twelve"), Sequence());
    EXPECT_EQ(11, Shown());
    // The animation's own clock must not move the sprite on after the step has ended.
    m_anim->Update(500);
    EXPECT_EQ(11, Shown());
}

TEST_F(AnimItemTest, SyncPlayerStaysOnALoopingSequenceAndStopsWhereItIs) {
    m_anim->SetLoop(true);
    Sequencer sequencer;
    mwfw::SyncAnimSeqItem* item = new mwfw::SyncAnimSeqItem(m_anim.get(), {HashString("Six"), HashString("Walk")});
    sequencer.AppendItem(item);
    // 3000 ms would be about six rounds of Six, yet the index stays at 0: a looping animation
    // keeps the player from moving to Walk.
    for (int i = 0; i < 30; ++i) sequencer.Update(100);
    EXPECT_FALSE(sequencer.IsEmpty());
    // Reading the item is valid only because the sequencer still holds it, as checked above.
    EXPECT_EQ(0u, item->GetPlayer().GetIndex());
    EXPECT_EQ(HashString("Six"), Sequence());

    SyncAnimPlayer player;
    m_anim->SetLoop(false);
    player.Play(m_anim.get(), {HashString("Twelve")});
    player.Update(300);
    const int frame = Shown();
    EXPECT_EQ(3, frame);
    player.Stop();
    EXPECT_FALSE(player.IsPlaying());
    EXPECT_EQ(0u, player.GetIndex());
    // Had it gone on, 600 ms would show frame 7 instead of 3.
    player.Update(300);
    EXPECT_EQ(frame, Shown());
}

TEST_F(AnimItemTest, SyncPlayerOverANullAnimationKeepsItsFlagAndDoesNothing) {
    SyncAnimPlayer player;
    player.Play(m_anim.get(), {HashString("Twelve")});
    // Builds up some elapsed time first, so the zeros below show that Play resets it even for a
    // null animation.
    player.Update(300);
    player.Play(nullptr, {HashString("Six"), HashString("Walk")});
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_EQ(0u, player.GetIndex());
    EXPECT_EQ(0u, player.GetElapsed());
    player.Update(300);
    EXPECT_EQ(0u, player.GetElapsed());

    Sequencer sequencer;
    sequencer.AppendItem(new mwfw::SyncAnimSeqItem(nullptr, {HashString("Six")}));
    // The step ends in its first update although a player given a null animation still says that
    // it is playing, so a script does not wait for ever.
    EXPECT_EQ(1, seqtest::UpdatesUntilEmpty(sequencer, 100));
}

TEST_F(AnimItemTest, SyncPlayerStopsOnASequenceItCannotTime) {
    struct Case {
        const char* name;
        std::vector<std::uint32_t> sequences;
        int updates; // before the fault is met
        const char* fault;
    };
    // The faulty second name is met in the third update: 300 ms is past Walk's 249 ms, and the
    // player tries the next sequence within that same update.
    const Case cases[] = {
        {"name the animation lacks", {HashString("Missing")}, 1, "the animation has no such sequence"},
        {"sequence without frames", {HashString("Blank")}, 1, "the sequence has no frames"},
        {"missing second sequence", {HashString("Walk"), HashString("Missing")}, 3,
         "the animation has no such sequence"},
        {"empty list", {}, 1, "no sequence to play"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // A known pose to compare with: Six, held at frame 3 with both flips off.
        m_anim->Hold(HashString("Six"), 3, false, false);
        testsupport::DebugCapture debug;
        Sequencer sequencer;
        sequencer.AppendItem(new mwfw::SyncAnimSeqItem(m_anim.get(), c.sequences));
        EXPECT_EQ(c.updates, seqtest::UpdatesUntilEmpty(sequencer, 100));
        EXPECT_TRUE(debug.Contains(std::string("SyncAnimPlayer::Update: ") + c.fault));
        // Nothing else (such as sequence 0) is played in its place.
        if (c.updates == 1) {
            EXPECT_EQ(HashString("Six"), Sequence());
            EXPECT_EQ(3, Shown());
        }
    }
}

// At one frame per second a sequence of 40 frames lasts 40 s, past the 32,768 ms that a
// 16.16 millisecond count holds.
TEST_F(AnimItemTest, SyncPlayerKeepsTimingOnSequencesLongerThan32768Ms) {
    // Set after the sprite was built, and still in force for the Play below, which makes Long's 40
    // frames last 40000 ms.
    TileAnimation::SetDefaultFramesPerSecond(FixedPoint(1));
    SyncAnimPlayer player;
    player.Play(m_anim.get(), {HashString("Long"), HashString("Walk")});
    EXPECT_EQ(40000u, player.GetSequenceDuration());
    std::uint32_t elapsed = 0;
    while (player.GetIndex() == 0) {
        // Steps of 997 ms do not line up with the 1000 ms frames, so rounding errors would show.
        // After 10 updates, 9970 ms expects frame 9.
        player.Update(997);
        elapsed += 997;
        // Leaves before the frame check, since the sprite shows Walk by then. It also ends the
        // loop if the player never moves on.
        if (elapsed >= 40000) break;
        const int exact = static_cast<int>(static_cast<std::uint64_t>(elapsed) * 40 / 40000);
        ASSERT_EQ(exact, Shown()) << elapsed;
    }
    EXPECT_EQ(HashString("Walk"), Sequence());
    // 41 updates make 40877 ms, so 877 ms are carried into Walk.
    EXPECT_EQ(elapsed - 40000, player.GetElapsed());
}

} // namespace
