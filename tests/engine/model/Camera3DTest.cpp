// The 3D camera, its frustum and the four helpers: the lens, the current camera, the
// containment tests at the planes' edges, yaw and pitch, and the GL projection and view
// read back with glGetFixedv.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/model/Box.h"
#include "engine/model/Camera3D.h"
#include "engine/model/Frustum.h"
#include "engine/model/GraphicsUtil3D.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"
#include "tests/engine/model/FixedExpect.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using fixedexpect::F;
using fixedexpect::Near;
using fixedexpect::V;
using mw::Box;
using mw::Camera3D;
using mw::FixedPoint;
using mw::Frustum;
using mw::Matrix4;
using mw::Quaternion;
using mw::Vector3;

namespace {

// 0.01 degrees.
const std::int32_t kAngleSteps = 655;

// GLfixed is 16.16 as well, so the values go in as raw bits without conversion. GL returns them
// column by column, the order in which the tests index m: element 14 is the third row of the last
// column.
Matrix4 ReadMatrix(GLenum which) {
    GLfixed values[16];
    glGetFixedv(which, values);
    Matrix4 m;
    for (int i = 0; i < 16; ++i) m.m[i] = mw::FP_RAW(values[i]);
    return m;
}

Matrix4 Transposed(const Matrix4& m) {
    Matrix4 t;
    m.Transpose(t);
    return t;
}

// A point in the camera's own space, with the answer expected of the frustum. One test uses the
// points as they are, another first carries them into the world of a moved camera.
struct PointCase {
    const char* name;
    Vector3 point;
    bool inside;
};

// Just inside and just outside each plane of the default lens seen from the origin: at
// depth 10 the sides are 10 tan 22.5 = 4.142 from the axis.
const PointCase kDefaultLensPoints[] = {
    {"ahead", V(0, 0, -10), true},
    {"behind", V(0, 0, 10), false},
    {"past the far plane", V(0, 0, -1001), false},
    {"on the near plane", V(0, 0, -1), true},
    {"on the far plane", V(0, 0, -1000), true},
    {"before the near plane", V(0, 0, -0.99), false},
    {"inside the left side", V(-4.0, 0, -10), true},
    {"outside the left side", V(-4.3, 0, -10), false},
    {"inside the right side", V(4.0, 0, -10), true},
    {"outside the right side", V(4.3, 0, -10), false},
    {"inside the top", V(0, 4.0, -10), true},
    {"outside the top", V(0, 4.3, -10), false},
    {"inside the bottom", V(0, -4.0, -10), true},
    {"outside the bottom", V(0, -4.3, -10), false},
};

// Draws nothing; the perspective test needs it for the screen set on it.
class TestWindow : public mw::Window {
public:
    void Draw() override {}
};

} // namespace

TEST(Camera3DTest, ANewCameraHasTheDefaultLens) {
    Camera3D camera;
    EXPECT_EQ(F(45), camera.GetFovX());
    EXPECT_EQ(F(45), camera.GetFovY());
    EXPECT_EQ(F(1), camera.GetNearDistance());
    EXPECT_EQ(F(1000), camera.GetFarDistance());
    EXPECT_EQ(FixedPoint(), camera.m_Yaw);
    EXPECT_EQ(FixedPoint(), camera.m_Pitch);
    const Matrix4& p = camera.GetProjection();
    // cot 22.5 = 2.41421; (f + n) / (f - n) = 1.002; 2nf / (f - n) = 2.002.
    EXPECT_TRUE(Near(p.m[0], F(2.41421), 40));
    // Equal to element 0 because both angles are 45: the lens has no aspect ratio of its own.
    EXPECT_TRUE(Near(p.m[5], F(2.41421), 40));
    EXPECT_TRUE(Near(p.m[10], F(-1.002002), 4));
    // This -1 makes clip w equal to -z, so points ahead of the eye get a positive w to be divided
    // by.
    EXPECT_EQ(F(-1), p.m[11]);
    EXPECT_TRUE(Near(p.m[14], F(-2.002002), 4));
    // The remaining elements are exactly zero, with no tolerance: the lens is symmetric about its
    // axis.
    for (int i : {1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15}) EXPECT_EQ(FixedPoint(), p.m[i]) << i;
}

TEST(Camera3DTest, TheFirstCameraStaysCurrentUntilItGoes) {
    // The pointer is static and shared by all cameras, so a camera left alive by an earlier test
    // would spoil the steps below; the assertion stops the test at once.
    ASSERT_EQ(nullptr, Camera3D::sm_pCurrentCamera);
    Camera3D* first = new Camera3D();
    EXPECT_EQ(first, Camera3D::sm_pCurrentCamera);
    Camera3D* second = new Camera3D();
    EXPECT_EQ(first, Camera3D::sm_pCurrentCamera);
    // Deleting a camera that is not current must leave the pointer alone.
    delete second;
    EXPECT_EQ(first, Camera3D::sm_pCurrentCamera);
    Camera3D* third = new Camera3D();
    // Deleting the current camera clears the pointer and does not promote third, which is still
    // alive. Code using the pointer has to cope with null even while cameras exist.
    delete first;
    EXPECT_EQ(nullptr, Camera3D::sm_pCurrentCamera);
    delete third;
    EXPECT_EQ(nullptr, Camera3D::sm_pCurrentCamera);
}

TEST(Camera3DTest, TheDefaultFrustumHoldsWhatTheLensSees) {
    Camera3D camera;
    for (const PointCase& c : kDefaultLensPoints) {
        EXPECT_EQ(c.inside, camera.m_Frustum.ContainsPoint(c.point)) << c.name;
    }
    // The centre lies 11 units behind the near plane at z = -1. A radius of 20 reaches across it
    // and 10.5 does not.
    EXPECT_TRUE(camera.m_Frustum.ContainsSphere(V(0, 0, 10), F(20)));
    EXPECT_FALSE(camera.m_Frustum.ContainsSphere(V(0, 0, 10), F(10.5)));
    // This centre is about 0.15 outside the left plane, so a radius of 0.5 reaches in although the
    // point alone fails.
    EXPECT_TRUE(camera.m_Frustum.ContainsSphere(V(-4.3, 0, -10), F(0.5)));
    // Three units past the far plane, one more than the radius.
    EXPECT_FALSE(camera.m_Frustum.ContainsSphere(V(0, 0, -1003), F(2)));
}

// The planes are tested one at a time, and a different corner may satisfy each of them. That is
// why the box of 2000 each way passes although none of its corners is in view. Touching is not
// enough here, whereas ContainsPoint accepts a point lying on the near plane.
TEST(Camera3DTest, BoxesNeedACornerStrictlyInsideEveryPlane) {
    Camera3D camera;
    struct Case {
        const char* name;
        Vector3 min;
        Vector3 max;
        bool inside;
    };
    const Case cases[] = {
        {"well inside", V(-1, -1, -12), V(1, 1, -8), true},
        {"flat on the near plane", V(-0.1, -0.1, -1), V(0.1, 0.1, -1), false},
        {"on the near plane and behind it", V(-0.1, -0.1, -1), V(0.1, 0.1, 5), false},
        {"straddling the near plane", V(-0.1, -0.1, -2), V(0.1, 0.1, 0), true},
        {"straddling the far plane", V(-1, -1, -1005), V(1, 1, -995), true},
        {"beyond the far plane", V(-1, -1, -1010), V(1, 1, -1001), false},
        {"left of the left side", V(-9, -1, -11), V(-5, 1, -9), false},
        {"across the left side", V(-9, -1, -11), V(-3, 1, -9), true},
        {"around the whole view", V(-2000, -2000, -2000), V(2000, 2000, 2000), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inside, camera.m_Frustum.ContainsAxisAlignedBox(Box(c.min, c.max))) << c.name;
    }
    // Only the corners are read.
    Box box(V(-1, -1, -12), V(1, 1, -8));
    // Writing min and max after construction puts them behind the eye, yet the answer stays true.
    // Code that moves a box has to bring its corners along for the frustum to notice.
    box.min = V(0, 0, 50);
    box.max = V(0, 0, 60);
    EXPECT_TRUE(camera.m_Frustum.ContainsAxisAlignedBox(box));
}

// No refresh is called between the steps: each change to position, rotation or lens must bring
// m_Frustum up to date by itself.
TEST(Camera3DTest, TheFrustumFollowsMovesTurnsAndLensChanges) {
    Camera3D camera;
    camera.SetPosition(V(100, 0, 0));
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(100, 0, -10)));
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(0, 0, -10)));

    // A quarter turn about y points the eye along +x.
    camera.RotateLocal(Quaternion(V(0, 1, 0), F(90)));
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(150, 0, 0)));
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(50, 0, 0)));
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(100, 0, -10)));

    // The eye looks along +x, so local +z points along -x and the eye goes from x = 100 to 70.
    camera.MoveLocal(V(0, 0, 30)); // backwards, along the turned z
    EXPECT_TRUE(Near(camera.m_Transformable.m_Position, V(70, 0, 0), 32));
    // Five units ahead of the new eye, but behind the old one, so planes left at x = 100 would
    // fail this.
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(75, 0, 0)));

    // The far plane now stands at x = 90, which shuts out 95. At x = 80 the depth is 10 and the
    // half height 10 tan 5 = 0.87, so y = 3 is out and y = 0.5 is in.
    camera.SetFrustum(F(10), F(10), F(1), F(20));
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(95, 0, 0)));
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(80, 3, 0)));
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(80, 0.5, 0)));

    // Clears the turn but keeps the position and the narrow lens: the eye looks down -z again from
    // x = 70.
    camera.ClearRotation();
    EXPECT_EQ(FixedPoint(), camera.m_Yaw);
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(70, 0, -10)));
    camera.MoveWorld(V(0, 5, 0));
    EXPECT_TRUE(camera.m_Frustum.ContainsPoint(V(70, 5, -10)));
    // The eye is now at y = 5, so this point lies 5 below the axis, far beyond the 0.87 the lens
    // allows at depth 10.
    EXPECT_FALSE(camera.m_Frustum.ContainsPoint(V(70, 0, -10)));
}

// Yaw runs from +z towards +x and is brought into 0 up to, but not including, 360. For (-2, -2,
// 0.5) the angle is -75.964, which comes out as 284.036.
TEST(Camera3DTest, YawAndPitchOfVectors) {
    struct Case {
        Vector3 v;
        double yaw;
        double pitch;
    };
    const Case cases[] = {
        {V(0, 0, 1), 0, 0},
        {V(1, 0, 0), 90, 0},
        {V(0, 0, -1), 180, 0},
        {V(-1, 0, 0), 270, 0},
        {V(1, 0, 1), 45, 0},
        {V(0, 1, 1), 0, 45},
        {V(0, -1, 0), 0, -90},
        // The larger horizontal component stands for the horizontal length:
        // (3, 3, 1) is measured against x, (1, 3, 3) against z; both give 45.
        {V(3, 3, 1), 71.565, 45},
        {V(1, 3, 3), 18.435, 45},
        {V(-2, -2, 0.5), 284.036, -45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v.x.ToDouble() << ", " << c.v.y.ToDouble() << ", " << c.v.z.ToDouble());
        const FixedPoint yaw = mw::GetVectorYaw(c.v);
        EXPECT_GE(yaw, FixedPoint());
        EXPECT_LT(yaw, F(360));
        // A vertical vector has no heading, so its yaw is held to the range alone and not to a
        // value.
        if (c.v.x != FixedPoint() || c.v.z != FixedPoint()) {
            EXPECT_TRUE(Near(yaw, F(c.yaw), kAngleSteps));
        }
        EXPECT_TRUE(Near(mw::GetVectorPitch(c.v), F(c.pitch), kAngleSteps));
    }
}

TEST(Camera3DTest, TurnsSetYawAndPitchButMovesDoNot) {
    Camera3D camera;
    camera.RotateLocal(Quaternion(V(0, 1, 0), F(90)));
    // The z axis now points along -x, and the eye looks along +x.
    EXPECT_TRUE(Near(camera.m_Yaw, F(270), kAngleSteps));
    EXPECT_TRUE(Near(camera.m_Pitch, F(0), kAngleSteps));
    camera.MoveLocal(V(1, 2, 3));
    EXPECT_TRUE(Near(camera.m_Yaw, F(270), kAngleSteps));

    Camera3D tilted;
    tilted.RotateLocal(Quaternion(V(1, 0, 0), F(30)));
    // Turning by 30 about x carries the z axis to (0, -0.5, 0.866). Yaw and pitch are measured on
    // that axis, not on the direction of view, hence -30.
    EXPECT_TRUE(Near(tilted.m_Yaw, F(0), kAngleSteps));
    EXPECT_TRUE(Near(tilted.m_Pitch, F(-30), kAngleSteps));
    tilted.SetRotation(Quaternion(V(1, 0, 0), F(30)));
    EXPECT_TRUE(Near(tilted.m_Pitch, F(30), kAngleSteps));
}

// 16.16 cannot hold the far plane of a deep lens (its coefficients are about 2n / f), so
// this one ends at 50.
TEST(Camera3DTest, FrustumSetFromAClipMatrixMatchesTheCamera) {
    Camera3D camera;
    camera.SetFrustum(F(45), F(45), F(1), F(50));
    camera.SetPosition(V(3, -2, 40));
    camera.RotateLocal(Quaternion(V(0, 1, 0), F(20)));
    // Read from the right: world to eye by the inverse matrix, then eye to clip. Planes taken from
    // this product are therefore in world space, like the camera's own.
    const Matrix4 clip = camera.GetProjection() * camera.m_Transformable.m_InverseMatrix;
    Frustum fromMatrix;
    // Clip planes are sums and differences of the matrix's rows, while m stores columns one after
    // another. The transpose puts each row in four neighbouring elements.
    fromMatrix.Set(Transposed(clip));
    for (int i = 0; i < 6; ++i) {
        // Unit normals, pointing the same way as the camera's own planes.
        EXPECT_TRUE(Near(fromMatrix.m_Planes[i].normal.magnitude(), F(1), 1024)) << i;
        // A dot product above 0.98 means less than about 11.5 degrees apart. Comparing by index
        // also requires both ways of setting a frustum to keep the planes in the same order.
        EXPECT_GT(fromMatrix.m_Planes[i].normal.dot(camera.m_Frustum.m_Planes[i].normal), F(0.98)) << i;
    }
    for (const PointCase& c : kDefaultLensPoints) {
        // The table's answer for -1000 belongs to the default far plane; this lens ends at 50, so
        // it would not apply. The other answers carry over: -10 lies between 1 and 50, and -1001
        // is still too far.
        if (c.point.z == F(-1) || c.point.z == F(-1000)) continue; // on a plane: rounding decides
        // The table is in eye space, so the camera's forward matrix takes each point to where the
        // moved camera should see it.
        const Vector3 world = camera.m_Transformable.m_Matrix.FastTransformPoint(c.point);
        EXPECT_EQ(c.inside, fromMatrix.ContainsPoint(world)) << c.name;
        EXPECT_EQ(c.inside, camera.m_Frustum.ContainsPoint(world)) << c.name;
    }
}

TEST(Camera3DTest, LookAtTakesTheEyeToTheOriginAndTheTargetDownMinusZ) {
    const Vector3 eye = V(4, 3, 10), target = V(-2, 1, -5);
    FixedPoint out[16];
    mw::CreateLookAtMatrix(out, eye, target, V(0, 1, 0));
    const Matrix4 view(out);
    EXPECT_EQ(F(1), view.m[15]);
    EXPECT_EQ(FixedPoint(), view.m[3]);
    EXPECT_TRUE(Near(view.FastTransformPoint(eye), Vector3(), 64));
    const Vector3 t = view.FastTransformPoint(target);
    // Eye minus target is (6, 2, 15), and the root of 265 is about 16.28. The view keeps lengths,
    // so the target must land that far down -z.
    const double distance = std::sqrt(6.0 * 6 + 2 * 2 + 15 * 15);
    EXPECT_TRUE(Near(t, V(0, 0, -distance), 256));
    // Up stays up: a point above the eye is above the view's centre.
    EXPECT_GT(view.FastTransformPoint(eye + V(0, 1, 0)).y, F(0.9));
}

// Sets up a 480 x 272 screen and clean GL matrices for the tests that read GL back. TearDown runs
// before the members are destroyed, so the screen manager goes while m_profile still exists.
class Camera3DGLTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->screenWidth = 480;
        m_profile->screenHeight = 272;
        mw::ScreenManager::Create();
        ASSERT_NE(nullptr, mw::ScreenManager::Get());
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    void TearDown() override { mw::ScreenManager::Destroy(); }

    testsupport::ProfileScope m_profile;
};

// Orientation turns eye space after the projection is loaded: P x Rz.
TEST_F(Camera3DGLTest, ApplyProjectionLoadsTheLensThenTurnsBySceenOrientation) {
    Camera3D camera;
    const Matrix4& p = camera.GetProjection();
    struct Case {
        std::uint32_t orientation;
        double degrees;
    };
    const Case cases[] = {{0, 0}, {1, -90}, {2, 90}, {3, 180}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        mw::ScreenManager::Get()->SetOrientation(c.orientation);
        glMatrixMode(GL_PROJECTION);
        // The cast relies on FixedPoint being nothing but its 32-bit raw value. The temporary
        // matrix lives until the end of the statement, and GL has copied it by then.
        glLoadMatrixx(reinterpret_cast<const GLfixed*>(fixedexpect::Identity().m));
        glTranslatex(0x50000, 0, 0); // replaced wholly
        camera.ApplyProjection();
        Matrix4 turn;
        turn.SetIdentity();
        const double r = c.degrees * M_PI / 180;
        // A turn about z in column order: sine in element 1, minus sine in element 4. For
        // orientation 1, at -90 degrees, these are -1 and 1.
        turn.m[0] = F(std::cos(r));
        turn.m[1] = F(std::sin(r));
        turn.m[4] = F(-std::sin(r));
        turn.m[5] = F(std::cos(r));
        EXPECT_TRUE(Near(ReadMatrix(GL_PROJECTION_MATRIX), p * turn, 4));
    }
    // Orientation 1: x of eye space comes out as -y on the screen.
    EXPECT_TRUE(Near(ReadMatrix(GL_PROJECTION_MATRIX).m[1], F(0), 4));
}

TEST_F(Camera3DGLTest, ApplyViewMultipliesByTheInverseMatrix) {
    Camera3D camera;
    camera.SetPosition(V(1, 2, 3));
    camera.RotateWorld(Quaternion(V(0, 0, 1), F(30)));
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // A matrix already in place shows that ApplyView multiplies onto it instead of loading over
    // it; the translation must stay on the left of the product.
    glTranslatex(0, 0, F(-5).Raw());
    camera.ApplyView();
    Matrix4 translate;
    translate.CreateTranslation(V(0, 0, -5));
    EXPECT_TRUE(Near(ReadMatrix(GL_MODELVIEW_MATRIX), translate * camera.m_Transformable.m_InverseMatrix, 2));
}

// The perspective helper turns the image before the frustum: Rz x F.
TEST_F(Camera3DGLTest, ApplyPerspectiveProjectionUsesTheWindowsAspect) {
    TestWindow window;
    window.SetScreen(mw::ScreenManager::Get());
    // The angle of 60 is the vertical one: element 5 is cot 30 = 1.732, and element 0 is that
    // divided by 480 / 272, about 0.981.
    const double cotHalf = 1.0 / std::tan(30.0 * M_PI / 180);
    const double aspect = 480.0 / 272.0;
    glMatrixMode(GL_PROJECTION);
    glTranslatex(0x50000, 0, 0);
    mw::ApplyPerspectiveProjection(&window, F(60), F(2), F(100));
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    // The helper leaves the modelview stack selected, so matrix calls after it do not touch the
    // projection. The second call below starts from that mode and must select the projection
    // itself.
    EXPECT_EQ(GL_MODELVIEW, mode);
    Matrix4 m = ReadMatrix(GL_PROJECTION_MATRIX);
    EXPECT_TRUE(Near(m.m[0], F(cotHalf / aspect), 96));
    EXPECT_TRUE(Near(m.m[5], F(cotHalf), 96));
    EXPECT_TRUE(Near(m.m[10], F(-102.0 / 98), 8));
    EXPECT_TRUE(Near(m.m[14], F(-400.0 / 98), 8));
    EXPECT_EQ(F(-1), m.m[11]);
    EXPECT_EQ(FixedPoint(), m.m[12]);

    mw::ScreenManager::Get()->SetOrientation(2);
    mw::ApplyPerspectiveProjection(&window, F(60), F(2), F(100));
    m = ReadMatrix(GL_PROJECTION_MATRIX);
    EXPECT_TRUE(Near(m.m[0], F(0), 4));
    // The order of the product shows here: with Rz on the left the aspect goes into element 1. In
    // the order P x Rz it would be in element 4.
    EXPECT_TRUE(Near(m.m[1], F(cotHalf / aspect), 96));
    EXPECT_TRUE(Near(m.m[4], F(-cotHalf), 96));
}

// The gizmo goes five units ahead of the eye (seen from above here) and the eye stays put.
TEST(Camera3DDrawTest, DrawShowsTheAxesAheadOfTheEye) {
    testsupport::ProfileScope profile;
    testsupport::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Sixteen units across 64 pixels give the four pixels a unit used below.
    glOrthox(F(-8).Raw(), F(8).Raw(), F(-8).Raw(), F(8).Raw(), F(-10).Raw(), F(10).Raw());
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Alpha 0x10000 is 1.0, so an untouched pixel reads back as (0, 0, 0, 255).
    glClearColorx(0, 0, 0, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);

    Camera3D camera;
    camera.RotateLocal(Quaternion(V(0, 1, 0), F(90))); // looking along +x
    const Matrix4 before = camera.m_Transformable.m_Matrix;
    camera.Draw();
    // Four raw steps of slack leave room for rounding, but not for a camera left at a different
    // place.
    EXPECT_TRUE(Near(camera.m_Transformable.m_Matrix, before, 4));
    EXPECT_TRUE(Near(camera.m_Transformable.m_Position, Vector3(), 4));

    // Four pixels a unit: (5, 0) is pixel (52, 32); the eye itself shows nothing.
    const testsupport::Image image = testsupport::ReadScreen();
    const testsupport::Rgba white{255, 255, 255, 255};
    bool ahead = false;
    // One white pixel within two of the expected spot is enough, so the test does not depend on
    // how the lines are rasterised.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) ahead = ahead || image.At(52 + dx, 32 + dy) == white;
    EXPECT_TRUE(ahead);
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), image.At(32, 32));
}
