// The texture and animation brushes stamping strokes on a canvas, read back.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CanvasFixture.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "framework/canvas/AnimationBrush.h"
#include "framework/canvas/Stroke.h"
#include "framework/canvas/TextureBrush.h"
#include "tests/support/TextureFileWriter.h"
#include "tests/support/TileAnimWriter.h"

using namespace canvastest;
using mw::PixelFormat;
using mwfw::AnimationBrush;
using mwfw::Brush;
using mwfw::Canvas;
using mwfw::Stroke;
using mwfw::TextureBrush;

namespace {

// Opaque black as the eight-bit layout reads it, with red in the top byte and alpha in the lowest;
// it is what untouched canvas shows in these tests.
const std::uint32_t kBlack32 = 0x000000FFu;
const std::uint32_t kDistance = 1;

// Records a finished stroke, each point 50 ms after the last. Finishing matters, because a brush
// that catches up with an open stroke waits for more points and does not end.
void MakeStroke(Stroke& stroke, std::vector<mw::Vector2> points) {
    stroke.BeginStroking();
    for (mw::Vector2& p : points) stroke.UpdateStroke(p, 50);
    stroke.EndStroking();
}

mw::Vector2 P(double x, double y) { return mw::Vector2(FixedPoint(x), FixedPoint(y)); }

// Joins the canvas fixture to the brushes. Paint walks a whole stroke inside one BeginPaint and
// EndPaint pair, and SaveChalk supplies the picture for the texture brushes.
class BrushOnCanvasTest : public CanvasFixture {
protected:
    // Walks the stroke one segment per update and reports each update's dirty rectangle to the
    // canvas. The limit of 1000 turns a brush that does not end into a failed check instead of a
    // hang.
    void Paint(Canvas& canvas, Brush& brush, Stroke& stroke) {
        canvas.BeginPaint();
        brush.BeginBrushing();
        for (int i = 0; i < 1000 && !brush.IsEnded(); ++i) {
            brush.UpdateBrushOnStroke(&stroke);
            canvas.Invalidate(brush.GetDirtyRect());
        }
        brush.EndBrushing();
        canvas.EndPaint();
    }
    // Writes a plain white 4 x 4 picture, so a painted pixel depends on the stamp's shape and
    // alpha and not on which texel it met.
    void SaveChalk() {
        testsupport::SaveTextureFile(m_dir / "Title/Textures", "chalk",
                                     testsupport::MakeTextureFileSpec(testsupport::TileAnimImage(4, 4, 0xFFFFFFFFu), 0));
    }
};

} // namespace

// The disc has 32 rim points, numbered from angle 0, and its centre as vertex 32.
TEST_F(BrushOnCanvasTest, TheRoundBrushIsADiscOf32Triangles) {
    TextureBrush brush;
    brush.SetRoundBrush(FixedPoint(8));
    ASSERT_EQ(33, brush.GetStampVertexCount());
    ASSERT_EQ(32, brush.GetStampTriangleCount());
    const std::vector<FixedPoint>& v = brush.GetStampVertices();
    const std::vector<FixedPoint>& t = brush.GetStampTexCoords();
    // Rim point 4 of 32 lies at 45 degrees. Its sine and cosine are 0xB504 in 16.16 fixed point,
    // about 0.7071 cut off, and the radius multiplies that cut value, so the raw number is exact.
    EXPECT_EQ(0xB504 * 8, v[4 * 3].Raw());
    EXPECT_EQ(0xB504 * 8, v[4 * 3 + 1].Raw());
    // Points 16 and 24 lie at 180 and 270 degrees, giving (-8, 0) and a y of -8.
    EXPECT_EQ(FixedPoint(-8), v[16 * 3]);
    EXPECT_EQ(FixedPoint(), v[16 * 3 + 1]);
    EXPECT_EQ(FixedPoint(-8), v[24 * 3 + 1]);
    EXPECT_EQ(FixedPoint(), v[32 * 3]);
    EXPECT_EQ(FixedPoint(1), t[32 * 2]);
    EXPECT_EQ(FixedPoint(2), t[0]); // (1 + 1, 0 + 1): two repeats across the disc
    EXPECT_EQ(FixedPoint(1), t[1]);
    const std::vector<std::uint8_t>& tri = brush.GetStampTriangles();
    // Triangle k joins rim points k and k + 1 to the centre; the last one wraps from 31 back to 0
    // and closes the disc.
    EXPECT_EQ((std::vector<std::uint8_t>{0, 1, 32}), std::vector<std::uint8_t>(tri.begin(), tri.begin() + 3));
    EXPECT_EQ((std::vector<std::uint8_t>{31, 0, 32}), std::vector<std::uint8_t>(tri.end() - 3, tri.end()));
    for (int k = 0; k < 32; ++k) {
        const double x = v[static_cast<std::size_t>(k) * 3].ToDouble(), y = v[static_cast<std::size_t>(k) * 3 + 1].ToDouble();
        EXPECT_NEAR(8.0, std::sqrt(x * x + y * y), 0.001) << k;
    }
}

TEST_F(BrushOnCanvasTest, ATextureBrushPaintsAlongTheStroke) {
    SaveChalk();
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    TextureBrush brush;
    ASSERT_TRUE(brush.SetTextureFromFile("chalk"));
    brush.SetRoundBrush(FixedPoint(3));
    brush.SetAlpha(kOpaque);
    brush.SetDomain(kDistance);
    Stroke stroke;
    MakeStroke(stroke, {P(50, 50), P(100, 50), P(150, 80)});
    Paint(canvas, brush, stroke);
    // With radius 3, the pixels two away from the path are covered, also before the start at (48,
    // 50) and past the end at (152, 80). (125, 65) is the middle of the slanted segment.
    for (auto [x, y] : {std::pair<int, int>{50, 50}, {100, 50}, {100, 52}, {48, 50}, {125, 65}, {152, 80}})
        EXPECT_EQ(0xFFFFFFFFu, Value(x, y)) << x << "," << y;
    // The nearest of these, (100, 55), is still about 4.3 pixels from the slanted segment, so it
    // lies outside the radius of 3.
    for (auto [x, y] : {std::pair<int, int>{100, 55}, {45, 50}, {100, 45}, {125, 75}, {156, 80}})
        EXPECT_EQ(kBlack32, Value(x, y)) << x << "," << y;
}

TEST_F(BrushOnCanvasTest, TextureStampsBlendByTheAlphaLawAndPutTheBlendStateBack) {
    SaveChalk();
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    // Raw 0x8000 is one half, which over black gives a red of about 128.
    const struct {
        FixedPoint alpha;
        std::uint32_t red;
    } cases[] = {{kOpaque, 255}, {FixedPoint::FromRaw(0x8000), 128}};
    int x = 100;
    for (const auto& c : cases) {
        TextureBrush brush;
        ASSERT_TRUE(brush.SetTextureFromFile("chalk"));
        brush.SetRoundBrush(FixedPoint(4));
        brush.SetAlpha(c.alpha);
        // A second stamp at half alpha would blend again and give about 191, so the single stamp
        // is what makes 128 the right answer.
        Stroke stroke; // one pixel, stamped once in the time domain
        MakeStroke(stroke, {P(x, 100), P(x + 0.5, 100.5)});
        // An unusual blend state is set on purpose, to be found again after painting.
        glBlendFunc(GL_ONE, GL_ONE);
        Paint(canvas, brush, stroke);
        GLint source = 0;
        glGetIntegerv(GL_BLEND_SRC, &source);
        EXPECT_EQ(GL_ONE, source);
        // Ordinary blending returns before the next case; the 50 pixels between cases keep the
        // stamps of radius 4 apart.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        EXPECT_NEAR(static_cast<int>(c.red), static_cast<int>(Value(x, 100) >> 24), 1);
        x += 50;
    }
}

// The rectangle is the stamp's centre plus and minus the radius: 100 - 8 = 92 to 108 across and 42
// to 58 down. With the scale of 3 counted it would start at 76. Both points fall in one pixel, so
// there is just one stamp.
TEST_F(BrushOnCanvasTest, TextureExitRectanglesIgnoreTheScale) {
    TextureBrush brush;
    brush.SetRoundBrush(FixedPoint(8));
    brush.SetScale(FixedPoint(3));
    brush.SetAlpha(kOpaque);
    Stroke stroke;
    MakeStroke(stroke, {P(100, 50), P(100.25, 50.25)});
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    Paint(canvas, brush, stroke);
    const mw::Rectangle r = brush.GetExitRect();
    EXPECT_EQ(FixedPoint(92), r.left);
    EXPECT_EQ(FixedPoint(42), r.top);
    EXPECT_EQ(FixedPoint(108), r.right);
    EXPECT_EQ(FixedPoint(58), r.bottom);
    EXPECT_EQ(r.left, brush.GetDirtyRect().left);
}

TEST_F(BrushOnCanvasTest, ResetReleasesTheShapeAndKeepsThePicture) {
    SaveChalk();
    TextureBrush brush;
    ASSERT_TRUE(brush.SetTextureFromFile("chalk"));
    const std::uint32_t picture = brush.GetTexture().GetTextureId();
    EXPECT_NE(0u, picture);
    brush.SetRoundBrush(FixedPoint(5));
    // The second shape replaces the first, and one Reset then leaves no shape at all.
    brush.SetRoundBrush(FixedPoint(6));
    brush.SetAlpha(kOpaque);
    brush.Reset();
    EXPECT_EQ(0, brush.GetStampTriangleCount());
    EXPECT_TRUE(brush.GetStampVertices().empty());
    EXPECT_EQ(picture, brush.GetTexture().GetTextureId());
    // A load that fails keeps the picture already held.
    EXPECT_FALSE(brush.SetTextureFromFile("missing"));
    EXPECT_EQ(picture, brush.GetTexture().GetTextureId());

    // Without a shape, stamps draw nothing.
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    // Reset turned the alpha law off, so it is set again; the black pixel then comes from the
    // missing shape.
    brush.SetAlpha(kOpaque);
    Stroke stroke;
    MakeStroke(stroke, {P(10, 10), P(30, 10)});
    Paint(canvas, brush, stroke);
    EXPECT_EQ(kBlack32, Value(20, 10));
}

// A stamp draws the frame chosen earlier and then picks the next one. The first shows frame 0
// (red), and the looping law then gives 1, 2, 1, 2, so red does not come back.
TEST_F(BrushOnCanvasTest, AnAnimationBrushStampsApartShowingTheFramePickedAtThePreviousStamp) {
    testsupport::SaveTileAnim(m_dir / "Title/AnimData", "Dot",
                              testsupport::MakeSpriteSpec(8, 8, {{"Idle", 3}}, {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu}));
    Canvas& canvas = Make(PixelFormat::eRGBA4444);
    AnimationBrush brush;
    brush.SetAnimFromFile("Dot", 0, mw::HashString("Idle"));
    ASSERT_NE(nullptr, brush.GetAnimation());
    brush.SetDrawOnExitRectMode(true);
    brush.SetDomain(kDistance);
    brush.SetLoopingFrames(0, 2, 1);
    Stroke stroke;
    MakeStroke(stroke, {P(20, 100), P(80, 100)});
    Paint(canvas, brush, stroke);

    // Each stamp's exit rectangle is its 8-pixel frame grown by half on every side.
    const struct {
        // A stamp at 20 covers 20 to 27, and its grown rectangle runs from 16 to 32, so the next
        // stamp falls at 33. The spacing is thus 13 pixels, and a sixth stamp at 85 would lie past
        // the stroke's end at 80.
        int x;
        std::uint32_t colour;
    } stamps[] = {{20, 0xFF0000FFu}, {33, 0x00FF00FFu}, {46, 0x0000FFFFu}, {59, 0x00FF00FFu}, {72, 0x0000FFFFu}};
    for (const auto& s : stamps) {
        EXPECT_EQ(s.colour, Value(s.x + 1, 104)) << s.x;
        EXPECT_EQ(s.colour, Value(s.x + 7, 107)) << s.x;
        EXPECT_EQ(kBlack32, Value(s.x - 1, 104)) << s.x;
    }
    EXPECT_EQ(kBlack32, Value(30, 104));
    EXPECT_EQ(kBlack32, Value(85, 104));
}

TEST_F(BrushOnCanvasTest, AnimationBrushesReleaseWhatTheyMade) {
    testsupport::SaveTileAnim(m_dir / "Title/AnimData", "Dot",
                              testsupport::MakeSpriteSpec(8, 8, {{"Idle", 1}}, {0xFF0000FFu}));
    {
        AnimationBrush brush;
        brush.SetAnimFromFile("Dot", 0, mw::HashString("Idle"));
        brush.SetAnimFromFile("Dot", 0, mw::HashString("Idle")); // the first one goes
        brush.Reset();
        EXPECT_EQ(nullptr, brush.GetAnimation());
        brush.Reset();
    }
    {
        // Stamps of a brush without an animation draw nothing.
        Canvas& canvas = Make(PixelFormat::eRGBA4444);
        AnimationBrush brush;
        Stroke stroke;
        MakeStroke(stroke, {P(10, 10), P(30, 10)});
        Paint(canvas, brush, stroke);
        EXPECT_EQ(kBlack32, Value(20, 10));
        // The brush leaves scope with an animation still loaded, so its destructor has something
        // to release; the block above resets by hand, twice.
        brush.SetAnimFromFile("Dot", 0, mw::HashString("Idle"));
    }
}
