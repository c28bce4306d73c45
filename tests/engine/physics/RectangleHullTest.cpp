/*
 * Checks box-shaped hulls: their sizes, edges, projections and axes, and how they answer rays and
 * collisions. A plain box keeps to the x and y axes, a rotated one takes axes computed from an
 * angle, and the tumble and spring hulls stretch between two particles and derive their state from
 * them. For those two, update carries particle movement into the hull, and collide refreshes a
 * tumble hull by itself. Values are compared exactly where the fixed-point arithmetic allows it
 * and within a tolerance where table sines and cosines take part.
 */
#include "engine/physics/hulls/RectangleHull.h"

#include <gtest/gtest.h>

#include "engine/math/Real.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RotateRectHull.h"
#include "engine/physics/hulls/SpringRectangleHull.h"
#include "engine/physics/hulls/TumbleRectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractHull;
using mw::CollisionInfo;
using mw::FixedPoint;
using mw::Particle;
using mw::RectangleHull;
using mw::RotateRectHull;
using mw::SpringRectangleHull;
using mw::TumbleRectangleHull;
using mw::Vector2;
using mw::Vector3;

namespace {

// The hull keeps a pointer to the particle, so the particle has to outlive the returned box. The
// depth is a full size like the others: the default of 1 reaches half a unit either way in z.
RectangleHull Box(Particle& p, double width, double height, double depth = 1) {
    return RectangleHull(&p, F(width), F(height), F(0), F(0), nullptr, nullptr, F(depth));
}

} // namespace

TEST(RectangleHull, ConstructionAndSize) {
    Particle p = At(10, 5);
    RectangleHull r(&p, F(4), F(2), F(0.5), F(0.25), nullptr, nullptr, F(6));
    EXPECT_EQ(r.m_HalfWidth, F(2));
    EXPECT_EQ(r.m_HalfHeight, F(1));
    EXPECT_EQ(r.GetWidth(), F(4));
    EXPECT_EQ(r.GetHeight(), F(2));
    EXPECT_EQ(r.m_HalfDepth, F(3));
    EXPECT_EQ(r.m_FirstAxis, V2(1, 0));
    EXPECT_EQ(r.m_SecondAxis, V2(0, 1));
    EXPECT_TRUE(r.IsAABB());
    EXPECT_FALSE(r.m_bCollideWithSameOwner);

    // The flag is cleared before each setter, so finding it true afterwards proves that this
    // setter raised it.
    r.m_bChanged = false;
    // Sizes are stored as halves. Raw 0x30001 shifted right gives 0x18000, and doubling that gives
    // 0x30000, which is 3.0 again.
    r.SetWidth(F(3) + FixedPoint::FromRaw(1));
    EXPECT_EQ(r.GetWidth(), F(3)) << "the odd raw bit is shifted out";
    EXPECT_TRUE(r.m_bChanged);
    r.m_bChanged = false;
    r.SetHeight(F(7));
    EXPECT_EQ(r.GetHeight(), F(7));
    EXPECT_TRUE(r.m_bChanged);
}

TEST(RectangleHull, DefaultThenInitialize) {
    Particle p = At(1, 2);
    RectangleHull r;
    EXPECT_EQ(r.m_pParticle, nullptr);
    EXPECT_EQ(r.m_HalfWidth, F(0));
    // An axis is spoilt on purpose, so the check below shows that Initialize writes the axes and
    // does not rely on the constructor's values.
    r.m_FirstAxis = V2(0, 1);
    r.Initialize(&p, F(6), F(8), F(0.5), F(0.25), nullptr, nullptr, F(2));
    EXPECT_EQ(r.m_pParticle, &p);
    EXPECT_EQ(r.m_HalfWidth, F(3));
    EXPECT_EQ(r.m_HalfHeight, F(4));
    EXPECT_EQ(r.m_FirstAxis, V2(1, 0)) << "axes reset";
    EXPECT_EQ(r.m_Elasticity, F(0.5));
    EXPECT_EQ(r.m_HalfDepth, F(1));
}

TEST(RectangleHull, EdgesOfTheRectangleButPositionThroughTheBase) {
    Particle p = At(10, 5);
    RectangleHull r = Box(p, 4, 2);
    EXPECT_EQ(r.GetLeft(), F(8));
    EXPECT_EQ(r.GetRight(), F(12));
    // Y grows downwards here: the top is the smaller value, 5 - 1 = 4, and the bottom the larger,
    // 5 + 1 = 6.
    EXPECT_EQ(r.GetTop(), F(4));
    EXPECT_EQ(r.GetBottom(), F(6));
    // The same object gives other answers through a base reference, so these getters are chosen by
    // the static type. Code holding an AbstractHull gets the particle's position for all four
    // edges, not the box's extent.
    AbstractHull& base = r;
    EXPECT_EQ(base.GetLeft(), F(10));
    EXPECT_EQ(base.GetRight(), F(10));
    EXPECT_EQ(base.GetTop(), F(5));
    EXPECT_EQ(base.GetBottom(), F(5));
}

TEST(RectangleHull, Projections) {
    Particle p = At(10, 5);
    RectangleHull r = Box(p, 4, 2);
    // A projection is a pair packed in a vector: x holds the low end and y the high end. For the
    // axis (-0.5, 0.5) the centre gives -5 + 2.5 = -2.5 and the extent is 0.5 x 1 + 0.5 x 2 = 1.5,
    // so the range is -4 to -1.
    EXPECT_EQ(r.getProjection(V2(1, 0)), V2(8, 12));
    EXPECT_EQ(r.getProjection(V2(0, 1)), V2(4, 6));
    EXPECT_EQ(r.GetProjectionX(), V2(8, 12));
    EXPECT_EQ(r.GetProjectionY(), V2(4, 6));
    // Any axis: centre . axis -/+ (|a.y| hh + |a.x| hw).
    EXPECT_EQ(r.getProjection(V2(-0.5, 0.5)), V2(-2.5 - 1.5, -2.5 + 1.5));
}

TEST(RotateRectHull, AxesAtZeroAreExactAndProjectionsCoverTheTurnedCorners) {
    Particle p = At(0, 0);
    RotateRectHull r(&p, F(4), F(2), F(0), F(0), nullptr, nullptr, F(1));
    EXPECT_FALSE(r.IsAABB());
    EXPECT_EQ(r.m_Angle, F(0));
    EXPECT_EQ(r.m_FirstAxis, V2(1, 0));
    EXPECT_EQ(r.m_SecondAxis, V2(0, 1));
    EXPECT_EQ(r.GetProjectionX(), V2(-2, 2));
    EXPECT_EQ(r.GetProjectionY(), V2(-1, 1));

    // A quarter turn: the first axis points along y, so the box stands upright.
    r.m_bChanged = false;
    // The 4 by 2 box now reaches 1 either way along x and 2 along y. The engine's own atan2
    // supplies the angle, and the table lookup makes the result approximate, hence the tolerances.
    r.setAxes(mw::atan2(F(1), F(0)));
    EXPECT_TRUE(r.m_bChanged);
    EXPECT_EQ(r.m_Angle, F(0)) << "setAxes does not store the angle";
    const Vector2 x = r.GetProjectionX();
    const Vector2 y = r.GetProjectionY();
    EXPECT_NEAR(x.y.ToDouble(), 1.0, 0.001);
    EXPECT_NEAR(y.y.ToDouble(), 2.0, 0.001);
    EXPECT_EQ(x.x, -x.y);

    // Turned by the tumble's own conversion: the axes are the table sine and cosine of
    // the angle times 0x394BBB.
    const FixedPoint angle = FixedPoint::FromRaw(51472);  // about pi / 4
    r.setAxes(angle);
    // 51472 raw is about 0.785, and the product comes to about 45, the value that the table
    // functions are given.
    const FixedPoint degrees = angle * FixedPoint::FromRaw(0x394BBB);
    // Exact equality works because the test repeats the same multiplication and lookups as
    // setAxes. Changing the order of rounding there would show up here. The second axis is the
    // first turned by a quarter, (-sin, cos).
    EXPECT_EQ(r.m_FirstAxis, Vector2(mw::cos(degrees), mw::sin(degrees)));
    EXPECT_EQ(r.m_SecondAxis, Vector2(-mw::sin(degrees), mw::cos(degrees)));
}

// The hit field is compared only when hits is true, so the misses carry a default vector there.
struct BoxRayCase {
    const char* name;
    Vector3 from;
    Vector3 to;
    bool hits;
    Vector3 hit;
};

// The slanted ray from (-4, -1) to (0, 1) is at y 0 when it reaches x -2, within the face. The one
// from (-3, -3) is at y -2 there, outside, so the top face at y -1 takes it at x -1. The long
// segments differ by more than 32767 between their ends, beyond what a 16.16 value holds. The
// slanted one covers 32768 by 16384 and is half way at x -2, which gives y -8192.5 + 8192 = -0.5.
TEST(RectangleHull, RayTests) {
    // Box at the origin, half extents 2 and 1, half depth 1.
    const BoxRayCase cases[] = {
        {"across from the left", V3(-10, 0), V3(10, 0), true, V3(-2, 0)},
        {"across from the right", V3(10, 0.5), V3(-10, 0.5), true, V3(2, 0.5)},
        {"inside: the face on the start's side, behind it", V3(-1, 0), V3(1, 0), true, V3(-2, 0)},
        {"down through the top face", V3(1, -10), V3(1, 10), true, V3(1, -1)},
        {"slanted through the x face", V3(-4, -1), V3(0, 1), true, V3(-2, 0)},
        {"misses the x face, takes the y face", V3(-3, -3), V3(1, 1), true, V3(-1, -1)},
        {"through the depth slab along z", V3(0.5, 0.5, -10), V3(0.5, 0.5, 10), true, V3(0.5, 0.5, -1)},
        {"plane crossing outside the depth slab", V3(-10, 0, 5), V3(10, 0, 5), false, Vector3()},
        {"passing above", V3(-10, -3), V3(10, -3), false, Vector3()},
        {"stopping short", V3(-10, 0), V3(-3, 0), false, Vector3()},
        {"zero length inside", V3(0, 0), V3(0, 0), false, Vector3()},
        {"long segment", V3(-30000, 0.5), V3(30000, 0.5), true, V3(-2, 0.5)},
        {"long slanted segment", V3(-16386, -8192.5), V3(16382, 8191.5), true, V3(-2, -0.5)},
    };
    for (const BoxRayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Particle p = At(0, 0);
        // A depth of 2 gives the slab z -1 to 1, so the ray at z 5 crosses the plane of the side
        // face but misses the box.
        RectangleHull r = Box(p, 4, 2, 2);
        Vector3 hit;
        EXPECT_EQ(r.intersectsRay(c.from, c.to, hit), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit, c.hit);
        }
    }
}

// A turned box meets rays as turned: an 8 x 2 box stood upright, and a 4 x 4 box turned
// into a diamond, both at (10, 5).
TEST(RotateRectHull, RaysMeetTheTurnedBox) {
    struct Case {
        const char* name;
        double width, height, turn;
        Vector3 from, to;
        bool hits;
        Vector3 hit;
    };
    // The angles are in radians. Upright, the 8 by 2 box covers x 9 to 11 and y 1 to 9. The
    // diamond's corners lie 2.828 from its centre: at y 7.5 it is 0.328 wide on either side, so a
    // ray from the left enters at x 9.67, and at y 5.5 its right side is at x 12.33. The point
    // (12, 3) is a corner of the unturned box but lies outside the diamond.
    const double quarter = 1.5707963;
    const double eighth = 0.7853982;
    const Case cases[] = {
        {"upright: across its middle", 8, 2, quarter, V3(0, 5), V3(20, 5), true, V3(9, 5)},
        {"upright: across its upper end", 8, 2, quarter, V3(0, 8), V3(20, 8), true, V3(9, 8)},
        {"upright: down beside it", 8, 2, quarter, V3(13, -10), V3(13, 20), false, Vector3()},
        {"upright: down through it", 8, 2, quarter, V3(10.5, -10), V3(10.5, 20), true, V3(10.5, 1)},
        {"upright: along z", 8, 2, quarter, V3(10.5, 8, -5), V3(10.5, 8, 5), true, V3(10.5, 8, -0.5)},
        {"diamond: near its top corner", 4, 4, eighth, V3(0, 7.5), V3(20, 7.5), true, V3(9.67, 7.5)},
        {"diamond: into a corner of the unturned box", 4, 4, eighth, V3(13, 2), V3(12, 3), false, Vector3()},
        {"diamond: from the right", 4, 4, eighth, V3(20, 5.5), V3(0, 5.5), true, V3(12.33, 5.5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particle p = At(10, 5);
        RotateRectHull r(&p, F(c.width), F(c.height), F(0), F(0), nullptr, nullptr, F(1));
        r.setAxes(F(c.turn));
        Vector3 hit;
        // A wrong answer ends the test here, so the coordinates below are compared only for a real
        // hit.
        ASSERT_EQ(r.intersectsRay(c.from, c.to, hit), c.hits);
        if (!c.hits) continue;
        EXPECT_NEAR(hit.x.ToDouble(), c.hit.x.ToDouble(), 0.01);
        EXPECT_NEAR(hit.y.ToDouble(), c.hit.y.ToDouble(), 0.01);
        EXPECT_NEAR(hit.z.ToDouble(), c.hit.z.ToDouble(), 0.01);
    }

    // Unturned, it answers exactly as the plain box does.
    Particle p = At(10, 5);
    // At angle zero the axes are exactly (1, 0) and (0, 1), so turning the ray into the box's
    // frame adds no rounding and the results can be compared bit for bit.
    RotateRectHull turned(&p, F(8), F(2), F(0), F(0), nullptr, nullptr, F(1));
    RectangleHull plain(&p, F(8), F(2), F(0), F(0), nullptr, nullptr, F(1));
    Vector3 a, b;
    EXPECT_TRUE(turned.intersectsRay(V3(0, 5.5), V3(20, 4.25), a));
    EXPECT_TRUE(plain.intersectsRay(V3(0, 5.5), V3(20, 4.25), b));
    EXPECT_EQ(a, b);
}

TEST(TumbleRectangleHull, FollowsItsTwoParticles) {
    Particle a = At(2, 2, 1);
    Particle b = At(2, 2, 3);
    TumbleRectangleHull t(&a, &b, F(4), F(2), F(0), F(0), nullptr, nullptr, F(1));
    // The particles differ only in z, so their x and y differences are both zero. The angle is
    // then 0 and the axes stay unturned, while the position still averages z to 2.
    t.update();
    EXPECT_EQ(t.getPosition(), V3(2, 2, 2));
    EXPECT_EQ(t.m_Angle, F(0)) << "coinciding particles";
    EXPECT_EQ(t.m_FirstAxis, V2(1, 0));
    EXPECT_EQ(t.m_SecondAxis, V2(0, 1));

    b.m_CurrentPosition = V3(2, 6, 3);
    Vector2 d2;
    Vector3 d3;
    t.getDelta(d2);
    t.getDelta(d3);
    EXPECT_EQ(d2, V2(0, 4));
    EXPECT_EQ(d3, V3(0, 4, 2));
    // An angle set by hand lasts only until the next update, which works it out again from the
    // particles. The value 1 is there to be overwritten.
    t.setZRotation(F(1));
    t.m_bChanged = false;
    t.update();
    EXPECT_EQ(t.m_Angle, mw::atan2(F(4), F(0)));
    EXPECT_TRUE(t.m_bChanged);
    EXPECT_EQ(t.getPosition(), V3(2, 4, 2));
    // Standing upright now: 4 along y, 2 along x.
    EXPECT_NEAR(t.GetProjectionY().x.ToDouble(), 2.0, 0.001);
    // The centre is (2, 4), so the hull covers y 2 to 6 and x 1 to 3. The x member of each
    // projection is its low end.
    EXPECT_NEAR(t.GetProjectionX().x.ToDouble(), 1.0, 0.001);
}

TEST(TumbleRectangleHull, MidpointOfFarApartEndsDoesNotWrap) {
    // The ends add up to 62000 and -62000, beyond the range of a 16.16 value, so adding first and
    // halving afterwards would wrap.
    Particle a = At(30000, -30000);
    Particle b = At(32000, -32000);
    TumbleRectangleHull t(&a, &b, F(1), F(1), F(0), F(0), nullptr, nullptr, F(1));
    EXPECT_EQ(t.getPosition(), V3(31000, -31000));
}

TEST(TumbleRectangleHull, ResolveMovesOnlyTheFreeEndsWithoutMovedFlags) {
    Particle a = At(0, 0);
    Particle b = At(4, 0);
    a.m_bFixed = true;
    a.m_bMoved = false;
    b.m_bMoved = false;
    TumbleRectangleHull t(&a, &b, F(4), F(2), F(0), F(0), nullptr, nullptr, F(1));
    // The first vector is added to the position of each free end and the second becomes its
    // velocity. The fixed end keeps its place, and the free end still moves by the full amount,
    // not by a share.
    t.resolveCollision(V3(0, 1), V3(0, 2), V3(0, 1), F(1), F(-1));
    EXPECT_EQ(a.m_CurrentPosition, V3(0, 0));
    EXPECT_EQ(b.m_CurrentPosition, V3(4, 1));
    EXPECT_EQ(b.GetVelocity(), V3(0, 2));
    EXPECT_FALSE(b.m_bMoved);

    // With both ends free, each moves by the whole of (1, 0), so the hull is shifted without
    // changing its length.
    a.m_bFixed = false;
    t.resolveCollision(V3(1, 0), V3(0, 0), V3(1, 0), F(1), F(-1));
    EXPECT_EQ(a.m_CurrentPosition, V3(1, 0));
    EXPECT_EQ(b.m_CurrentPosition, V3(5, 1));
}

TEST(TumbleRectangleHull, CollideRefreshesTheAxesFirst) {
    Particle a = At(0, 0);
    Particle b = At(10, 0);
    // The bar reaches up to y 1 and the circle of radius 1.5 around (5, 3) down to y 1.5, so they
    // start half a unit apart. With b at (6, 8) the circle's centre is 2.2 from the bar's long
    // axis, less than 1 + 1.5.
    TumbleRectangleHull t(&a, &b, F(10), F(2), F(0), F(0), nullptr, nullptr, F(1));
    Particle pc = At(5, 3);
    mw::CircleHull circle(&pc, F(1.5), F(0), F(0), nullptr, nullptr, F(1));
    // Lying along x the bar misses the circle above it; once b is lifted the bar turns
    // towards it, and collide sees the turn without a projection pass in between.
    EXPECT_FALSE(t.collide(circle).m_bValid);
    b.m_CurrentPosition = V3(6, 8);
    EXPECT_TRUE(t.collide(circle).m_bValid);
    // Nothing here calls update, so a changed angle must come from collide itself.
    EXPECT_NE(t.m_Angle, F(0));
}

TEST(SpringRectangleHull, LengthFollowsTheParticles) {
    Particle a = At(0, 0);
    Particle b = At(6, 8);
    SpringRectangleHull s(&a, &b, F(2), F(0), F(0), nullptr, nullptr, F(1));
    // The constructor takes no length, and the width stands at 1 until the first update measures
    // the distance between the particles: 6 and 8 give 10.
    EXPECT_EQ(s.GetWidth(), F(1));
    s.m_Angle = F(0.125);
    s.m_bChanged = false;
    s.update();
    EXPECT_EQ(s.GetWidth(), F(10));
    EXPECT_EQ(s.GetHeight(), F(2));
    EXPECT_TRUE(s.m_bChanged);
    EXPECT_EQ(s.m_Angle, F(0.125)) << "the spring keeps its stored angle";
    // The width belongs to the particles: a value set from outside does not show.
    s.SetWidth(F(3));
    EXPECT_EQ(s.GetWidth(), F(10));
}

TEST(TumbleRectangleHull, InvisibleToRays) {
    Particle a = At(-5, 0);
    Particle b = At(5, 0);
    TumbleRectangleHull t(&a, &b, F(10), F(2), F(0), F(0), nullptr, nullptr, F(1));
    SpringRectangleHull s(&a, &b, F(2), F(0), F(0), nullptr, nullptr, F(1));
    Vector3 hit = V3(1, 2, 3);
    // The ray crosses both bars in the middle, so their shape cannot explain the miss. The hit
    // argument keeps its old value as well.
    EXPECT_FALSE(t.intersectsRay(V3(0, -10), V3(0, 10), hit));
    EXPECT_FALSE(s.intersectsRay(V3(0, -10), V3(0, 10), hit));
    EXPECT_EQ(hit, V3(1, 2, 3));
}
