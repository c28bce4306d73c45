// The stamp brush: the walk of a stroke's segments and the parameter laws, through a brush
// that records its stamps.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <vector>

#include "framework/canvas/Brush.h"
#include "framework/canvas/Stroke.h"
#include "tests/support/ScriptedRandom.h"

using mw::FixedPoint;
using mw::Vector2;
using mw::Vector3;
using mwfw::Brush;
using mwfw::BrushParam;
using mwfw::Stroke;

namespace {

// Domain 1 measures a brush's progress by distance; domain 0, used where no domain is set,
// measures it by time.
const int kDistance = 1;

// One call of DrawBrush: the pixel, with the progress the brush reported at that moment.
struct Stamp {
    int x, y;
    FixedPoint distance, time;
};

// Stands in for a concrete brush: it counts the hook calls and keeps each stamp instead of
// drawing, so the walk and the laws can be checked without a canvas.
class RecordingBrush : public Brush {
public:
    std::vector<Stamp> stamps;
    int pushes = 0, pops = 0, resets = 0, begins = 0;
    // Called at each stamp, to read the laws there.
    std::function<void(RecordingBrush&)> onStamp;
    // Exit rectangle set around each stamp, half this size.
    int exitHalf = -1;

protected:
    void ResetImpl() override { ++resets; }
    void BeginBrushingImpl() override { ++begins; }
    void PushBrushContext() override { ++pushes; }
    void PopBrushContext() override { ++pops; }
    void DrawBrush(FixedPoint x, FixedPoint y) override {
        stamps.push_back({x.ToInt(), y.ToInt(), GetProgress().m_Distance, GetProgress().m_Time});
        // Exit rectangle mode compares the path with this rectangle, so it has to be set by the
        // stamp itself. At the default of -1 it is left alone.
        if (exitHalf >= 0) m_tExitRect = mw::Rectangle(x - FixedPoint(exitHalf), y - FixedPoint(exitHalf), x + FixedPoint(exitHalf), y + FixedPoint(exitHalf));
        // Laws such as looping or random ones move on with each read, so a test reads its law once
        // here, as a drawing brush would.
        if (onStamp) onStamp(*this);
    }
};

Vector2 P(double x, double y) { return Vector2(FixedPoint(x), FixedPoint(y)); }

// Every position kept (no tolerances), 100 ms apart.
void Feed(Stroke& stroke, const std::vector<Vector2>& points, bool finish) {
    // BeginStroking is left to the caller, and finish may be false, so a test can look at the
    // brush while the stroke is still growing.
    for (Vector2 p : points) stroke.UpdateStroke(p, 100);
    if (finish) stroke.EndStroking();
}

// On an open stroke the brush does not end, and there the number of calls is what stops the loop.
void Walk(Brush& brush, Stroke& stroke, int calls = 1000) {
    for (int i = 0; i < calls && !brush.IsEnded(); ++i) brush.UpdateBrushOnStroke(&stroke);
}

} // namespace

TEST(BrushTest, SegmentsAreWalkedPixelByPixelWithBothEndsStamped) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(10, 10), P(14, 12), P(14, 15)}, true);
    RecordingBrush brush;
    brush.SetDomain(kDistance);
    brush.BeginBrushing();
    // Each update takes one segment. The second finishes the stroke, and the third must add
    // nothing.
    brush.UpdateBrushOnStroke(&stroke);
    EXPECT_FALSE(brush.IsEnded());
    brush.UpdateBrushOnStroke(&stroke);
    EXPECT_TRUE(brush.IsEnded());
    brush.UpdateBrushOnStroke(&stroke);

    // The longer axis sets the number of steps: (10, 10) to (14, 12) has 4 steps and 5 stamps, and
    // (14, 12) to (14, 15) has 3 steps and 4 stamps.
    ASSERT_EQ(5u + 4u, brush.stamps.size());
    // The drawing context is pushed and popped once per segment, not once per stamp.
    EXPECT_EQ(2, brush.pushes);
    EXPECT_EQ(2, brush.pops);
    EXPECT_EQ(10, brush.stamps.front().x);
    EXPECT_EQ(10, brush.stamps.front().y);
    // The pixel the segments share is stamped by both.
    EXPECT_EQ(14, brush.stamps[4].x);
    EXPECT_EQ(12, brush.stamps[4].y);
    EXPECT_EQ(14, brush.stamps[5].x);
    EXPECT_EQ(12, brush.stamps[5].y);
    EXPECT_EQ(15, brush.stamps.back().y);
    for (std::size_t i = 1; i < brush.stamps.size(); ++i) {
        // Stamp 5 opens the second segment on the pixel where stamp 4 closed the first, so this
        // pair is not a step of the walk.
        if (i == 5) continue;
        EXPECT_LE(std::abs(brush.stamps[i].x - brush.stamps[i - 1].x), 1) << i;
        EXPECT_LE(std::abs(brush.stamps[i].y - brush.stamps[i - 1].y), 1) << i;
    }
    // Progress: one pixel of distance a step from the segment's start.
    Stroke::Point b;
    // The second segment takes its starting distance and time from the recorded point 1, not from
    // the steps counted along the first segment.
    ASSERT_TRUE(stroke.GetStrokePoint(1, b));
    EXPECT_EQ(FixedPoint(), brush.stamps[0].distance);
    EXPECT_EQ(FixedPoint(3), brush.stamps[3].distance);
    EXPECT_EQ(b.m_Distance, brush.stamps[5].distance);
    EXPECT_EQ(b.m_AccumTime, brush.stamps[5].time);
}

// Both points fall in pixel (10, 10), which leaves no step to walk. Time still passes between
// them, so the time domain stamps once, while the distance domain stamps nothing; the brush ends
// in both.
TEST(BrushTest, ASegmentWithinOnePixelStampsOnceByTimeAndNotAtAllByDistance) {
    for (std::uint32_t domain : {0u, 1u}) {
        Stroke stroke;
        stroke.BeginStroking();
        Feed(stroke, {P(10.2, 10.2), P(10.7, 10.9)}, true);
        RecordingBrush brush;
        brush.SetDomain(domain);
        brush.BeginBrushing();
        Walk(brush, stroke);
        EXPECT_EQ(domain == 0 ? 1u : 0u, brush.stamps.size()) << domain;
        EXPECT_TRUE(brush.IsEnded());
    }
}

// With no point or one point there is no segment. The brush waits as long as the stroke is open,
// since a second point may come, and ends at the first update after EndStroking.
TEST(BrushTest, StrokesOfFewerThanTwoPointsDrawNothingAndEndWhenFinished) {
    Stroke stroke;
    stroke.BeginStroking();
    RecordingBrush brush;
    brush.BeginBrushing();
    brush.UpdateBrushOnStroke(&stroke);
    Feed(stroke, {P(3, 3)}, false);
    brush.UpdateBrushOnStroke(&stroke);
    EXPECT_FALSE(brush.IsEnded());
    stroke.EndStroking();
    brush.UpdateBrushOnStroke(&stroke);
    EXPECT_TRUE(brush.stamps.empty());
    EXPECT_TRUE(brush.IsEnded());
}

TEST(BrushTest, ABrushCaughtUpWithTheStrokeEndsWhenTheStrokeDoes) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 0), P(5, 0)}, false);
    RecordingBrush brush;
    brush.BeginBrushing();
    // The first call stamps x = 0 to 5, and the other four find no new segment and draw nothing.
    Walk(brush, stroke, 5);
    EXPECT_FALSE(brush.IsEnded());
    EXPECT_EQ(6u, brush.stamps.size());
    stroke.EndStroking();
    // The brush learns that the stroke is finished at its next update, which ends it without
    // stamping the last segment again.
    brush.UpdateBrushOnStroke(&stroke);
    EXPECT_TRUE(brush.IsEnded());
    EXPECT_EQ(6u, brush.stamps.size());
    // BeginBrushing makes an ended brush ready for use again, and EndBrushing ends it without any
    // walk.
    brush.BeginBrushing();
    EXPECT_FALSE(brush.IsEnded());
    brush.EndBrushing();
    EXPECT_TRUE(brush.IsEnded());
}

// A stamp at 0 has the rectangle -2 to 2, whose edge still counts as inside, so the next stamp
// comes at 3 and then every 3 pixels. The stamp at 18 reaches 20, so the end of the stroke gets
// none of its own.
TEST(BrushTest, ExitRectangleModeStampsOnlyOnceTheStrokeHasLeftTheLastStamp) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 5), P(20, 5)}, true);
    RecordingBrush brush;
    brush.exitHalf = 2;
    brush.SetDrawOnExitRectMode(true);
    brush.BeginBrushing();
    Walk(brush, stroke);
    std::vector<int> xs;
    for (const Stamp& s : brush.stamps) xs.push_back(s.x);
    EXPECT_EQ((std::vector<int>{0, 3, 6, 9, 12, 15, 18}), xs);
}

TEST(BrushTest, RandomLawsPickOnlyEvenlySpacedValues) {
    RecordingBrush brush;
    // Five values from 0 to 1 lie (1 - 0) / 4 apart, which is raw 0x4000. With 400 draws, missing
    // one of them by chance is practically impossible.
    brush.SetRandomScale(FixedPoint(), FixedPoint(1), 5);
    std::set<std::int32_t> seen;
    for (int i = 0; i < 400; ++i) seen.insert(brush.GetScale().Raw());
    EXPECT_EQ((std::set<std::int32_t>{0, 0x4000, 0x8000, 0xC000, 0x10000}), seen);

    // Here the spacing is (8 - 2) / 3 = 2, and both ends belong to the set.
    brush.SetRandomFrame(2, 8, 4);
    std::set<int> frames;
    for (int i = 0; i < 400; ++i) frames.insert(brush.GetFrame());
    EXPECT_EQ((std::set<int>{2, 4, 6, 8}), frames);

    // Each channel picks its own value, so mixed colours such as (1, 0, 1) are as valid as black
    // and white.
    brush.SetRandomColor(Vector3(), Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1)), 2);
    for (int i = 0; i < 50; ++i) {
        const Vector3& c = brush.GetColor();
        for (FixedPoint v : {c.x, c.y, c.z}) EXPECT_TRUE(v == FixedPoint() || v == FixedPoint(1));
    }
    // A law of fewer than two values has only its minimum.
    for (std::uint16_t steps : {0, 1}) {
        brush.SetRandomRotation(FixedPoint(30), FixedPoint(90), steps);
        EXPECT_EQ(FixedPoint(30), brush.GetRotation()) << steps;
    }
}

// Each value of a random law is one draw of the host's generator below the law's count.
TEST(BrushTest, RandomLawsDrawFromTheHostGenerator) {
    // The scripted draws are used up in order: 4, 0 and 2 for the scales, 3 for the frame, then 1,
    // 0 and 1 for the colour's channels. A scale is draw x 0.25, so 4 gives 1 and 2 gives 0.5.
    testsupport::ScriptedRandom random(1, {4, 0, 2, 3, 1, 0, 1});
    RecordingBrush brush;
    brush.SetRandomScale(FixedPoint(), FixedPoint(1), 5);
    EXPECT_EQ(FixedPoint(1), brush.GetScale());
    EXPECT_EQ(FixedPoint(), brush.GetScale());
    EXPECT_EQ(FixedPoint(0.5), brush.GetScale());
    brush.SetRandomFrame(2, 8, 4);
    // Draw 3 gives 2 + 3 x 2 = 8.
    EXPECT_EQ(8, brush.GetFrame());
    brush.SetRandomColor(Vector3(), Vector3(FixedPoint(1), FixedPoint(1), FixedPoint(1)), 2);
    // One read takes three draws, so the colour is kept in a copy; reading it again for each
    // channel would use up more of the script.
    const Vector3 c = brush.GetColor();
    EXPECT_TRUE(c.x == FixedPoint(1) && c.y == FixedPoint() && c.z == FixedPoint(1));
    brush.SetRandomRotation(FixedPoint(30), FixedPoint(90), 1);
    EXPECT_EQ(FixedPoint(30), brush.GetRotation());
    // The bounds show who drew: three scales below 5, one frame below 4 and three channels below
    // 2. The rotation law with one value adds no entry.
    EXPECT_EQ((std::vector<std::uint32_t>{5, 5, 5, 4, 2, 2, 2}), random.Bounds()) << "a single value draws nothing";
}

TEST(BrushTest, TaperedScaleRampsInAndOutOverTheFinishedStroke) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 10), P(100, 10)}, true);
    RecordingBrush brush;
    brush.SetDomain(kDistance);
    brush.SetTaper(FixedPoint(10), FixedPoint(10));
    // The three values are those at the start, in the middle and at the end; the ramps between
    // them take the 10 pixels at each end set by SetTaper.
    brush.SetTaperedScale(FixedPoint(), FixedPoint(1), FixedPoint());
    std::vector<FixedPoint> scales;
    brush.onStamp = [&](RecordingBrush& b) { scales.push_back(b.GetScale()); };
    brush.BeginBrushing();
    Walk(brush, stroke);
    ASSERT_EQ(101u, scales.size());
    EXPECT_EQ(FixedPoint(), scales[0]);
    // One tenth is raw 0x1999 after cutting off, and that is then multiplied by 5, so the result
    // is 32765 and not an exact half at 32768.
    EXPECT_EQ(5 * 0x1999, scales[5].Raw());
    for (int x : {10, 50, 90}) EXPECT_EQ(FixedPoint(1), scales[static_cast<std::size_t>(x)]) << x;
    // At 95 there are 5 of the last 10 pixels left, which gives one half; the tolerance allows for
    // the cut-off tenth.
    EXPECT_NEAR(0.5, scales[95].ToDouble(), 0.001);
    EXPECT_NEAR(0.0, scales[100].ToDouble(), 0.001);
}

// How far a point is from the end is unknown while the stroke grows. With the end at 96 for now,
// the last 10 pixels begin at 86, so the segment starting at 92 has to wait, while those starting
// at 0 and 50 are drawn.
TEST(BrushTest, WhileTheStrokeGrowsSegmentsThatMayTaperOutWait) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 0), P(50, 0), P(92, 0), P(96, 0)}, false);
    RecordingBrush brush;
    brush.SetDomain(kDistance);
    brush.SetTaper(FixedPoint(10), FixedPoint(10));
    brush.SetTaperedAlpha(FixedPoint(), FixedPoint(1), FixedPoint());
    brush.BeginBrushing();
    Walk(brush, stroke, 5);
    EXPECT_EQ(2, brush.GetSegment());
    // Pixels 0 to 50 make 51 stamps and 50 to 92 make 43, with pixel 50 stamped twice.
    EXPECT_EQ(51u + 43u, brush.stamps.size());
    stroke.EndStroking();
    std::vector<FixedPoint> alphas;
    // Set only now, so that alphas holds the waiting segment alone: 92 to 96, five stamps.
    brush.onStamp = [&](RecordingBrush& b) { alphas.push_back(b.GetAlpha()); };
    Walk(brush, stroke);
    ASSERT_EQ(5u, alphas.size());
    // The stroke ended at 96: 92 and on lie in its last 10 pixels.
    EXPECT_NEAR(0.4, alphas[0].ToDouble(), 0.001);
    // At the end itself nothing of the taper is left, and the alpha is the end value 0.
    EXPECT_NEAR(0.0, alphas[4].ToDouble(), 0.001);
    EXPECT_TRUE(brush.IsEnded());
}

TEST(BrushTest, ZeroTaperLengthsHaveNoRamp) {
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 0), P(10, 0)}, true);
    RecordingBrush brush;
    brush.SetDomain(kDistance);
    // SetTaper is not called, so both lengths are zero. Start, middle and end values differ, so
    // each stamp tells which one it used; on a finished stroke that is the middle value
    // everywhere.
    brush.SetTaperedScale(FixedPoint(2), FixedPoint(1), FixedPoint(3));
    std::vector<FixedPoint> scales;
    brush.onStamp = [&](RecordingBrush& b) { scales.push_back(b.GetScale()); };
    brush.BeginBrushing();
    Walk(brush, stroke);
    ASSERT_EQ(11u, scales.size());
    for (std::size_t i = 0; i < scales.size(); ++i) EXPECT_EQ(FixedPoint(1), scales[i]) << i;
    // While the stroke's size is not known, only its start is the start value.
    Stroke growing;
    growing.BeginStroking();
    Feed(growing, {P(0, 0), P(10, 0)}, false);
    scales.clear();
    brush.BeginBrushing();
    brush.UpdateBrushOnStroke(&growing);
    ASSERT_EQ(11u, scales.size());
    EXPECT_EQ(FixedPoint(2), scales[0]);
    EXPECT_EQ(FixedPoint(1), scales[1]);
}

TEST(BrushTest, LoopingAndSigmaFramesStepAndWrap) {
    RecordingBrush brush;
    // A read steps first and then returns, so the frame 0 it starts from is not seen. After 5 it
    // goes on at 1, not at 0.
    brush.SetLoopingFrames(0, 5, 1);
    std::vector<int> frames;
    for (int i = 0; i < 6; ++i) frames.push_back(brush.GetFrame());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 1}), frames);

    // Sigma: a step at the stroke's first pixel, then one per 5 pixels of distance.
    Stroke stroke;
    stroke.BeginStroking();
    Feed(stroke, {P(0, 0), P(12, 0)}, true);
    brush.SetDomain(kDistance);
    // The new law starts over from frame 0. The 13 stamps at 0 to 12 step at 0, 5 and 10, which
    // gives five 1s, five 2s and three 3s.
    brush.SetSigmaFrames(FixedPoint(5), 0, 3, 1);
    frames.clear();
    brush.onStamp = [&](RecordingBrush& b) { frames.push_back(b.GetFrame()); };
    brush.BeginBrushing();
    Walk(brush, stroke);
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3, 3, 3}), frames);
}

TEST(BrushTest, StrokeDirectionRotationFollowsSegmentsLongerThanOnePixel) {
    const struct {
        Vector2 from, to;
        double degrees;
    } cases[] = {
        {P(10, 10), P(12, 10), -90},
        {P(10, 10), P(10, 8), 0},
        {P(10, 10), P(10.5, 10.5), 0}, // too short: the previous value stays
        {P(10, 10), P(8, 10), 90},
        {P(10, 10), P(10, 13), -180},
    };
    // One brush serves all cases, so their order matters: the short segment must show the 0 left
    // by the case before it. The time domain matters too, because by distance that segment would
    // have no stamp and the law would not be read.
    RecordingBrush brush;
    brush.SetStrokeDirectionRotation(FixedPoint());
    for (const auto& c : cases) {
        Stroke stroke;
        stroke.BeginStroking();
        Feed(stroke, {c.from, c.to}, true);
        FixedPoint rotation;
        brush.onStamp = [&](RecordingBrush& b) { rotation = b.GetRotation(); };
        brush.BeginBrushing();
        Walk(brush, stroke);
        EXPECT_NEAR(c.degrees, rotation.ToDouble(), 0.01) << c.to.x.ToDouble() << "," << c.to.y.ToDouble();
    }
}

TEST(BrushTest, ColourLawsGiveConstantRainbowAndRandomHues) {
    RecordingBrush brush;
    const Vector3 orange(FixedPoint(1), FixedPoint(0.5), FixedPoint());
    brush.SetColor(orange);
    EXPECT_EQ(orange, brush.GetColor());

    // The hue steps before it is used: from 0 it goes to 120 (green), 240 (blue), 360, which is
    // red again, and back to green.
    brush.SetLoopingRainbow(Vector3(FixedPoint(), FixedPoint(1), FixedPoint(1)), FixedPoint(120));
    const Vector3 expected[4] = {Vector3(FixedPoint(), FixedPoint(1), FixedPoint()),
                                 Vector3(FixedPoint(), FixedPoint(), FixedPoint(1)),
                                 Vector3(FixedPoint(1), FixedPoint(), FixedPoint()),
                                 Vector3(FixedPoint(), FixedPoint(1), FixedPoint())};
    for (const Vector3& e : expected) EXPECT_EQ(e, brush.GetColor());

    // The three hues are 0, 120 and 240, pure red, green and blue. Green is thus either 0 or full;
    // a hue between them such as 30 would show as a value in the middle.
    brush.SetRandomHue(Vector3(FixedPoint(), FixedPoint(1), FixedPoint(1)), FixedPoint(0), FixedPoint(240), 3);
    std::set<std::int32_t> greens;
    for (int i = 0; i < 100; ++i) {
        const Vector3 c = brush.GetColor();
        EXPECT_EQ(FixedPoint(1), std::max({c.x, c.y, c.z}));
        greens.insert(c.y.Raw());
    }
    EXPECT_EQ((std::set<std::int32_t>{0, 0x10000}), greens);
    EXPECT_EQ(static_cast<std::uint32_t>(BrushParam::eRandomHue), brush.GetColorParam().m_eMode);
}

TEST(BrushTest, ResetTurnsEveryLawOffAndResetsTheConcreteBrush) {
    RecordingBrush brush;
    brush.SetScale(FixedPoint(2));
    brush.SetAlpha(FixedPoint(1));
    brush.SetDomain(kDistance);
    brush.SetTaper(FixedPoint(4), FixedPoint(5));
    brush.SetDrawOnExitRectMode(true);
    brush.Reset();
    // Reset calls the concrete brush's own hook once, besides clearing the laws.
    EXPECT_EQ(1, brush.resets);
    for (const BrushParam* p : {&brush.GetScaleParam(), &brush.GetAlphaParam(), &brush.GetRotationParam(),
                                &brush.GetFrameParam(), &brush.GetColorParam()})
        EXPECT_EQ(static_cast<std::uint32_t>(BrushParam::eNone), p->m_eMode);
    // The values stay with the records.
    EXPECT_EQ(FixedPoint(2), brush.GetScaleParam().m_Value);
    // The hook for beginning runs at BeginBrushing and was not called by Reset, so the count is
    // exactly 1.
    brush.BeginBrushing();
    EXPECT_EQ(1, brush.begins);
}
