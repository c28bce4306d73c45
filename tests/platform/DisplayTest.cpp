/*
 * Checks the screen size service and the EGL and OpenGL ES 1.1 display behind TaviOpenGLConfig,
 * first headless and at the end through an SDL window. A test sets the profile, opens a config or
 * a HeadlessGL, paints bands of rows with FillGlRows and compares the pixels read back or captured
 * at a swap. The open display is shared state: configs that overlap use the same context, and it
 * closes with the last of them. Profile changes therefore have to come before the config is built.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/DeviceProfile.h"
#include "platform/display/CDisplayKiv.h"
#include "platform/display/Display.h"
#include "platform/display/TaviOpenGLConfig.h"
#include "tests/support/HeadlessGL.h"

namespace {

using testsupport::HeadlessGL;
using testsupport::Image;
using testsupport::Rgba;

// The profile is shared by the whole process, so it is reset on both sides of a test: a changed
// screen size or backend neither reaches this test nor leaks into the next.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override { platform::ResetProfile(); }
    void TearDown() override { platform::ResetProfile(); }
};

// Fills the rows [y0, y1) of the GL surface (GL rows count from the bottom).
void FillGlRows(int y0, int y1, int w, GLfixed r, GLfixed g, GLfixed b) {
    // glClear obeys the scissor box, so the box picks the rows: y0 = 24 and y1 = 32 give a box 8
    // rows high. Colours are 16.16 fixed point, where 0x10000 is 1.0 and reads back as 255. The
    // scissor test is switched off again so that later clears cover the whole surface.
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, y0, w, y1 - y0);
    glClearColorx(r, g, b, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
}

TEST_F(DisplayTest, ScreenStatsReportHeightFirstFromTheProfile) {
    Vornak::Tavi::CDisplayKiv display;
    const Vornak::Tavi::tDisplayScreenStats* stats = display.GetScreenStats(1);
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->height, 272);
    EXPECT_EQ(stats->width, 480);
    // The device's record: the first u16 is the height.
    std::uint16_t words[2];
    // Copying the first four bytes checks the memory layout itself, which the named fields would
    // hide if their order were swapped.
    std::memcpy(words, stats, sizeof words);
    EXPECT_EQ(words[0], 272);
    EXPECT_EQ(words[1], 480);

    platform::Profile().screenWidth = 800;
    platform::Profile().screenHeight = 480;
    // The display object is older than the profile change, so this shows that the size is looked
    // up on each call and not kept from construction.
    stats = display.GetScreenStats(1);
    EXPECT_EQ(stats->width, 800);
    EXPECT_EQ(stats->height, 480);
}

TEST_F(DisplayTest, HeadlessConfigLeavesCurrentGles11ContextWithAlphaAndDepth) {
    Vornak::Tavi::TaviOpenGLConfig config(2, 14);
    ASSERT_TRUE(config.IsValid());
    EXPECT_STREQ(platform::display::BackendName(), "headless");
    EXPECT_NE(config.GetEGLDisplay(), EGL_NO_DISPLAY);
    EXPECT_NE(config.GetEGLSurface(), EGL_NO_SURFACE);
    // Building the config has already made its context and surface current; the GL queries below
    // need that, as they have no meaning without a current context.
    EXPECT_EQ(config.GetEGLContext(), eglGetCurrentContext());
    EXPECT_EQ(config.GetEGLSurface(), eglGetCurrentSurface(EGL_DRAW));

    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES-CM 1.1"), std::string::npos) << version;
    GLint bits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &bits);
    // EGL may pick a config with more bits than asked for, so the depths are lower bounds and not
    // exact values.
    EXPECT_GE(bits, 8);
    glGetIntegerv(GL_DEPTH_BITS, &bits);
    EXPECT_GE(bits, 16);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // A context's viewport starts at the size of the surface it is first made current on, here the
    // default profile's 480 x 272.
    EXPECT_EQ(viewport[2], 480);
    EXPECT_EQ(viewport[3], 272);
    EXPECT_TRUE(config.SetSwapInterval(1));
}

TEST_F(DisplayTest, ReadBackRunsFromTheTopRow) {
    HeadlessGL gl(64, 32);
    ASSERT_TRUE(gl.Ok());
    FillGlRows(0, 32, 64, 0, 0, 0x10000);      // blue everywhere
    FillGlRows(24, 32, 64, 0x10000, 0, 0);     // red on the top 8 rows (GL counts from the bottom)
    const Image img = gl.Read();
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 32);
    EXPECT_EQ(img.At(0, 0), (Rgba{255, 0, 0, 255}));
    // GL rows 24 to 31 become image rows 0 to 7, so row 7 is the last red one and row 8 the first
    // blue. The count of 64 x 8 = 512 rules out stray red pixels elsewhere.
    EXPECT_EQ(img.At(63, 7), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img.At(0, 8), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.At(63, 31), (Rgba{0, 0, 255, 255}));
    EXPECT_EQ(img.Count(Rgba{255, 0, 0, 255}), 64u * 8u);
}

TEST_F(DisplayTest, ConfigsShareOneSurfaceUntilTheLastCloses) {
    {
        HeadlessGL first(32, 16);
        ASSERT_TRUE(first.Ok());
        const EGLContext context = eglGetCurrentContext();
        {
            // The second config closes at the end of this block, while the first is still open.
            // Drawing and reading back afterwards proves that the shared context outlived it.
            Vornak::Tavi::TaviOpenGLConfig second(2, 14);
            EXPECT_TRUE(second.IsValid());
            EXPECT_EQ(second.GetEGLContext(), context);
        }
        EXPECT_TRUE(platform::display::IsOpen());
        EXPECT_EQ(eglGetCurrentContext(), context);
        FillGlRows(0, 16, 32, 0, 0x10000, 0);
        EXPECT_EQ(first.Read().At(5, 5), (Rgba{0, 255, 0, 255}));
    }
    EXPECT_FALSE(platform::display::IsOpen());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    // A closed display opens again (every test opens and closes its own).
    HeadlessGL again(16, 8);
    ASSERT_TRUE(again.Ok());
    EXPECT_EQ(platform::display::Width(), 16);
}

TEST_F(DisplayTest, ZeroSizedScreenGivesNoContext) {
    // A single zero side is enough to refuse the display; the height keeps its default. The failed
    // config must still answer calls, with no display and a false swap.
    platform::Profile().screenWidth = 0;
    Vornak::Tavi::TaviOpenGLConfig config(2, 14);
    EXPECT_FALSE(config.IsValid());
    EXPECT_EQ(config.GetEGLDisplay(), EGL_NO_DISPLAY);
    EXPECT_FALSE(config.SwapBuffers());
    EXPECT_FALSE(platform::display::IsOpen());
}

TEST_F(DisplayTest, CaptureIsTakenBeforeTheSwap) {
    HeadlessGL gl(32, 16);
    ASSERT_TRUE(gl.Ok());
    std::vector<std::uint8_t> rgba;
    std::uint16_t w = 0, h = 0;
    EXPECT_FALSE(platform::display::TakeCapture(rgba, w, h));

    FillGlRows(0, 16, 32, 0x10000, 0x10000, 0);
    // The request only marks the next swap; the pixels are copied during SwapBuffers, so asking
    // after the swap would miss this frame.
    platform::display::RequestCapture();
    EXPECT_TRUE(gl.Config().SwapBuffers());
    // Painting black after the swap tells the two orders apart: a capture made late would hold 0,
    // 0, 0 in place of the yellow 255, 255, 0.
    FillGlRows(0, 16, 32, 0, 0, 0);   // the next frame starts drawing
    ASSERT_TRUE(platform::display::TakeCapture(rgba, w, h));
    ASSERT_EQ(rgba.size(), 32u * 16u * 4u);
    EXPECT_EQ(rgba[0], 255);
    EXPECT_EQ(rgba[1], 255);
    EXPECT_EQ(rgba[2], 0);
    EXPECT_EQ(platform::display::SwapCount(), 1u);
    // One request, one capture.
    EXPECT_TRUE(gl.Config().SwapBuffers());
    // The first TakeCapture used up the request, so a further swap without a new one leaves
    // nothing to take.
    EXPECT_FALSE(platform::display::TakeCapture(rgba, w, h));
}

// The window backend through SDL: the offscreen video driver that the test environment
// selects, or an X display (Xvfb) when one is there.
// With drawing off the frames go elsewhere: the surface keeps the last frame drawn, the
// swaps still count, the same context draws on when it is back on, and closing with
// drawing off leaves nothing current.
TEST_F(DisplayTest, DrawingOffLeavesTheSurfaceAsLastDrawn) {
    {
        HeadlessGL gl(32, 16);
        ASSERT_TRUE(gl.Ok());
        const EGLContext context = eglGetCurrentContext();
        FillGlRows(0, 16, 32, 0, 0, 0x10000);
        EXPECT_TRUE(gl.Config().SwapBuffers());
        ASSERT_TRUE(platform::display::SetDrawing(false));
        EXPECT_FALSE(platform::display::IsDrawing());
        EXPECT_EQ(eglGetCurrentContext(), context);
        // The context stays current but on a different draw surface, which is how GL calls go on
        // working without touching the real one.
        EXPECT_NE(eglGetCurrentSurface(EGL_DRAW), gl.Config().GetEGLSurface());
        FillGlRows(0, 16, 32, 0x10000, 0, 0);
        EXPECT_TRUE(gl.Config().SwapBuffers());
        EXPECT_EQ(platform::display::SwapCount(), 2u);
        ASSERT_TRUE(platform::display::SetDrawing(true));
        EXPECT_EQ(eglGetCurrentSurface(EGL_DRAW), gl.Config().GetEGLSurface());
        // All 32 x 16 = 512 pixels are still the blue from before the switch; the red frame went
        // to the other surface, though its swap raised the count to 2.
        EXPECT_EQ(gl.Read().Count(Rgba{0, 0, 255, 255}), 32u * 16u) << "a frame drawn with drawing off reached the surface";
        FillGlRows(0, 16, 32, 0, 0x10000, 0);
        EXPECT_EQ(gl.Read().At(31, 15), (Rgba{0, 255, 0, 255}));
        // Left off on purpose, so that gl is destroyed in this state and the checks below see a
        // close with drawing off.
        ASSERT_TRUE(platform::display::SetDrawing(false));
    }
    EXPECT_FALSE(platform::display::IsOpen());
    EXPECT_EQ(eglGetCurrentContext(), EGL_NO_CONTEXT);
    EXPECT_FALSE(platform::display::SetDrawing(false)) << "nothing to switch when closed";
    HeadlessGL again(16, 8);
    ASSERT_TRUE(again.Ok());
    // The off state does not survive a close: a newly opened display draws.
    EXPECT_TRUE(platform::display::IsDrawing());
}

TEST_F(DisplayTest, WindowBackendDrawsThroughAnSdlWindow) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const bool offscreen = driver && std::string(driver) == "offscreen";
    if (!offscreen && !std::getenv("DISPLAY")) GTEST_SKIP() << "no X display and no offscreen SDL driver";
    // With an X display but no session bus, D-Bus keeps what its failed bus search
    // allocated, which the leak checker reports; the test needs no bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    // The last argument 0 above keeps a bus address that is already set. That call and these
    // profile values must precede the config, whose constructor opens the window backend.
    platform::Profile().backend = platform::Backend::Window;
    platform::Profile().screenWidth = 64;
    platform::Profile().screenHeight = 32;
    Vornak::Tavi::TaviOpenGLConfig config(2, 14);
    ASSERT_TRUE(config.IsValid());
    EXPECT_STREQ(platform::display::BackendName(), "window");
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    EXPECT_NE(version.find("OpenGL ES-CM 1.1"), std::string::npos) << version;

    FillGlRows(0, 32, 64, 0, 0, 0x10000);
    FillGlRows(24, 32, 64, 0x10000, 0, 0);
    platform::display::RequestCapture();
    EXPECT_TRUE(config.SwapBuffers());
    Image img;
    // The window path is read through a capture, so the same top-row-first order is checked here:
    // red at row 0, blue at row 31.
    ASSERT_TRUE(platform::display::TakeCapture(img.rgba, img.width, img.height));
    EXPECT_EQ(img.At(0, 0), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(img.At(0, 31), (Rgba{0, 0, 255, 255}));
    const platform::display::WindowEvents events = platform::display::PumpEvents();
    EXPECT_FALSE(events.closeRequested);
}

} // namespace
