// The paint canvas on the headless display: sizes, colour packing, the buffer and texture
// kept in step, the drawing operations read back, and undo.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

#include "CanvasFixture.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "tests/support/CanvasFileWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TileAnimWriter.h"

using namespace canvastest;
using mw::PixelFormat;
using mwfw::Canvas;
using mwfw::CanvasBuffer;

namespace {

// Red sits in the top byte and alpha in the lowest, so this is zero colour with alpha 255.
const std::uint32_t kBlack32 = 0x000000FFu;

class CanvasTest : public CanvasFixture {};

// Red, green, blue and alpha bytes of a layout-0 value within one step of the expected.
::testing::AssertionResult Near(std::uint32_t expected, std::uint32_t actual) {
    // Each byte is compared on its own: 0xFF7F80C0 passes for 0xFF8080BF, while a single byte that
    // is off by two fails the whole value.
    for (int shift = 0; shift < 32; shift += 8) {
        const int e = static_cast<int>((expected >> shift) & 255u), a = static_cast<int>((actual >> shift) & 255u);
        if (std::abs(e - a) > 1)
            return ::testing::AssertionFailure() << std::hex << "expected 0x" << expected << ", got 0x" << actual;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The canvas size stops at the 480 by 272 screen, while the textures follow the requested size
// rounded up to powers of two. A 300 by 200 request keeps its canvas size but gets 512 by 256
// textures; 512 by 512 is cut to 480 by 272 with its textures left at 512 by 512. Zero stays zero.
TEST_F(CanvasTest, InitializeClampsToTheScreenAndSizesTexturesFromTheRequest) {
    const struct {
        std::uint16_t w, h, canvasW, canvasH, textureW, textureH;
    } cases[] = {
        {512, 512, 480, 272, 512, 512},
        {300, 200, 300, 200, 512, 256},
        {256, 256, 256, 256, 256, 256},
        {0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        Canvas& canvas = Make(PixelFormat::eRGB565, c.w, c.h);
        EXPECT_EQ(c.canvasW, canvas.GetWidth());
        EXPECT_EQ(c.canvasH, canvas.GetHeight());
        for (mw::GLTexture* t : {canvas.GetCurrentTexture(), canvas.GetUndoTexture()}) {
            EXPECT_EQ(c.textureW, t->GetWidth());
            EXPECT_EQ(c.textureH, t->GetHeight());
        }
        EXPECT_FALSE(canvas.IsBufferStale());
    }
}

// The expected values differ only in how alpha is stored: eight bits of full alpha fill the low
// byte, four bits give 0x000F, and 5-6-5 has no alpha, so its black is plain 0.
TEST_F(CanvasTest, AFreshCanvasIsOpaqueBlackInEveryLayout) {
    const struct {
        PixelFormat::ePixelFormat format;
        std::uint32_t value;
    } cases[] = {{PixelFormat::eRGBA4444, kBlack32}, {PixelFormat::eRGBA4444_1, 0x000Fu}, {PixelFormat::eRGB565, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Canvas& canvas = Make(c.format, 64, 32);
        // The four corners of the 64 by 32 canvas would expose a fill that stops a row or column
        // short.
        for (int y : {0, 31})
            for (int x : {0, 63}) {
                EXPECT_EQ(c.value, canvas.GetBuffer().Get(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
                EXPECT_EQ(V(0, 0, 0), canvas.GetBufferColor(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y)));
            }
        const Shown shown = Show(*canvas.GetCurrentTexture());
        EXPECT_EQ((Rgba{0, 0, 0, 255}), shown.At(0, 0));
        EXPECT_EQ((Rgba{0, 0, 0, 255}), shown.At(63, 31));
    }
}

// Packing cuts fractions off instead of rounding. Half of 31 is 15.5 and packs as 15, half of 63
// is 31.5 and packs as 31, and half of 255 is 127.5 and packs as 0x7F. Pack is given no alpha and
// writes it as full where the layout has one, so pure green in layout 1 is 0x0F0F.
TEST_F(CanvasTest, ColoursPackAndUnpackPerLayout) {
    const struct {
        std::uint32_t format;
        Vector3 colour;
        std::uint32_t packed;
    } cases[] = {
        {0, kWhite, 0xFFFFFFFFu},
        {1, kWhite, 0xFFFFu},
        {3, kWhite, 0xFFFFu},
        {3, V(0.5, 0.5, 0.5), (15u << 11) | (31u << 5) | 15u},
        {0, V(1, 0.5, 0), 0xFF7F00FFu},
        {1, V(0, 1, 0), 0x0F0Fu},
        {3, kRed, 0xF800u},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.packed, CanvasBuffer::Pack(c.format, c.colour)) << c.format << " " << std::hex << c.packed;
    }
    EXPECT_EQ(kWhite, CanvasBuffer::Unpack(3, 0xFFFF));
    // The alpha digit is 0 here and the colour is still white, so Unpack leaves alpha out of its
    // result.
    EXPECT_EQ(kWhite, CanvasBuffer::Unpack(1, 0xFFF0));
    EXPECT_EQ(V(0, 0, 0), CanvasBuffer::Unpack(0, 0x000000FFu));
    // Unpacking divides by the channel's top level. A half that packed to 15 therefore returns as
    // 15/31, about 0.484, not as 0.5.
    EXPECT_EQ(FixedPoint(15) / FixedPoint(31), CanvasBuffer::Unpack(3, 15u << 11).x);
    // A layout number that Unpack does not know gives black.
    EXPECT_EQ(V(0, 0, 0), CanvasBuffer::Unpack(7, 0xFFFF));
}

TEST_F(CanvasTest, ReadBackChannelsPackBelowTheTopUntil255) {
    // The top level is kept for exactly 255. 254 scales to 14.94 of 15, which rounding to nearest
    // would lift to 15, yet 14 is required.
    EXPECT_EQ(15u, CanvasBuffer::PackReadBackChannel(255, 15));
    EXPECT_EQ(14u, CanvasBuffer::PackReadBackChannel(254, 15));
    EXPECT_EQ(63u, CanvasBuffer::PackReadBackChannel(255, 63));
    EXPECT_EQ(62u, CanvasBuffer::PackReadBackChannel(254, 63));
    EXPECT_EQ(0u, CanvasBuffer::PackReadBackChannel(0, 31));
    // Every level widened the two ways GL does comes back as itself.
    for (std::uint32_t max : {15u, 31u, 63u}) {
        const std::uint32_t bits = max == 15 ? 4 : max == 31 ? 5 : 6;
        for (std::uint32_t v = 0; v <= max; ++v) {
            // Nearest 8-bit value to v * 255 / max. Level 1 of 31 widens to 8, and 8 * 31 / 255 is
            // only 0.97, so a read-back that merely cut off the fraction would lose the level.
            const std::uint32_t rounded = (v * 255u * 2u + max) / (2u * max);
            // Fills the low bits with a copy of the high ones. Level 3 of 31 becomes 24 this way
            // but 25 by rounding, and both must return to 3.
            const std::uint32_t repeated = (v << (8 - bits)) | (v >> (2 * bits - 8));
            EXPECT_EQ(v, CanvasBuffer::PackReadBackChannel(rounded, max)) << max << " " << v;
            EXPECT_EQ(v, CanvasBuffer::PackReadBackChannel(repeated, max)) << max << " " << v;
        }
    }
}

// Every 16-bit value (and a spread of 32-bit ones) sent to the texture reads back as sent,
// so uploads, read-backs and fills agree on one pixel order.
TEST_F(CanvasTest, APictureSurvivesTheTextureInEveryLayout) {
    for (std::uint32_t format : {0u, 1u, 3u}) {
        SCOPED_TRACE(format);
        Canvas& canvas = Make(static_cast<PixelFormat::ePixelFormat>(format));
        std::vector<std::uint32_t> pixels;
        // The 130560 pixels are enough for the low 16 bits of i to pass through all 65536 values.
        // In layout 0 the product wraps at 32 bits, and because the multiplier is odd no two
        // pixels get the same value.
        for (std::uint32_t i = 0; i < 480u * 272u; ++i) pixels.push_back(format == 0 ? i * 2654435761u : i & 0xFFFFu);
        const std::vector<unsigned char> file = testsupport::WriteCanvasImage(format, 480, 272, pixels);
        ASSERT_TRUE(canvas.Load(m_dir.Write("all.bin", file)));
        // The second Undo brings the loaded picture back but leaves the buffer stale, so
        // CaptureBuffer has to fetch the pixels from the texture. Without the pair, the comparison
        // could pass on bytes that Load had put in the buffer.
        canvas.Undo();
        canvas.Undo();
        ASSERT_TRUE(canvas.IsBufferStale());
        canvas.CaptureBuffer();
        // For the 16-bit layouts only the first half of the file's bytes is compared with the
        // buffer.
        const std::size_t compared = format == 0 ? file.size() : file.size() / 2;
        std::size_t mismatches = 0;
        // Differences are counted so that a wrong pixel order gives one failure instead of one for
        // each byte.
        for (std::size_t i = 0; i < compared; ++i) mismatches += canvas.GetBuffer().Bytes()[i] != file[i];
        EXPECT_EQ(0u, mismatches);
        // What the screen shows is the same picture.
        const Shown shown = Show(*canvas.GetCurrentTexture());
        const Vector3 c = canvas.GetBufferColor(7, 9);
        const Rgba at = shown.At(7, 9);
        EXPECT_NEAR(c.x.ToDouble() * 255, at.r, 1.0);
        EXPECT_NEAR(c.y.ToDouble() * 255, at.g, 1.0);
        EXPECT_NEAR(c.z.ToDouble() * 255, at.b, 1.0);
    }
}

// Probes sit just inside and just outside each shape's edge. A line of width 10 along y = 100
// reaches 5 to either side, so row 104 is painted and row 106 is not, and its caps end before x =
// 93 and x = 207. For the zero-length line, (244, 140) lies inside a square of that width but
// outside the octagon.
TEST_F(CanvasTest, DrawingsReadBackWhereTheyWereDrawn) {
    struct Probe {
        int x, y;
        std::uint32_t value;
    };
    const std::uint32_t red = 0xFF0000FFu, green = 0x00FF00FFu, blue = 0x0000FFFFu, white = 0xFFFFFFFFu;
    const struct {
        const char* what;
        std::function<void(Canvas&)> draw;
        std::vector<Probe> probes;
    } cases[] = {
        {"horizontal line with octagonal caps",
         [](Canvas& c) { c.DrawLine(V(100, 100), V(200, 100), FixedPoint(10), kRed, kOpaque, false); },
         {{150, 100, red}, {150, 104, red}, {150, 106, kBlack32}, {97, 100, red}, {93, 100, kBlack32}, {203, 100, red},
          {207, 100, kBlack32}}},
        {"diagonal line",
         [](Canvas& c) { c.DrawLine(V(100, 100), V(150, 150), FixedPoint(6), kGreen, kOpaque, false); },
         {{125, 125, green}, {130, 128, green}, {125, 135, kBlack32}}},
        {"a line from a point to itself is an octagon of the width",
         [](Canvas& c) { c.DrawLine(V(240, 136), V(240, 136), FixedPoint(10), kWhite, kOpaque, false); },
         {{240, 136, white}, {243, 136, white}, {236, 136, white}, {246, 136, kBlack32}, {244, 140, kBlack32}}},
        {"point", [](Canvas& c) { c.DrawPoint(V(10, 10), FixedPoint(4), kBlue, kOpaque, false); },
         {{10, 10, blue}, {11, 11, blue}, {14, 10, kBlack32}}},
        {"triangle",
         [](Canvas& c) { c.DrawSolidTriangle(V(300, 50), V(400, 50), V(350, 150), kBlue, kOpaque, false); },
         {{350, 80, blue}, {300, 140, kBlack32}, {350, 160, kBlack32}}},
        {"a line then a point and a triangle: each draw sets its own arrays",
         [](Canvas& c) {
             c.DrawLine(V(20, 200), V(60, 200), FixedPoint(4), kRed, kOpaque, false);
             c.DrawPoint(V(80, 200), FixedPoint(3), kGreen, kOpaque, false);
             c.DrawSolidTriangle(V(100, 190), V(120, 190), V(110, 210), kBlue, kOpaque, false);
         },
         {{40, 200, red}, {80, 200, green}, {110, 195, blue}}},
        {"clear", [](Canvas& c) { c.Clear(Colour(51 / 255.0, 102 / 255.0, 153 / 255.0), kOpaque); },
         {{0, 0, 0x336699FFu}, {479, 271, 0x336699FFu}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = Make(PixelFormat::eRGBA4444);
        canvas.BeginPaint();
        c.draw(canvas);
        canvas.EndPaint();
        // EndPaint leaves the buffer behind the texture. The first Value call below captures it,
        // which is why the flag is clear after the probes.
        EXPECT_TRUE(canvas.IsBufferStale());
        for (const Probe& p : c.probes) EXPECT_EQ(p.value, Value(p.x, p.y)) << std::hex << p.x << "," << p.y;
        EXPECT_FALSE(canvas.IsBufferStale());
        // The texture, not only the back buffer, holds the drawing.
        const Shown shown = Show(*canvas.GetCurrentTexture());
        for (const Probe& p : c.probes) {
            const Rgba at = shown.At(p.x, p.y);
            // Puts the screen's bytes in layout-0 order, red highest and alpha lowest, so the same
            // probe values serve for buffer and screen.
            EXPECT_EQ(p.value, (std::uint32_t(at.r) << 24) | (at.g << 16) | (at.b << 8) | at.a) << p.x << "," << p.y;
        }
    }
}

// The point at 10 with size 4 reports 6 to 14, and the line of width 3 reports 20 - 3 to 50 + 3
// across. The line runs from right to left, so its ends must be sorted before the rectangle is
// grown.
TEST_F(CanvasTest, EachDrawingReportsItsRectangle) {
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    const struct {
        const char* what;
        std::function<void(Canvas&)> draw;
        mw::Rectangle dirty;
    } cases[] = {
        {"point", [](Canvas& c) { c.DrawPoint(V(10, 10), FixedPoint(4), kBlue, kOpaque, false); },
         mw::Rectangle(FixedPoint(6), FixedPoint(6), FixedPoint(14), FixedPoint(14))},
        {"line, grown by the whole width",
         [](Canvas& c) { c.DrawLine(V(50, 40), V(20, 60), FixedPoint(3), kBlue, kOpaque, false); },
         mw::Rectangle(FixedPoint(17), FixedPoint(37), FixedPoint(53), FixedPoint(63))},
        {"triangle, grown by one",
         [](Canvas& c) { c.DrawSolidTriangle(V(5, 6), V(30, 8), V(12, 40), kBlue, kOpaque, false); },
         mw::Rectangle(FixedPoint(4), FixedPoint(5), FixedPoint(31), FixedPoint(41))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One canvas serves all the cases, so each pass must start with an empty rectangle: the
        // point's left edge of 6 would otherwise remain in the line's result, which expects 17.
        canvas.BeginPaint();
        c.draw(canvas);
        const mw::Rectangle d = canvas.GetRenderTarget().GetDirtyRect();
        canvas.EndPaint();
        EXPECT_EQ(c.dirty.left, d.left);
        EXPECT_EQ(c.dirty.top, d.top);
        EXPECT_EQ(c.dirty.right, d.right);
        EXPECT_EQ(c.dirty.bottom, d.bottom);
    }
}

TEST_F(CanvasTest, AlphaBlendsOverThePictureOrReplacesIt) {
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    const FixedPoint half = FixedPoint::FromRaw(0x8000);
    canvas.BeginPaint();
    canvas.Clear(kWhite, kOpaque);
    // The two lines are 20 rows apart and 6 wide, so neither touches the pixel read for the other.
    canvas.DrawLine(V(10, 10), V(100, 10), FixedPoint(6), kRed, half, false);
    canvas.DrawLine(V(10, 30), V(100, 30), FixedPoint(6), kRed, half, true);
    canvas.EndPaint();
    // Half red over white keeps red at full, takes green and blue to 0.5 (0x80), and gives alpha
    // 0.5 * 0.5 + 1 * 0.5 = 0.75 (0xBF).
    EXPECT_TRUE(Near(0xFF8080BFu, Value(50, 10)));
    // Replace writes colour x alpha with alpha x alpha.
    EXPECT_TRUE(Near(0x80000040u, Value(50, 30)));
}

TEST_F(CanvasTest, ClearReplacesColourAndAlphaAndPutsTheBlendStateBack) {
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    canvas.BeginPaint();
    canvas.Clear(kRed, kOpaque);
    glEnable(GL_BLEND);
    // Additive blending is set on purpose: a Clear that drew with it would keep the red underneath
    // and come out yellow. It also gives the checks below a state to find again afterwards.
    glBlendFunc(GL_ONE, GL_ONE);
    canvas.Clear(Colour(0, 1, 0), FixedPoint::FromRaw(0x8000));
    GLint source = 0, destination = 0;
    glGetIntegerv(GL_BLEND_SRC, &source);
    glGetIntegerv(GL_BLEND_DST, &destination);
    EXPECT_EQ(GL_ONE, source);
    EXPECT_EQ(GL_ONE, destination);
    EXPECT_EQ(GL_TRUE, glIsEnabled(GL_BLEND));
    glDisable(GL_BLEND);
    canvas.EndPaint();
    // No trace of the red: the quad's colour and alpha replaced it.
    EXPECT_TRUE(Near(0x00FF0080u, Value(200, 100)));
}

TEST_F(CanvasTest, DrawingOutsideAPaintingPassIsRefused) {
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    // The capture must exist before the refused calls, or their messages would be missed.
    testsupport::DebugCapture debug;
    canvas.DrawLine(V(10, 10), V(50, 10), FixedPoint(4), kRed, kOpaque, false);
    canvas.Clear(kRed, kOpaque);
    EXPECT_TRUE(debug.Contains("Canvas::DrawLine: not painting"));
    EXPECT_TRUE(debug.Contains("Canvas::Clear: not painting"));
    // A refused call must not mark the buffer stale either, since the texture has not changed.
    EXPECT_FALSE(canvas.IsBufferStale());
    EXPECT_EQ(kBlack32, Value(20, 10));
}

TEST_F(CanvasTest, AnimationStampsTakeThePositionGivenAndKeepTheirOwn) {
    // The file goes below the Title folder that OpenScreen set as the title path, where the data
    // is then looked up by the name Stamp.
    testsupport::SaveTileAnim(m_dir / "Title/AnimData", "Stamp",
                              testsupport::MakeSpriteSpec(16, 16, {{"Idle", 1}}, {0x00FF00FFu}));
    mw::TileAnimData data("Stamp", true, false);
    // Owned here and declared after the data it was created from, so it is destroyed before that
    // data.
    std::unique_ptr<mw::TileAnimation> animation(data.CreateCellAnimation());
    animation->Hold(mw::HashString("Idle"));
    // A position unlike the stamp's shows which one is used: adding the two would move the left
    // edge from 100 to 105.
    animation->SetPosition(V(5, 7, 0));
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    canvas.BeginPaint();
    canvas.DrawAnimation(V(100, 100), animation.get(), FixedPoint());
    // The animation leaves the arrays off; a point after it still draws.
    canvas.DrawPoint(V(200, 200), FixedPoint(2), kRed, kOpaque, false);
    const mw::Rectangle d = canvas.GetRenderTarget().GetDirtyRect();
    canvas.EndPaint();
    EXPECT_EQ(V(5, 7, 0), animation->GetPosition());
    EXPECT_TRUE(animation->m_bTexelInset);
    // The point's rectangle starts near 198, so these edges come from the stamp, whose lower
    // corner is exactly the position given. Its 16 pixels cover 100 to 115, which is why 115 is
    // green below and 117 is black.
    EXPECT_EQ(FixedPoint(100), d.left);
    EXPECT_EQ(FixedPoint(100), d.top);
    EXPECT_EQ(0x00FF00FFu, Value(108, 108));
    EXPECT_EQ(0x00FF00FFu, Value(100, 115));
    EXPECT_EQ(kBlack32, Value(95, 95));
    EXPECT_EQ(kBlack32, Value(117, 108));
    EXPECT_EQ(0xFF0000FFu, Value(200, 200));
}

TEST_F(CanvasTest, UndoShowsTheCachedPictureAndASecondUndoSwapsBack) {
    Canvas& canvas = Make(PixelFormat::eRGB565);
    canvas.BeginPaint();
    canvas.Clear(kRed, kOpaque);
    canvas.EndPaint();
    canvas.CacheUndo();
    canvas.BeginPaint();
    // Covers the lower-left half of the canvas. (10, 10) turns blue while (470, 260) stays red, so
    // the two probes tell the painted picture from the cached one.
    canvas.DrawSolidTriangle(V(0, 0), V(480, 0), V(0, 272), kBlue, kOpaque, false);
    canvas.EndPaint();
    EXPECT_EQ(0x001Fu, Value(10, 10));
    canvas.Undo();
    EXPECT_TRUE(canvas.IsBufferStale());
    // Undo only marks the buffer stale; Value captures it again, so this reads the picture that
    // was swapped in.
    EXPECT_EQ(0xF800u, Value(10, 10));
    EXPECT_EQ(0xF800u, Value(470, 260));
    canvas.Undo();
    EXPECT_EQ(0x001Fu, Value(10, 10));
    EXPECT_EQ(0xF800u, Value(470, 260));
}

TEST_F(CanvasTest, PaintingLeavesTheFrameStateAsItWas) {
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    GLint before[4] = {};
    glGetIntegerv(GL_VIEWPORT, before);
    canvas.BeginPaint();
    // A textured draw inside a pass and a pixel read outside one are the two operations checked
    // for leftover viewport or matrix changes.
    canvas.DrawTexturedLine(V(10, 10), V(60, 60), FixedPoint(8), *canvas.GetUndoTexture(), kOpaque, false);
    canvas.EndPaint();
    canvas.GetPixelColor(3, 3);
    GLint after[4] = {};
    glGetIntegerv(GL_VIEWPORT, after);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(before[i], after[i]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
    // GL holds an error until it is read, so this one check also covers the calls made earlier in
    // the test.
    EXPECT_EQ(GL_NO_ERROR, glGetError());
}
