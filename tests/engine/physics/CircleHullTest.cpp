/*
 * Exercises the circle hull: its extents on an axis, its gradual radius change, its ray test and
 * its collision with a rectangle. The centre comes from the particle the hull points to, so a test
 * places the circle by placing its particle. Numbers are fixed point and nearly all are compared
 * exactly, so a change in rounding or in the order of operations can fail a test. The radius tests
 * also depend on call order, since update advances a change by one step per call.
 */
#include "engine/physics/hulls/CircleHull.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::CircleHull;
using mw::CollisionInfo;
using mw::FixedPoint;
using mw::Particle;
using mw::Vector2;
using mw::Vector3;

namespace {

// Takes the particle by reference because the hull keeps its address; the caller's particle must
// outlive the returned circle. The depth is always 1, giving a half depth of 0.5.
CircleHull MakeCircle(Particle& p, double radius) {
    return CircleHull(&p, F(radius), F(0), F(0), nullptr, nullptr, F(1));
}

} // namespace

TEST(CircleHull, SizeAndProjections) {
    Particle p = At(10, 0);
    CircleHull c(&p, F(2), F(0.5), F(0.25), nullptr, nullptr, F(4));
    EXPECT_EQ(c.GetWidth(), F(4));
    EXPECT_EQ(c.GetHeight(), F(4));
    // The centre's projection plus and minus the radius: 10 - 2 and 10 + 2.
    EXPECT_EQ(c.getProjection(V2(1, 0)), V2(8, 12));
    EXPECT_EQ(c.GetProjectionX(), V2(8, 12));
    EXPECT_EQ(c.GetProjectionY(), V2(-2, 2));
    EXPECT_EQ(c.getIntervalX(), V2(8, 12));
    EXPECT_EQ(c.getIntervalY(), V2(-2, 2));
    // This range comes from the depth of 4 and not from the radius; the two merely agree here.
    EXPECT_EQ(c.GetProjectionZ(), V2(-2, 2));
    EXPECT_EQ(c.m_Elasticity, F(0.5));
    EXPECT_EQ(c.m_Friction, F(0.25));
    EXPECT_TRUE(c.m_bChanged);
    EXPECT_FALSE(c.IsRadiusChanging());
    EXPECT_EQ(c.m_TargetRadius, F(0));
    EXPECT_EQ(c.m_RadiusStep, F(0.5));
}

TEST(CircleHull, ProjectionScalesWithTheAxisLikeTheOtherShapes) {
    Particle p = At(10, 0);
    CircleHull c = MakeCircle(p, 2);
    mw::RectangleHull box(&p, F(4), F(4), F(0), F(0), nullptr, nullptr, F(1));
    // An axis of length 2 doubles both parts: centre 20, extent 4, so 16 to 24. An extent that
    // ignored the axis length would give 18 to 22 and no longer match the box.
    EXPECT_EQ(c.getProjection(V2(2, 0)), V2(16, 24));
    EXPECT_EQ(c.getProjection(V2(2, 0)), box.getProjection(V2(2, 0)));
    // A long vector normalises a little short of length 1.0 (0.99957 here), and the
    // extent follows, as the box's does.
    const Vector2 axis = V2(300, 400).normalize();
    // Measured in floating point, so the expected width does not inherit the fixed-point rounding
    // under test.
    const double length = std::hypot(axis.x.ToDouble(), axis.y.ToDouble());
    const Vector2 on = c.getProjection(axis);
    // The tolerance is two raw steps of 16.16.
    EXPECT_NEAR((on.y - on.x).ToDouble(), 4 * length, 2.0 / 65536);
    // About 4 * 0.99957 = 3.9983. A circle that took the axis to be exactly one long would give 4
    // and fail here.
    EXPECT_LT(on.y - on.x, F(3.999));
}

TEST(CircleHull, DefaultThenInitializeKeepsARunningChange) {
    Particle p = At(1, 1);
    CircleHull c;
    EXPECT_EQ(c.m_pParticle, nullptr);
    EXPECT_EQ(c.GetRadius(), F(0));
    EXPECT_EQ(c.m_RadiusStep, F(0.5));
    // Started before Initialize on purpose. Initialize replaces the radius and the depth but
    // leaves the target, the step and the running state, so later updates would go from 3 towards
    // 5.
    c.StartRadiusChange(F(5), F(0.25));
    c.m_bChanged = false;
    c.Initialize(&p, F(3), F(0), F(0), nullptr, nullptr, F(2));
    EXPECT_EQ(c.GetRadius(), F(3));
    EXPECT_EQ(c.m_HalfDepth, F(1));
    EXPECT_TRUE(c.m_bChanged);
    EXPECT_TRUE(c.IsRadiusChanging());
    EXPECT_EQ(c.m_TargetRadius, F(5));
    EXPECT_EQ(c.m_RadiusStep, F(0.25));
}

TEST(CircleHull, RadiusChangeEndsExactlyOnTarget) {
    struct Case {
        double radius, target, step;
        std::vector<double> after;  // radius after each update
        // Updates listed beyond this count check that a finished change leaves the radius alone.
        int updatesUntilDone;
    };
    // The step is given as positive and the direction follows from the target. A step that would
    // pass the target is cut to it: from 1 towards 1.2, a step of 0.5 gives 1.2 and not 1.5.
    const Case cases[] = {
        {1, 2, 0.5, {1.5, 2, 2}, 2},
        {1, 1.2, 0.5, {1.2, 1.2}, 1},
        {3, 2, 0.5, {2.5, 2, 2}, 2},
        {2, 2, 0.5, {1.5, 2}, 2},  // steps before it checks, so it leaves and comes back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Particle p;
        CircleHull circle = MakeCircle(p, c.radius);
        circle.StartRadiusChange(F(c.target), F(c.step));
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            circle.m_bChanged = false;
            // Read before the update, because the update that reaches the target ends the change
            // yet must still mark the hull changed.
            const bool wasChanging = circle.IsRadiusChanging();
            circle.update();
            EXPECT_EQ(circle.GetRadius(), F(c.after[i])) << "update " << i + 1;
            EXPECT_EQ(circle.m_bChanged, wasChanging) << "a running change re-projects the hull";
            // The index counts from zero. With two updates needed, the change still runs after the
            // first (1 < 2) and has ended after the second (2 < 2 is false).
            EXPECT_EQ(circle.IsRadiusChanging(), static_cast<int>(i) + 1 < c.updatesUntilDone);
        }
    }
}

struct RayCase {
    const char* name;
    Vector3 circleAt;
    double radius;
    Vector3 from;
    Vector3 to;
    bool hits;
    Vector3 hit;
};

TEST(CircleHull, RayTests) {
    // In the chord case the line passes 3 from the centre of a circle of radius 5, so half the
    // chord is sqrt(25 - 9) = 4 and the entry is at x -4. The long segment is 2000 units, whose
    // square of 4000000 is far beyond the 16.16 limit of just under 32768.
    const RayCase cases[] = {
        {"crossing: the crossing nearer the start", V3(0, 0), 2, V3(-10, 0), V3(10, 0), true, V3(-2, 0)},
        {"crossing backwards", V3(0, 0), 2, V3(10, 0), V3(0, 0), true, V3(2, 0)},
        {"chord off the centre", V3(0, 0), 5, V3(-10, 3), V3(10, 3), true, V3(-4, 3)},
        {"inside crosses nothing", V3(0, 0), 2, V3(-1, 0), V3(1, 0), false, Vector3()},
        {"starting inside, leaving", V3(0, 0), 2, V3(0, 0), V3(10, 0), true, V3(2, 0)},
        {"touching beyond the end", V3(0, 0), 2, V3(-10, 2), V3(-5, 2), true, V3(0, 2)},
        {"ending before the circle", V3(0, 0), 2, V3(-10, 0), V3(-5, 0), false, Vector3()},
        {"passing by", V3(0, 0), 2, V3(-10, 3), V3(10, 3), false, Vector3()},
        {"z ignored", V3(0, 0, 50), 2, V3(-10, 0, -3), V3(10, 0, 7), true, V3(-2, 0)},
        // Lengths whose 16.16 squares wrap.
        {"long segment", V3(500, 0), 2, V3(-1000, 0), V3(1000, 0), true, V3(498, 0)},
        {"very long segment", V3(0, 0), 5, V3(-20000, 3), V3(20000, 3), true, V3(-4, 3)},
        {"long segment far from the circle", V3(0, 0), 2, V3(-1000, 300), V3(1000, 300), false, Vector3()},
        {"long segment ending short", V3(0, 0), 2, V3(-16000, 0), V3(-300, 0), false, Vector3()},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.name);
        Particle p = At(0, 0);
        p.m_CurrentPosition = c.circleAt;
        CircleHull circle = MakeCircle(p, c.radius);
        // Filled with a point that no case expects, so a hit reported without writing the point
        // fails.
        Vector3 hit = V3(123, 456, 789);
        EXPECT_EQ(circle.intersectsRay(c.from, c.to, hit), c.hits);
        if (c.hits) {
            EXPECT_EQ(hit, c.hit);
        }
    }
}

TEST(CircleHull, ZeroLengthSegmentMisses) {
    Particle p = At(0, 0);
    CircleHull circle = MakeCircle(p, 2);
    Vector3 hit = V3(7, 7, 7);
    // The ends differ only in z, which the test ignores, so the length in the plane is zero and
    // there is no direction to solve along. It misses even though the point lies inside the
    // circle, and the output keeps its old value.
    EXPECT_FALSE(circle.intersectsRay(V3(0.5, 0, 1), V3(0.5, 0, 9), hit));
    EXPECT_EQ(hit, V3(7, 7, 7));
}

TEST(CircleHull, CollideWithRectangleIsTheRectangleTestTurnedAbout) {
    Particle pc = At(6, 0);
    Particle pr = At(0, 0);
    CircleHull circle = MakeCircle(pc, 2);
    mw::RectangleHull rect(&pr, F(10), F(10), F(0), F(0), nullptr, nullptr, F(1));
    // The rectangle reaches x 5 and the circle starts at x 4, so they overlap. The rectangle comes
    // first in this call, which sets the sense of the normal.
    const CollisionInfo forward = mw::CollisionDetector::testOBBvsCircle(rect, circle);
    const CollisionInfo turned = circle.collide(rect);
    ASSERT_TRUE(forward.m_bValid);
    EXPECT_TRUE(turned.m_bValid);
    // Only the normal is reversed. The other and self pointers are not swapped, so they still
    // follow the rectangle-first call.
    EXPECT_EQ(turned.m_Normal, -forward.m_Normal);
    EXPECT_EQ(turned.m_Depth, forward.m_Depth);
    EXPECT_EQ(turned.m_pOther, forward.m_pOther);
    EXPECT_EQ(turned.m_pSelf, forward.m_pSelf);
    EXPECT_EQ(turned.m_RawNormal, mw::Vector2());
    EXPECT_EQ(turned.m_Motion, Vector3());
    EXPECT_EQ(turned.m_pOtherPool, nullptr);
    EXPECT_EQ(turned.m_pSelfPool, nullptr);
    EXPECT_EQ(turned.m_Type, mw::InteractionType::eUndecided);

    // Through the base form the answer is the other hull's view: the rectangle's.
    mw::AbstractHull& base = circle;
    // The cast picks the AbstractHull overload; without it the RectangleHull one would be chosen.
    // This form lets the other hull answer, so its normal is opposite to that of the direct call
    // above.
    const CollisionInfo viaBase = base.collide(static_cast<mw::AbstractHull&>(rect));
    EXPECT_EQ(viaBase.m_Normal, forward.m_Normal);
}
