// The bubble transition drawn on the headless display through the window manager, with a
// generated "BubbleTransition" whose frames are solid squares of their own colours.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameHost.h"
#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/WindowManager.h"
#include "game/scenes/TileAnimScreenTransition.h"
#include "platform/display/Display.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TileAnimWriter.h"

namespace {

using game::TileAnimScreenTransition;
using testsupport::Rgba;
using testsupport::TileAnimImage;

// Red is in the top byte and alpha in the lowest. Neighbouring frames differ in colour, so one
// pixel tells which frame is showing.
const std::uint32_t kFadeOut[] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu};
const std::uint32_t kFadeIn[] = {0xFF00FFFFu, 0x00FFFFFFu, 0xFFFFFFFFu};
const Rgba kBlack = {0, 0, 0, 255};

// 0xFF0000FF becomes {255, 0, 0, 255}. The colour's own alpha byte is dropped and 255 put in, to
// compare with pixels read back from the screen.
Rgba ToRgba(std::uint32_t rgba) {
    return Rgba{std::uint8_t(rgba >> 24), std::uint8_t(rgba >> 16), std::uint8_t(rgba >> 8), 255};
}

// A 40 x 40 square per frame, its "Origin" at its middle.
testsupport::TileAnimSpec BubbleSpec() {
    // FadeOut has four frames and FadeIn three, so their last indices are 3 and 2.
    testsupport::TileAnimSpec spec;
    testsupport::TileAnimSequenceSpec& out = spec.Sequence("FadeOut");
    for (std::uint32_t c : kFadeOut) out.Frame(TileAnimImage::Solid(40, 40, c));
    out.PointOnAllFrames("Origin", {20, 20}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 40, 40});
    testsupport::TileAnimSequenceSpec& in = spec.Sequence("FadeIn");
    for (std::uint32_t c : kFadeIn) in.Frame(TileAnimImage::Solid(40, 40, c));
    in.PointOnAllFrames("Origin", {20, 20}).RectOnAllFrames(testsupport::kBoundsSeries, {0, 0, 40, 40});
    return spec;
}

// Each test calls Start once per screen, then steps with Frame. The singletons are torn down in
// the reverse of the order in which Start creates them.
class TileAnimScreenTransitionTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The window is closed while both it and its manager exist, so the manager is not left
        // with a pointer to a destroyed window. The checks let this run when either is already
        // gone.
        if (mw::WindowManager::sm_pInstance && TileAnimScreenTransition::sm_pInstance)
            mw::WindowManager::sm_pInstance->CloseWindow(TileAnimScreenTransition::sm_pInstance);
        TileAnimScreenTransition::Destroy();
        mw::WindowManager::Destroy();
        mw::ScreenManager::Destroy();
        mw::PathRegistry::Destroy();
        mw::GameHost::Destroy();
    }

    // What the title does at entry, on a screen of that size.
    TileAnimScreenTransition* Start(std::uint16_t width = 480, std::uint16_t height = 272, bool withArt = true) {
        // The path, the screen size and the art are all in place before the singletons are
        // created.
        profile->titlePath = dir / "Title";
        profile->screenWidth = width;
        profile->screenHeight = height;
        dir.MakeDir("Title/AnimData");
        if (withArt) testsupport::SaveTileAnim(dir / "Title/AnimData", "BubbleTransition", BubbleSpec());
        mw::GameHost::Create();
        mw::PathRegistry::Create();
        mw::ScreenManager::Create();
        mw::WindowManager::Create();
        TileAnimScreenTransition::Create();
        mw::WindowManager::sm_pInstance->OpenWindow(TileAnimScreenTransition::sm_pInstance, true);
        return TileAnimScreenTransition::sm_pInstance;
    }

    // One frame of 33 ms on the host's clock, drawn and read back.
    testsupport::Image Frame() {
        // The clock moves before the host updates, and the windows get the same 33 ms, so both
        // agree on the time when the frame is drawn.
        clock.Advance(33);
        mw::GameHost::s_pGameHost->Update();
        mw::WindowManager* wm = mw::WindowManager::sm_pInstance;
        wm->Update(33);
        wm->Clear();
        wm->Draw();
        return testsupport::ReadScreen();
    }

    // These members outlive TearDown, which runs before the fixture is destroyed, so the
    // singletons go while the profile, the folder and the clock still stand.
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    testsupport::ManualClockScope clock{1000};
};

TEST_F(TileAnimScreenTransitionTest, StartsHiddenAndNotEnded) {
    TileAnimScreenTransition* t = Start();
    ASSERT_TRUE(platform::display::IsOpen());
    EXPECT_EQ(t, TileAnimScreenTransition::sm_pInstance);
    TileAnimScreenTransition::Create();
    EXPECT_EQ(t, TileAnimScreenTransition::sm_pInstance) << "one instance";
    // Without a Play, time alone must not start the animation: all 480 * 272 = 130560 pixels stay
    // black.
    for (int i = 0; i < 5; ++i) {
        const testsupport::Image img = Frame();
        EXPECT_EQ(std::size_t(480) * 272, img.Count(kBlack)) << "nothing drawn";
    }
    // Before the first Play the transition is neither ended nor running, so a caller can't take
    // "not ended" to mean that it is playing.
    EXPECT_FALSE(t->IsAnimEnded());
    EXPECT_FALSE(t->IsTransitioning());
    EXPECT_FALSE(t->GetAnimation()->GetLoop());
    EXPECT_EQ(mw::HashString("TileAnimScreenTransition"), TileAnimScreenTransition::typeInfo.id);
    EXPECT_STREQ("TileAnimScreenTransition", t->GetTypeInfo()->name);
    EXPECT_TRUE(mw::IsOfType<mw::Window>(t));
}

TEST_F(TileAnimScreenTransitionTest, FadeOutCoversUntilItsLastFrameThenHoldsIt) {
    TileAnimScreenTransition* t = Start();
    t->Play("FadeOut");
    EXPECT_TRUE(t->IsTransitioning());
    std::vector<Rgba> seen;
    int frames = 0;
    while (!t->IsAnimEnded() && frames < 100) {
        const testsupport::Image img = Frame();
        ++frames;
        // A colour is noted only when it changes, so the several updates spent on one frame leave
        // one entry. A skipped or repeated frame would show in the list.
        if (seen.empty() || seen.back() != img.At(240, 136)) seen.push_back(img.At(240, 136));
        // Index 3 is the last of four frames, and going past it would break the hold that follows.
        EXPECT_LE(t->GetAnimation()->GetCurrentFrame(), 3);
    }
    ASSERT_TRUE(t->IsAnimEnded());
    const std::vector<Rgba> want = {ToRgba(kFadeOut[0]), ToRgba(kFadeOut[1]), ToRgba(kFadeOut[2]), ToRgba(kFadeOut[3])};
    EXPECT_EQ(want, seen) << "every frame shown, in order";
    // Four frames at 12 a second: the end comes with the update that passes 333 ms.
    EXPECT_EQ(11, frames);
    // Ten updates reach 330 ms, just short of the 333, and the eleventh reaches 363.
    EXPECT_EQ(3, t->GetAnimation()->GetCurrentFrame());
    EXPECT_FALSE(t->IsTransitioning());
    // While the scenes change the bubbles stay on the last frame.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(ToRgba(kFadeOut[3]), Frame().At(240, 136));

    t->Play("FadeIn");
    // Play clears the ended state left by FadeOut, so a caller can wait on IsAnimEnded again.
    EXPECT_FALSE(t->IsAnimEnded());
    // One 33 ms step is less than the 83 ms of a frame, so the first colour still shows.
    EXPECT_EQ(ToRgba(kFadeIn[0]), Frame().At(240, 136));
    while (!t->IsAnimEnded()) Frame();
    // The end of FadeIn does not hide the bubbles: the last frame stays until Hide.
    EXPECT_EQ(ToRgba(kFadeIn[2]), Frame().At(240, 136));
    t->Hide();
    EXPECT_EQ(std::size_t(480) * 272, Frame().Count(kBlack));
}

TEST_F(TileAnimScreenTransitionTest, TheBubblesAreCentredOnTheScreenTheyCover) {
    struct Case {
        std::uint16_t width, height;
        int x, y; // the centre in whole pixels
    } cases[] = {{480, 272, 240, 136}, {320, 240, 160, 120}, {800, 480, 400, 240}, {481, 273, 240, 136}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        TileAnimScreenTransition* t = Start(c.width, c.height);
        t->Play("FadeOut");
        const testsupport::Image img = Frame();
        const Rgba red = ToRgba(kFadeOut[0]);
        // With the origin at 20, 20 the square covers c - 20 to c + 19: for a centre of 240,
        // pixels 220 to 259. The black checks sit one pixel outside each edge.
        EXPECT_EQ(red, img.At(c.x - 20, c.y - 20));
        EXPECT_EQ(red, img.At(c.x + 19, c.y + 19));
        EXPECT_EQ(kBlack, img.At(c.x - 21, c.y));
        EXPECT_EQ(kBlack, img.At(c.x + 20, c.y));
        EXPECT_EQ(kBlack, img.At(c.x, c.y - 21));
        EXPECT_EQ(kBlack, img.At(c.x, c.y + 20));
        // 1600 red pixels show that the square is neither scaled nor clipped at any screen size.
        EXPECT_EQ(std::size_t(40) * 40, img.Count(red));
        // Start creates the singletons anew for each size, so the old ones must go first. The
        // framework calls TearDown once more after the last case, when nothing is left to close.
        TearDown();
    }
}

TEST_F(TileAnimScreenTransitionTest, WithoutItsArtAPlayEndsAtOnceAndDrawsNothing) {
    TileAnimScreenTransition* t = Start(480, 272, false);
    t->Play("FadeOut");
    int frames = 0;
    // If Play has already ended the animation, the body never runs and frames stays 0. The limit
    // of 100 keeps a transition that never ends from hanging the test.
    while (!t->IsAnimEnded() && frames < 100) {
        EXPECT_EQ(std::size_t(480) * 272, Frame().Count(kBlack));
        ++frames;
    }
    EXPECT_LT(frames, 5) << "a scene change must not wait for art that is not there";
    // Hide has to work without art too, as the scene change calls for it either way.
    t->Hide();
}

} // namespace
