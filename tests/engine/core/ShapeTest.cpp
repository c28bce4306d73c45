/*
 * Checks a polygon outline of limited capacity: how points are accepted, how the bounds follow,
 * and how the outline is tested, moved, merged and drawn. The geometry tests build shapes point by
 * point, often with Square, and compare coordinates exactly. The last test draws into an
 * off-screen GL surface and reads pixels back.
 */
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Shape.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::FixedPoint;
using mw::Rectangle;
using mw::Shape;
using mw::Vector2;

namespace {

// Shapes are 4 KB values: kept on the heap in tests.
std::unique_ptr<Shape> Square(double x0, double y0, double size) {
    // The corners go round the outline in order, as neighbouring points form the edges. The size
    // must be at least 3, because AddPoint would drop corners lying closer together.
    std::unique_ptr<Shape> s(new Shape);
    s->AddPoint(Vector2(FixedPoint(x0), FixedPoint(y0)));
    s->AddPoint(Vector2(FixedPoint(x0 + size), FixedPoint(y0)));
    s->AddPoint(Vector2(FixedPoint(x0 + size), FixedPoint(y0 + size)));
    s->AddPoint(Vector2(FixedPoint(x0), FixedPoint(y0 + size)));
    return s;
}

Vector2 V(double x, double y) { return Vector2(FixedPoint(x), FixedPoint(y)); }

::testing::AssertionResult SameRect(const Rectangle& a, const Rectangle& b) {
    // Compares the fixed-point numbers exactly, without tolerance; doubles serve only for the
    // failure text.
    if (a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.left.ToDouble() << ", " << a.top.ToDouble() << ", "
                                         << a.right.ToDouble() << ", " << a.bottom.ToDouble() << ") vs ("
                                         << b.left.ToDouble() << ", " << b.top.ToDouble() << ", "
                                         << b.right.ToDouble() << ", " << b.bottom.ToDouble() << ")";
}

} // namespace

// A point is dropped when it is closer than 3 to a point already there on both axes. (4, 5.9) is 1
// and 2.9 away from (3, 3) and is refused; (3, 0) is exactly 3 away from (0, 0) on x and is taken.
TEST(Shape, AddPointKeepsTheSeparationAndTheCapacity) {
    std::unique_ptr<Shape> s(new Shape);
    EXPECT_EQ(0, s->GetCount());
    EXPECT_TRUE(SameRect(Rectangle(), s->GetBounds()));
    const struct {
        Vector2 p;
        std::int32_t count;
    } steps[] = {
        {V(0, 0), 1},
        {V(2.0, 2.9), 1},  // closer than 3.0 on both axes
        {V(-2.9, 0), 1},
        {V(3.0, 0), 2},    // exactly 3.0 on one axis is accepted
        {V(3.0, 3.0), 3},
        {V(4.0, 5.9), 3},
        {V(3.0, -3.0), 4},
    };
    for (const auto& st : steps) {
        s->AddPoint(st.p);
        EXPECT_EQ(st.count, s->GetCount()) << st.p.x.ToDouble() << "," << st.p.y.ToDouble();
    }
    // Refused points leave no trace in the bounds: left is 0 although (-2.9, 0) was offered.
    EXPECT_TRUE(SameRect(Rectangle(FixedPoint(0), FixedPoint(-3), FixedPoint(3), FixedPoint(3)), s->GetBounds()));

    std::unique_ptr<Shape> full(new Shape);
    // A spacing of 4 passes the separation rule, so the capacity is the limit being tested.
    for (int i = 0; i < Shape::kMaxPoints; ++i) full->AddPoint(V(4.0 * i, 0));
    ASSERT_EQ(500, full->GetCount());
    // Far from all other points, so only the full array can refuse it. The bounds must not grow
    // either.
    full->AddPoint(V(-100, -100));
    EXPECT_EQ(500, full->GetCount());
    EXPECT_EQ(FixedPoint(0), full->GetBounds().left);
}

// A point is inside when an odd number of edges cross its row strictly to its left. For the notch
// at (8, 2) the edges at x = 0 and x = 5 make two, so it is outside; the foot at (8, 8) has just
// the one at x = 0. The same rule puts a square's left edge outside and its right edge inside.
TEST(Shape, PointTestFollowsTheEvenOddRule) {
    std::unique_ptr<Shape> square = Square(0, 0, 10);
    // An L: the notch at the top right lies inside the bounds but outside the outline.
    std::unique_ptr<Shape> ell(new Shape);
    for (const Vector2& p : {V(0, 0), V(5, 0), V(5, 5), V(10, 5), V(10, 10), V(0, 10)}) ell->AddPoint(p);
    const struct {
        const char* what;
        const Shape* shape;
        Vector2 p;
        bool inside;
    } cases[] = {
        {"centre", square.get(), V(5, 5), true},
        {"right of the square", square.get(), V(15, 5), false},
        {"on the left edge: no crossing strictly left", square.get(), V(0, 5), false},
        {"on the right edge", square.get(), V(10, 5), true},
        {"below the bounds", square.get(), V(5, 10.5), false},
        {"L's foot", ell.get(), V(8, 8), true},
        {"L's notch", ell.get(), V(8, 2), false},
        {"L's stem", ell.get(), V(2, 2), true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.inside, c.shape->IsPointInShape(c.p)) << c.what;
    Shape empty;
    EXPECT_FALSE(empty.IsPointInShape(V(0, 0)));
}

TEST(Shape, MoveShiftsThePointsAndOnlyWidensTheBounds) {
    std::unique_ptr<Shape> square = Square(0, 0, 10);
    // The arguments are a start and an end, and their difference (20, 0) is what moves the points.
    // The bounds become the union of old and new, 0..30, so (5, 5) lies within them but outside
    // the outline.
    square->Move(V(1, 1), V(21, 1));
    EXPECT_TRUE(square->IsPointInShape(V(25, 5)));
    EXPECT_FALSE(square->IsPointInShape(V(5, 5)));
    EXPECT_TRUE(SameRect(Rectangle(FixedPoint(0), FixedPoint(0), FixedPoint(30), FixedPoint(10)), square->GetBounds()));
    EXPECT_EQ(V(20, 0), square->GetPoint(0));

    Shape empty;
    empty.Move(V(0, 0), V(5, 5));
    EXPECT_TRUE(SameRect(Rectangle(), empty.GetBounds()));
}

TEST(Shape, UnionKeepsTheOutsideCornersOfBoth) {
    std::unique_ptr<Shape> a = Square(0, 0, 10);
    std::unique_ptr<Shape> b = Square(5, 5, 10);
    // Union drops the points of either shape that lie inside the other and appends what is left of
    // b after what is left of a. It adds no points where edges cross, so eight corners less two
    // make six.
    a->Union(*b);
    // (10, 10) of a lies inside b and (5, 5) of b inside a.
    const Vector2 expected[] = {V(0, 0), V(10, 0), V(0, 10), V(15, 5), V(15, 15), V(5, 15)};
    ASSERT_EQ(6, a->GetCount());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(expected[i], a->GetPoint(i)) << i;
    EXPECT_TRUE(SameRect(Rectangle(FixedPoint(0), FixedPoint(0), FixedPoint(10), FixedPoint(10)), a->GetBounds()));
    EXPECT_EQ(4, b->GetCount());

    // Wholly inside each other: nothing is left.
    std::unique_ptr<Shape> inner = Square(2, 2, 4);
    std::unique_ptr<Shape> outer = Square(0, 0, 10);
    // The inner square loses its four corners and takes the outer four. The other way round, the
    // outer square keeps its own and gains none. Both end with four points.
    inner->Union(*outer);
    EXPECT_EQ(4, inner->GetCount());
    outer->Union(*Square(2, 2, 4));
    EXPECT_EQ(4, outer->GetCount());
}

TEST(Shape, UnionStopsAtTheCapacity) {
    std::unique_ptr<Shape> a(new Shape);
    std::unique_ptr<Shape> b(new Shape);
    for (int i = 0; i < 400; ++i) {
        a->AddPoint(V(4.0 * i, 0));
        b->AddPoint(V(4.0 * i, 100));
    }
    // No point of one row lies inside the other, so nothing is dropped: a keeps its 400 points and
    // has room for the first 100 of b. Index 499 is therefore b's point 99.
    a->Union(*b);
    ASSERT_EQ(500, a->GetCount());
    EXPECT_EQ(V(4.0 * 399, 0), a->GetPoint(399));
    EXPECT_EQ(V(0, 100), a->GetPoint(400));
    EXPECT_EQ(V(4.0 * 99, 100), a->GetPoint(499));
}

TEST(Shape, DrawsAClosedLoopInTheCurrentColour) {
    testsupport::ProfileScope profile;
    testsupport::HeadlessGL gl(32, 32);
    ASSERT_TRUE(gl.Ok());
    glViewport(0, 0, 32, 32);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // One unit becomes one pixel, with y growing downwards, so shape coordinates can be read as
    // pixel positions.
    glOrthox(0, 32 << 16, 32 << 16, 0, -(1 << 16), 1 << 16);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4x(0, 0, 1 << 16, 1 << 16);

    Shape one;
    one.AddPoint(V(16.5, 16.5));
    one.Draw();
    // A single point has no edge, so no blue pixel may appear.
    EXPECT_EQ(0u, gl.Read().Count({0, 0, 255, 255}));

    // The half puts the lines through pixel centres: 4.5 falls in pixel 4 and 24.5 in pixel 24,
    // the rows and columns read below.
    std::unique_ptr<Shape> square = Square(4.5, 4.5, 20);
    square->Draw();
    const testsupport::Image img = gl.Read();
    // All four sides, the closing one included.
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), img.At(14, 4));
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), img.At(24, 14));
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), img.At(14, 24));
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), img.At(4, 14));
    // The middle stays black, as the shape is outlined and not filled.
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), img.At(14, 14));
    // Draw must leave the vertex array switched off for whatever is drawn next.
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
}
