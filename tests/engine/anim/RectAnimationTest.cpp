// Coloured rectangles: the box, the point test and the two vertex layouts, drawn into the
// headless GL context and read back.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/anim/RectAnimation.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::FixedPoint;
using mw::FP_RAW;
using mw::RectAnimation;
using mw::Vector2;
using mw::Vector3;
using testsupport::Rgba;

namespace {

// Depth defaults to zero, so the same helper serves positions, depths and RGB colours.
Vector3 P(double x, double y, double z = 0) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

} // namespace

// Pins the defaults later tests lean on: they draw filled and opaque without asking for it, and
// read the width of three back from GL.
TEST(RectAnimation, StartsBlackOpaqueFilledWithALineWidthOfThree) {
    RectAnimation rect(FixedPoint(10), FixedPoint(4));
    EXPECT_EQ(Vector3(), rect.GetColor());
    EXPECT_EQ(FixedPoint(1), rect.GetAlpha());
    EXPECT_EQ(FixedPoint(3), rect.GetLineWidth());
    EXPECT_FALSE(rect.GetOutline());
    EXPECT_TRUE(rect.GetVisible());
    EXPECT_EQ(Vector3(), rect.GetPosition());
}

TEST(RectAnimation, BoxIsCentredAndItsEdgesCountAsInside) {
    RectAnimation rect(FixedPoint(10), FixedPoint(4));
    rect.SetPosition(P(100, 50));
    // The stored box is worked out here from the position set above: 100 ± 5 across and 50 ± 2
    // down.
    rect.CalculateBoundingBox();
    EXPECT_EQ(FixedPoint(95), rect.GetBoundingBox().left);
    EXPECT_EQ(FixedPoint(48), rect.GetBoundingBox().top);
    EXPECT_EQ(FixedPoint(105), rect.GetBoundingBox().right);
    EXPECT_EQ(FixedPoint(52), rect.GetBoundingBox().bottom);

    // The smallest step a FixedPoint can take, so the cases below land exactly on an edge or just
    // past it.
    const FixedPoint step = FP_RAW(1);
    const struct {
        Vector2 p;
        bool inside;
    } cases[] = {
        {Vector2(FixedPoint(105), FixedPoint(52)), true},
        {Vector2(FixedPoint(95), FixedPoint(48)), true},
        {Vector2(FixedPoint(105) + step, FixedPoint(52)), false},
        {Vector2(FixedPoint(105), FixedPoint(52) + step), false},
        {Vector2(FixedPoint(95) - step, FixedPoint(50)), false},
        {Vector2(FixedPoint(100), FixedPoint(48) - step), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.inside, rect.ContainsPoint(c.p)) << c.p.x.ToDouble() << "," << c.p.y.ToDouble();
    // ContainsPoint follows a move at once; the engine's hit test stays the base's.
    rect.SetPosition(P(0, 0));
    // No CalculateBoundingBox since the move: around the origin the rectangle spans -5..5 by
    // -2..2, which makes this point a corner.
    EXPECT_TRUE(rect.ContainsPoint(Vector2(FixedPoint(-5), FixedPoint(2))));
    // False even at the rectangle's centre, so HitTest can't stand in for ContainsPoint.
    EXPECT_FALSE(rect.HitTest(Vector2()));

    // Odd raw sizes halve toward minus infinity on both sides.
    RectAnimation odd(FP_RAW(3), FP_RAW(-3));
    // The half size is floored once, then subtracted and added: 3 halves to 1, giving -1 and 1,
    // while -3 halves to -2, giving top 2 and bottom -2. Truncating toward zero would give 1 and
    // -1 for the second pair.
    odd.CalculateBoundingBox();
    EXPECT_EQ(-1, odd.GetBoundingBox().left.Raw());
    EXPECT_EQ(1, odd.GetBoundingBox().right.Raw());
    EXPECT_EQ(2, odd.GetBoundingBox().top.Raw());
    EXPECT_EQ(-2, odd.GetBoundingBox().bottom.Raw());
}

TEST(RectAnimation, VerticesOfBothLayoutsSitAtTheDepth) {
    RectAnimation rect(FixedPoint(10), FixedPoint(4));
    rect.SetPosition(P(100, 50, 7));
    rect.ConfigureVertices();
    // Two triangles sharing the diagonal from (95, 48) to (105, 52), both wound the same way. The
    // array is flat x, y, z, so vertex i starts at i * 3.
    const double filled[6][2] = {{95, 48}, {105, 52}, {95, 52}, {95, 48}, {105, 48}, {105, 52}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(FixedPoint(filled[i][0]), rect.GetVertices()[i * 3]) << i;
        EXPECT_EQ(FixedPoint(filled[i][1]), rect.GetVertices()[i * 3 + 1]) << i;
        EXPECT_EQ(FixedPoint(7), rect.GetVertices()[i * 3 + 2]) << i;
    }
    rect.SetOutline(true);
    // The layout is chosen when the vertices are configured, so they are built again after the
    // switch to outline.
    rect.ConfigureVertices();
    // Five points, the first repeated at the end to close the loop.
    const double loop[5][2] = {{95, 48}, {95, 52}, {105, 52}, {105, 48}, {95, 48}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(FixedPoint(loop[i][0]), rect.GetVertices()[i * 3]) << i;
        EXPECT_EQ(FixedPoint(loop[i][1]), rect.GetVertices()[i * 3 + 1]) << i;
    }
}

TEST(RectAnimation, DrawsFilledOrOutlinedInItsColour) {
    testsupport::ProfileScope profile;
    testsupport::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    testsupport::UseWindowProjection(64, 64);
    // With texturing off, the pixels read back show the rectangle's own colour.
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // 0x10000 is 1.0 in GL's 16.16 format, so untouched pixels read back with alpha 255.
    glClearColorx(0, 0, 0, 0x10000);
    glClear(GL_COLOR_BUFFER_BIT);

    RectAnimation filled(FixedPoint(20), FixedPoint(10));
    filled.SetPosition(P(20, 20));
    filled.SetColor(P(1, 0, 0));
    filled.Draw();
    testsupport::Image img = gl.Read();
    // Centred on (20, 20), the box covers pixels 10..29 by 15..24. The exact count catches a stray
    // or missing row, and the two corner reads below catch a shift.
    EXPECT_EQ(20u * 10u, img.Count(Rgba{255, 0, 0, 255}));
    EXPECT_EQ((Rgba{255, 0, 0, 255}), img.At(10, 15));
    EXPECT_EQ((Rgba{255, 0, 0, 255}), img.At(29, 24));
    EXPECT_TRUE(glIsEnabled(GL_BLEND));

    // Half alpha blends over black.
    glClear(GL_COLOR_BUFFER_BIT);
    filled.SetAlpha(FixedPoint(0.5));
    filled.Draw();
    const Rgba half = gl.Read().At(20, 20);
    // Half of 255 over black is about 128; the margin of 2 allows for rounding in the conversion
    // and the blend.
    EXPECT_NEAR(128, half.r, 2);

    glClear(GL_COLOR_BUFFER_BIT);
    RectAnimation outline(FixedPoint(30), FixedPoint(30));
    outline.SetPosition(P(32, 32));
    outline.SetColor(P(0, 1, 0));
    outline.SetOutline(true);
    outline.Draw();
    GLfixed width = 0;
    glGetFixedv(GL_LINE_WIDTH, &width);
    // GL returns the width in 16.16, so three reads as 3 << 16.
    EXPECT_EQ(3 << 16, width);
    img = gl.Read();
    // The box runs from 17 to 47 both ways, so this samples the left edge and the next line the
    // bottom one, while the centre must stay black.
    EXPECT_EQ((Rgba{0, 255, 0, 255}), img.At(17, 32));
    EXPECT_EQ((Rgba{0, 255, 0, 255}), img.At(32, 47));
    EXPECT_EQ((Rgba{0, 0, 0, 255}), img.At(32, 32));

    // Clears the earlier outline first, or its green pixels would still be counted below.
    glClear(GL_COLOR_BUFFER_BIT);
    outline.SetVisible(false);
    outline.Draw();
    EXPECT_EQ(0u, gl.Read().Count(Rgba{0, 255, 0, 255}));
}
