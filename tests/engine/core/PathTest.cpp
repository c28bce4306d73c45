/*
 * Tests a path of points read from text and walked by arc length. A fixture reads a three-point
 * path for the plain cases, while the other tests build their own text. Interpolation and speed
 * results are compared as raw 16.16 fixed-point numbers, so the order of operations and the
 * rounding are part of what is checked. Reading appends to the path, and a refused text must leave
 * the path as it was.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/core/GameHost.h"
#include "engine/core/Path.h"
#include "engine/math/Real.h"
#include "tests/support/DebugCapture.h"

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Path;
using mw::Vector2;

namespace {

// Arc lengths 0, 10 and 30: (0, 0) -> (10, 0) -> (10, 20), parameters 0, 100, 200.
const char* const kThreePoints = "3\n"
                                 "0 0  1 0  0 0\n"
                                 "10 0  0 1  100 10\n"
                                 "10 20  0 2  200 30\n"
                                 "2\n"
                                 "50 7\n"
                                 "150 4000000000\n";

// The text holds a point count, then for each point position x y, tangent x y, parameter and arc
// length, then a trigger count and a parameter and id for each trigger. Line breaks carry no
// meaning.
bool Read(Path& path, const std::string& text) {
    std::istringstream in(text);
    return path.Initialise(in);
}

struct State {
    Vector2 position, tangent;
    FixedPoint parameter, arc;
};

State At(Path& path, FixedPoint u) {
    State s;
    path.Interpolate(u, s.position, s.tangent, s.parameter, s.arc);
    return s;
}

class PathTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the bodies can index the points
    // without checking the read again.
    void SetUp() override { ASSERT_TRUE(Read(m_path, kThreePoints)); }
    Path m_path;
};

} // namespace

TEST_F(PathTest, ReadsPointsAndTriggersAsWholeNumbers) {
    ASSERT_EQ(3u, m_path.GetPoints().size());
    const Path::SplinePoint& p = m_path.GetPoints()[2];
    EXPECT_EQ(Vector2(10, 20), p.m_Position);
    EXPECT_EQ(Vector2(0, 2), p.m_Tangent);
    EXPECT_EQ(FixedPoint(200), p.m_Parameter);
    EXPECT_EQ(FixedPoint(30), p.m_ArcLength);
    EXPECT_EQ(FixedPoint(30), m_path.GetArcLength());
    ASSERT_EQ(2u, m_path.GetTriggers().size());
    EXPECT_EQ(FixedPoint(150), m_path.GetTriggers()[1].m_Parameter);
    // Above 2147483647, so the id has to be read as an unsigned number.
    EXPECT_EQ(4000000000u, m_path.GetTriggers()[1].m_Id);

    // A second read appends, its arc lengths going on from the last point's.
    ASSERT_TRUE(Read(m_path, "1 5 5 0 0 0 40 0"));
    // Arc length 40 lies beyond the previous end at 30, so the point is accepted; the trigger
    // count of 0 leaves the two triggers in place.
    EXPECT_EQ(4u, m_path.GetPoints().size());
    EXPECT_EQ(2u, m_path.GetTriggers().size());
}

TEST_F(PathTest, InterpolatesLinearlyWithTheReciprocalOfTheLengthAdded) {
    // u = 0.5: s = 15 in the segment from 10 to 30, f = 5 / 20 + 1 / 30 = raw 18568.
    const State mid = At(m_path, FixedPoint(0.5));
    EXPECT_EQ(10 << 16, mid.position.x.Raw());
    // In raw units 5 / 20 is 16384 and 1 / 30 is 2184, together 18568. Times 20 that is about 5.67
    // and not 5: the added reciprocal moves the result by two thirds of a unit.
    EXPECT_EQ(20 * 18568, mid.position.y.Raw());
    EXPECT_EQ(0, mid.tangent.x.Raw());
    EXPECT_EQ(0x10000 + 18568, mid.tangent.y.Raw());
    EXPECT_EQ((100 << 16) + 100 * 18568, mid.parameter.Raw());
    EXPECT_EQ((10 << 16) + 20 * 18568, mid.arc.Raw());
    EXPECT_EQ(mid.position, m_path.Interpolate(FixedPoint(0.5)));

    // At and beyond the ends the stored point comes back exactly, without the added reciprocal;
    // with it, u = 1.0 would land past the last point.
    const struct {
        const char* what;
        FixedPoint u;
        std::size_t point;
    } ends[] = {
        {"u = 0", FixedPoint(), 0},
        {"u below 0", FixedPoint(-0.25), 0},
        {"u = 1.0", FixedPoint(1), 2},
        {"u above 1.0", FixedPoint(1.5), 2},
    };
    for (const auto& e : ends) {
        const State s = At(m_path, e.u);
        const Path::SplinePoint& p = m_path.GetPoints()[e.point];
        EXPECT_EQ(p.m_Position, s.position) << e.what;
        EXPECT_EQ(p.m_Tangent, s.tangent) << e.what;
        EXPECT_EQ(p.m_Parameter, s.parameter) << e.what;
        EXPECT_EQ(p.m_ArcLength, s.arc) << e.what;
    }
}

TEST(Path, SearchFindsTheSegmentOfEveryDistance) {
    // Nine points with uneven arc lengths; each position's x is its arc length, so the
    // result is s + L / (step * L) away from the segment start.
    const int arcs[] = {0, 1, 3, 7, 8, 20, 21, 40, 64};
    std::ostringstream text;
    text << 9 << ' ';
    for (int a : arcs) text << a << " 0 0 0 0 " << a << ' ';
    text << 0;
    Path path;
    ASSERT_TRUE(Read(path, text.str()));
    // Leaves out 0 and 64, where the end points are returned without the reciprocal.
    for (int s = 1; s < 64; ++s) {
        // A plain scan serves as the reference for the path's own search. Segments include their
        // start and exclude their end, so s = 7 belongs to 7..8 and not to 3..7.
        std::size_t seg = 0;
        while (!(s >= arcs[seg] && s < arcs[seg + 1])) ++seg;
        const FixedPoint u = FixedPoint(s) / FixedPoint(64);
        const FixedPoint dist = u * FixedPoint(64);
        // Repeats the path's fixed-point steps in the same order, since the comparison is exact.
        // For s = 30 the segment is 21..40, f = 9 / 19 + 1 / 64, and x comes to about 30.3.
        const FixedPoint f = (dist - FixedPoint(arcs[seg])) / FixedPoint(arcs[seg + 1] - arcs[seg]) +
                             FixedPoint(1) / FixedPoint(64);
        const FixedPoint x = FixedPoint(arcs[seg]) + FixedPoint(arcs[seg + 1] - arcs[seg]) * f;
        EXPECT_EQ(x, path.Interpolate(u).x) << "s = " << s;
    }
}

TEST(Path, SpeedAndEasing) {
    mw::GameHost::Create();
    // The speed results depend on the host's frame ticks, so the test sets them itself: 2 here and
    // 1 further down.
    mw::GameHost::s_pGameHost->m_FrameTicks = 2;
    Path path;
    ASSERT_TRUE(Read(path, "2 0 0 0 0 0 0  30 0 0 0 0 30  0"));
    // (1.0 * 1.0) / (2 * raw 0x444) is raw 1966560, a little above 30.
    EXPECT_EQ(65552, path.GetParameterAtConstantSpeed(FixedPoint(1), FixedPoint(1)).Raw());
    EXPECT_EQ(0, path.GetParameterAtConstantSpeed(FixedPoint(), FixedPoint(1)).Raw());

    // At u = 0 the eased value is (1.1 - cos 0) / 2, raw (0x11999 - 0x10000) / 2 = 3276. The
    // sudden form is 2 * u minus the eased value, hence -3276.
    EXPECT_EQ(3276, path.GetParameterWithEaseInOut(FixedPoint(), FixedPoint(1)).Raw());
    EXPECT_EQ(-3276, path.GetParameterWithSuddenInOut(FixedPoint(), FixedPoint(1)).Raw());
    // Half way (u = 0.5, cos 90 = 0): 1.1 / 2.
    mw::GameHost::s_pGameHost->m_FrameTicks = 1;
    // Fifteen frames' worth of seconds: at speed 1 over length 30 that gives 15 / 30 = 0.5.
    const FixedPoint half = FixedPoint(15) * FP_RAW(0x444);
    const FixedPoint u = path.GetParameterAtConstantSpeed(half, FixedPoint(1));
    const FixedPoint eased = path.GetParameterWithEaseInOut(half, FixedPoint(1));
    EXPECT_EQ((FP_RAW(0x11999) - mw::cos(u * FixedPoint(180))) / FixedPoint(2), eased);
    EXPECT_NEAR(0.55, eased.ToDouble(), 0.01);
    EXPECT_EQ(FixedPoint(2) * u - eased, path.GetParameterWithSuddenInOut(half, FixedPoint(1)));
    mw::GameHost::Destroy();
}

TEST(Path, MalformedTextIsRefusedAndLeavesThePathAsItWas) {
    const struct {
        const char* what;
        const char* text;
        const char* line;
    } cases[] = {
        {"empty", "", "no point count"},
        {"not a number", "abc", "no point count"},
        {"no points", "0 0", "bad point count"},
        {"negative count", "-3 0", "bad point count"},
        {"ends inside a point", "2  0 0 0 0 0 0  5 5", "bad or missing value in point 1 of 2"},
        {"huge count, short text", "2000000000  0 0 0 0 0 0", "bad or missing value in point 1 of 2000000000"},
        {"value beyond 32 bits", "1  0 0 0 0 0 99999999999 0", "bad or missing value in point 0 of 1"},
        {"repeated arc length", "3  0 0 0 0 0 0  1 0 0 0 0 5  2 0 0 0 0 5  0", "arc length does not increase at point 2"},
        {"falling arc length", "2  0 0 0 0 0 9  1 0 0 0 0 3  0", "arc length does not increase at point 1"},
        {"appended arc lengths start again", "2  0 0 0 0 0 -1000  1 0 0 0 0 5  0",
         "arc length does not increase at point 0"},
        {"no trigger count", "1  0 0 0 0 0 0", "no trigger count"},
        {"negative trigger count", "1  0 0 0 0 0 0  -1", "bad trigger count"},
        {"ends inside a trigger", "1  0 0 0 0 0 0  2  5 1  6", "bad or missing value in trigger 1 of 2"},
    };
    for (const auto& c : cases) {
        // Each text is appended to a path that ends at arc length -1000.
        Path path;
        // The low end at -1000 lets rows that start at arc length 0 or 9 pass the check against
        // the last point, so they fail for their own reason. The row that starts at -1000 again is
        // refused at point 0, as equal is not an increase.
        ASSERT_TRUE(Read(path, "1  7 7 0 0 0 -1000  1  3 3"));
        // A fresh capture for each row, so a message from an earlier row cannot satisfy this one.
        testsupport::DebugCapture debug;
        EXPECT_FALSE(Read(path, c.text)) << c.what;
        EXPECT_TRUE(debug.Contains(std::string("Path::Initialise: ") + c.line)) << c.what;
        // Rows that fail in the trigger part have already read a complete point, and still the
        // path keeps its single one: nothing is added until the whole text has been accepted.
        ASSERT_EQ(1u, path.GetPoints().size()) << c.what;
        EXPECT_EQ(Vector2(7, 7), path.GetPoints()[0].m_Position) << c.what;
        EXPECT_EQ(1u, path.GetTriggers().size()) << c.what;
    }
}

TEST(Path, DegeneratePathsInterpolateWithoutReadingOutside) {
    Path empty;
    const State none = At(empty, FixedPoint(0.5));
    EXPECT_EQ(Vector2(), none.position);
    EXPECT_EQ(FixedPoint(), none.arc);
    EXPECT_EQ(FixedPoint(), empty.GetArcLength());
    // Zero length and zero ticks divide by zero: saturated, never a trap.
    (void)empty.GetParameterWithSuddenInOut(FixedPoint(1), FixedPoint(1));

    Path one;
    ASSERT_TRUE(Read(one, "1  4 5 0 0 0 8  0"));
    // One point has no segment to interpolate in, so its position is the result.
    EXPECT_EQ(Vector2(4, 5), one.Interpolate(FixedPoint(0.5)));

    // A second path whose arc lengths start again at 0 is refused: the search relies on
    // them increasing along the whole path.
    Path twice;
    ASSERT_TRUE(Read(twice, kThreePoints));
    // The first arc length, 0, is not above the stored end at 30.
    EXPECT_FALSE(Read(twice, kThreePoints));
    EXPECT_EQ(3u, twice.GetPoints().size());
    EXPECT_EQ(FixedPoint(30), twice.GetArcLength());
}
