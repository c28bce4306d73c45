// Camera directors: fly-through moves by held buttons in the camera's or the world's axes
// and turns by touch drags (look mode with its pitch clamp, and free rotation); the target
// director closes on the target's heading the shorter way without overshooting, places the
// camera with its tilt and offset, and finds the horizontal direction to the offset point.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/Buttons.h"
#include "engine/input/Controller.h"
#include "engine/math/Quaternion.h"
#include "engine/model/Camera3D.h"
#include "engine/model/Transformable.h"
#include "engine/screen/Screen.h"
#include "engine/screen/TouchStateData.h"
#include "framework/camera/ChaseDirector.h"
#include "framework/camera/FlyThroughDirector.h"
#include "framework/camera/TargetDirector.h"
#include "tests/support/HeadlessGL.h"

using mw::FixedPoint;
using mw::Vector3;

namespace {

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

void ExpectNear(const Vector3& expected, const Vector3& actual, double tolerance = 0.01) {
    EXPECT_NEAR(expected.x.ToDouble(), actual.x.ToDouble(), tolerance);
    EXPECT_NEAR(expected.y.ToDouble(), actual.y.ToDouble(), tolerance);
    EXPECT_NEAR(expected.z.ToDouble(), actual.z.ToDouble(), tolerance);
}

// A touch at a virtual pixel of a 400 x 400 screen, down or up.
void Touch(mw::Screen& screen, double x, double y, bool down) {
    mw::TouchStateData sample;
    sample.x = FixedPoint(x / 200 - 1);
    sample.y = FixedPoint(1 - y / 200);
    sample.m_bDown = down;
    screen.UpdateTouchState(sample);
}

class FlyThroughTest : public ::testing::Test {
protected:
    FlyThroughTest() {
        director.m_pController = &controller;
        director.m_pScreen = &screen;
        director.SetCamera(&camera);
    }
    // One frame of held buttons through the controller, then the director.
    void Frame(std::uint32_t buttons) {
        controller.UpdateButtons(buttons, false);
        director.HandleInput();
    }

    mw::Camera3D camera;
    mw::Controller controller;
    mw::Screen screen{0, 400, 400, 400, 400};
    mwfw::FlyThroughDirector director;
};

} // namespace

TEST_F(FlyThroughTest, HeldButtonsMoveAlongTheCamerasAxesFromTheirSecondFrame) {
    camera.RotateLocal(mw::Quaternion(V(0, 1, 0), FixedPoint(90)));
    const Vector3 start = camera.m_Transformable.m_Position;
    const Vector3 ahead = -camera.m_Transformable.m_ZAxis;
    Frame(mw::BUTTON_DPAD_UP);
    ExpectNear(start, camera.m_Transformable.m_Position, 0);
    Frame(mw::BUTTON_DPAD_UP);
    ExpectNear(start + ahead, camera.m_Transformable.m_Position);

    // The left shoulder moves along the world's axes whatever the camera's turn.
    const Vector3 before = camera.m_Transformable.m_Position;
    Frame(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_DPAD_RIGHT);
    Frame(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_DPAD_RIGHT);
    ExpectNear(before + V(1, 0, 0), camera.m_Transformable.m_Position);

    // Opposite buttons cancel; A and B go up and down.
    const Vector3 here = camera.m_Transformable.m_Position;
    Frame(mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_A | mw::BUTTON_B);
    Frame(mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_A | mw::BUTTON_B);
    EXPECT_EQ(here, camera.m_Transformable.m_Position);
    director.m_MoveStep = FixedPoint(2.5);
    Frame(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_A);
    ExpectNear(here + V(0, 2.5, 0), camera.m_Transformable.m_Position);

    // Without a camera nothing moves.
    director.SetCamera(nullptr);
    const Vector3 still = camera.m_Transformable.m_Position;
    Frame(mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_A);
    EXPECT_EQ(still, camera.m_Transformable.m_Position);
}

// Touches at multiples of 25 pixels come through the screen's mapping exactly.
TEST_F(FlyThroughTest, DragsTurnInLookModeWithThePitchClampedAndTheYawNotWrapped) {
    Touch(screen, 200, 100, true); // pressed: only recorded
    director.HandleInput();
    EXPECT_EQ(FixedPoint(), director.m_Pitch);
    Touch(screen, 200, 100, true); // not moved: nothing
    director.HandleInput();
    EXPECT_EQ(FixedPoint(), director.m_Pitch);
    Touch(screen, 225, 300, true); // 200 down and 25 right
    director.HandleInput();
    EXPECT_EQ(FixedPoint(90), director.m_Pitch);
    EXPECT_EQ(FixedPoint(25), director.m_Yaw);
    // The camera looks straight down: its view (-z) along world -y.
    ExpectNear(V(0, -1, 0), -camera.m_Transformable.m_ZAxis, 0.02);

    director.m_TurnScale = FixedPoint(2);
    Touch(screen, 375, 300, true);
    director.HandleInput();
    EXPECT_EQ(FixedPoint(325), director.m_Yaw);
    Touch(screen, 25, 300, true);
    director.HandleInput();
    EXPECT_EQ(FixedPoint(-375), director.m_Yaw);
    Touch(screen, 375, 300, false); // released: nothing turns
    director.HandleInput();
    EXPECT_EQ(FixedPoint(-375), director.m_Yaw);
}

TEST_F(FlyThroughTest, FreeRotationTurnsAboutTheCamerasOwnAxes) {
    director.m_bFreeRotation = true;
    director.m_TurnScale = FixedPoint(0.5);
    Touch(screen, 200, 200, true);
    director.HandleInput();
    Touch(screen, 375, 200, true); // 175 across at a half: 87.5 degrees about the camera's y
    director.HandleInput();
    mw::Camera3D turned;
    turned.RotateLocal(mw::Quaternion(V(0, 1, 0), FixedPoint(87.5)));
    EXPECT_EQ(turned.m_Transformable.m_ZAxis, camera.m_Transformable.m_ZAxis);
    EXPECT_GT(std::fabs(camera.m_Transformable.m_ZAxis.x.ToDouble()), 0.99);
    Touch(screen, 375, 150, true); // 50 up: -25 degrees about the camera's x
    director.HandleInput();
    turned.RotateLocal(mw::Quaternion(V(1, 0, 0), FixedPoint(-25)));
    EXPECT_EQ(turned.m_Transformable.m_ZAxis, camera.m_Transformable.m_ZAxis);
    EXPECT_EQ(FixedPoint(), director.m_Yaw);
}

TEST(TargetDirectorTest, TheYawClosesTheShorterWayAndNeverOvershoots) {
    mw::Camera3D camera;
    mw::Transformable target;
    target.m_ZAxis = V(std::sin(10 * M_PI / 180), 0, std::cos(10 * M_PI / 180));
    mwfw::TargetDirector director;
    director.Update(100); // no camera, no target: nothing
    EXPECT_EQ(FixedPoint(), director.m_Yaw);
    director.SetCamera(&camera);
    director.Update(100);
    EXPECT_EQ(FixedPoint(), director.m_Yaw);
    director.m_pTarget = &target;

    director.m_Yaw = FixedPoint(350);
    director.Update(100); // 20 degrees to go at 4 a second: about 8 now
    EXPECT_NEAR(358.0, director.m_Yaw.ToDouble(), 0.05);
    director.m_Yaw = FixedPoint(350);
    director.Update(250); // a step of 20 or more snaps, through 360
    EXPECT_NEAR(10.0, director.m_Yaw.ToDouble(), 0.01);
    director.Update(1000);
    EXPECT_NEAR(10.0, director.m_Yaw.ToDouble(), 0.01);
    director.m_Yaw = FixedPoint(100);
    director.Update(100); // 90 the other way: about -36
    EXPECT_NEAR(64.0, director.m_Yaw.ToDouble(), 0.05);
}

TEST(TargetDirectorTest, TheCameraStandsAtTheTargetTurnedTiltedAndOffset) {
    mw::Camera3D camera;
    mw::Transformable target;
    target.SetPosition(V(3, 1, -2));
    mwfw::TargetDirector director;
    director.SetCamera(&camera);
    director.m_pTarget = &target;
    director.m_Tilt = FixedPoint();
    director.m_CameraOffset = V(0, 0, 5);
    director.Update(33); // heading 0: no turn
    ExpectNear(V(3, 1, 3), camera.m_Transformable.m_Position);
    ExpectNear(V(0, 0, -1), -camera.m_Transformable.m_ZAxis);

    director.m_Tilt = FixedPoint(13);
    director.m_CameraOffset = Vector3();
    director.Update(33);
    ExpectNear(V(3, 1, -2), camera.m_Transformable.m_Position);
    EXPECT_NEAR(std::sin(13 * M_PI / 180), std::fabs(camera.m_Transformable.m_ZAxis.y.ToDouble()), 0.01);

    // The horizontal unit direction from the camera to the offset point.
    Vector3 direction, offsetWorld;
    director.m_CameraOffset = V(0, 0, 5);
    camera.SetPosition(V(3, 4, 13));
    director.GetCameraDir(direction, offsetWorld);
    ExpectNear(V(0, 0, 5), offsetWorld);
    ExpectNear(V(0, 0, -1), direction);
    camera.SetPosition(V(3, 1, 3)); // exactly at the offset point
    director.GetCameraDir(direction, offsetWorld);
    EXPECT_EQ(V(0, 0, -1), direction);
    director.m_pTarget = nullptr; // without a target the offset is a point of its own
    camera.SetPosition(V(-4, 0, 5));
    director.GetCameraDir(direction, offsetWorld);
    ExpectNear(V(1, 0, 0), direction);
}

TEST(TargetDirectorTest, DebugLinesLeaveTheArrayOffAndTheColourBlue) {
    testsupport::HeadlessGL gl(16, 16);
    ASSERT_TRUE(gl.Ok());
    mw::Camera3D camera;
    mw::Transformable target;
    mwfw::TargetDirector director;
    director.SetCamera(&camera);
    director.Draw(); // no target: nothing
    director.m_pTarget = &target;
    director.m_CameraOffset = V(0, 1, 4);
    glEnableClientState(GL_VERTEX_ARRAY);
    director.Draw();
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLfloat colour[4];
    glGetFloatv(GL_CURRENT_COLOR, colour);
    EXPECT_FLOAT_EQ(0, colour[0]);
    EXPECT_FLOAT_EQ(1, colour[2]);
    mwfw::ChaseDirector chase; // holds its camera and does nothing else
    chase.SetCamera(&camera);
    const Vector3 before = camera.m_Transformable.m_Position;
    chase.HandleInput();
    chase.Update(33);
    EXPECT_EQ(&camera, chase.GetCamera());
    EXPECT_EQ(before, camera.m_Transformable.m_Position);
}
