/*
 * Checks how CollisionResolver moves two hulls apart and changes their velocities, comparing
 * nearly all results exactly in fixed point. A Body describes one side of a contact and Pair turns
 * two of them into particles with hulls; resolve is given the hulls, and the checks read the
 * particles. A table covers mixes of mass, elasticity, friction, fixed bodies and x-push locks,
 * and the tests after it take up fixed pairs, rounding and masses that add up to zero.
 */
#include "engine/physics/collision/CollisionResolver.h"

#include <gtest/gtest.h>

#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/Particle.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::CircleHull;
using mw::CollisionResolver;
using mw::FixedPoint;
using mw::Particle;
using mw::Vector3;

namespace {

struct Body {
    double mass;
    double elasticity;
    double friction;
    bool fixed;
    bool xLock;
    Vector3 velocity;
};

Body Free(double mass, double elasticity, double friction, Vector3 velocity, bool xLock = false) {
    return Body{mass, elasticity, friction, false, xLock, velocity};
}

// The mass of 1 does not count while the body is fixed: a free body of mass 1 still takes the
// whole correction, not half.
Body Wall(double elasticity, double friction) { return Body{1, elasticity, friction, true, false, Vector3()}; }

// A negative d moves a against n and b along it. Unless both bodies are fixed, moveA - moveB
// equals n * d: (0.75, 1) * 4 = (3, 4), however the locks share it out.
struct ResolveCase {
    const char* name;
    Body a;
    Body b;
    Vector3 n;
    FixedPoint d;
    Vector3 moveA;
    Vector3 moveB;
    Vector3 velocityA;
    Vector3 velocityB;
};

// The particles are declared before the hulls that point to them, so they are built first and
// destroyed last. The hulls of a copied Pair would still move the original's particles.
struct Pair {
    Particle pa;
    Particle pb;
    CircleHull a;
    CircleHull b;

    Pair(const Body& ba, const Body& bb)
        : pa(At(0, 0)),
          pb(At(10, 0)),
          a(&pa, F(1), F(ba.elasticity), F(ba.friction), nullptr, nullptr, F(1)),
          b(&pb, F(1), F(bb.elasticity), F(bb.friction), nullptr, nullptr, F(1)) {
        Setup(pa, ba);
        Setup(pb, bb);
    }

    static void Setup(Particle& p, const Body& body) {
        p.m_Mass = F(body.mass);
        p.m_bFixed = body.fixed;
        p.m_bXPushLock = body.xLock;
        SetVelocity(p, body.velocity);
    }
};

} // namespace

TEST(CollisionResolver, CombinesElasticityAndFrictionWithinUnitRange) {
    struct Case {
        double ea, eb, fa, fb;
        FixedPoint restitution, factor;
    };
    // Restitution is the sum of the elasticities held to 0..1: 0.25 + 0.5 gives 0.75 and 0.8 + 0.8
    // gives 1. The friction factor is 1 minus the product of the frictions, with that product held
    // to 0..1: 0.5 * 0.5 leaves 0.75, -1 * 2 leaves 1 and 2 * 2 leaves 0.
    const Case cases[] = {
        {0.8, 0.8, 0, 0, F(1), F(1)},           {-0.3, 0.1, 1, 1, F(0), F(0)},
        {0.25, 0.5, 0.5, 0.5, F(0.75), F(0.75)}, {0, 0, -1, 2, F(0), F(1)},
        {0, 0, 2, 2, F(0), F(0)},
    };
    for (const Case& c : cases) {
        Particle p;
        CircleHull a(&p, F(1), F(c.ea), F(c.fa), nullptr, nullptr, F(1));
        CircleHull b(&p, F(1), F(c.eb), F(c.fb), nullptr, nullptr, F(1));
        EXPECT_EQ(CollisionResolver::combinedRestitution(a, b), c.restitution) << c.ea << " + " << c.eb;
        EXPECT_EQ(CollisionResolver::frictionFactor(a, b), c.factor) << c.fa << " * " << c.fb;
    }
}

TEST(CollisionResolver, ExactCases) {
    const Vector3 x = V3(1, 0);
    // With restitution 0 both bodies end at their common velocity, (1 * 2 + 3 * 0) / (1 + 3) = 0.5
    // for masses 1 and 3. Shares of the correction go by the other body's mass, so the lighter one
    // moves 3/4 of it. Friction acts on the part along the surface: (2, 3) against a wall becomes
    // (-2, 3) without it and (-2, 0) at full friction.
    const ResolveCase cases[] = {
        {"equal masses stop against each other", Free(1, 0, 0, V3(2, 0)), Free(1, 0, 0, V3(0, 0)), x, F(-1),
         V3(-0.5, 0), V3(0.5, 0), V3(1, 0), V3(1, 0)},
        {"equal masses, restitution 1 exchange", Free(1, 0.5, 0, V3(2, 0)), Free(1, 0.5, 0, V3(0, 0)), x, F(-1),
         V3(-0.5, 0), V3(0.5, 0), V3(0, 0), V3(2, 0)},
        {"elasticities above 1 are limited", Free(1, 0.8, 0, V3(2, 0)), Free(1, 0.8, 0, V3(0, 0)), x, F(-1),
         V3(-0.5, 0), V3(0.5, 0), V3(0, 0), V3(2, 0)},
        {"negative elasticity sum is 0", Free(1, -0.3, 0, V3(2, 0)), Free(1, 0.1, 0, V3(0, 0)), x, F(-1),
         V3(-0.5, 0), V3(0.5, 0), V3(1, 0), V3(1, 0)},
        {"the heavier moves less", Free(1, 0, 0, V3(2, 0)), Free(3, 0, 0, V3(0, 0)), x, F(-1), V3(-0.75, 0),
         V3(0.25, 0), V3(0.5, 0), V3(0.5, 0)},
        {"wall reverses the normal part", Free(1, 0.5, 0, V3(2, 3)), Wall(0.5, 0), x, F(-1), V3(-1, 0), V3(0, 0),
         V3(-2, 3), V3(0, 0)},
        {"wall with full friction stops sliding", Free(1, 0.5, 1, V3(2, 3)), Wall(0.5, 1), x, F(-1), V3(-1, 0),
         V3(0, 0), V3(-2, 0), V3(0, 0)},
        {"fixed first: the second takes all", Wall(0.5, 0), Free(1, 0.5, 0, V3(-2, 3)), x, F(-1), V3(0, 0),
         V3(1, 0), V3(0, 0), V3(2, 3)},
        {"x-push lock on a only", Free(1, 0, 0, V3(0, 0), true), Free(1, 0, 0, V3(0, 0)), V3(0.75, 1), F(4),
         V3(0, 2), V3(-3, -2), V3(0, 0), V3(0, 0)},
        {"x-push lock on b only", Free(1, 0, 0, V3(0, 0)), Free(1, 0, 0, V3(0, 0), true), V3(0.75, 1), F(4),
         V3(3, 2), V3(0, -2), V3(0, 0), V3(0, 0)},
        {"x-push lock on both splits", Free(1, 0, 0, V3(0, 0), true), Free(1, 0, 0, V3(0, 0), true), V3(0.75, 1),
         F(4), V3(1.5, 2), V3(-1.5, -2), V3(0, 0), V3(0, 0)},
        {"both fixed: untouched", Wall(0.5, 0), Wall(0.5, 0), x, F(-1), V3(0, 0), V3(0, 0), V3(0, 0), V3(0, 0)},
    };
    for (const ResolveCase& c : cases) {
        SCOPED_TRACE(c.name);
        Pair pair(c.a, c.b);
        const Vector3 startA = pair.pa.m_CurrentPosition;
        const Vector3 startB = pair.pb.m_CurrentPosition;
        CollisionResolver::resolve(pair.a, pair.b, c.n, c.d);
        EXPECT_EQ(pair.pa.m_CurrentPosition - startA, c.moveA);
        EXPECT_EQ(pair.pb.m_CurrentPosition - startB, c.moveB);
        // The velocity columns of a fixed body are not compared; FixedPairKeepsItsVelocities
        // checks that case with velocities other than zero.
        if (!c.a.fixed) {
            EXPECT_EQ(pair.pa.GetVelocity(), c.velocityA);
        }
        if (!c.b.fixed) {
            EXPECT_EQ(pair.pb.GetVelocity(), c.velocityB);
        }
    }
}

TEST(CollisionResolver, FixedPairKeepsItsVelocities) {
    Pair pair(Wall(1, 0), Wall(1, 0));
    SetVelocity(pair.pa, V3(1, 2));
    SetVelocity(pair.pb, V3(-3, 4));
    CollisionResolver::resolve(pair.a, pair.b, V3(1, 0), F(-2));
    EXPECT_EQ(pair.pa.m_CurrentPosition, V3(0, 0));
    EXPECT_EQ(pair.pb.m_CurrentPosition, V3(10, 0));
    EXPECT_EQ(pair.pa.GetVelocity(), V3(1, 2));
    EXPECT_EQ(pair.pb.GetVelocity(), V3(-3, 4));
}

TEST(CollisionResolver, SharesAddUpToTheWholeCorrection) {
    // Thirds do not exist in 16.16; the pair still moves apart by exactly the correction.
    for (double mb : {2.0, 3.0, 7.0, 0.375}) {
        Pair pair(Free(1, 0, 0, V3(0, 0)), Free(mb, 0, 0, V3(0, 0)));
        CollisionResolver::resolve(pair.a, pair.b, V3(0, 1), F(-1));
        const Vector3 moveA = pair.pa.m_CurrentPosition - V3(0, 0);
        const Vector3 moveB = pair.pb.m_CurrentPosition - V3(10, 0);
        // Holds only if one share makes up for the rounding of the other. For mb = 2 the shares
        // are 2/3 and 1/3; rounded down separately they would add up to 65535/65536.
        EXPECT_EQ(moveA - moveB, V3(0, -1)) << mb;
        EXPECT_NEAR(moveA.y.ToDouble(), -mb / (1 + mb), 1.0 / 65536) << mb;
    }
}

// A share is one mass over the sum of both, and 1 + -1 leaves nothing to divide by. Each body then
// takes half of the correction of 2: a goes from 0 to -1 and b from 10 to 11.
TEST(CollisionResolver, MassesThatCancelShareTheCorrectionEvenly) {
    Pair pair(Free(1, 0, 0, V3(0, 0)), Free(-1, 0, 0, V3(0, 0)));
    CollisionResolver::resolve(pair.a, pair.b, V3(1, 0), F(-2));
    EXPECT_EQ(pair.pa.m_CurrentPosition, V3(-1, 0));
    EXPECT_EQ(pair.pb.m_CurrentPosition, V3(11, 0));
}
