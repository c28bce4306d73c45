/*
 * Checks how a screen converts between device, normalised and virtual coordinates in its four
 * orientations, how touch samples become records in its touch list, and how the screen manager
 * opens and closes the display. The screen tests build a 480 x 272 screen directly, without
 * opening a display, and a manual clock drives the host time that ends up in the touch records.
 * Samples go in as normalised positions and are read back as virtual pixels. The last test goes
 * through the manager instead, on a display sized by the profile, and also checks GL state.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/core/GameHost.h"
#include "engine/screen/Accelerometer.h"
#include "engine/gl/OpenGLWrapper.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "platform/display/Display.h"
#include "tests/support/ManualClock.h"
#include "tests/support/ProfileScope.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Rectangle;
using mw::Screen;
using mw::TouchStateData;
using mw::Vector2;

FixedPoint F(double v) { return FixedPoint(v); }

// A 480 x 272 screen and a host clock on the manual clock.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        mw::GameHost::Create();
        SetTime(1000);
    }
    void TearDown() override { mw::GameHost::Destroy(); }

    // The clock must be set before the host updates, because the host takes over the new time in
    // Update; touch records are stamped with that host time.
    void SetTime(std::uint32_t ms) {
        m_clock.Set(ms);
        mw::GameHost::s_pGameHost->Update();
    }

    // Positions are normalised: x runs from -1 at the left to 1 at the right, y from 1 at the top
    // to -1 at the bottom, so (0, 0) is the middle of the screen.
    static TouchStateData Sample(std::int32_t id, bool down, FixedPoint x, FixedPoint y, std::uint16_t taps = 1) {
        TouchStateData s;
        s.m_Id = id;
        s.m_bDown = down;
        s.x = x;
        s.y = y;
        s.m_TapCount = taps;
        s.m_Value = F(0.25);
        return s;
    }

    testsupport::ManualClockScope m_clock{0};
    Screen m_screen{0, 480, 272, 480, 272};
};

TEST_F(ScreenTest, ConstructorsSetIdMappingAndDefaults) {
    Screen none;
    EXPECT_EQ(none.GetId(), 0xFFFFFFFFu);
    EXPECT_EQ(none.m_VirtualPixelMapping.right, FixedPoint());
    EXPECT_EQ(none.m_AllowedOrientations, 15u);
    // Device and virtual sizes differ here to show which one the pixel mapping starts from: it
    // takes the device's 320 x 240, not the virtual 100 x 50.
    const Screen sized(7, 320, 240, 100, 50);
    EXPECT_EQ(sized.GetId(), 7u);
    EXPECT_EQ(sized.GetVirtualWidth(), 100);
    EXPECT_EQ(sized.m_VirtualPixelMapping.right, FixedPoint(320));
    EXPECT_EQ(sized.m_VirtualPixelMapping.bottom, FixedPoint(240));
    EXPECT_EQ(sized.GetOrientation(), 0u);
    EXPECT_TRUE(sized.GetTouchList().empty());
    // Room for five touches is reserved up front, before the first sample arrives.
    EXPECT_GE(sized.GetTouchList().capacity(), 5u);
}

TEST_F(ScreenTest, TurnedMappingExchangesWidthAndHeight) {
    // Orientations 1 and 2 are the quarter turns that swap the sides; 0 and 3 keep 480 x 272.
    const struct {
        std::uint32_t orientation;
        int right, bottom;
    } cases[] = {{0, 480, 272}, {1, 272, 480}, {2, 272, 480}, {3, 480, 272}};
    for (const auto& c : cases) {
        m_screen.SetOrientation(c.orientation);
        Rectangle r;
        m_screen.GetVirtualPixelMapping(r);
        EXPECT_EQ(r.left, FixedPoint()) << c.orientation;
        EXPECT_EQ(r.top, FixedPoint()) << c.orientation;
        EXPECT_EQ(r.right, FixedPoint(c.right)) << c.orientation;
        EXPECT_EQ(r.bottom, FixedPoint(c.bottom)) << c.orientation;
    }
    // An offset mapping turns about the origin.
    m_screen.m_VirtualPixelMapping = Rectangle(FixedPoint(10), FixedPoint(20), FixedPoint(410), FixedPoint(220));
    // The 400 x 200 mapping becomes 200 x 400: x edges are scaled by height over width and y edges
    // by width over height, so the offset is scaled along with the size.
    m_screen.SetOrientation(2);
    Rectangle r;
    m_screen.GetVirtualPixelMapping(r);
    EXPECT_EQ(r.left, FixedPoint(5));     // 10 x 200 / 400
    EXPECT_EQ(r.right, FixedPoint(205));  // 410 x 200 / 400
    EXPECT_EQ(r.top, FixedPoint(40));     // 20 x 400 / 200
    EXPECT_EQ(r.bottom, FixedPoint(440));
    EXPECT_EQ(m_screen.GetVirtualPixelLeft(), FixedPoint(5));
    EXPECT_EQ(m_screen.GetVirtualPixelTop(), FixedPoint(40));
    // No width: nothing to turn, and no division by zero.
    m_screen.m_VirtualPixelMapping = Rectangle();
    // The orientation is still 2 from above, so this does reach the turning case with an empty
    // rectangle.
    m_screen.GetVirtualPixelMapping(r);
    EXPECT_EQ(r.right, FixedPoint());
}

// Both directions, one-to-one on this screen; the virtual-to-device direction also over
// a mapping twice the device's size and one offset into negative coordinates.
TEST_F(ScreenTest, DevicePixelCentresComeBackAsThemselves) {
    // Includes the first and last pixel of both axes, where a rounding slip would give a neighbour
    // or a value off the screen.
    const int pixels[][2] = {{0, 0}, {100, 50}, {240, 136}, {479, 271}, {1, 270}, {478, 1}};
    for (const auto& p : pixels) {
        const Vector2 v = m_screen.GetVirtualPixelFromDevicePixel(FixedPoint(p[0]), FixedPoint(p[1]));
        EXPECT_EQ(v, Vector2(FixedPoint(p[0]), FixedPoint(p[1]))) << p[0] << "," << p[1];
        const Vector2 d = m_screen.GetDevicePixelFromVirtualPixel(FixedPoint(p[0]), FixedPoint(p[1]));
        EXPECT_EQ(d, Vector2(FixedPoint(p[0]), FixedPoint(p[1]))) << p[0] << "," << p[1];
    }
    m_screen.m_VirtualPixelMapping = Rectangle(FixedPoint(), FixedPoint(), FixedPoint(960), FixedPoint(544));
    // Two virtual pixels share one device pixel here: 201 / 2 = 100.5 must come out as 100, and
    // 101 / 2 = 50.5 as 50.
    EXPECT_EQ(m_screen.GetDevicePixelFromVirtualPixel(FixedPoint(201), FixedPoint(101)),
              Vector2(FixedPoint(100), FixedPoint(50)));
    m_screen.m_VirtualPixelMapping = Rectangle(FixedPoint(-100), FixedPoint(-50), FixedPoint(380), FixedPoint(222));
    EXPECT_EQ(m_screen.GetDevicePixelFromVirtualPixel(FixedPoint(-100), FixedPoint(-50)), Vector2());
    // Half a pixel left of the mapping's edge is device -0.5. It snaps down to -1 and, as the half
    // bit is set, one further to -2.
    EXPECT_EQ(m_screen.GetDevicePixelFromVirtualPixel(F(-100.5), FixedPoint(-50)),
              Vector2(FixedPoint(-2), FixedPoint()));
}

TEST_F(ScreenTest, NormalisedPointsFollowTheOrientation) {
    const FixedPoint one(1);
    const struct {
        std::uint32_t orientation;
        FixedPoint x, y;
        int vx, vy;
    } cases[] = {
        {0, -one, one, 0, 0},      {0, one, -one, 480, 272},   {0, FixedPoint(), FixedPoint(), 240, 136},
        // (1.0, 0): the middle of the turned mapping's top edge for 1, bottom edge for 2.
        {1, one, FixedPoint(), 136, 0}, {2, one, FixedPoint(), 136, 480},
        {3, -one, one, 480, 272},  {3, one, -one, 0, 0},
        {1, -one, -one, 272, 480}, {2, -one, -one, 0, 0},
    };
    // With orientation 0, x gives (x + 1) / 2 x 480 and y gives (1 - y) / 2 x 272. For 1 and 2 the
    // device's x drives the virtual y instead: (1, 0) has y = 0, hence the middle value 136
    // across.
    for (const auto& c : cases) {
        m_screen.SetOrientation(c.orientation);
        const Vector2 v = m_screen.GetVirtualPixelFromDeviceNormalizedPixel(c.x, c.y);
        EXPECT_EQ(v, Vector2(FixedPoint(c.vx), FixedPoint(c.vy)))
            << "orientation " << c.orientation << " gives " << v.x.ToDouble() << "," << v.y.ToDouble();
    }
    // Negative results snap down, one further when the half bit is set.
    m_screen.m_VirtualPixelMapping = Rectangle(FixedPoint(-10), FixedPoint(), FixedPoint(10), FixedPoint(10));
    m_screen.SetOrientation(0);
    // (-0.025 + 1) / 2 x 20 - 10 = -0.25. Snapping down gives -1, and the fraction above -1 is
    // 0.75, which has the half bit set, so the result is -2.
    EXPECT_EQ(m_screen.GetVirtualPixelFromDeviceNormalizedPixel(F(-0.025), one).x, FixedPoint(-2));
}

TEST_F(ScreenTest, PressHoldReleaseSetEdgesPositionsAndTimes) {
    m_screen.UpdateTouchState(Sample(0, true, FixedPoint(), FixedPoint(), 1));
    ASSERT_EQ(m_screen.GetTouchList().size(), 1u);
    const Screen::MultiTouchState& t = m_screen.GetTouchList()[0];
    EXPECT_TRUE(t.m_bPressed);
    EXPECT_TRUE(t.m_bDown);
    EXPECT_FALSE(t.m_bReleased);
    // Normalised (0, 0) lands at half of 480 x 272.
    EXPECT_EQ(t.m_DownPosition, Vector2(FixedPoint(240), FixedPoint(136)));
    EXPECT_EQ(t.m_CurrentPosition, t.m_DownPosition);
    EXPECT_EQ(t.m_Time, 1000u);
    EXPECT_EQ(t.m_Value, F(0.25));

    SetTime(1033);
    m_screen.UpdateTouchState(Sample(0, true, F(0.5), FixedPoint()));
    // The record is fetched from the list again after each sample, since an update may erase or
    // add entries and leave an earlier reference invalid.
    const Screen::MultiTouchState& held = m_screen.GetTouchList()[0];
    EXPECT_FALSE(held.m_bPressed);
    EXPECT_FALSE(held.m_bReleased);
    // (0.5 + 1) / 2 x 480 = 360. A held sample moves the current and last positions and the time,
    // while the down position stays where the press began.
    EXPECT_EQ(held.m_CurrentPosition, Vector2(FixedPoint(360), FixedPoint(136)));
    EXPECT_EQ(held.m_LastPosition, held.m_CurrentPosition);
    EXPECT_EQ(held.m_DownPosition, Vector2(FixedPoint(240), FixedPoint(136)));
    EXPECT_EQ(held.m_Time, 1033u);

    SetTime(1066);
    m_screen.UpdateTouchState(Sample(0, false, -F(0.5), FixedPoint(), 2));
    const Screen::MultiTouchState& up = m_screen.GetTouchList()[0];
    EXPECT_TRUE(up.IsTouchReleased());
    EXPECT_FALSE(up.m_bDown);
    // The release point, (-0.5 + 1) / 2 x 480 = 120, goes to the up position alone; the current
    // position keeps the last held value, 360.
    EXPECT_EQ(up.m_UpPosition, Vector2(FixedPoint(120), FixedPoint(136)));
    EXPECT_EQ(up.m_CurrentPosition, Vector2(FixedPoint(360), FixedPoint(136)));
    EXPECT_EQ(up.m_Time, 1066u);
    // The double tap comes from the tap count of 2 in the release sample.
    EXPECT_TRUE(m_screen.WasTouchDoubleTap());
}

TEST_F(ScreenTest, ReleasedRecordGoesAtTheNextSample) {
    m_screen.UpdateTouchState(Sample(0, true, FixedPoint(), FixedPoint()));
    m_screen.UpdateTouchState(Sample(0, false, FixedPoint(), FixedPoint()));
    ASSERT_EQ(m_screen.GetTouchList().size(), 1u);
    // A released record stays in the list until another sample comes in, so the release can be
    // seen once. The new sample may carry a different id, and the old record is still dropped: one
    // entry remains, not two.
    m_screen.UpdateTouchState(Sample(5, true, FixedPoint(), FixedPoint()));
    ASSERT_EQ(m_screen.GetTouchList().size(), 1u);
    EXPECT_EQ(m_screen.GetTouchList()[0].m_Id, 5);
    EXPECT_TRUE(m_screen.GetTouchList()[0].m_bPressed);

    // A second id goes to the end of the list.
    m_screen.UpdateTouchState(Sample(2, true, FixedPoint(), FixedPoint()));
    ASSERT_EQ(m_screen.GetTouchList().size(), 2u);
    EXPECT_EQ(m_screen.GetTouchList()[1].m_Id, 2);
    // The game reads the oldest touch, not the one that came last.
    ASSERT_NE(mw::FirstTouch(&m_screen), nullptr);
    // Id 5 was pressed before id 2, so list order follows arrival and not the id. Callers can pass
    // a null screen or one with no touches and get null back, as the checks below show.
    EXPECT_EQ(mw::FirstTouch(&m_screen)->m_Id, 5);
    m_screen.ResetTouchState();
    EXPECT_TRUE(m_screen.GetTouchList().empty());
    EXPECT_FALSE(m_screen.WasTouchDoubleTap());
    EXPECT_EQ(mw::FirstTouch(&m_screen), nullptr);
    EXPECT_EQ(mw::FirstTouch(nullptr), nullptr);
}

TEST_F(ScreenTest, ReleaseWithoutRecordMakesAnIdleRecord) {
    // With no press before it, there is no release edge to report. The tap count is copied, but
    // the time stays 0 although the host stands at 1000, and the last position stays zero although
    // the sample is off centre.
    m_screen.UpdateTouchState(Sample(3, false, F(0.5), F(0.5), 2));
    ASSERT_EQ(m_screen.GetTouchList().size(), 1u);
    const Screen::MultiTouchState& t = m_screen.GetTouchList()[0];
    EXPECT_FALSE(t.m_bDown);
    EXPECT_FALSE(t.m_bPressed);
    EXPECT_FALSE(t.m_bReleased);
    EXPECT_EQ(t.m_TapCount, 2);
    EXPECT_EQ(t.m_Time, 0u);
    EXPECT_EQ(t.m_LastPosition, Vector2());
}

TEST_F(ScreenTest, OrientationEventsTurnOnlyToAllowedOrientations) {
    mw::Accelerometer accelerometer;
    // Events of type 1 carry the wanted orientation as their value; types 0 and 2 change nothing.
    // Values of 4 and above are ignored. The allowed set is a bit mask, bit n for orientation n,
    // so clearing 2u forbids orientation 1.
    const struct {
        std::uint32_t type, value, allowed, expected;
    } cases[] = {{1, 2, 15, 2}, {1, 3, 15, 3}, {1, 4, 15, 0}, {1, 0xFFFFFFFFu, 15, 0},
                 {1, 1, 15 & ~2u, 0}, {0, 2, 15, 0}, {2, 1, 15, 0}, {1, 0, 1, 0}};
    for (const auto& c : cases) {
        // Starting each case from 0 makes an ignored event show up as 0, whatever the case before
        // it did.
        m_screen.SetOrientation(0);
        m_screen.m_AllowedOrientations = c.allowed;
        mw::EventData data(c.type, c.value);
        m_screen.OnEventOccurred(&accelerometer, &data);
        EXPECT_EQ(m_screen.GetOrientation(), c.expected) << c.type << "/" << c.value;
    }
}

// The manager on the headless display: set-up, viewport, swap and tear-down.
TEST(ScreenManagerTest, CreateSetsUpGlAndTheScreenAtTheDisplaySize) {
    testsupport::ProfileScope profile;
    // The size has to be in the profile before Create, which opens the display with it.
    profile->screenWidth = 320;
    profile->screenHeight = 200;
    EXPECT_EQ(mw::ScreenManager::Get(), nullptr);
    mw::ScreenManager::Create();
    mw::ScreenManager* manager = mw::ScreenManager::GetPtr();
    ASSERT_NE(manager, nullptr);
    // A second Create keeps the existing manager rather than replacing it, so pointers already
    // handed out stay valid.
    mw::ScreenManager::Create();
    EXPECT_EQ(mw::ScreenManager::GetPtr(), manager);
    Screen* screen = mw::ScreenManager::Get();
    ASSERT_NE(screen, nullptr);
    // Compared as plain addresses: the screen sits at the very start of the manager object.
    EXPECT_EQ(static_cast<void*>(screen), static_cast<void*>(manager));
    EXPECT_EQ(screen->GetId(), 0u);
    EXPECT_EQ(screen->GetDeviceWidth(), 320);
    EXPECT_EQ(screen->GetDeviceHeight(), 200);
    EXPECT_EQ(screen->GetVirtualHeight(), 200);
    EXPECT_EQ(manager->GetSwapIntervalSet(), 1u);
    EXPECT_NE(mw::OpenGLWrapper::sm_pInstance, nullptr);
    EXPECT_TRUE(platform::display::IsOpen());
    EXPECT_NE(eglGetCurrentContext(), EGL_NO_CONTEXT);

    // A deliberately wrong viewport, so the values read back below must come from SetActiveScreen.
    // Id 99 belongs to no screen created here, yet the full 320 x 200 is set.
    glViewport(0, 0, 1, 1);
    manager->SetActiveScreen(99);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 320);
    EXPECT_EQ(viewport[3], 200);

    const std::uint32_t swaps = platform::display::SwapCount();
    manager->SwapBuffers(42);
    EXPECT_EQ(platform::display::SwapCount(), swaps + 1);

    Screen* found = nullptr;
    Vector2 local;
    // With a single screen at the origin, global and local positions are equal.
    EXPECT_TRUE(manager->GlobalToScreen(Vector2(FixedPoint(7), FixedPoint(9)), found, local));
    EXPECT_EQ(found, screen);
    EXPECT_EQ(local, Vector2(FixedPoint(7), FixedPoint(9)));

    mw::ScreenManager::Destroy();
    EXPECT_EQ(mw::ScreenManager::Get(), nullptr);
    EXPECT_EQ(mw::OpenGLWrapper::sm_pInstance, nullptr);
    EXPECT_FALSE(platform::display::IsOpen());
    // Destroy must also be harmless when no manager exists.
    mw::ScreenManager::Destroy();
}

} // namespace
