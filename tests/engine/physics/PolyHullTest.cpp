/*
 * Checks a polygon hull built from a list of corner points: the normals and distances derived from
 * its edges, its projections, its ray and segment tests, and its collisions with a circle and a
 * rectangle. The hull reads its position from the particle it was given, so the tests move it by
 * writing to the particle. Projections come back as a Vector2 holding the low and the high end.
 * Where a ray crosses several edges, the one earliest in point order gives the hit, not the one
 * nearest to the start.
 */
#include "engine/physics/hulls/PolyHull.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::CollisionInfo;
using mw::FixedPoint;
using mw::Particle;
using mw::PolyHull;
using mw::Vector2;
using mw::Vector3;

namespace {

// The sides are 2 long, from -1 to 1, and the points run counter-clockwise in a y-up frame.
std::vector<Vector2> UnitSquare() { return {V2(-1, -1), V2(1, -1), V2(1, 1), V2(-1, 1)}; }

// The hull keeps the particle's address, so p has to outlive it.
PolyHull Poly(Particle& p, const std::vector<Vector2>& points) {
    return PolyHull(&p, points, F(0), F(0), nullptr, nullptr, F(2));
}

} // namespace

TEST(PolyHull, EdgeNormalsAndDistances) {
    Particle p = At(0, 0);
    PolyHull square = Poly(p, UnitSquare());
    // Normal i belongs to the edge that ends at point i, so the closing edge, from (-1, 1) to (-1,
    // -1), comes first with (-1, 0).
    EXPECT_EQ(square.GetNormals(), (std::vector<Vector2>{V2(-1, 0), V2(0, -1), V2(1, 0), V2(0, 1)}));
    EXPECT_EQ(square.GetDistances(), (std::vector<FixedPoint>{F(1), F(1), F(1), F(1)}));
    EXPECT_TRUE(square.m_bChanged);
    // Half of the 2-unit span.
    EXPECT_EQ(square.GetWidth(), F(1));
    EXPECT_EQ(square.GetHeight(), F(1));

    // Distances are measured from the centre given.
    square.ConvertPointsToExtents(UnitSquare(), V2(0.5, 0));
    // Seen from (0.5, 0) the left edge is 1.5 away and the right edge 0.5.
    EXPECT_EQ(square.GetDistances(), (std::vector<FixedPoint>{F(1.5), F(1), F(0.5), F(1)}));
}

TEST(PolyHull, RepeatedPointBorrowsTheNormalBeforeIt) {
    Particle p = At(0, 0);
    PolyHull poly = Poly(p, {V2(-1, -1), V2(1, -1), V2(1, -1), V2(1, 1), V2(-1, 1)});
    ASSERT_EQ(poly.GetNormals().size(), 5u);
    // The edge from (1, -1) to itself has no direction, so it takes over normal 1.
    EXPECT_EQ(poly.GetNormals()[2], V2(0, -1));
    EXPECT_EQ(poly.GetDistances()[2], F(1));

    // Here the zero-length edge is number 0, which has no earlier normal, so the lookup has to
    // wrap round to the last one.
    PolyHull first = Poly(p, {V2(-1, 1), V2(-1, -1), V2(1, -1), V2(1, 1), V2(-1, 1)});
    EXPECT_EQ(first.GetNormals()[0], V2(0, 1)) << "the closing edge borrows from the last edge";

    PolyHull dot = Poly(p, {V2(2, 3)});
    // With no edge to borrow from, the normal falls back to (1, 0). The projection then runs from
    // the position at 0 to the point at 2.
    EXPECT_EQ(dot.GetNormals(), (std::vector<Vector2>{V2(1, 0)}));
    EXPECT_EQ(dot.getProjection(V2(1, 0)), V2(0, 2));
}

TEST(PolyHull, ProjectionsAlwaysContainThePosition) {
    Particle p = At(10, 5);
    PolyHull square = Poly(p, UnitSquare());
    EXPECT_EQ(square.getProjection(V2(1, 0)), V2(9, 11));
    EXPECT_EQ(square.getProjection(V2(0, 1)), V2(4, 6));
    EXPECT_EQ(square.GetProjectionX(), V2(9, 11));
    EXPECT_EQ(square.GetProjectionY(), V2(4, 6));

    Particle q = At(0, 0);
    PolyHull right = Poly(q, {V2(2, -1), V2(4, -1), V2(4, 1), V2(2, 1)});
    // The points span 2 to 4; the interval is stretched down to the position at 0.
    EXPECT_EQ(right.getProjection(V2(1, 0)), V2(0, 4));
}

TEST(PolyHull, XProjectionIsCachedUntilMovedOrChanged) {
    Particle p = At(0, 0);
    PolyHull square = Poly(p, UnitSquare());
    EXPECT_EQ(square.GetProjectionX(), V2(-1, 1));
    // The flags are cleared by hand, so that writing the position goes unnoticed and the old
    // interval is expected.
    p.m_bMoved = false;
    square.m_bChanged = false;
    p.m_CurrentPosition = V3(5, 0);
    EXPECT_EQ(square.GetProjectionX(), V2(-1, 1)) << "neither flag set: the cache answers";
    // The move was along x, so this holds with or without a cache.
    EXPECT_EQ(square.GetProjectionY(), V2(-1, 1));
    p.m_bMoved = true;
    EXPECT_EQ(square.GetProjectionX(), V2(4, 6));
    EXPECT_TRUE(p.m_bMoved) << "not cleared here";
}

TEST(PolyHull, LineIntersect) {
    struct Case {
        const char* name;
        Vector2 p1, p2, p3, p4;
        bool meets;
        Vector2 out;
    };
    // When the segments lie on one line and meet, the expected point is the middle of p1-p2, not
    // the shared part: (0, 0)-(2, 0) and (4, 0)-(2, 0) share (2, 0) but give (1, 0). A miss gives
    // (0, 0). The wide cases involve products, such as 400 * 400 = 160000, that 16.16 cannot hold.
    const Case cases[] = {
        {"crossing", V2(0, 0), V2(2, 2), V2(0, 2), V2(2, 0), true, V2(1, 1)},
        {"parallel", V2(0, 0), V2(1, 0), V2(0, 1), V2(1, 1), false, V2(0, 0)},
        {"on one line", V2(0, 0), V2(2, 0), V2(1, 0), V2(3, 0), true, V2(1, 0)},
        {"lines cross beyond the segments", V2(0, 0), V2(1, 1), V2(3, 0), V2(2, 1), false, V2(0, 0)},
        {"touching at an end", V2(0, 0), V2(2, 0), V2(2, -1), V2(2, 1), true, V2(2, 0)},
        {"on one line, apart", V2(0, 0), V2(2, 0), V2(3, 0), V2(5, 0), false, V2(0, 0)},
        {"on one slanted line, apart", V2(0, 0), V2(1, 1), V2(2, 2), V2(3, 3), false, V2(0, 0)},
        {"on one upright line, apart", V2(4, 0), V2(4, 1), V2(4, 3), V2(4, 2), false, V2(0, 0)},
        {"on one line, end to end", V2(0, 0), V2(2, 0), V2(4, 0), V2(2, 0), true, V2(1, 0)},
        {"a point on the segment", V2(0, 0), V2(4, 4), V2(1, 1), V2(1, 1), true, V2(2, 2)},
        {"a point off the segment", V2(0, 0), V2(4, 4), V2(5, 5), V2(5, 5), false, V2(0, 0)},
        {"400-unit segments crossing", V2(-200, -200), V2(200, 200), V2(-200, 200), V2(200, -200), true, V2(0, 0)},
        {"400-unit segments crossing off centre", V2(-100, 0), V2(300, 0), V2(250, -300), V2(250, 100), true,
         V2(250, 0)},
        {"400-unit lines crossing beyond the segments", V2(-200, -200), V2(200, 200), V2(400, -100), V2(300, 100),
         false, V2(0, 0)},
        {"across the whole range", V2(-32000, -32000), V2(32000, 32000), V2(-32000, 32000), V2(32000, -32000), true,
         V2(0, 0)},
    };
    Particle p;
    PolyHull poly = Poly(p, UnitSquare());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2 p1 = c.p1, p2 = c.p2, p3 = c.p3, p4 = c.p4;
        // Starts at a value no case expects, so a miss that leaves it unwritten fails.
        Vector2 out = V2(9, 9);
        EXPECT_EQ(poly.LineIntersect(p1, p2, p3, p4, out), c.meets);
        EXPECT_EQ(out, c.out);
    }
}

TEST(PolyHull, RayHitsTheFirstEdgeInPointOrder) {
    Particle p = At(0, 0);
    PolyHull square = Poly(p, UnitSquare());
    struct Case {
        const char* name;
        Vector3 from, to;
        bool hits;
        Vector3 hit;
    };
    // Edges are tried from the one between points 0 and 1 onwards: bottom, right, top, left. The
    // first ray crosses two of them, and the right one at x = 1 is reported though the left one is
    // nearer to the start.
    const Case cases[] = {
        {"right edge comes first", V3(-5, 0), V3(5, 0), true, V3(1, 0)},
        {"from the right", V3(5, 0.5), V3(0, 0.5), true, V3(1, 0.5)},
        {"bottom edge only", V3(0.5, -5), V3(0.5, 0), true, V3(0.5, -1)},
        {"inside crosses nothing", V3(-0.5, 0), V3(0.5, 0), false, Vector3()},
        {"passing by", V3(-5, 2), V3(5, 2), false, Vector3()},
        {"outside the depth slab", V3(-5, 0, 3), V3(5, 0, 3), false, Vector3()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector3 hit;
        EXPECT_EQ(square.intersectsRay(c.from, c.to, hit), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit, c.hit);
        }
    }
}

TEST(PolyHull, LongRayKeepsSinglePrecision) {
    // Single precision resolves a 30000-unit segment to a few thousandths.
    Particle p = At(0, 0);
    PolyHull square = Poly(p, UnitSquare());
    Vector3 hit;
    // The segment ends inside the square, so it crosses the left edge at x = -1 alone.
    ASSERT_TRUE(square.intersectsRay(V3(-30000, 0.5), V3(-0.5, 0.5), hit));
    EXPECT_NEAR(hit.x.ToDouble(), -1.0, 0.01);
    EXPECT_EQ(hit.y, F(0.5));
    EXPECT_FALSE(square.intersectsRay(V3(-30000, 1.5), V3(30000, 1.5), hit));
}

// The box that rejects far segments covers the corners, which reach beyond the edges'
// feet, and follows the hull when it moves.
TEST(PolyHull, RayBoxCoversTheCornersAndMovesWithTheHull) {
    // A hexagon with corners at (+-4, 0): its edges' feet reach x = +-3.46 only.
    const double h = 4 * 0.8660254;
    Particle p = At(0, 0);
    PolyHull hexagon = Poly(p, {V2(4, 0), V2(2, h), V2(-2, h), V2(-4, 0), V2(-2, -h), V2(2, -h)});
    Vector3 hit;
    // x = 3.75 lies between 3.46 and the corner at 4. On the edge from (4, 0) to (2, h) that is y
    // = 0.25 * 1.732 = 0.433; the last edge is crossed at -0.433 but comes later in point order.
    ASSERT_TRUE(hexagon.intersectsRay(V3(3.75, -10), V3(3.75, 10), hit)) << "near the corner";
    EXPECT_EQ(hit.x, F(3.75));
    EXPECT_NEAR(hit.y.ToDouble(), 0.433, 0.01) << "the first edge in point order";
    EXPECT_FALSE(hexagon.intersectsRay(V3(4.25, -10), V3(4.25, 10), hit));

    // Just the position is written; the test sets no flag to announce the move.
    p.m_CurrentPosition = V3(20, 0);
    EXPECT_FALSE(hexagon.intersectsRay(V3(-5, 0), V3(5, 0), hit)) << "where it was";
    ASSERT_TRUE(hexagon.intersectsRay(V3(15, 0.5), V3(30, 0.5), hit)) << "where it is";
    // The edge from (24, 0) rises by 1.732 per unit to the left, so y = 0.5 is reached at 24 - 0.5
    // / 1.732 = 23.71.
    EXPECT_NEAR(hit.x.ToDouble(), 23.71, 0.01) << "the first edge in point order";
    ASSERT_TRUE(hexagon.intersectsRay(V3(23.75, -10), V3(23.75, 10), hit)) << "near the moved corner";
}

TEST(PolyHull, CollideFormsFaceThisPolygon) {
    Particle pp = At(0, 0);
    // Circle and rectangle both span x 0.5 to 2.5 and the square ends at 1, so the overlap is 0.5.
    Particle pc = At(1.5, 0);
    Particle pr = At(1.5, 0);
    PolyHull square = Poly(pp, UnitSquare());
    mw::CircleHull circle(&pc, F(1), F(0), F(0), nullptr, nullptr, F(1));
    mw::RectangleHull rect(&pr, F(2), F(2), F(0), F(0), nullptr, nullptr, F(1));

    const CollisionInfo fromCircle = mw::CollisionDetector::testCirclevsPoly(circle, square);
    const CollisionInfo turnedCircle = square.collide(circle);
    ASSERT_TRUE(fromCircle.m_bValid);
    // The detector reports from the circle's side; collide turns the result to the square's side,
    // with the normal reversed and the depth kept.
    EXPECT_EQ(turnedCircle.m_Normal, -fromCircle.m_Normal);
    EXPECT_EQ(turnedCircle.m_Depth, fromCircle.m_Depth);
    EXPECT_EQ(turnedCircle.m_pOther, &circle);
    EXPECT_EQ(turnedCircle.m_pSelf, &square);

    const CollisionInfo fromRect = mw::CollisionDetector::testOBBvsPoly(rect, square);
    const CollisionInfo turnedRect = square.collide(rect);
    ASSERT_TRUE(fromRect.m_bValid);
    EXPECT_EQ(turnedRect.m_Normal, -fromRect.m_Normal);
    EXPECT_EQ(turnedRect.m_Depth, fromRect.m_Depth);
    EXPECT_EQ(turnedRect.m_RawNormal, Vector2());

    // Moving the polygon by depth * normal clears it from the rectangle.
    pp.m_CurrentPosition += turnedRect.m_Normal * turnedRect.m_Depth;
    // The move takes back the 0.5 of overlap, so the square's right edge ends on the rectangle's
    // left edge at x = 0.5. A pair that merely touches is expected not to collide.
    EXPECT_FALSE(square.collide(rect).m_bValid);
}
