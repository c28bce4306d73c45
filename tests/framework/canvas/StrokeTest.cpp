// Strokes: which pen samples are kept, the distance and time they carry, and reads.
#include <gtest/gtest.h>

#include <vector>

#include "framework/canvas/Stroke.h"

using mw::FixedPoint;
using mw::Vector2;
using mwfw::Stroke;

namespace {

Vector2 P(double x, double y) { return Vector2(FixedPoint(x), FixedPoint(y)); }

std::vector<Stroke::Point> Points(const Stroke& stroke) {
    std::vector<Stroke::Point> points;
    for (std::uint16_t i = 0; i < stroke.GetPointCount(); ++i) {
        Stroke::Point p;
        EXPECT_TRUE(stroke.GetStrokePoint(i, p));
        points.push_back(p);
    }
    return points;
}

} // namespace

TEST(StrokeTest, DistanceToleranceCountsFromTheLastKeptSample) {
    Stroke stroke;
    // Only distance matters here. The pen moves 3 per update: 3 is under the tolerance of 4 and is
    // dropped, 6 is kept, and counting restarts from there. Of x = 0, 3, ... 24 the samples 0, 6,
    // 12, 18 and 24 remain.
    stroke.SetStrokeSampleTolerances(FixedPoint(4), FixedPoint());
    stroke.BeginStroking();
    for (int i = 0; i <= 8; ++i) {
        Vector2 pen = P(3 * i, 10);
        stroke.UpdateStroke(pen, 33);
    }
    const std::vector<Stroke::Point> points = Points(stroke);
    ASSERT_EQ(5u, points.size());
    for (std::size_t k = 0; k < points.size(); ++k) {
        EXPECT_EQ(P(6 * k, 10), points[k].m_vPosition) << k;
        EXPECT_EQ(FixedPoint(6 * static_cast<int>(k)), points[k].m_Distance) << k;
        // The newest point is still eMiddle because the stroke has not been ended.
        EXPECT_EQ(k == 0 ? Stroke::eFirst : Stroke::eMiddle, points[k].m_iType) << k;
    }
    Stroke::Accumulation size;
    stroke.GetStrokeSize(size);
    EXPECT_EQ(FixedPoint(24), size.m_Distance);
    EXPECT_EQ(points.back().m_AccumTime, size.m_Time);
}

TEST(StrokeTest, TimeToleranceKeepsEveryFourthUpdateAt33Milliseconds) {
    Stroke stroke;
    // Only time matters here, as the pen stands still. Three updates make 99 ms, just under 0.1 s,
    // and the fourth makes 132 ms and is kept.
    stroke.SetStrokeSampleTolerances(FixedPoint(), FixedPoint(0.1));
    stroke.BeginStroking();
    Vector2 pen = P(5, 5);
    stroke.UpdateStroke(pen, 500); // the first sample ignores the time given
    EXPECT_EQ(FixedPoint(), stroke.GetTime());
    for (int i = 1; i <= 12; ++i) {
        stroke.UpdateStroke(pen, 33);
        EXPECT_EQ(static_cast<std::uint16_t>(1 + i / 4), stroke.GetPointCount()) << i;
    }
    // Each update is truncated to 16.16 before it is added: 33 ms is 2162, so four make 8648,
    // whereas converting 132 ms in one go would give 8650.
    const std::int32_t step = (33 << 16) / 1000;
    const std::vector<Stroke::Point> points = Points(stroke);
    EXPECT_EQ(4 * step, points[1].m_Time.Raw());
    EXPECT_EQ(12 * step, points[3].m_Time.Raw());
    EXPECT_EQ(12 * step, points[3].m_AccumTime.Raw());
}

TEST(StrokeTest, MillisecondsBecomeTruncatedSeconds) {
    const struct {
        std::uint32_t ms;
        std::int32_t raw;
    } cases[] = {{1, 0x41}, {1000, 0x10000}, {40000, 40 << 16}, {4000000, 4000 << 16}, {40000000, 0x7FFFFFFF}};
    for (const auto& c : cases) {
        Stroke stroke;
        stroke.BeginStroking();
        Vector2 pen = P(0, 0);
        // The first update only places the starting sample; the time under test comes with the
        // second.
        stroke.UpdateStroke(pen, 0);
        stroke.UpdateStroke(pen, c.ms);
        EXPECT_EQ(c.raw, stroke.GetTime().Raw()) << c.ms;
    }
}

TEST(StrokeTest, EndingMarksTheLastPointAndReadsStayInsideTheSamples) {
    Stroke stroke;
    Stroke::Accumulation size;
    // A leftover value, to show that an empty stroke overwrites the result with zeros.
    size.m_Distance = FixedPoint(9);
    stroke.GetStrokeSize(size);
    EXPECT_EQ(FixedPoint(), size.m_Distance);
    EXPECT_EQ(FixedPoint(), size.m_Time);
    EXPECT_EQ(0, stroke.GetPointCount());

    stroke.BeginStroking();
    Vector2 pen = P(7, 8);
    stroke.UpdateStroke(pen, 10);
    stroke.EndStroking();
    EXPECT_TRUE(stroke.IsFinished());
    Stroke::Point p;
    ASSERT_TRUE(stroke.GetStrokePoint(0, p));
    // A lone point is both first and last, and ending the stroke makes it eLast.
    EXPECT_EQ(static_cast<std::uint32_t>(Stroke::eLast), p.m_iType);
    // A marker that must survive the failed reads below: a read past the last sample returns false
    // and leaves the output alone.
    p.m_vPosition = P(1, 1);
    EXPECT_FALSE(stroke.GetStrokePoint(1, p));
    EXPECT_FALSE(stroke.GetStrokePoint(299, p));
    EXPECT_EQ(P(1, 1), p.m_vPosition);

    stroke.BeginStroking();
    EXPECT_FALSE(stroke.IsFinished());
    EXPECT_EQ(0, stroke.GetPointCount());
}
