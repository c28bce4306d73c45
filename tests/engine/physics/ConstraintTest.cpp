/*
 * Checks what the constraints do to a pair of particles when resolved. The first test is table
 * driven: a factory builds a constraint on two prepared particles, one call to resolve moves them,
 * and their positions are compared exactly. The later tests cover rest values taken from the
 * particles' own positions, a spring whose rest length changes over several resolves, and the
 * small query methods. The last one hands a stick to a running engine and watches the length after
 * each step.
 */
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/constraints/BiasedVectorConstraint.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/constraints/RopeConstraint.h"
#include "engine/physics/constraints/SpringConstraint.h"
#include "engine/physics/constraints/StickConstraint.h"
#include "engine/physics/constraints/VectorConstraint.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractConstraint;
using mw::FixedPoint;
using mw::Particle;
using mw::Vector3;

namespace {

// Defers construction until the particles exist, so a table row can name a constraint without
// having any. The lambdas below return the result of a plain new, which the caller must own.
// Resolving writes to the particles passed in by reference, so they have to outlive the
// constraint.
typedef std::function<AbstractConstraint*(Particle&, Particle&)> Make;

// One row: the start state of both particles and where a single resolve must leave them. The
// masses come last with a default of 1, so just the row about unequal masses has to spell them
// out.
struct Case {
    const char* name;
    Make make;
    Vector3 a, b;
    bool aFixed, bFixed, aLocked;
    Vector3 expectA, expectB;
    double massA = 1, massB = 1;
};

// The length error is shared in inverse proportion to mass. With rest length 12, distance 16 and
// masses 3 and 1, the error of 4 splits into 1 for A and 3 for B, giving x = 1 and x = 13. A fixed
// end hands its share to the other.
Make Stick(double rest) {
    return [rest](Particle& a, Particle& b) { return new mw::StickConstraint(a, b, F(rest)); };
}
// Works in one direction: a distance of 20 against a length of 10 is pulled in, while a distance
// of 5 is left alone.
Make Rope(double rest) {
    return [rest](Particle& a, Particle& b) { return new mw::RopeConstraint(a, b, F(rest)); };
}
Make Spring(double stiffness, double rest) {
    return [stiffness, rest](Particle& a, Particle& b) { return new mw::SpringConstraint(a, b, F(stiffness), F(rest)); };
}
// The offset is the wanted B minus A, corrected per axis. With offset (10, 4) and B - A = (20, 0),
// a lock on A gives B the whole x error, from 20 to 10, while y is still split into -2 for A and
// +2 for B.
Make Vec(Vector3 offset, double stiffness) {
    return [offset, stiffness](Particle& a, Particle& b) { return new mw::VectorConstraint(a, b, offset, F(stiffness)); };
}
// Moves B alone, even when B is fixed. The error is weighed against the offset's length: with
// offset 10, an error of 10 is eased by the stiffness from 20 to 15, but an error of 15 puts B
// straight on its target at 10.
Make Biased(Vector3 offset, double stiffness) {
    return [offset, stiffness](Particle& a, Particle& b) {
        return new mw::BiasedVectorConstraint(a, b, offset, F(stiffness));
    };
}

} // namespace

// One resolve of each kind, from a row of two particles.
TEST(Constraint, OneResolve) {
    const Vector3 o = V3(0, 0), b20 = V3(20, 0);
    const Case cases[] = {
        {"stick pulls both halfway", Stick(10), o, b20, false, false, false, V3(5, 0), V3(15, 0)},
        {"stick with A fixed", Stick(10), o, b20, true, false, false, o, V3(10, 0)},
        {"stick with B fixed", Stick(10), o, b20, false, true, false, V3(10, 0), b20},
        {"stick with both fixed", Stick(10), o, b20, true, true, false, o, b20},
        {"stick pushes coinciding particles apart along y", Stick(2), o, o, false, false, false, V3(0, 0.5), V3(0, -0.5)},
        {"stick: the lighter moves more", Stick(12), o, V3(16, 0), false, false, false, V3(1, 0), V3(13, 0), 3, 1},
        {"stick pushes too-close particles apart", Stick(10), o, V3(4, 0), false, false, false, V3(-3, 0), V3(7, 0)},
        {"rope pulls like the stick", Rope(10), o, b20, false, false, false, V3(5, 0), V3(15, 0)},
        {"rope with A fixed", Rope(10), o, b20, true, false, false, o, V3(10, 0)},
        {"slack rope does nothing", Rope(10), o, V3(5, 0), false, false, false, o, V3(5, 0)},
        {"spring of stiffness 0.5", Spring(0.5, 10), o, b20, false, false, false, V3(2.5, 0), V3(17.5, 0)},
        {"spring with coinciding particles", Spring(1, 10), V3(3, 4), V3(3, 4), false, false, false, V3(3, 4), V3(3, 4)},
        {"vector shares the error", Vec(V3(10, 0), 1), o, b20, false, false, false, V3(5, 0), V3(15, 0)},
        {"vector with A locked on x", Vec(V3(10, 0), 1), o, b20, false, false, true, o, V3(10, 0)},
        {"vector with A locked: y still shared", Vec(V3(10, 4), 1), o, b20, false, false, true, V3(0, -2), V3(10, 2)},
        {"vector with A fixed", Vec(V3(10, 0), 0.5), o, b20, true, false, false, o, V3(15, 0)},
        {"biased: equal errors take the stiffness", Biased(V3(10, 0), 0.5), o, b20, false, false, false, o, V3(15, 0)},
        {"biased: a longer error jumps", Biased(V3(10, 0), 0.5), o, V3(25, 0), false, false, false, o, V3(10, 0)},
        {"biased moves a fixed B all the same", Biased(V3(10, 0), 0.5), o, b20, true, true, false, o, V3(15, 0)},
        // A 200 unit offset squares past the 32-bit 16.16 range; the small error must
        // still be eased, not jumped.
        {"biased: long offset, small error", Biased(V3(200, 0), 0.5), o, V3(210, 0), false, false, false, o, V3(205, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particle a = At(0, 0);
        Particle b = At(0, 0);
        a.m_CurrentPosition = c.a;
        b.m_CurrentPosition = c.b;
        a.m_bFixed = c.aFixed;
        b.m_bFixed = c.bFixed;
        a.m_bXPushLock = c.aLocked;
        a.m_Mass = F(c.massA);
        b.m_Mass = F(c.massB);
        // Built only after the positions, flags and masses are set, and owned here, so it is
        // destroyed before the particles it refers to.
        std::unique_ptr<AbstractConstraint> constraint(c.make(a, b));
        constraint->resolve();
        EXPECT_EQ(a.m_CurrentPosition, c.expectA);
        EXPECT_EQ(b.m_CurrentPosition, c.expectB);
    }
}

// The particles lie 3 and 4 apart on the axes, so the distance is exactly 5 and needs no rounding
// allowance. Note the opposite signs: the stick's delta is A minus B, (-3, -4), while the vector
// offsets are B minus A, (3, 4).
TEST(Constraint, TwoParticleFormsTakeThePresentDistanceOrOffset) {
    Particle a = At(1, 2);
    Particle b = At(4, 6);
    mw::StickConstraint stick(a, b);
    mw::RopeConstraint rope(a, b);
    mw::SpringConstraint spring(a, b, F(0.5));
    mw::VectorConstraint vec(a, b, F(1));
    mw::BiasedVectorConstraint biased(a, b, F(1));
    EXPECT_EQ(stick.m_RestLength, F(5));
    EXPECT_EQ(stick.m_Length, F(5));
    EXPECT_EQ(stick.m_Delta, V3(-3, -4));
    EXPECT_EQ(stick.m_Stiffness, F(0));
    EXPECT_EQ(rope.m_RestLength, F(5));
    EXPECT_EQ(spring.m_RestLength, F(5));
    EXPECT_EQ(spring.m_Stiffness, F(0.5));
    EXPECT_FALSE(spring.m_bChanging);
    EXPECT_EQ(spring.m_RestLengthStep, F(0.5));
    EXPECT_EQ(vec.m_Offset, V3(3, 4));
    EXPECT_EQ(biased.m_Offset, V3(3, 4));
    // At their own distance none of them moves anything.
    for (AbstractConstraint* c : std::initializer_list<AbstractConstraint*>{&stick, &rope, &spring, &vec, &biased}) {
        c->resolve();
    }
    EXPECT_EQ(a.m_CurrentPosition, V3(1, 2));
    EXPECT_EQ(b.m_CurrentPosition, V3(4, 6));
}

// Each resolve advances the rest length by one step, and the flag drops once the target is
// reached. Landing sets the target itself instead of adding up steps, so the exact comparison
// holds although 11.2 has no exact binary form.
TEST(Constraint, SpringRestLengthChangeStepsToItsTarget) {
    Particle a = At(0, 0);
    Particle b = At(10, 0);
    mw::SpringConstraint spring(a, b, F(0), F(10));
    spring.m_bChanging = true;
    spring.m_TargetRestLength = F(11.2);
    spring.m_RestLengthStep = F(0.5);
    // 11.0 lies within a step of the target and lands on it.
    const double expected[] = {10.5, 11.2, 11.2};
    for (double rest : expected) {
        spring.resolve();
        EXPECT_EQ(spring.m_RestLength, F(rest));
    }
    EXPECT_FALSE(spring.m_bChanging);

    // Both fixed: the change does not advance.
    a.m_bFixed = b.m_bFixed = true;
    // Arriving at the target cleared the flag, so it has to be raised again. The new target of 5
    // is far from 11.2, so any advance would show in the rest length.
    spring.m_bChanging = true;
    spring.m_TargetRestLength = F(5);
    spring.resolve();
    EXPECT_EQ(spring.m_RestLength, F(11.2));
    EXPECT_TRUE(spring.m_bChanging);
}

TEST(Constraint, SmallQueries) {
    Particle a = At(1, 2, 0);
    Particle b = At(1, 2, 5);
    mw::StickConstraint stick(a, b, F(1));
    mw::RopeConstraint rope(a, b, F(1));
    mw::SpringConstraint spring(a, b, F(1), F(1));
    EXPECT_FALSE(stick.checkForIllegalParticlesLocation()) << "z does not count";
    EXPECT_FALSE(rope.checkForIllegalParticlesLocation());
    EXPECT_FALSE(spring.checkForIllegalParticlesLocation());
    // Half a unit apart in y is enough for a true result, even though that is less than the rest
    // length of 1.
    b.m_CurrentPosition.y = F(2.5);
    EXPECT_TRUE(stick.checkForIllegalParticlesLocation());

    Particle c = At(0, 0, 0);
    Particle d = At(4, 2, 6);
    mw::VectorConstraint vec(c, d, F(1));
    EXPECT_EQ(vec.getCenter(), V3(2, 1, 3));
    EXPECT_EQ(vec.getZRotation(), F(0));
    EXPECT_EQ(spring.getZRotation(), F(0));
}

// In the engine, a stick holds a swinging particle at its length from a fixed pivot.
TEST(Constraint, StickHoldsAPendulumInTheEngine) {
    mw::PhysicsEngine engine(F(1), 0);
    Particle pivot = At(0, 0);
    pivot.m_bFixed = true;
    Particle bob = At(10, 0);
    engine.AddParticle(&pivot);
    engine.AddParticle(&bob);
    mw::StickConstraint stick(pivot, bob);
    engine.AddConstraint(&stick);
    // The force is set before each step, so the test does not rely on the engine keeping it. The
    // tolerance of 16 raw units is 16/65536, about 0.00024 of a world unit.
    for (int i = 0; i < 200; ++i) {
        engine.m_GlobalForce = V3(0, 0.25);
        engine.step(2);
        const FixedPoint length = (bob.m_CurrentPosition - pivot.m_CurrentPosition).magnitude();
        // The correction factor is rounded to a raw unit, which the length scales.
        ASSERT_LE(std::abs(length.Raw() - F(10).Raw()), 16) << "step " << i;
    }
    EXPECT_EQ(pivot.m_CurrentPosition, V3(0, 0));
    // Without this check a bob that never moved would pass, since its length would stay at 10.
    EXPECT_GT(bob.m_CurrentPosition.y, F(5)) << "it swung down";
}
