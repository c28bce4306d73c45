// The debug overlay's 3D items: points, lines and rectangles placed through a 3D camera's
// view and projection, read back from the headless context, and the GL matrices left as
// they were.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "engine/debug/DebugOverlay.h"
#include "engine/model/Camera3D.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::Camera3D;
using mw::DebugOverlay;
using mw::FixedPoint;
using mw::Vector3;
using testsupport::Image;
using testsupport::Rgba;

namespace {

// The overlay takes colours as vectors with 1 for a full channel. The Rgba constants below are the
// same colours as they read back, 1 becoming 255.
const Vector3 kRed(FixedPoint(1), FixedPoint(), FixedPoint());
const Vector3 kGreen(FixedPoint(), FixedPoint(1), FixedPoint());
const Vector3 kBlue(FixedPoint(), FixedPoint(), FixedPoint(1));
const Rgba kRedPixel{255, 0, 0, 255};
const Rgba kGreenPixel{0, 255, 0, 255};
const Rgba kBluePixel{0, 0, 255, 255};

Vector3 P(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

typedef std::array<GLfixed, 16> Matrix;

Matrix Read(GLenum which) {
    Matrix m{};
    glGetFixedv(which, m.data());
    return m;
}

GLint Depth(GLenum which) {
    GLint depth = -1;
    glGetIntegerv(which, &depth);
    return depth;
}

// True when the colour shows within a pixel of (x, y).
bool ShownNear(const Image& image, int x, int y, Rgba colour) {
    // The match is exact, so a blended shade does not count. The search asks for x - 1 to x + 1
    // and the same in y, so the point given should lie at least one pixel inside the image.
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (image.At(x + dx, y + dy) == colour) return true;
    return false;
}

class DebugOverlay3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->screenWidth = 480;
        m_profile->screenHeight = 272;
        mw::ScreenManager::Create();
        DebugOverlay::Create();
        // A fatal failure in SetUp keeps the test body from running, which matters because
        // Overlay() dereferences this pointer unchecked.
        ASSERT_NE(nullptr, DebugOverlay::sm_pInstance);
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        DebugOverlay::Destroy();
        mw::ScreenManager::Destroy();
    }
    static DebugOverlay& Overlay() { return *DebugOverlay::sm_pInstance; }

    testsupport::ProfileScope m_profile;
};

} // namespace

// The default lens sees 10 tan 22.5 = 4.142 either side at depth 10, over 240 pixels
// across and 136 down from the centre of the 480 x 272 screen.
TEST_F(DebugOverlay3DTest, ItemsArePlacedThroughTheCamera) {
    Camera3D camera;
    // With the camera at x = 5 the point at x = 7 lies 2 units right of the centre, at 240 + 2 *
    // 57.9 = 355. Were the view ignored, it would land at 240 + 7 * 57.9 = 645, off the screen.
    camera.SetPosition(P(5, 0, 0));
    Overlay().AddPoint3D(false, P(7, 0, -10), &camera, kRed, 3);
    Overlay().AddLine3D(false, P(3, -1, -10), P(7, -1, -10), &camera, kGreen, 1);
    // Drawn flat at the first corner's depth.
    Overlay().AddRect3D(false, P(4, 1, -10), P(6, 2, -5), &camera, kBlue, 1);
    ASSERT_EQ(&camera, Overlay().GetPoints()[0].m_pCamera3D);
    EXPECT_EQ(nullptr, Overlay().GetPoints()[0].m_pCamera);
    Overlay().Draw();

    const Image image = testsupport::ReadScreen();
    const double across = 240 / 4.1421, down = 136 / 4.1421; // pixels per unit at depth 10
    EXPECT_TRUE(ShownNear(image, static_cast<int>(240 + 2 * across), 136, kRedPixel));
    EXPECT_TRUE(ShownNear(image, 240, static_cast<int>(136 + down), kGreenPixel));
    EXPECT_TRUE(ShownNear(image, static_cast<int>(240 - 1.9 * across), static_cast<int>(136 + down), kGreenPixel));
    // The line ends 2 units left of the centre, at pixel 124. 1.9 units (129) is still on it, and
    // 2.2 units (112) is past its end by more than ShownNear's one-pixel tolerance.
    EXPECT_FALSE(ShownNear(image, static_cast<int>(240 - 2.2 * across), static_cast<int>(136 + down), kGreenPixel));
    EXPECT_TRUE(ShownNear(image, static_cast<int>(240 - across), static_cast<int>(136 - 1.5 * down), kBluePixel));
    EXPECT_TRUE(ShownNear(image, 240, static_cast<int>(136 - 2 * down), kBluePixel));
    EXPECT_TRUE(ShownNear(image, 240, static_cast<int>(136 - down), kBluePixel));
    // Halfway between the edges at rows 70 and 103 nothing is blue: the rectangle is an outline,
    // not filled.
    EXPECT_FALSE(ShownNear(image, 240, static_cast<int>(136 - 1.5 * down), kBluePixel));
    EXPECT_TRUE(Overlay().GetPoints().empty());
}

// Both points sit in one list, the screen point queued after the 3D one, so camera matrices left
// loaded would move it away from (20, 30).
TEST_F(DebugOverlay3DTest, ScreenItemsAfterA3DItemStayInScreenPixels) {
    Camera3D camera;
    Overlay().AddPoint3D(true, P(0, 0, -10), &camera, kRed, 3);
    Overlay().AddPoint(false, P(20, 30, 0), nullptr, kGreen, 3);
    Overlay().Draw();
    Image image = testsupport::ReadScreen();
    EXPECT_TRUE(ShownNear(image, 240, 136, kRedPixel));
    EXPECT_TRUE(ShownNear(image, 20, 30, kGreenPixel));

    // The persistent 3D point stays for the next frame, and follows the camera.
    ASSERT_EQ(1u, Overlay().GetPoints().size());
    // The overlay holds the camera's address, not a copy of its view, so moving the camera is
    // enough: the point is now 2 units to its right, at pixel 355.
    camera.SetPosition(P(-2, 0, 0));
    // Without this the first frame's red would still be at the centre and fail the check below.
    glClear(GL_COLOR_BUFFER_BIT);
    Overlay().Draw();
    image = testsupport::ReadScreen();
    EXPECT_FALSE(ShownNear(image, 240, 136, kRedPixel));
    EXPECT_TRUE(ShownNear(image, static_cast<int>(240 + 2 * 240 / 4.1421), 136, kRedPixel));
}

// The same frame with and without 3D items ends with the same matrices and stack depths.
TEST_F(DebugOverlay3DTest, ThreeDItemsLeaveTheMatricesAsTheyWere) {
    Camera3D camera;
    camera.RotateLocal(mw::Quaternion(P(0, 1, 0), FixedPoint(30)));
    mw::ScreenManager::Get()->SetOrientation(1);
    auto frame = [&](bool withItems) {
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glTranslatex(0x10000, 0x20000, 0x30000);
        if (withItems) {
            Overlay().AddPoint3D(false, P(0, 0, -10), &camera, kRed, 2);
            Overlay().AddLine3D(false, P(0, 0, -10), P(1, 1, -10), &camera, kRed, 1);
            Overlay().AddRect3D(false, P(0, 0, -10), P(1, 1, -10), &camera, kRed, 1);
        }
        // Both frames draw this screen point, so the 3D items are the one difference between them.
        Overlay().AddPoint(false, P(1, 1, 0), nullptr, kRed, 1);
        Overlay().Draw();
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        EXPECT_EQ(GL_MODELVIEW, mode);
        return std::array<Matrix, 2>{{Read(GL_PROJECTION_MATRIX), Read(GL_MODELVIEW_MATRIX)}};
    };
    const std::array<Matrix, 2> plain = frame(false);
    // Taken after a complete frame without 3D items, so a push without its pop in the 3D drawing
    // would make the later depths larger.
    const GLint projectionDepth = Depth(GL_PROJECTION_STACK_DEPTH);
    const GLint modelviewDepth = Depth(GL_MODELVIEW_STACK_DEPTH);
    const std::array<Matrix, 2> with3D = frame(true);
    EXPECT_EQ(plain[0], with3D[0]);
    EXPECT_EQ(plain[1], with3D[1]);
    // Equality with the plain frame would also hold if both frames lost the caller's matrix. This
    // compares with the translation by 1, 2, 3 itself, which GL's column order puts in elements 12
    // to 14.
    EXPECT_EQ((Matrix{{0x10000, 0, 0, 0, 0, 0x10000, 0, 0, 0, 0, 0x10000, 0, 0x10000, 0x20000, 0x30000, 0x10000}}),
              with3D[1]);
    EXPECT_EQ(projectionDepth, Depth(GL_PROJECTION_STACK_DEPTH));
    EXPECT_EQ(modelviewDepth, Depth(GL_MODELVIEW_STACK_DEPTH));
}
