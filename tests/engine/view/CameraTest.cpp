// The 2D camera: pan, track, snap, shift, shake, bounds, conversions and the GL transform.
#include <GLES/gl.h>

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/view/Camera.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/ProfileScope.h"

namespace {

using mw::Camera;
using mw::FixedPoint;
using mw::Vector3;

// Decimals such as 10.75 or 0.375 are exact in 16.16 fixed point, which is why the tests can
// compare them with EXPECT_EQ instead of a tolerance.
FixedPoint F(double v) { return FixedPoint(v); }

::testing::AssertionResult SameRect(const mw::Rectangle& want, const mw::Rectangle& got) {
    if (want.left == got.left && want.top == got.top && want.right == got.right && want.bottom == got.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.left.ToDouble() << ", " << got.top.ToDouble() << ", "
                                         << got.right.ToDouble() << ", " << got.bottom.ToDouble() << ")";
}
Vector3 V(double x, double y, double z = 0) { return Vector3(F(x), F(y), F(z)); }

// Events heard through a notifier.
struct Listener {
    std::vector<std::uint32_t> events;
    // Static, so it can be handed over without an instance: the notifier carries the Listener
    // beside it as a void pointer, which is cast back here. Events are kept in order of arrival,
    // so a test can check both their values and how many were sent.
    static void Hear(void* object, std::uint32_t& event) { static_cast<Listener*>(object)->events.push_back(event); }
};

// Gives each test a 480 x 272 screen, the source of the 240 and 136 (half the screen) in the
// expected values. The profile is filled in before ScreenManager::Create so that the manager
// starts with that size, and as a member it outlives the Destroy in TearDown.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        profile->screenWidth = 480;
        profile->screenHeight = 272;
        mw::ScreenManager::Create();
    }
    void TearDown() override { mw::ScreenManager::Destroy(); }

    testsupport::ProfileScope profile;
};

TEST_F(CameraTest, ConstructionTakesTheScreenAndTheOffsetBeforeTheFirstUpdate) {
    Camera cam;
    EXPECT_EQ(F(480), cam.GetScreenWidth());
    EXPECT_EQ(F(272), cam.GetScreenHeight());
    // Until the first Update the offset is minus half the screen; afterwards it is half the screen
    // minus the position. WorldToScreen adds the offset and ScreenToWorld subtracts it, so x = 10
    // gives 10 - 240 = -230 one way and 10 + 240 = 250 the other. z passes through unchanged.
    EXPECT_EQ(V(-240, -136), cam.GetScreenOffset());
    EXPECT_EQ(V(-230, -126, 5), cam.WorldToScreen(V(10, 10, 5)));
    EXPECT_EQ(V(250, 146, 5), cam.ScreenToWorld(V(10, 10, 5)));
    EXPECT_FALSE(cam.IsPanning());
    EXPECT_EQ(F(1), cam.GetZoom());

    cam.Update(33);
    EXPECT_EQ(V(240, 136), cam.GetScreenOffset()) << "the centre (0, 0) shows at the middle of the screen";
    EXPECT_EQ(V(0, 0), cam.ScreenToWorld(V(240, 136)));
    EXPECT_TRUE(SameRect(mw::Rectangle(F(-240), F(-136), F(240), F(136)), cam.GetViewRect()));
    // The boundaries are built around position + half the screen, a whole screen each way.
    EXPECT_TRUE(SameRect(mw::Rectangle(F(-240), F(-136), F(720), F(408)), cam.GetScreenBoundaries()));
}

// The speed is the remaining distance / 24, held between 16 and 32: 768 / 24 = 32 and 384 / 24 =
// 16 give the limits tested below. From 1000 the camera takes eight steps of 32 to 744, and the
// ninth is 744 / 24 = 31.
TEST_F(CameraTest, PanEasesDownFrom32To16AndLandsWithEventZero) {
    Camera cam;
    Listener heard;
    mw::CameraNotifier notifier = {&heard, &Listener::Hear};
    cam.SetCallback(&notifier);
    cam.PanToPosition(V(1000, 0));
    EXPECT_TRUE(heard.events.empty()) << "starting a pan notifies nothing";

    int updates = 0;
    bool landed = false;
    // The cap of 200 updates turns a pan that never ends into a failed check instead of a hang.
    while (cam.IsPanning() && updates < 200) {
        // Taken before the update, because the step is chosen from the distance still to go at
        // that moment.
        const double distance = 1000 - cam.GetPosition().x.ToDouble();
        cam.Update(33);
        ++updates;
        // The velocity is the step just made, so it is read after the update. In the slowest range
        // a distance of 100.5 is measured as 100, which makes the step 16 * 100.5 / 100 = 16.08
        // and explains the wider tolerance there.
        const double step = cam.GetPanVelocity().x.ToDouble();
        SCOPED_TRACE(distance);
        if (landed) {
            EXPECT_EQ(0, step) << "the update after landing moves nothing";
        } else if (distance <= 16) {
            EXPECT_EQ(distance, step) << "within 16 pixels the camera lands in one step";
            // Landing does not end the pan. IsPanning stays true for one more update, which moves
            // nothing and sends event 0, so the loop runs once more after this.
            landed = true;
        } else if (distance > 768) {
            EXPECT_EQ(32, step);
        } else if (distance >= 384) {
            // The direction's 16.16 rounding is scaled by the speed.
            EXPECT_NEAR(distance / 24, step, 33.0 / 65536);
        } else {
            // Long vectors measure their whole pixels only, so the unit direction of a
            // fractional distance is a little over 1.
            EXPECT_NEAR(16, step, 16 * (distance - std::floor(distance)) / std::floor(distance) + 17.0 / 65536);
        }
        EXPECT_EQ(0, cam.GetPanVelocity().y.Raw());
    }
    EXPECT_TRUE(landed);
    EXPECT_FALSE(cam.IsPanning());
    EXPECT_EQ(V(1000, 0), cam.GetPosition());
    EXPECT_EQ(std::vector<std::uint32_t>{0}, heard.events);
    EXPECT_TRUE(cam.IsDonePanning());
}

// The way to go is (0.75, -0.5), about 0.9 pixels long. Such a pan gets no velocity; the next
// update puts the camera on the target and reports event 0, as for a pan that ran its course. The
// snap that sets the start adds no event because the camera is idle.
TEST_F(CameraTest, PanShorterThanOnePixelEndsAtTheNextUpdate) {
    Camera cam;
    Listener heard;
    mw::CameraNotifier notifier = {&heard, &Listener::Hear};
    cam.SetCallback(&notifier);
    cam.SnapToPosition(V(10, 20));
    cam.PanToPosition(V(10.75, 19.5));
    cam.Update(33);
    EXPECT_EQ(V(0, 0), cam.GetPanVelocity());
    EXPECT_EQ(V(10.75, 19.5), cam.GetPosition()) << "the snap puts it exactly on the point";
    EXPECT_FALSE(cam.IsPanning());
    EXPECT_EQ(std::vector<std::uint32_t>{0}, heard.events);
}

TEST_F(CameraTest, TrackFollowsAVectorUntilSnappedOrReplaced) {
    Camera cam;
    Listener heard;
    mw::CameraNotifier notifier = {&heard, &Listener::Hear};
    cam.SetCallback(&notifier);
    Vector3 player = V(10, 0);
    cam.TrackToPosition(&player);
    EXPECT_EQ(std::vector<std::uint32_t>{1}, heard.events) << "a track announces itself with event 1";
    cam.Update(33);
    EXPECT_EQ(V(10, 0), cam.GetPosition());
    // Only the vector is written, with no further call on the camera, so the camera has to read
    // the point through its pointer at each update. The tracked vector must therefore outlive the
    // track.
    player = V(20, 5);
    cam.Update(33);
    cam.Update(33);
    EXPECT_EQ(V(20, 5), cam.GetPosition());
    EXPECT_TRUE(cam.IsPanning()) << "a track is never done by itself";
    EXPECT_FALSE(cam.IsDonePanning());

    // Stop cuts the track short where the camera stands: the position becomes the pan target and a
    // second event 1 is sent. Later writes to the vector have no effect.
    cam.Stop();
    EXPECT_FALSE(cam.IsPanning());
    EXPECT_EQ(V(20, 5), cam.GetPosition());
    EXPECT_EQ(V(20, 5), cam.GetPanTarget());
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1}), heard.events);
    player = V(99, 99);
    cam.Update(33);
    EXPECT_EQ(V(20, 5), cam.GetPosition()) << "no longer tracked";

    // A pan replaces a track without a notification; a snap while idle sends nothing.
    cam.TrackToPosition(&player);
    cam.PanToPosition(V(21, 5));
    // After a pan starts, the target is the camera's own stored point and no longer the caller's
    // vector.
    EXPECT_EQ(&cam.GetPanTarget(), cam.GetTarget());
    cam.SnapToPosition(V(0, 0));
    cam.SnapToPosition(V(1, 0));
    // The third 1 comes from the new track and the fourth from the first snap, which interrupts
    // the pan. The second snap finds the camera idle.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 1, 1}), heard.events);
}

// A null point to track ends the pan or track where the camera is, as a snap there would.
TEST_F(CameraTest, TrackingNothingStopsWhereTheCameraIs) {
    Camera cam;
    Listener heard;
    mw::CameraNotifier notifier = {&heard, &Listener::Hear};
    cam.SetCallback(&notifier);
    Vector3 player = V(100, 40);
    cam.TrackToPosition(&player);
    cam.Update(33);
    // Recorded instead of written as a number, so the test does not depend on how far one update
    // gets towards (100, 40).
    const Vector3 reached = cam.GetPosition();
    cam.TrackToPosition(nullptr);
    EXPECT_FALSE(cam.IsPanning());
    EXPECT_EQ(&cam.GetPanTarget(), cam.GetTarget());
    EXPECT_EQ(reached, cam.GetPanTarget());
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1}), heard.events) << "the track was cut short";
    cam.Update(33);
    cam.Stop();
    EXPECT_EQ(reached, cam.GetPosition());

    // Idle: nothing to cut short, nothing heard.
    cam.TrackToPosition(nullptr);
    cam.Update(33);
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1}), heard.events);
    EXPECT_EQ(reached, cam.GetPosition());
}

TEST_F(CameraTest, NotifierWithoutAnObjectIsNotCalled) {
    Camera cam;
    Listener heard;
    mw::CameraNotifier notifier = {nullptr, &Listener::Hear};
    cam.SetCallback(&notifier);
    // A half-pixel pan ends at the next update, the moment at which event 0 would be sent if the
    // notifier had an object.
    cam.PanToPosition(V(0.5, 0));
    cam.Update(33);
    EXPECT_TRUE(heard.events.empty());
    EXPECT_EQ(0u, cam.GetEvent());
}

// The offset is the count / 4 in whole numbers, positive for even counts and negative for odd
// ones, and the count drops by one per update. So 10, 9, 8 give 2, -2, 2, then 7 to 4 give -1, 1,
// -1, 1, and from 3 down the offset is 0.
TEST_F(CameraTest, ShakeCountTenGivesTheAlternatingOffsets) {
    Camera cam;
    cam.SetShakeCount(10);
    const int expected[11] = {2, -2, 2, -1, 1, -1, 1, 0, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
        cam.Update(33);
        EXPECT_EQ(F(expected[i]), cam.GetShakeOffset().x) << "update " << i;
        EXPECT_EQ(F(240 - expected[i]), cam.GetScreenOffset().x) << "the shake moves the view";
    }
    EXPECT_EQ(0, cam.GetShakeCount());
    cam.SetShakeCount(30);
    cam.Update(33);
    EXPECT_EQ(F(6), cam.GetShakeOffset().x) << "amplitude stops at 24 / 4";
}

// A shift is added to the position without changing it, and moves by distance / 128 but at least 3
// pixels per update. At 3 pixels, 33 updates cover 99 of the 100 and the next must land on the
// target without passing it, well within the limit of 100 updates.
TEST_F(CameraTest, ShiftEasesAtLeastThreePixelsAndLandsOnItsTarget) {
    Camera cam;
    cam.ShiftTo(V(100, 0));
    EXPECT_TRUE(cam.IsShifting());
    cam.Update(33);
    EXPECT_EQ(F(3), cam.GetShiftStep().x) << "100 / 128 is below the 3-pixel floor";
    int updates = 1;
    while (cam.IsShifting() && updates < 100) {
        cam.Update(33);
        ++updates;
    }
    EXPECT_FALSE(cam.IsShifting());
    EXPECT_EQ(V(100, 0), cam.GetShiftCurrent());
    EXPECT_EQ(V(100, 0), cam.GetAbsolutePosition());
    EXPECT_EQ(F(140), cam.GetScreenOffset().x);
    // A long shift moves by distance / 128.
    cam.ShiftTo(V(100 + 1280, 0));
    cam.Update(33);
    EXPECT_EQ(F(10), cam.GetShiftStep().x);
}

struct ClampCase {
    const char* what;
    double left, right, x;
    double expected;
};

// The view centre may go from left + 240 to right + 1 - 240. Both limits are tested against the
// unclamped x, and the far one wins. With bounds 0 to 300 the far limit is 61: x = 150 is past it
// and becomes 61, while x = -500 is not and gets the near limit, 240.
TEST_F(CameraTest, ClampKeepsTheViewInsideTheBounds) {
    const ClampCase cases[] = {
        {"inside", 0, 2000, 700, 700},
        {"past the left edge", 0, 2000, 100, 240},
        {"past the right edge", 0, 2000, 1900, 2000 + 1 - 240},
        {"bounds narrower than the screen", 0, 300, 150, 300 + 1 - 240},
        {"narrow bounds, far left: the far edge is not passed", 0, 300, -500, 240},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.what);
        Camera cam;
        cam.SetClampBounds(mw::Rectangle(F(c.left), F(-1000), F(c.right), F(1000)), true);
        cam.SnapToPosition(V(c.x, 0));
        cam.Update(33);
        EXPECT_EQ(F(c.expected), cam.GetAbsolutePosition().x);
        EXPECT_EQ(F(240 - c.expected), cam.GetScreenOffset().x);
        EXPECT_EQ(F(c.expected - 240), cam.GetViewRect().left);
        EXPECT_EQ(F(c.x), cam.GetPosition().x) << "only the view is clamped";
    }
    Camera cam;
    cam.SetClampBounds(mw::Rectangle(F(0), F(0), F(100), F(100)), true);
    // Both axes: the far-edge test wins over the near one; z is untouched.
    EXPECT_EQ(V(100 + 1 - 240, 100 + 1 - 136, 7), cam.ClampPosition(V(-51, 500, 7)));
    // Here the far limit for y is 101 - 136 = -35. Since -500 is not past it, the near limit 136
    // applies, while x = -51 is still past its far limit of -139.
    EXPECT_EQ(V(100 + 1 - 240, 136, 7), cam.ClampPosition(V(-51, -500, 7))) << "top: top + half height";
    cam.SetClamping(false);
    EXPECT_EQ(V(-51, 500, 7), cam.ClampPosition(V(-51, 500, 7)));
}

// The cameras are on the heap so that the older can be deleted first, which locals would not
// allow. Deleting a camera that is not current leaves the pointer alone; deleting the current one
// sets it to null.
TEST_F(CameraTest, CurrentCameraIsTheNewestAndClearsWithIt) {
    Camera* older = new Camera();
    EXPECT_EQ(older, Camera::s_pCurrentCamera);
    Camera* newer = new Camera();
    EXPECT_EQ(newer, Camera::s_pCurrentCamera);
    delete older;
    EXPECT_EQ(newer, Camera::s_pCurrentCamera);
    delete newer;
    EXPECT_EQ(nullptr, Camera::s_pCurrentCamera);
}

struct ApplyCase {
    double offsetX, offsetY;
    double translateX, translateY;
};

// Whole offsets are kept. In these cases a positive fraction up to a half moves the offset up two
// pixels (10.25 and 10.5 to 12), a larger one moves it up one (10.75 to 11), and a negative offset
// loses its fraction (-3.25 to -3).
TEST_F(CameraTest, ApplyTranslatesBySnappedOffsetsAndEasesTheZoom) {
    const ApplyCase cases[] = {
        {10.5, -3.25, 12, -3},
        {10.25, 0, 12, 0},
        {10.75, 7.75, 11, 8},
        {-0.5, 3, 0, 3},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.offsetX);
        Camera cam;
        // The offset is half the screen minus the position, so this position yields the wanted
        // offset; the ASSERT below confirms it before the matrix is read.
        cam.SnapToPosition(V(240 - c.offsetX, 136 - c.offsetY, 0));
        cam.Update(33);
        ASSERT_EQ(F(c.offsetX), cam.GetScreenOffset().x);
        glMatrixMode(GL_MODELVIEW);
        // Starting from identity, elements 12 to 14 of the column-major matrix hold only the
        // translation made by Apply.
        glLoadIdentity();
        cam.Apply();
        GLfixed m[16];
        glGetFixedv(GL_MODELVIEW_MATRIX, m);
        EXPECT_EQ(F(c.translateX).Raw(), m[12]);
        EXPECT_EQ(F(c.translateY).Raw(), m[13]);
        EXPECT_EQ(0, m[14]);
        EXPECT_EQ(0x10000, m[0]) << "the zoom does not scale";
    }
    Camera cam;
    // Each Apply moves the zoom by 0.375 towards its target and stops there: 1.375, 1.75, then 2
    // instead of 2.125. The step is given as positive in both directions; on the way down 1.625 is
    // followed by 1.5, not 1.25.
    cam.Zoom(F(2), F(0.375));
    const double zooms[] = {1.375, 1.75, 2.0, 2.0};
    for (double z : zooms) {
        cam.Apply();
        EXPECT_EQ(F(z), cam.GetZoom());
    }
    cam.Zoom(F(1.5), F(0.375));
    cam.Apply();
    EXPECT_EQ(F(1.625), cam.GetZoom());
    cam.Apply();
    EXPECT_EQ(F(1.5), cam.GetZoom());
    cam.ResetOffsets();
    EXPECT_EQ(F(1), cam.GetZoom());
    EXPECT_EQ(F(1), cam.GetZoomTarget());
}

} // namespace
