/*
 * Checks that the screen orientation turns the projection, the drawn frame and the touch mapping
 * in the same way. The matrix tests build the expected projection with plain GL calls and compare
 * it with the one the engine loaded. The last test draws a small square through the window
 * manager, looks for it in the device corner that belongs to the orientation, and maps a pixel of
 * that corner back to virtual coordinates.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "engine/screen/Window.h"
#include "engine/screen/WindowManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

namespace {

using mw::FixedPoint;
using mw::Vector2;
using testsupport::Image;
using testsupport::Rgba;

struct Matrix {
    GLfixed m[16];
};

Matrix CurrentProjection() {
    Matrix p;
    // Reads the matrix by name, so the current matrix mode does not matter.
    glGetFixedv(GL_PROJECTION_MATRIX, p.m);
    return p;
}

// The projection that a turn of degrees followed by glOrthox(l, r, b, t, n, f) makes.
Matrix Reference(int degrees, double l, double r, double b, double t, FixedPoint n, FixedPoint f) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // GL applies the call made last to a vertex first, so the box is mapped to clip space by
    // glOrthox and then turned about the centre of the screen.
    if (degrees != 0) glRotatex(FixedPoint(degrees).Raw(), 0, 0, 0x10000);
    glOrthox(FixedPoint(l).Raw(), FixedPoint(r).Raw(), FixedPoint(b).Raw(), FixedPoint(t).Raw(), n.Raw(), f.Raw());
    glMatrixMode(GL_MODELVIEW);
    return CurrentProjection();
}

void ExpectSame(const Matrix& a, const Matrix& b) {
    // Elements must match exactly, with no tolerance for fixed-point rounding.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(a.m[i], b.m[i]) << "element " << i;
}

// Draws a yellow 8 x 8 square at the window's virtual origin, which covers 64 pixels when it is
// neither scaled nor clipped.
class SizedWindow : public mw::Window {
public:
    void Draw() override {
        // GL keeps this pointer after Draw returns, so the array must outlive the call.
        static const GLshort quad[] = {0, 0, 8, 0, 0, 8, 8, 8};
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(2, GL_SHORT, 0, quad);
        glColor4x(0x10000, 0x10000, 0, 0x10000);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

class OrientationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile->screenWidth = 64;
        m_profile->screenHeight = 32;
        mw::ScreenManager::Create();
        // A fatal failure in SetUp keeps the test body from running without a display.
        ASSERT_TRUE(platform::display::IsOpen());
        mw::WindowManager::Create();
    }
    void TearDown() override {
        mw::WindowManager::Destroy();
        mw::ScreenManager::Destroy();
    }
    testsupport::ProfileScope m_profile;
};

TEST_F(OrientationTest, WindowProjectionTurnsAndExchangesTheSize) {
    mw::Screen screen(0, 480, 272, 480, 272);
    SizedWindow window;
    window.SetScreen(&screen);
    const FixedPoint n(0), f(-1000);
    // The quarter turns, 1 and 2, exchange the right and bottom edges, so 480 x 272 becomes 272 x
    // 480; the half turn, 3, keeps them.
    const struct {
        std::uint32_t orientation;
        int degrees;
        double r, b;
    } cases[] = {{0, 0, 480, 272}, {1, -90, 272, 480}, {2, 90, 272, 480}, {3, 180, 480, 272}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        screen.SetOrientation(c.orientation);
        mw::ApplyOrthographicProjection(&window, n, f);
        GLint mode = 0;
        glGetIntegerv(GL_MATRIX_MODE, &mode);
        // Callers go on to load their modelview matrix without choosing the mode again, so the
        // mode has to be left at modelview.
        EXPECT_EQ(mode, GL_MODELVIEW);
        // Taken before Reference runs, because that overwrites the projection.
        const Matrix got = CurrentProjection();
        ExpectSame(got, Reference(c.degrees, 0, c.r, c.b, 0, n, f));
    }
    // A centred origin keeps the size whatever the orientation.
    window.SetCentredOrigin(true);
    screen.SetOrientation(2);
    mw::ApplyOrthographicProjection(&window, n, f);
    const Matrix got = CurrentProjection();
    // Half the size on either side of zero: 480 / 2 = 240 and 272 / 2 = 136, not exchanged
    // although orientation 2 is a quarter turn.
    ExpectSame(got, Reference(90, -240, 240, 136, -136, n, f));
}

TEST_F(OrientationTest, ScreenProjectionUsesTheTurnedMapping) {
    mw::Screen screen(0, 480, 272, 480, 272);
    const FixedPoint n(0), f(-1000);
    screen.SetOrientation(1);
    mw::ApplyOrthographicProjection(&screen, n, f);
    Matrix got = CurrentProjection();
    ExpectSame(got, Reference(-90, 0, 272, 480, 0, n, f));
    screen.SetOrientation(3);
    mw::ApplyOrthographicProjection(&screen, n, f);
    got = CurrentProjection();
    ExpectSame(got, Reference(180, 0, 480, 272, 0, n, f));
}

// The virtual top-left square lands in the device corner that the turn puts it in, and a
// touch on that corner comes back inside the square: drawing and touches agree.
TEST_F(OrientationTest, OrientationTurnsTheDrawnFrameAndTheTouches) {
    mw::Screen* screen = mw::ScreenManager::Get();
    SizedWindow window;
    mw::WindowManager::sm_pInstance->OpenWindow(&window, false);
    // Device pixels count from the top left of the 64 x 32 screen, so orientation 1 puts the
    // square at the top right, 2 at the bottom left and 3 at the bottom right.
    const struct {
        std::uint32_t orientation;
        int cornerX, cornerY;   // a device pixel inside the square
        int otherX, otherY;     // a device pixel of the opposite corner
    } cases[] = {{0, 1, 1, 62, 30}, {1, 62, 1, 1, 30}, {2, 1, 30, 62, 1}, {3, 62, 30, 1, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.orientation);
        screen->SetOrientation(c.orientation);
        mw::WindowManager::sm_pInstance->Clear();
        mw::WindowManager::sm_pInstance->Draw();
        const Image img = testsupport::ReadScreen();
        EXPECT_EQ(img.At(c.cornerX, c.cornerY), (Rgba{255, 255, 0, 255}));
        EXPECT_EQ(img.At(c.otherX, c.otherY), (Rgba{0, 0, 0, 255}));
        // Exactly 8 * 8 pixels, so the turn neither stretched the square nor pushed part of it off
        // the screen.
        EXPECT_EQ(img.Count(Rgba{255, 255, 0, 255}), 64u);
        const Vector2 v = screen->GetVirtualPixelFromDevicePixel(FixedPoint(c.cornerX), FixedPoint(c.cornerY));
        EXPECT_GE(v.x, FixedPoint());
        EXPECT_LT(v.x, FixedPoint(8));
        EXPECT_GE(v.y, FixedPoint());
        EXPECT_LT(v.y, FixedPoint(8));
    }
    // The window is a local of this test while the manager lives until TearDown, so it has to be
    // closed before it goes out of scope.
    mw::WindowManager::sm_pInstance->CloseWindow(&window);
}

} // namespace
