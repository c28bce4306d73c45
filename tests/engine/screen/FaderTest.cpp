/*
 * Drives a screen fader with a hand-set clock and checks its level, rate and completion to the
 * last 16.16 unit, then the quad it draws. A fade remembers the level and host time at which it
 * began, and each update works out the level afresh from the time passed since then. The clock
 * therefore has to be moved, and the host updated, before the fader is. The drawing test reads
 * pixels back from the headless display.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/core/GameHost.h"
#include "engine/screen/Fader.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"

namespace {

using mw::Fader;
using mw::FixedPoint;
using mw::FP_RAW;
using testsupport::Image;
using testsupport::Rgba;

// A 64 x 32 screen on the headless display, the host clock on the manual clock.
class FaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->screenWidth = 64;
        m_profile->screenHeight = 32;
        mw::ScreenManager::Create();
        mw::GameHost::Create();
        // Fades begun in a test body start at 10000 ms, so the tests write later times as 10000
        // plus the time elapsed.
        At(10000);
    }
    void TearDown() override {
        mw::GameHost::Destroy();
        mw::ScreenManager::Destroy();
    }

    // Moves the host clock to ms and runs the fader's update there.
    void At(std::uint32_t ms) {
        m_clock.Set(ms);
        mw::GameHost::s_pGameHost->Update();
    }
    void UpdateAt(Fader& fader, std::uint32_t ms) {
        At(ms);
        // The argument is 0 although the level moves, because the fader takes its time from the
        // host clock.
        fader.Update(0);
    }

    testsupport::ProfileScope m_profile;
    testsupport::ManualClockScope m_clock{0};
};

// 65536 / 500 is 131.07, cut to 131. After 500 ms the level is 500 * 131 = 65500, still 36 short
// of full, so the fade completes at 501 ms, where 65631 is held at 65536.
TEST_F(FaderTest, FadeOutRisesAtRate131AndEndsAfter500Ms) {
    Fader fader;
    EXPECT_EQ(fader.GetLevel(), FixedPoint());
    EXPECT_TRUE(fader.IsFadeComplete());
    fader.FadeOut(500);
    EXPECT_EQ(fader.GetRate().Raw(), 131);
    EXPECT_FALSE(fader.IsFadeComplete());
    const struct {
        std::uint32_t after;
        std::int32_t level;
        bool complete;
    } steps[] = {{0, 0, false}, {1, 131, false}, {250, 32750, false}, {500, 65500, false}, {501, 65536, true}};
    for (const auto& s : steps) {
        UpdateAt(fader, 10000 + s.after);
        EXPECT_EQ(fader.GetLevel().Raw(), s.level) << s.after;
        EXPECT_EQ(fader.IsFadeComplete(), s.complete) << s.after;
    }
    UpdateAt(fader, 20000);
    EXPECT_EQ(fader.GetLevel(), FixedPoint(1));
}

// Rounding down makes a falling rate steeper: -65536 / 500 is -131.07 and becomes -132. At 496 ms
// 65536 - 65472 leaves 64, and at 497 ms the result would be below zero and is held at 0.
TEST_F(FaderTest, FadeInFallsAtRateMinus132AndEndsExactlyAtZero) {
    Fader fader;
    fader.SetLevel(FixedPoint(1));
    fader.FadeIn(500);
    EXPECT_EQ(fader.GetRate().Raw(), -132);
    const struct {
        std::uint32_t after;
        std::int32_t level;
        bool complete;
    } steps[] = {{100, 65536 - 13200, false}, {496, 64, false}, {497, 0, true}};
    for (const auto& s : steps) {
        UpdateAt(fader, 10000 + s.after);
        EXPECT_EQ(fader.GetLevel().Raw(), s.level) << s.after;
        EXPECT_EQ(fader.IsFadeComplete(), s.complete) << s.after;
    }
}

TEST_F(FaderTest, ZeroDurationsAndFadesToTheCurrentLevelEndAtOnce) {
    Fader fader;
    // A zero duration sets the final level inside the call, without waiting for an update.
    fader.FadeOut(0);
    EXPECT_EQ(fader.GetLevel(), FixedPoint(1));
    EXPECT_TRUE(fader.IsFadeComplete());
    fader.FadeOut(0);
    fader.FadeIn(0);
    EXPECT_EQ(fader.GetLevel(), FixedPoint());
    EXPECT_TRUE(fader.IsFadeComplete());
    fader.FadeIn(500);   // already clear
    EXPECT_TRUE(fader.IsFadeComplete());
    UpdateAt(fader, 10100);
    EXPECT_EQ(fader.GetLevel(), FixedPoint());
}

TEST_F(FaderTest, FadesRestartFromTheCurrentLevel) {
    Fader fader;
    fader.FadeOut(500);
    UpdateAt(fader, 10250);
    ASSERT_EQ(fader.GetLevel().Raw(), 32750);
    fader.FadeIn(250);
    EXPECT_EQ(fader.GetRate().Raw(), -131);   // -32750 / 250, rounded down
    UpdateAt(fader, 10350);
    EXPECT_EQ(fader.GetLevel().Raw(), 32750 - 13100);
    UpdateAt(fader, 10500);
    EXPECT_EQ(fader.GetLevel(), FixedPoint());
    EXPECT_TRUE(fader.IsFadeComplete());
    // SetLevel during a fade is overwritten by the next update.
    fader.FadeOut(500);
    // The next level is counted from the fade's start, 0 + 100 * 131 = 13100, so the 7 leaves no
    // trace.
    fader.SetLevel(FP_RAW(7));
    UpdateAt(fader, 10600);
    EXPECT_EQ(fader.GetLevel().Raw(), 13100);
}

// Elapsed times past 32767 ms, and durations from 32768 ms up, are beyond 16.16: the
// fader still rises and falls the right way and reaches its target.
TEST_F(FaderTest, LongFadesAndLongPausesDoNotOverflow) {
    Fader slow;
    // 65536 / 30000 is cut to 2, so the fade needs 32768 ms to reach full, one more than the
    // largest whole number that 16.16 can hold.
    slow.FadeOut(30000);
    EXPECT_EQ(slow.GetRate().Raw(), 2);
    UpdateAt(slow, 10000 + 32767);
    EXPECT_EQ(slow.GetLevel().Raw(), 65534);
    UpdateAt(slow, 10000 + 32768);
    EXPECT_EQ(slow.GetLevel(), FixedPoint(1));
    EXPECT_TRUE(slow.IsFadeComplete());

    // The second fader counts from time 0, which makes the clock values below equal to the elapsed
    // times.
    At(0);
    Fader longer;
    longer.FadeOut(40000);
    EXPECT_EQ(longer.GetRate().Raw(), 1);
    longer.SetLevel(FixedPoint(1));
    // -65536 / 65535 is just below -1 and rounds down to -2, so 20000 ms take off 40000.
    longer.FadeIn(65535);
    EXPECT_EQ(longer.GetRate().Raw(), -2);
    UpdateAt(longer, 20000);
    EXPECT_EQ(longer.GetLevel().Raw(), 65536 - 40000);
    UpdateAt(longer, 0x7FFFFFFFu);   // a frame long after the fade's end
    EXPECT_EQ(longer.GetLevel(), FixedPoint());
    EXPECT_TRUE(longer.IsFadeComplete());
}

TEST_F(FaderTest, QuadFollowsTheScreenOrientation) {
    Fader fader;
    // The pointer is fetched once and read again after the turn, so the fader has to rewrite its
    // vertices in place.
    const std::int16_t* q = fader.GetQuad();
    // Two triangles of three x, y, z corners each; a quarter turn exchanges 64 and 32.
    const std::int16_t upright[18] = {0, 0, 0, 64, 0, 0, 0, 32, 0, 0, 32, 0, 64, 0, 0, 64, 32, 0};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(q[i], upright[i]) << i;
    mw::ScreenManager::Get()->SetOrientation(2);
    UpdateAt(fader, 10010);
    EXPECT_EQ(fader.GetQuadOrientation(), 2u);
    const std::int16_t turned[18] = {0, 0, 0, 32, 0, 0, 0, 64, 0, 0, 64, 0, 32, 0, 0, 32, 64, 0};
    for (int i = 0; i < 18; ++i) EXPECT_EQ(q[i], turned[i]) << i;
}

TEST_F(FaderTest, DrawCoversTheScreenWithTheLevelAsAlpha) {
    Fader fader;
    mw::Screen* screen = mw::ScreenManager::Get();
    mw::ApplyOrthographicProjection(screen, FixedPoint(), FixedPoint(-1000));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // On white, black drawn at the fader's alpha shows as a grey that gives the level away: half
    // leaves about 128.
    glClearColorx(0x10000, 0x10000, 0x10000, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    // Depth test on and vertex array off are the opposite of what a real draw leaves behind, so
    // they show whether Draw touched GL at all.
    glEnable(GL_DEPTH_TEST);
    glDisableClientState(GL_VERTEX_ARRAY);

    fader.Draw();   // level 0: nothing at all
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(testsupport::ReadScreen().Count(Rgba{255, 255, 255, 255}), 64u * 32u);

    fader.SetLevel(FP_RAW(0x8000));
    fader.Draw();
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_TRUE(glIsEnabled(GL_VERTEX_ARRAY));
    const Image half = testsupport::ReadScreen();
    const Rgba c = half.At(0, 0);
    EXPECT_NEAR(c.r, 128, 1);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(half.Count(c), 64u * 32u) << "the whole screen, corners included";

    fader.SetLevel(FixedPoint(1));
    fader.Draw();
    EXPECT_EQ(testsupport::ReadScreen().At(63, 31), (Rgba{0, 0, 0, 255}));
}

} // namespace
