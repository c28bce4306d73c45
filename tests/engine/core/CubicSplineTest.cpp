/*
 * Tests the spline's coefficients, its samples inside and outside the normal range, its life cycle
 * and its drawing. Initialize turns points into cubic records a, b, c and d, from which GetSample
 * computes a position; the whole part of the parameter picks the record. The numerical tests
 * compare fixed-point results exactly, and the last test draws into a headless GL context and
 * counts pixels.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include "engine/core/CubicSpline.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::CubicSpline;
using mw::FixedPoint;
using mw::Vector3;

namespace {

const Vector3 kLine[] = {Vector3(0, 0, 0), Vector3(3, 0, 0), Vector3(6, 0, 0)};
const Vector3 kSquare[] = {Vector3(0, 0, 0), Vector3(8, 0, 0), Vector3(8, 8, 2), Vector3(0, 8, 0)};

} // namespace

TEST(CubicSpline, OpenSplineHermiteCoefficientsAndSamples) {
    CubicSpline spline;
    spline.Initialize(kLine, 3, false);
    ASSERT_TRUE(spline.IsInitialized());
    EXPECT_EQ(2u, spline.GetSegmentCount());
    EXPECT_EQ(3u, spline.GetPointCount());
    // Tangents are the distance between the neighbours divided by 3: (6 - 0) / 3 = 2 in the
    // middle. At the ends the point itself replaces the absent neighbour: (3 - 0) / 3 = 1.
    EXPECT_EQ(FixedPoint(1), spline.GetCoefficients(0).b.x);
    EXPECT_EQ(FixedPoint(2), spline.GetCoefficients(1).b.x);
    EXPECT_EQ(FixedPoint(1), spline.GetCoefficients(2).b.x);
    // With a step of 3 and tangents 1 and 2, c is 3 * 3 - 2 * 1 - 2 = 5 and d is -2 * 3 + 1 + 2 =
    // -3.
    EXPECT_EQ(FixedPoint(5), spline.GetCoefficients(0).c.x);
    EXPECT_EQ(FixedPoint(-3), spline.GetCoefficients(0).d.x);
    // The last record of an open spline has no segment.
    EXPECT_EQ(Vector3(), spline.GetCoefficients(2).c);
    EXPECT_EQ(Vector3(), spline.GetCoefficients(2).d);

    // At 0.5 the first record gives 0.5 + 5 * 0.25 - 3 * 0.125 = 1.375; whole numbers hit the
    // points themselves.
    const struct {
        double t;
        double x;
    } samples[] = {{0, 0}, {0.5, 1.375}, {1.0, 3.0}, {2.0, 6.0}};
    for (const auto& s : samples) {
        const Vector3 p = spline.GetSample(FixedPoint(s.t));
        EXPECT_EQ(FixedPoint(s.x), p.x) << s.t;
        EXPECT_EQ(FixedPoint(), p.y) << s.t;
    }
    // Outside 0..point count an open spline carries its end segments on.
    EXPECT_EQ(FixedPoint(1.125), spline.GetSample(FixedPoint(-0.5)).x);
    // The last record has just a and b, so the curve goes on as a straight line: 6 + 1 * 1 = 7,
    // and at 100.5 it is 6 + 98.5.
    EXPECT_EQ(FixedPoint(7), spline.GetSample(FixedPoint(3)).x);
    EXPECT_EQ(FixedPoint(104.5), spline.GetSample(FixedPoint(100.5)).x);
}

TEST(CubicSpline, ClosedSplineRepeatsEveryPointCount) {
    CubicSpline spline;
    spline.Initialize(kSquare, 4, true);
    EXPECT_EQ(4u, spline.GetSegmentCount());
    // The closing segment runs from the last point back to the first.
    EXPECT_EQ(kSquare[3], spline.GetSample(FixedPoint(3)));
    EXPECT_EQ(kSquare[0], spline.GetSample(FixedPoint(4)));
    // The neighbours of the first point wrap around, so the last point serves as the one before
    // it.
    EXPECT_EQ((kSquare[1] - kSquare[3]) / FixedPoint(3), spline.GetCoefficients(0).b);
    // The samples cover the closing segment at 3.5 and a negative value, where -0.5 has to match
    // 3.5.
    const double ts[] = {0, 0.25, 1.5, 2.75, 3.5, -0.5};
    for (double t : ts) {
        EXPECT_EQ(spline.GetSample(FixedPoint(t)), spline.GetSample(FixedPoint(t) + FixedPoint(4))) << t;
    }
}

TEST(CubicSpline, InitialiseOnceResetAndTooFewPoints) {
    CubicSpline spline;
    spline.Initialize(kLine, 3, false);
    // A second Initialize without Reset is ignored, so the open line and its 1.375 sample remain.
    spline.Initialize(kSquare, 4, true);
    EXPECT_FALSE(spline.IsClosed());
    EXPECT_EQ(FixedPoint(1.375), spline.GetSample(FixedPoint(0.5)).x);
    spline.Reset();
    EXPECT_FALSE(spline.IsInitialized());
    EXPECT_EQ(0u, spline.GetSegmentCount());
    spline.Initialize(kSquare, 4, true);
    EXPECT_EQ(4u, spline.GetSegmentCount());
    EXPECT_EQ(kSquare[2], spline.GetSample(FixedPoint(2)));

    const struct {
        const Vector3* points;
        std::uint32_t count;
        bool closed;
    } tooFew[] = {{kLine, 1, false}, {kLine, 1, true}, {kLine, 0, false}, {nullptr, 3, false}};
    // One point makes no segment, even when closed, and a null array is refused whatever its
    // count. Sampling then gives zero, and Draw has to return without the GL context that this
    // test does not create.
    for (const auto& c : tooFew) {
        CubicSpline s;
        s.Initialize(c.points, c.count, c.closed);
        EXPECT_FALSE(s.IsInitialized()) << c.count;
        EXPECT_EQ(Vector3(), s.GetSample(FixedPoint(0.5)));
        s.Draw(4);
    }
}

TEST(CubicSpline, DrawsCurveInRedPointsInWhiteAndHandlesInGreen) {
    testsupport::ProfileScope profile;
    testsupport::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The x variants take 16.16 values, hence the shifts. One unit is one pixel, with y growing
    // downward from the top.
    glOrthox(0, 64 << 16, 64 << 16, 0, -(1 << 16), 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);

    // A wide arch: the handles stay short of most of the red curve.
    const Vector3 arch[] = {Vector3(4, 56, 0), Vector3(32, 8, 0), Vector3(60, 56, 0)};
    CubicSpline spline;
    spline.Initialize(arch, 3, false);
    spline.Draw(8);

    const testsupport::Image img = gl.Read();
    // The limits are loose because the exact pixels depend on how lines are rasterised; they show
    // that the colours are present.
    EXPECT_GT(img.Count({255, 0, 0, 255}), 20u);
    EXPECT_GT(img.Count({0, 255, 0, 255}), 20u);
    EXPECT_GT(img.Count({255, 255, 255, 255}), 0u);
    // Draw has to switch the vertex array off again, or later drawing would inherit it.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    GLfixed width = 0;
    glGetFixedv(GL_LINE_WIDTH, &width);
    // The line width is left at 2, given here in 16.16, so code drawing lines afterwards has to
    // set its own.
    EXPECT_EQ(2 << 16, width);
}
