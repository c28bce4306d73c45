/*
 * Checks the detector's shape tests one pair of shapes at a time, then its test() entry, which
 * adds the rules on owners, enabled flags, resolve handlers and notifiers. A shape test returns a
 * CollisionInfo in which normal times depth is the shift that takes the first hull out of the
 * second; which factor carries the minus sign differs between shape pairs. The later tests send
 * two overlapping boxes through test() and read what recorders behind the handlers and notifiers
 * were given. Most expected values are compared exactly in fixed point.
 */
#include "engine/physics/collision/CollisionDetector.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RTTIBase.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/hulls/RotateRectHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractHull;
using mw::CircleHull;
using mw::CollisionDetector;
using mw::CollisionInfo;
using mw::CollisionNotifier;
using mw::FixedPoint;
using mw::InteractionType;
using mw::Particle;
using mw::PolyHull;
using mw::RectangleHull;
using mw::ResolveHandler;
using mw::Vector2;
using mw::Vector3;

namespace {

// Only the address matters: the owner rule compares owners by pointer, so two boxes need two of
// these objects to count as differently owned.
struct Owner : mw::RTTIBase {};

// The box is centred on the particle, so size 10 at the origin spans -5 to 5. It follows the
// particle afterwards, which the tests use to move it. Without an owner, two boxes count as having
// the same one in test(), though the bare shape tests do not look at owners.
RectangleHull Box(Particle& p, double size, mw::RTTIBase* owner = nullptr) {
    return RectangleHull(&p, F(size), F(size), F(0), F(0), nullptr, owner, F(1));
}

CircleHull Circle(Particle& p, double radius) { return CircleHull(&p, F(radius), F(0), F(0), nullptr, nullptr, F(1)); }

// The corners lie 1 from the particle on each axis, so the sides are 2 long. They are listed in
// order around the outline, which keeps neighbours in the list joined by an edge.
PolyHull UnitSquare(Particle& p) {
    return PolyHull(&p, {V2(-1, -1), V2(1, -1), V2(1, 1), V2(-1, 1)}, F(0), F(0), nullptr, nullptr, F(1));
}

// Records every report and answers resolve handlers as told.
struct Recorder {
    std::vector<CollisionInfo> notified;
    std::vector<CollisionInfo> asked;
    // Runs parallel to notified, one entry per report. An entry is false when no hull is set.
    std::vector<bool> notifyingDuringCall;
    // The answer OnResolve gives; false vetoes the collision.
    bool allow = true;
    // The hull whose m_bNotifying flag is sampled during a report. It may stay null in a recorder
    // that has no interest in the flag.
    AbstractHull* hull = nullptr;

    // Static, because a notifier holds a plain function pointer and an untyped object. The object
    // must therefore be a Recorder, and the record is copied so that tests can read it after the
    // call.
    static void OnNotify(void* object, const CollisionInfo& info) {
        Recorder* r = static_cast<Recorder*>(object);
        r->notified.push_back(info);
        r->notifyingDuringCall.push_back(r->hull && r->hull->m_bNotifying);
    }
    // The question is stored before it is answered, so a vetoed collision still shows up in asked.
    static bool OnResolve(void* object, CollisionInfo* info) {
        Recorder* r = static_cast<Recorder*>(object);
        r->asked.push_back(*info);
        return r->allow;
    }
};

// Two 10 by 10 boxes overlapping by 1.0 along x, with a recorder on each.
struct BoxPair {
    // Members are built in declaration order, and the hulls, notifiers and handlers below take the
    // addresses of earlier members. Keep particles and owners above the hulls, and do not copy a
    // pair: the copied pointers would still lead into the original.
    Particle pa = At(0, 0);
    // Box a reaches x = 5 and box b starts at 9 - 5 = 4, hence the overlap of 1. On y they overlap
    // by the full 10, so x is the shallow axis.
    Particle pb = At(9, 0);
    Owner ownerA;
    Owner ownerB;
    RectangleHull a = Box(pa, 10, &ownerA);
    RectangleHull b = Box(pb, 10, &ownerB);
    Recorder ra;
    Recorder rb;
    CollisionNotifier na{&ra, &Recorder::OnNotify};
    CollisionNotifier nb{&rb, &Recorder::OnNotify};
    ResolveHandler ha{&ra, &Recorder::OnResolve};
    ResolveHandler hb{&rb, &Recorder::OnResolve};

    BoxPair() {
        ra.hull = &a;
        rb.hull = &b;
        a.AddNotifier(&na);
        b.AddNotifier(&nb);
        a.SetResolveHandler(&ha);
        b.SetResolveHandler(&hb);
    }

    // Box a goes in as the first hull with pool 0, box b as the second with pool 1. The expected
    // signs and pools depend on this order.
    void Test(InteractionType::eInteractionType type) {
        CollisionDetector::test(a, b, TestPool(0), TestPool(1), type);
    }
};

} // namespace

// Each range holds its minimum in x and its maximum in y. The result is the smallest shift that
// takes p out of q, and zero means no overlap. For p 0..10 and q 9..20, going down takes 10 - 9 =
// 1 and going up takes 20 - 0 = 20, so the answer is -1.
TEST(CollisionDetector, TestIntervals) {
    struct Case {
        Vector2 p, q;
        FixedPoint expected;
    };
    const Case cases[] = {
        {V2(0, 10), V2(11, 20), F(0)},   // apart
        {V2(0, 10), V2(10, 20), F(0)},   // touching is apart
        {V2(10, 20), V2(0, 10), F(0)},   // touching from the other side
        {V2(0, 10), V2(0, 10), F(-10)},  // identical: equal magnitudes give the negative one
        {V2(0, 10), V2(9, 20), F(-1)},   // p leaves downward
        {V2(9, 20), V2(0, 10), F(1)},    // p leaves upward
        {V2(2, 3), V2(0, 10), F(-3)},    // p inside q
        {V2(0, 10), V2(2, 3), F(3)},     // q inside p: up by 3 beats down by 8
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CollisionDetector::testIntervals(c.p, c.q), c.expected)
            << c.p.x.ToDouble() << ".." << c.p.y.ToDouble() << " vs " << c.q.x.ToDouble() << ".." << c.q.y.ToDouble();
    }
}

// Here the normal stays on the positive axis and the depth carries the sign. With the second box
// at y = -8 the ranges are -5..5 and -13..-3, so the first box must rise by 2: normal (0, 1),
// depth 2.
TEST(CollisionDetector, AxisAlignedBoxes) {
    struct Case {
        Vector3 second;
        bool collides;
        Vector3 normal;
        FixedPoint depth;
    };
    const Case cases[] = {
        {V3(9, 0), true, V3(1, 0), F(-1)},
        {V3(10, 0), false, Vector3(), F(0)},
        {V3(0, -8), true, V3(0, 1), F(2)},
        {V3(9, 9), true, V3(0, 1), F(-1)},  // equal overlaps choose y
    };
    for (const Case& c : cases) {
        Particle p1 = At(0, 0);
        Particle p2 = At(0, 0);
        p2.m_CurrentPosition = c.second;
        RectangleHull r1 = Box(p1, 10);
        RectangleHull r2 = Box(p2, 10);
        const CollisionInfo info = CollisionDetector::testOBBvsOBB(r1, r2);
        ASSERT_EQ(info.m_bValid, c.collides) << c.second.x.ToDouble() << ", " << c.second.y.ToDouble();
        // A miss is judged by its valid flag alone; the normal and depth in its table row are
        // fillers.
        if (!c.collides) continue;
        EXPECT_EQ(info.m_Normal, c.normal);
        EXPECT_EQ(info.m_Depth, c.depth);
        // The bare shape test names the first hull as other and the second as self. Reports from
        // test() differ: there self is the hull being notified.
        EXPECT_EQ(info.m_pOther, &r1);
        EXPECT_EQ(info.m_pSelf, &r2);
        EXPECT_EQ(info.m_Type, InteractionType::eUndecided);
        EXPECT_EQ(info.m_RawNormal, Vector2());
        EXPECT_EQ(info.m_pOtherPool, nullptr);
    }
}

TEST(CollisionDetector, TurnedBoxesPreferTheSecondsFirstAxisOnTies) {
    Particle p1 = At(0, 0);
    Particle p2 = At(9, 9);
    mw::RotateRectHull r1(&p1, F(10), F(10), F(0), F(0), nullptr, nullptr, F(1));
    mw::RotateRectHull r2(&p2, F(10), F(10), F(0), F(0), nullptr, nullptr, F(1));
    // r2 turned a quarter: its first axis is y and its second -x. Every axis overlaps by 1.
    r2.m_FirstAxis = V2(0, 1);
    r2.m_SecondAxis = V2(-1, 0);
    const CollisionInfo info = CollisionDetector::testOBBvsOBB(r1, r2);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(0, 1));
    EXPECT_EQ(info.m_Depth, F(-1));

    // Now x alone is shallow, and two axes lie along it: r1's first, (1, 0), and r2's second, (-1,
    // 0). Both overlap by 1, so the sign of the normal shows which of them was chosen.
    p2.m_CurrentPosition = V3(9, 0);
    const CollisionInfo second = CollisionDetector::testOBBvsOBB(r1, r2);
    ASSERT_TRUE(second.m_bValid);
    EXPECT_EQ(second.m_Normal, V3(1, 0)) << "a first axis wins a tie with a second axis";
    EXPECT_EQ(second.m_Depth, F(-1));

    // The boxes now share just the line x = 5, and touching ranges count as apart.
    p2.m_CurrentPosition = V3(10, 0);
    EXPECT_FALSE(CollisionDetector::testOBBvsOBB(r1, r2).m_bValid);
}

TEST(CollisionDetector, BoxAgainstCircle) {
    Particle pr = At(0, 0);
    RectangleHull r = Box(pr, 10);

    Particle side = At(6, 0);
    CircleHull c = Circle(side, 2);
    CollisionInfo info = CollisionDetector::testOBBvsCircle(r, c);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(1, 0));
    EXPECT_EQ(info.m_Depth, F(-1));

    // Off the corner: the corner's distance decides, and the box moves away from the centre.
    side.m_CurrentPosition = V3(6, 6);
    info = CollisionDetector::testOBBvsCircle(r, c);
    ASSERT_TRUE(info.m_bValid);
    // The vector runs from the centre (6, 6) to the corner (5, 5). Its length is about 1.414, so
    // the penetration is about 0.586, less than the overlap of 1 on x and on y, and the corner's
    // axis wins. Using the engine's own magnitude gives the same rounding for the exact comparison
    // below.
    const FixedPoint dist = Vector2(F(-1), F(-1)).magnitude();
    EXPECT_EQ(info.m_Normal, Vector3(Vector2(F(-1), F(-1)) / dist));
    // The penetration, divided by the rounded normal's length.
    EXPECT_NEAR(info.m_Depth.Raw(), (F(2) - dist).Raw(), 2);

    // The circle starts at 4.5 on both axes, 0.5 inside the box's range, but the corner is about
    // 2.12 from the centre, beyond the radius of 2.
    side.m_CurrentPosition = V3(6.5, 6.5);
    EXPECT_FALSE(CollisionDetector::testOBBvsCircle(r, c).m_bValid) << "projections overlap, the corner does not";

    side.m_CurrentPosition = V3(7, 0);
    EXPECT_FALSE(CollisionDetector::testOBBvsCircle(r, c).m_bValid);
}

TEST(CollisionDetector, BoxAgainstPolygon) {
    Particle pr = At(1.5, 0);
    Particle pp = At(0, 0);
    RectangleHull r = Box(pr, 2);
    PolyHull p = UnitSquare(pp);
    // The box spans x 0.5..2.5 and the square ends at 1, so the box, as first hull, moves right by
    // 0.5 and the depth is positive.
    CollisionInfo info = CollisionDetector::testOBBvsPoly(r, p);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(1, 0));
    EXPECT_EQ(info.m_Depth, F(0.5));

    pr.m_CurrentPosition = V3(3, 0);
    EXPECT_FALSE(CollisionDetector::testOBBvsPoly(r, p).m_bValid);

    // A turned box tests its own axes, then the polygon's.
    Particle pt = At(0, 1.75);
    mw::RotateRectHull turned(&pt, F(2), F(2), F(0), F(0), nullptr, nullptr, F(1));
    // The box starts at y = 1.75 - 1 = 0.75, which is 0.25 below the square's top. The x ranges
    // coincide and would need a shift of 2.
    info = CollisionDetector::testOBBvsPoly(turned, p);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(0, 1));
    EXPECT_EQ(info.m_Depth, F(0.25));
}

// Here the normal gives the direction, from the second centre to the first, and the depth is
// positive: radii 5 + 5 less the distance 8 leaves 2.
TEST(CollisionDetector, Circles) {
    Particle pa = At(0, 0);
    Particle pb = At(8, 0);
    CircleHull a = Circle(pa, 5);
    CircleHull b = Circle(pb, 5);
    CollisionInfo info = CollisionDetector::testCirclevsCircle(a, b);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(-1, 0));
    EXPECT_EQ(info.m_Depth, F(2));

    pb.m_CurrentPosition = V3(10, 0);
    EXPECT_FALSE(CollisionDetector::testCirclevsCircle(a, b).m_bValid);
    // The centres are about 10.6 apart, more than the radius sum of 10, while the ranges still
    // overlap by 2.5 on each axis.
    pb.m_CurrentPosition = V3(7.5, 7.5);
    EXPECT_FALSE(CollisionDetector::testCirclevsCircle(a, b).m_bValid) << "boxes overlap, circles do not";

    // Concentric circles still get a unit normal, so resolution can part them.
    pb.m_CurrentPosition = V3(0, 0);
    // With equal centres there is no direction to normalise, so y serves as the normal and the
    // depth is the whole radius sum.
    info = CollisionDetector::testCirclevsCircle(a, b);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(0, 1));
    EXPECT_EQ(info.m_Depth, F(10));
}

TEST(CollisionDetector, CircleAgainstPolygon) {
    Particle pc = At(1.5, 0);
    Particle pp = At(0, 0);
    CircleHull c = Circle(pc, 1);
    PolyHull p = UnitSquare(pp);
    CollisionInfo info = CollisionDetector::testCirclevsPoly(c, p);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(-1, 0));
    EXPECT_EQ(info.m_Depth, F(-0.5)) << "the circle moves by +0.5 along x";

    // Off a corner along the diagonal, the corner's axis finds the gap.
    pc.m_CurrentPosition = V3(1.75, 1.75);
    // The corner (1, 1) is about 1.06 from the centre, just over the radius, although the x and y
    // ranges overlap by 0.25.
    EXPECT_FALSE(CollisionDetector::testCirclevsPoly(c, p).m_bValid);

    pc.m_CurrentPosition = V3(3, 0);
    EXPECT_FALSE(CollisionDetector::testCirclevsPoly(c, p).m_bValid);
}

TEST(CollisionDetector, CircleCentredOnAPolygonCorner) {
    // The corner under the centre gives no axis; the others still part the pair.
    for (const Vector3& corner : {V3(1, 1), V3(-1, 1), V3(1, -1), V3(-1, -1)}) {
        Particle pc = At(0, 0);
        pc.m_CurrentPosition = corner;
        Particle pp = At(0, 0);
        CircleHull c = Circle(pc, 0.5);
        PolyHull p = UnitSquare(pp);
        const CollisionInfo info = CollisionDetector::testCirclevsPoly(c, p);
        ASSERT_TRUE(info.m_bValid);
        // The overlaps on x and y tie at 0.5, so only the normal's length and the size of the
        // depth are checked, not the axis chosen.
        EXPECT_NEAR(Vector2(info.m_Normal.x, info.m_Normal.y).magnitude().ToDouble(), 1.0, 0.001);
        EXPECT_NEAR(std::abs(info.m_Depth.ToDouble()), 0.5, 0.001);
        // Applies the result to the circle, the first hull, as a resolution would. The pair should
        // then be apart, or overlap by no more than the few raw fixed-point units that rounding
        // can leave.
        pc.m_CurrentPosition += info.m_Normal * info.m_Depth;
        const CollisionInfo after = CollisionDetector::testCirclevsPoly(c, p);
        EXPECT_TRUE(!after.m_bValid || std::abs(after.m_Depth.Raw()) <= 4);
    }
}

TEST(CollisionDetector, Polygons) {
    Particle pa = At(0, 0);
    Particle pb = At(1.5, 0);
    PolyHull a = UnitSquare(pa);
    PolyHull b = UnitSquare(pb);
    CollisionInfo info = CollisionDetector::testPolyvsPoly(a, b);
    ASSERT_TRUE(info.m_bValid);
    EXPECT_EQ(info.m_Normal, V3(-1, 0));
    EXPECT_EQ(info.m_Depth, F(0.5));
    pb.m_CurrentPosition = V3(2, 0);
    EXPECT_FALSE(CollisionDetector::testPolyvsPoly(a, b).m_bValid);
}

// The box has corners at x 5 or 15 and y 15 or 25. A coordinate below the centre picks the low
// side; one equal to it picks the high side, so (10, 13) gives (15, 15).
TEST(CollisionDetector, ClosestCornerTakesThePositiveSideOnTheAxisLines) {
    Particle p = At(10, 20);
    RectangleHull r = Box(p, 10);
    struct Case {
        Vector2 point, corner;
    };
    const Case cases[] = {
        {V2(0, 0), V2(5, 15)}, {V2(30, 0), V2(15, 15)}, {V2(10, 13), V2(15, 15)},
        {V2(10, 20), V2(15, 25)}, {V2(0, 40), V2(5, 25)},
    };
    for (const Case& c : cases) EXPECT_EQ(CollisionDetector::closestVertexOnOBB(c.point, r), c.corner);
}

// Hulls with the same owner pointer, two nulls included, collide only if both set
// m_bCollideWithSameOwner. With different owners the flags may stay off.
TEST(CollisionDetector, OwnerRule) {
    struct Case {
        const char* name;
        int ownerA, ownerB;  // 0 none, 1 or 2 an owner
        bool sameA, sameB;
        bool collides;
    };
    const Case cases[] = {
        {"different owners", 1, 2, false, false, true},
        {"one without owner", 0, 2, false, false, true},
        {"no owners count as the same", 0, 0, false, false, false},
        {"same owner", 1, 1, false, false, false},
        {"same owner, one allows", 1, 1, true, false, false},
        {"same owner, both allow", 1, 1, true, true, true},
        {"no owners, both allow", 0, 0, true, true, true},
    };
    Owner owners[3];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh pair for each case, since resolved flags, positions and recorded reports would
        // carry over.
        BoxPair pair;
        pair.a.m_pOwner = c.ownerA ? &owners[c.ownerA] : nullptr;
        pair.b.m_pOwner = c.ownerB ? &owners[c.ownerB] : nullptr;
        pair.a.m_bCollideWithSameOwner = c.sameA;
        pair.b.m_bCollideWithSameOwner = c.sameB;
        pair.Test(InteractionType::eResolveAndNotify);
        EXPECT_EQ(pair.a.m_bResolved, c.collides);
        EXPECT_EQ(pair.ra.notified.size(), c.collides ? 1u : 0u);
    }
}

// One disabled hull is enough to stop the pair, whichever side it is on, and this happens before
// any handler is asked.
TEST(CollisionDetector, DisabledHullsAreSkipped) {
    for (int which = 0; which < 2; ++which) {
        BoxPair pair;
        (which == 0 ? pair.a : pair.b).SetEnabled(false);
        pair.Test(InteractionType::eResolveAndNotify);
        EXPECT_FALSE(pair.a.m_bResolved);
        EXPECT_FALSE(pair.b.m_bResolved);
        EXPECT_TRUE(pair.ra.asked.empty());
        EXPECT_EQ(pair.pa.m_CurrentPosition, V3(0, 0));
    }
}

TEST(CollisionDetector, InteractionTypeDecidesResolutionAndReports) {
    struct Case {
        InteractionType::eInteractionType type;
        bool moves;
        bool reports;
    };
    const Case cases[] = {
        {InteractionType::eNone, false, false},
        {InteractionType::eResolve, true, false},
        {InteractionType::eNotify, false, true},
        {InteractionType::eResolveAndNotify, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        BoxPair pair;
        pair.Test(c.type);
        EXPECT_TRUE(pair.a.m_bResolved);
        EXPECT_TRUE(pair.b.m_bResolved);
        EXPECT_EQ(pair.ra.asked.size(), 1u) << "handlers are asked whatever the type";
        // The overlap of 1 is shared equally by the two free particles: a goes from 0 to -0.5 and
        // b from 9 to 9.5. With eNone the collision is still found and flagged, but nothing moves.
        EXPECT_EQ(pair.pa.m_CurrentPosition, c.moves ? V3(-0.5, 0) : V3(0, 0));
        EXPECT_EQ(pair.pb.m_CurrentPosition, c.moves ? V3(9.5, 0) : V3(9, 0));
        EXPECT_EQ(pair.ra.notified.size(), c.reports ? 1u : 0u);
        EXPECT_EQ(pair.rb.notified.size(), c.reports ? 1u : 0u);
    }
}

TEST(CollisionDetector, RecordsFaceEachHullAndCarryTheIncomingMotion) {
    BoxPair pair;
    SetVelocity(pair.pa, V3(2, 0));
    pair.Test(InteractionType::eResolveAndNotify);
    // These must be assertions that stop the test, because the first elements are read just below.
    ASSERT_EQ(pair.ra.notified.size(), 1u);
    ASSERT_EQ(pair.rb.notified.size(), 1u);
    const CollisionInfo& a = pair.ra.notified[0];
    const CollisionInfo& b = pair.rb.notified[0];

    EXPECT_EQ(a.m_pSelf, &pair.a);
    EXPECT_EQ(a.m_pOther, &pair.b);
    EXPECT_EQ(a.m_pSelfPool, &TestPool(0));
    EXPECT_EQ(a.m_pOtherPool, &TestPool(1));
    EXPECT_EQ(a.m_Normal, V3(1, 0)) << "from self toward other";
    EXPECT_EQ(a.m_RawNormal, V2(1, 0));
    EXPECT_EQ(a.m_Depth, F(-1));
    EXPECT_TRUE(a.m_bValid);
    EXPECT_EQ(a.m_Type, InteractionType::eResolveAndNotify);
    EXPECT_EQ(a.m_Motion, V3(2, 0)) << "the motion before resolution";

    EXPECT_EQ(b.m_pSelf, &pair.b);
    EXPECT_EQ(b.m_pOther, &pair.a);
    EXPECT_EQ(b.m_pSelfPool, &TestPool(1));
    EXPECT_EQ(b.m_Normal, V3(-1, 0));
    // Both records keep the same raw normal, while m_Normal is turned to face the other hull.
    EXPECT_EQ(b.m_RawNormal, V2(1, 0));
    EXPECT_EQ(b.m_Depth, F(-1));
    EXPECT_EQ(b.m_Motion, V3(0, 0));

    EXPECT_EQ(pair.pa.GetVelocity(), V3(1, 0)) << "resolution did run";
    EXPECT_EQ(pair.ra.notifyingDuringCall, std::vector<bool>{true});
    EXPECT_FALSE(pair.a.m_bNotifying);

    // With the depth positive the first hull moves against the normal.
    BoxPair other;
    other.pb.m_CurrentPosition = V3(-9, 0);
    other.Test(InteractionType::eNotify);
    ASSERT_EQ(other.ra.notified.size(), 1u);
    // Box b now ends at x = -4 and a starts at -5, so a's way out is +1 along x. Since m_Normal
    // points at b, (-1, 0), normal times depth in a report is not a's way out here, unlike in the
    // bare shape tests.
    EXPECT_EQ(other.ra.notified[0].m_Depth, F(1));
    EXPECT_EQ(other.ra.notified[0].m_Normal, V3(-1, 0));
    EXPECT_EQ(other.rb.notified[0].m_Normal, V3(1, 0));
}

// The order under test is: set both resolved flags, ask a's handler, ask b's, then resolve and
// notify. A refusal ends the sequence at that point and undoes nothing before it.
TEST(CollisionDetector, VetoStopsEverythingAfterIt) {
    BoxPair vetoA;
    vetoA.ra.allow = false;
    vetoA.Test(InteractionType::eResolveAndNotify);
    EXPECT_EQ(vetoA.ra.asked.size(), 1u);
    EXPECT_TRUE(vetoA.rb.asked.empty()) << "b's handler is not asked";
    EXPECT_TRUE(vetoA.ra.notified.empty());
    EXPECT_TRUE(vetoA.rb.notified.empty());
    EXPECT_EQ(vetoA.pa.m_CurrentPosition, V3(0, 0));
    EXPECT_TRUE(vetoA.a.m_bResolved) << "the flags stay set";
    EXPECT_TRUE(vetoA.b.m_bResolved);

    BoxPair vetoB;
    vetoB.rb.allow = false;
    vetoB.Test(InteractionType::eResolveAndNotify);
    EXPECT_EQ(vetoB.ra.asked.size(), 1u);
    EXPECT_EQ(vetoB.rb.asked.size(), 1u);
    EXPECT_EQ(vetoB.pb.m_CurrentPosition, V3(9, 0));
    EXPECT_TRUE(vetoB.ra.notified.empty());
}

TEST(CollisionDetector, NotifiersWithoutObjectAreSkipped) {
    BoxPair pair;
    Recorder later;
    // The entry must be skipped before its callback runs, as OnNotify would write through the null
    // object.
    CollisionNotifier empty(nullptr, &Recorder::OnNotify);
    CollisionNotifier last(&later, &Recorder::OnNotify);
    pair.a.AddNotifier(&empty);
    pair.a.AddNotifier(&last);
    pair.Test(InteractionType::eNotify);
    EXPECT_EQ(later.notified.size(), 1u);
    EXPECT_EQ(pair.ra.notified.size(), 1u) << "the list goes on past the empty entry";
}

TEST(CollisionDetector, NoCollisionLeavesTheResolvedFlagsClear) {
    BoxPair pair;
    // At 10 the boxes merely touch at x = 5, which is no collision.
    pair.pb.m_CurrentPosition = V3(10, 0);
    pair.Test(InteractionType::eResolveAndNotify);
    EXPECT_FALSE(pair.a.m_bResolved);
    EXPECT_TRUE(pair.ra.asked.empty());
}

TEST(CollisionDetector, PointOfIntersectionIsTheMiddleOfTheOverlap) {
    BoxPair pair;
    pair.pa.m_CurrentPosition = V3(0, 0, 4);
    pair.pb.m_CurrentPosition = V3(9, 2, 3);
    // Notify only, so the hulls still overlap when the point is worked out from the records
    // afterwards.
    pair.Test(InteractionType::eNotify);
    ASSERT_EQ(pair.ra.notified.size(), 1u);
    // Overlap x 4..5 and y -3..5; one unit in front of the nearer hull.
    EXPECT_EQ(CollisionDetector::getPointOfIntersection(pair.ra.notified[0]), V3(4.5, 1, 2));
    // Swapping self and other must not change the point. Its z is the smaller of 4 and 3, less 1.
    EXPECT_EQ(CollisionDetector::getPointOfIntersection(pair.rb.notified[0]), V3(4.5, 1, 2));
}
