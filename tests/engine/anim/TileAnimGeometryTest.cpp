// Points, rectangles, the animation-to-world transform and its inverse, and the hit and
// overlap tests of tile animations.
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"
#include "engine/anim/TileAnimation.h"
#include "tests/engine/anim/TileAnimTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;
using mw::Rectangle;
using mw::TileAnimation;
using mw::Vector2;
using mw::Vector3;

namespace {

// Hashes of the names that GeometrySpec gives its series and sequences; a name changed there has
// to change here too, or the lookups miss.
const std::uint32_t kBox = HashConst("Box");
const std::uint32_t kSpot = HashConst("Spot");
const std::uint32_t kPose = HashConst("Pose");
const std::uint32_t kOther = HashConst("Other");
// As a sequence argument this selects whatever the sprite is playing, so with Pose playing it
// reads Pose's series.
const std::uint32_t kCurrent = mw::CURRENT_SEQUENCE_HASH;

FixedPoint F(double v) { return FixedPoint(v); }
Rectangle R(double l, double t, double r, double b) { return Rectangle(F(l), F(t), F(r), F(b)); }

::testing::AssertionResult SameRect(const Rectangle& a, const Rectangle& b) {
    // Edges are compared without a tolerance, so the expected numbers have to be ones that 16.16
    // holds exactly, such as whole numbers and halves.
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    // Prints both rectangles in decimal, because a failed EXPECT_TRUE would otherwise report just
    // a false value.
    return ::testing::AssertionFailure() << "(" << a.left.ToDouble() << ", " << a.top.ToDouble() << ", "
                                         << a.right.ToDouble() << ", " << a.bottom.ToDouble() << ") vs ("
                                         << b.left.ToDouble() << ", " << b.top.ToDouble() << ", "
                                         << b.right.ToDouble() << ", " << b.bottom.ToDouble() << ")";
}

// "Pose": two frames of a 32 x 16 picture (two tiles side by side) with bounds, a box
// (2, 3, 12, 8), a spot point and a zero-width rectangle; "Other": one frame with a
// different box.
TileAnimSpec GeometrySpec() {
    TileAnimSpec spec;
    TileAnimSequenceSpec& pose = spec.Sequence("Pose");
    pose.Frame(TileAnimImage::Solid(32, 16, 0xFFFFFFFFu)).Frame(TileAnimImage::Solid(32, 16, 0xFF0000FFu));
    pose.RectOnAllFrames(kBoundsSeries, TileAnimRect{0, 0, 32, 16});
    // Frame 0 has the box and frame 1 the sentinel, which lets one series serve both the found and
    // the empty case.
    pose.Rect("Box", {{2, 3, 12, 8}, TileAnimRect::Nil()});
    // Left and right are both 10, so the width is 0 although the height is 20.
    pose.Rect("Thin", {{10, 0, 10, 20}, {10, 0, 10, 20}});
    // In frame 0 x equals the sentinel value but y is 5, so the entry still counts as a point;
    // frame 1 holds the ordinary point (4, 6).
    pose.Point("Spot", {{-32768, 5}, {4, 6}});
    pose.Point("Gone", {TileAnimPoint::Nil(), TileAnimPoint::Nil()});
    // Has neither bounds nor a Spot series, which the tests for absent series rely on.
    spec.Sequence("Other").Frame(TileAnimImage::Solid(8, 8, 0xFFFFFFFFu)).Rect("Box", {{0, 0, 1, 1}});
    return spec;
}

// Holds the data and a sprite that plays Pose from frame 0. The sprite is built on a raw pointer
// to the data, so the data has to outlive it.
class TileAnimGeometry : public TileAnimTest {
protected:
    void SetUp() override {
        TileAnimTest::SetUp();
        data = FromSpec(GeometrySpec());
        sprite.reset(new TileAnimation(data.get()));
        sprite->Play(kPose, 0);
    }
    // Releases the sprite before its data, and both before the base class destroys the path
    // registry. Left to the destructor, the members would go after that, since gtest destroys the
    // fixture once TearDown has returned.
    void TearDown() override {
        sprite.reset();
        data.reset();
        TileAnimTest::TearDown();
    }
    std::unique_ptr<mw::TileAnimData> data;
    std::unique_ptr<TileAnimation> sprite;
};

} // namespace

TEST_F(TileAnimGeometry, PointsAndTheirSentinel) {
    // Only (-32768, -32768) is empty; one sentinel coordinate is a real value.
    EXPECT_TRUE(sprite->HasPoint(kSpot, 0, kCurrent));
    // Both coordinates come back as stored, with a z of 0.
    EXPECT_EQ(Vector3(F(-32768), F(5), F(0)), sprite->GetAnimationPoint(sprite->GetPointSeries(kSpot, kCurrent), 0));
    EXPECT_FALSE(sprite->HasPoint(HashConst("Gone"), 0, kCurrent));
    // The series exists but its entry is the sentinel, so the answer is the zero vector and not
    // (-32768, -32768).
    EXPECT_EQ(Vector3(), sprite->GetAnimationPoint(sprite->GetPointSeries(HashConst("Gone"), kCurrent), 0));
    EXPECT_EQ(Vector3(), sprite->GetPoint(HashConst("Gone"), 0, kCurrent));
    EXPECT_EQ(Vector3(), sprite->GetAnimationPoint(nullptr, 0));
    EXPECT_FALSE(sprite->HasPoint(HashConst("Nothing"), 0, kCurrent));

    // A negative frame is the current one. The depth enters a world point twice: as the
    // point's own z and through the world position.
    sprite->SetPosition(F(100), F(50), F(3));
    sprite->SetCurrentFrame(1);
    // Frame 1 stores (4, 6), so x is 100 + 4, y is 50 + 6 and z is 3 + 3.
    EXPECT_EQ(Vector3(F(104), F(56), F(6)), sprite->GetPoint(kSpot, -1, kCurrent));
    // Naming the frame and sequence outright must agree with the -1 and kCurrent shorthand above.
    EXPECT_EQ(Vector3(F(104), F(56), F(6)), sprite->GetPoint(kSpot, 1, kPose));
    EXPECT_FALSE(sprite->HasPointSeries(kSpot, kOther));
    EXPECT_TRUE(sprite->HasPointSeries(kSpot, kPose));
}

TEST_F(TileAnimGeometry, RectanglesAndTheirSentinel) {
    EXPECT_TRUE(sprite->HasRect(kBox, 0, kCurrent));
    EXPECT_FALSE(sprite->HasRect(kBox, 1, kCurrent)) << "sentinel";
    EXPECT_FALSE(sprite->HasRect(HashConst("Thin"), 0, kCurrent)) << "zero width is no rectangle";
    EXPECT_FALSE(sprite->HasRect(HashConst("None"), 0, kCurrent));
    EXPECT_TRUE(SameRect(R(2, 3, 12, 8), sprite->GetLocalRect(kBox, 0, kCurrent)));
    // The sentinel is turned into an empty rectangle, so a caller that skips HasRect does not see
    // its raw values.
    EXPECT_TRUE(SameRect(Rectangle(), sprite->GetLocalRect(kBox, 1, kCurrent)));
    EXPECT_TRUE(SameRect(Rectangle(), sprite->GetRect(kBox, 1, kCurrent)));
    // Pose is still playing; the sequence argument alone makes the lookup read Other's box.
    EXPECT_TRUE(SameRect(R(0, 0, 1, 1), sprite->GetLocalRect(kBox, 0, kOther)));
    // Frames beyond the series answer the empty rectangle instead of reading past it.
    EXPECT_TRUE(SameRect(Rectangle(), sprite->GetLocalRect(kBox, 7, kCurrent)));
}

TEST_F(TileAnimGeometry, WorldRectanglesUnderPlacement) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table must not capture anything.
        void (*place)(TileAnimation&);
        Rectangle box;
    };
    // With the sprite at (100, 50), the box (2, 3, 12, 8) becomes 100 + 2 to 100 + 12 across. An
    // hflip mirrors it around the position to 100 - 12 = 88 and 100 - 2 = 98, with the edges put
    // back in order. Scale 2 gives 100 + 4 to 100 + 24. The anchor subtracts (4, 6) first, so left
    // is 100 - 4 + 2 = 98 and top is 50 - 6 + 3 = 47.
    const Case cases[] = {
        {"plain", [](TileAnimation&) {}, R(102, 53, 112, 58)},
        {"hflip", [](TileAnimation& s) { s.SetHFlip(true); }, R(88, 53, 98, 58)},
        {"vflip", [](TileAnimation& s) { s.SetVFlip(true); }, R(102, 42, 112, 47)},
        {"scale 2", [](TileAnimation& s) { s.SetScale(F(2)); }, R(104, 56, 124, 66)},
        {"hscale 0.5", [](TileAnimation& s) { s.SetHScale(F(0.5)); }, R(101, 53, 106, 58)},
        // The current frame's point (4, 6) lands on the position.
        {"anchor", [](TileAnimation& s) { s.SetAnchor(kSpot); }, R(98, 47, 108, 52)},
        {"z 180", [](TileAnimation& s) { s.SetZRotation(F(180)); }, R(88, 42, 98, 47)},
    };
    for (const Case& c : cases) {
        // A new sprite for each case keeps flips, scales and anchors from leaking into the next
        // one.
        TileAnimation s(data.get());
        // Frame 1 is played while frame 0's box is asked for: the box exists in frame 0, but the
        // anchor point (4, 6) belongs to frame 1.
        s.Play(kPose, 1);
        s.SetPosition(F(100), F(50));
        c.place(s);
        EXPECT_TRUE(SameRect(c.box, s.GetRect(kBox, 0, kCurrent))) << c.what;
    }
}

// Turns the corners of a 10 x 20 area and measures their extent, which leaves open which way a
// positive angle turns.
TEST_F(TileAnimGeometry, QuarterTurnSwapsWidthAndHeight) {
    TileAnimation s(data.get());
    s.Play(kPose, 0);
    s.SetZRotation(F(90));
    const Vector3 corners[] = {Vector3(), Vector3(F(10), F(0), F(0)), Vector3(F(0), F(20), F(0)),
                               Vector3(F(10), F(20), F(0))};
    // The extremes start far outside the turned corners, so the first corner replaces all four.
    FixedPoint minX = F(1000), maxX = F(-1000), minY = F(1000), maxY = F(-1000);
    for (const Vector3& c : corners) {
        const Vector3 w = s.VectorAnimationSpaceToWorld(c, -1);
        minX = w.x < minX ? w.x : minX;
        maxX = w.x > maxX ? w.x : maxX;
        minY = w.y < minY ? w.y : minY;
        maxY = w.y > maxY ? w.y : maxY;
    }
    // The 20 units of height now lie along x and the 10 units of width along y, with no rounding
    // error allowed.
    EXPECT_EQ(F(20), maxX - minX);
    EXPECT_EQ(F(10), maxY - minY);
}

TEST_F(TileAnimGeometry, WorldToAnimationUndoesThePlacement) {
    struct Case {
        bool hflip, vflip, anchor;
        double scale, rotation;
    };
    // Exact inverses whenever rotation or a non-unit scale is absent.
    const Case cases[] = {{false, false, false, 1, 0}, {true, false, true, 1, 0}, {true, true, true, 2, 0},
                          {false, true, false, 1, 90}, {true, false, true, 1, 180}};
    for (const Case& c : cases) {
        TileAnimation s(data.get());
        s.Play(kPose, 1);
        // Halves and quarters are exact in 16.16, and the depth of 4 checks that z is taken off
        // again on the way back.
        s.SetPosition(F(37.5), F(-12.25), F(4));
        s.SetHFlip(c.hflip);
        s.SetVFlip(c.vflip);
        // The anchor uses the current frame's point, here (4, 6), so both directions have to apply
        // the same offset.
        if (c.anchor) s.SetAnchor(kSpot);
        s.SetScale(F(c.scale));
        s.SetZRotation(F(c.rotation));
        const Vector3 p(F(7), F(-3), F(0));
        const Vector3 back = s.VectorWorldSpaceToAnimation(s.VectorAnimationSpaceToWorld(p, -1), -1);
        EXPECT_EQ(p, back) << c.hflip << c.vflip << c.anchor << " " << c.scale << " " << c.rotation;
    }
}

TEST_F(TileAnimGeometry, BoundsHitsAreInclusive) {
    sprite->SetPosition(F(100), F(50));
    struct Case {
        double x, y;
        bool hit;
    };
    // The bounds (0, 0, 32, 16) cover 100 to 132 and 50 to 66. Both extreme corners hit, while a
    // hundredth beyond either side misses.
    const Case cases[] = {{100, 50, true}, {132, 66, true}, {132.01, 60, false}, {99.99, 60, false}, {116, 66.5, false}};
    for (const Case& c : cases) EXPECT_EQ(c.hit, sprite->HitTestBounds(Vector2(F(c.x), F(c.y)))) << c.x << "," << c.y;
    // With a series name the test uses that rectangle: the box ends at (112, 58), so its corner
    // hits and x 113 does not.
    EXPECT_TRUE(sprite->HitTestBounds(Vector2(F(112), F(58)), kBox));
    EXPECT_FALSE(sprite->HitTestBounds(Vector2(F(113), F(58)), kBox));
    // Without the series the rectangle is (0, 0, 0, 0), which holds only the origin.
    EXPECT_TRUE(sprite->HitTestBounds(Vector2(), HashConst("None")));
    // The sprite stands at (100, 50), yet the origin hit above and this point misses, so the
    // position is not added to the rectangle of an absent series.
    EXPECT_FALSE(sprite->HitTestBounds(Vector2(F(1), F(0)), HashConst("None")));
    EXPECT_TRUE(SameRect(R(100, 50, 132, 66), sprite->GetCellBoundingRect()));

    TileAnimation plain(data.get());
    plain.Play(kOther, 0);
    plain.SetPosition(F(5), F(6));
    // Other has no bounds series, and the cell expected is one unit square at the position, not
    // the 8 x 8 picture.
    EXPECT_TRUE(SameRect(R(5, 6, 6, 7), plain.GetCellBoundingRect()));
}

TEST_F(TileAnimGeometry, TileHitsFollowTheLastLoadedFrame) {
    sprite->SetPosition(F(100), F(50));
    EXPECT_FALSE(sprite->HitTest(Vector2(F(110), F(55)))) << "nothing loaded before the first draw";
    // Loads the tiles by hand in place of a draw. It is an ASSERT because the hits below mean
    // nothing without them.
    ASSERT_TRUE(sprite->GetFrameHolder()->LoadFrame(0, 0));
    struct Case {
        double x, y;
        bool hit;
    };
    // Tiles at x 0 and 16, both 16 wide: their right and bottom edges still hit.
    const Case cases[] = {{100, 50, true}, {116, 66, true}, {132, 66, true}, {132.5, 60, false}, {99, 50, false}};
    for (const Case& c : cases) EXPECT_EQ(c.hit, sprite->HitTest(Vector2(F(c.x), F(c.y)))) << c.x << "," << c.y;

    // Flipped, the tiles lie to the left of the position.
    sprite->SetHFlip(true);
    // Mirrored, the 32 units run from 68 to 100: x 70 is now inside and x 110 outside, without
    // loading the frame again.
    EXPECT_TRUE(sprite->HitTest(Vector2(F(70), F(55))));
    EXPECT_FALSE(sprite->HitTest(Vector2(F(110), F(55))));
}

TEST_F(TileAnimGeometry, ScreensAndOverlaps) {
    sprite->SetPosition(F(100), F(50));
    // The sprite covers (100, 50) to (132, 66), so this screen shares a single corner with it; one
    // unit less, as in the next check, shares nothing.
    EXPECT_TRUE(sprite->IsOnScreen(R(0, 0, 100, 50)));
    EXPECT_FALSE(sprite->IsOnScreen(R(0, 0, 99, 49)));
    EXPECT_TRUE(sprite->IsOnScreen(R(132, 66, 200, 200)));

    TileAnimation other(data.get());
    other.Play(kPose, 0);
    // Reused by the cases on purpose: the miss comes after an overlap of (120, 60, 132, 66), so
    // GetOverlap has to empty the result itself.
    Rectangle overlap;
    struct Case {
        double x, y;
        bool hit;
        Rectangle out;
    };
    // Touching edges overlap with a width of 0.
    const Case cases[] = {{132, 50, true, R(132, 50, 132, 66)},
                          {120, 60, true, R(120, 60, 132, 66)},
                          {133, 50, false, Rectangle()}};
    for (const Case& c : cases) {
        other.SetPosition(F(c.x), F(c.y));
        EXPECT_EQ(c.hit, sprite->IntersectsTileAnim(other)) << c.x;
        EXPECT_EQ(c.hit, sprite->GetOverlap(other, overlap)) << c.x;
        EXPECT_TRUE(SameRect(c.out, overlap)) << c.x;
    }
    other.SetPosition(F(105), F(50));
    EXPECT_TRUE(sprite->IntersectsTileAnim(other, kBox));
    other.SetPosition(F(111), F(50));
    // The boxes run from 102 to 112 and from 113 to 123 and miss by one. The other sprite's bounds
    // would start at 111 and touch the first box, so the false answer shows that the named series
    // is used for both sprites.
    EXPECT_FALSE(sprite->IntersectsTileAnim(other, kBox));
}

TEST_F(TileAnimGeometry, SequenceArgumentsResolveByNameWithTheFirstAsFallback) {
    // Has to exist before the lookup that logs, or the message would not be caught.
    DebugCapture capture;
    EXPECT_TRUE(sprite->HasRectSeries(kBox, kOther));
    EXPECT_FALSE(sprite->HasRectSeries(HashConst("Thin"), kOther));
    // Thin exists in Pose but not in Other, so a true answer for 77 can come only from the first
    // sequence.
    EXPECT_TRUE(sprite->HasRectSeries(HashConst("Thin"), 77u)) << "a missing sequence stands for the first";
    EXPECT_TRUE(capture.Contains("Couldn't find sequence index by name: 77"));
}
