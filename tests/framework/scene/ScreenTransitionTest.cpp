/*
 * Checks the full-screen transition that covers and uncovers a scene: its fade timing, the size of
 * its capture buffer and its life as a single top window. The fixture starts a kit with one white
 * probe scene. The tests drive the transition through its static instance, pump frames of 33 ms,
 * then read the fader's level, a screen pixel or the scene's input count. The last test destroys
 * the instance, so nothing after that point may use the Transition helper.
 */
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "framework/scene/FaderSeqItem.h"
#include "framework/scene/ScreenTransition.h"
#include "framework/sequencer/Sequencer.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"

namespace {

using mwfw::ScreenTransition;
using testsupport::ProbeScene;

// A white scene under the transition, the way the title stacks them.
class ScreenTransitionTest : public ::testing::Test {
protected:
    ScreenTransitionTest() {
        kit.AddScene({10, "White", {}, 0}, [this] { return scene = new ProbeScene(nullptr, "W"); });
        kit.Start(10);
        kit.Pump();
    }
    // Dereferences the instance without a check, so it is valid only while the transition exists,
    // from the kit's setup until Destroy.
    static ScreenTransition& Transition() { return *ScreenTransition::sm_pInstance; }
    // Raw 16.16 value: 0 is clear and 65536 is fully covered.
    static std::int32_t Level() { return Transition().GetFader().GetLevel().Raw(); }

    testsupport::SceneKit kit;
    // Set inside the kit's factory, so it stays null until the kit builds the scene. The fixture
    // borrows it and never deletes it.
    ProbeScene* scene = nullptr;
};

TEST_F(ScreenTransitionTest, FadeWaitsFiveUpdatesThenCoversOver500MsAndStaysFadedUntilClearAgain) {
    Transition().FadeOut(500);
    EXPECT_TRUE(Transition().IsFadedOrTransitioning());
    EXPECT_FALSE(Transition().IsTransitionComplete());
    const int offered = scene->inputs;
    for (int update = 1; update <= 22; ++update) {
        kit.Pump();
        // The level rises by 65536 / 500 = 131 raw units per ms, fraction dropped. Update 6 gives
        // 131 * 33 = 4323 and update 20 gives 64845; update 21 would give 69168 and is held at
        // 65536.
        const std::int32_t expected = update <= 5 ? 0 : update >= 21 ? 65536 : 131 * 33 * (update - 5);
        EXPECT_EQ(expected, Level()) << update;
        EXPECT_EQ(update >= 21, Transition().IsTransitionComplete()) << update;
        EXPECT_TRUE(Transition().IsFadedOrTransitioning()) << update;
    }
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), kit.Pixel(10, 10));
    kit.Pump(10); // a faded-out screen stays covered, and no window sees input
    EXPECT_TRUE(Transition().IsFadedOrTransitioning());
    EXPECT_EQ(offered, scene->inputs);

    Transition().FadeIn(500);
    EXPECT_FALSE(Transition().IsTransitionComplete());
    ASSERT_TRUE(kit.PumpUntil([] { return Transition().IsTransitionComplete(); }, 30));
    // The fade-in starts at frame 33: one pump in the fixture, 22 in the loop and 10 while
    // covered.
    EXPECT_EQ(21, kit.Frame() - 33); // five idle updates, then 16 frames of 33 ms
    EXPECT_EQ(0, Level());
    EXPECT_FALSE(Transition().IsFadedOrTransitioning());
    EXPECT_EQ((testsupport::Rgba{255, 255, 255, 255}), kit.Pixel(10, 10));
    kit.Pump();
    // One clear frame adds exactly one input, so none was offered during the 21 frames of the
    // fade-in, including the one that finished it.
    EXPECT_EQ(offered + 1, scene->inputs);
}

TEST_F(ScreenTransitionTest, FadeTowardsTheCurrentLevelIsCompleteAtOnce) {
    Transition().FadeIn(500); // already clear
    EXPECT_TRUE(Transition().IsTransitionComplete());
    EXPECT_FALSE(Transition().IsFadedOrTransitioning());
    // A fade of no length changes the level in the call itself; the pump below is needed just to
    // draw it.
    Transition().FadeOut(0);
    EXPECT_TRUE(Transition().IsTransitionComplete());
    EXPECT_TRUE(Transition().IsFadedOrTransitioning()); // covered
    kit.Pump();
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), kit.Pixel(10, 10));
}

TEST_F(ScreenTransitionTest, CaptureTextureRoundsEachSideUpToAPowerOfTwoAndRefusesSixteenBitOverflow) {
    struct Case {
        std::uint32_t w, h;
        bool ok;
        std::uint32_t tw, th;
    };
    // A side may be at most 32767: that rounds up to 32768, while 32768 is refused although it is
    // a power of two already. One bad side, or a zero, refuses the whole size.
    const Case cases[] = {
        {480, 272, true, 512, 512}, {320, 240, true, 512, 256}, {512, 512, true, 512, 512}, {1, 1, true, 1, 1},
        {32767, 3, true, 32768, 4}, {32768, 272, false, 0, 0},  {480, 40000, false, 0, 0}, {0, 272, false, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 99 shows that a refusal writes zeros instead of leaving the outputs alone.
        std::uint32_t tw = 99;
        std::uint32_t th = 99;
        EXPECT_EQ(c.ok, ScreenTransition::CaptureTextureSize(c.w, c.h, tw, th)) << c.w << "x" << c.h;
        EXPECT_EQ(c.tw, tw) << c.w << "x" << c.h;
        EXPECT_EQ(c.th, th) << c.w << "x" << c.h;
    }
}

TEST_F(ScreenTransitionTest, ModelPathSizesTheCaptureBufferAndAnOversizedScreenFadesOnly) {
    testsupport::DebugCapture debug;
    Transition().Initialize("Models/ScreenTransition.mmd");
    EXPECT_EQ("Models/ScreenTransition.mmd", Transition().GetModelPath());
    EXPECT_EQ(480u, Transition().GetCaptureWidth());
    EXPECT_EQ(272u, Transition().GetCaptureHeight());
    EXPECT_EQ(512u * 512u * 4u, Transition().GetCaptureBuffer().size());
    EXPECT_TRUE(Transition().IsFadeMode());
    Transition().FadeOut(500);
    Transition().Play("Swirl", mw::FixedPoint(1)); // no model: only the start delay ends
    EXPECT_EQ(ScreenTransition::kStartDelay, Transition().GetDelayCount());

    mw::Screen* screen = mw::ScreenManager::Get();
    const mw::Rectangle saved = screen->m_VirtualPixelMapping;
    // Puts the right edge 5 left of the left edge, which gives the width of -5 in the message
    // below.
    screen->m_VirtualPixelMapping.right = screen->m_VirtualPixelMapping.left - mw::FixedPoint(5);
    Transition().Initialize("Models/ScreenTransition.mmd");
    // The screen outlives this call, so its mapping goes back before anything else uses it.
    screen->m_VirtualPixelMapping = saved;
    EXPECT_TRUE(debug.Contains("ScreenTransition::Initialize: cannot capture a -5 x 272 screen"));
    EXPECT_TRUE(Transition().GetCaptureBuffer().empty());
    EXPECT_TRUE(Transition().GetModelPath().empty());
    Transition().FadeIn(100);
    EXPECT_TRUE(kit.PumpUntil([] { return !Transition().IsFadedOrTransitioning(); }, 40));
}

TEST_F(ScreenTransitionTest, OneInstanceIsATopWindowWithItsOwnTypeRecord) {
    ScreenTransition* first = ScreenTransition::sm_pInstance;
    ScreenTransition::Create("");
    EXPECT_EQ(first, ScreenTransition::sm_pInstance);
    EXPECT_EQ(mw::HashString("ScreenTransition"), first->GetTypeInfo()->id);
    EXPECT_STREQ("ScreenTransition", first->GetTypeInfo()->name);
    EXPECT_EQ(&mw::Window::typeInfo, first->GetTypeInfo()->parent);
    EXPECT_EQ(first, mw::WindowManager::sm_pInstance->GetTopWindows().back());

    // Without a transition a fade step is done at once.
    ScreenTransition::Destroy();
    EXPECT_EQ(nullptr, ScreenTransition::sm_pInstance);
    EXPECT_TRUE(mw::WindowManager::sm_pInstance->GetTopWindows().empty());
    testsupport::DebugCapture debug;
    mwfw::Sequencer sequencer;
    // Asks for a 500 ms fade, yet a single 33 ms update empties the sequencer, so a script does
    // not hang when there is no transition to wait for.
    sequencer.AppendItem(new mwfw::FaderSeqItem(500, false));
    sequencer.Update(33);
    EXPECT_TRUE(sequencer.IsEmpty());
    EXPECT_TRUE(debug.Contains("FaderSeqItem::Initialize: no screen transition"));
}

} // namespace
