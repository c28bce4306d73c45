/*
 * Pins down how a single particle is advanced and which of its fields an update touches. A free
 * particle gets its next position from the current and previous ones plus the accumulated force;
 * the old current position then becomes the previous one and the force is cleared. A fixed
 * particle just has its force cleared. The moved flag is raised by a change in x or y and stays up
 * until the caller lowers it, so the tests lower it before watching it.
 */
#include "engine/physics/Particle.h"

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::FixedPoint;
using mw::Particle;
using mw::Vector3;

TEST(Particle, DefaultsToUnitMassMovedAndFree) {
    const Particle p;
    EXPECT_EQ(p.m_CurrentPosition, Vector3());
    EXPECT_EQ(p.m_PreviousPosition, Vector3());
    EXPECT_EQ(p.m_LastFreePosition, Vector3());
    EXPECT_EQ(p.m_ForceAccumulator, Vector3());
    EXPECT_EQ(p.m_Mass, F(1));
    EXPECT_EQ(p.m_ForceFactor, F(1));
    EXPECT_FALSE(p.m_bFixed);
    EXPECT_TRUE(p.m_bMoved);
    EXPECT_FALSE(p.m_bXPushLock);
}

struct VerletCase {
    const char* name;
    Vector3 previous;
    Vector3 current;
    Vector3 force;
    FixedPoint stepSquared;
    FixedPoint damping;
    Vector3 expected;
};

// The result is current + damping * (current - previous + force * stepSquared), at unit mass. In
// the last row y is 2 + (2 - 2.25) - 0.25 = 1.5. The inputs are binary fractions, so equality
// needs no tolerance.
TEST(Particle, VerletStepIsExact) {
    const VerletCase cases[] = {
        {"rest, unit force", V3(0, 0), V3(0, 0), V3(0, 1), F(1), F(1), V3(0, 1)},
        {"keeps its velocity", V3(0, 0), V3(1, 0), V3(0, 0), F(1), F(1), V3(2, 0)},
        {"damping halves the motion", V3(0, 0), V3(2, 0), V3(0, 0), F(1), F(0.5), V3(3, 0)},
        {"damping halves the force too", V3(0, 0), V3(0, 0), V3(0, 2), F(1), F(0.5), V3(0, 1)},
        {"force scaled by the step squared", V3(0, 0), V3(0, 0), V3(0, 4), F(0.25), F(1), V3(0, 1)},
        {"z carried along", V3(0, 0, 1), V3(0, 0, 2), V3(0, 0, 1), F(1), F(1), V3(0, 0, 4)},
        {"negative and fractional", V3(-1.5, 2.25), V3(-2, 2), V3(0.5, -0.25), F(1), F(1), V3(-2, 1.5)},
    };
    for (const VerletCase& c : cases) {
        SCOPED_TRACE(c.name);
        Particle p;
        p.m_PreviousPosition = c.previous;
        p.m_CurrentPosition = c.current;
        p.m_ForceAccumulator = c.force;
        p.update(c.stepSquared, c.damping);
        EXPECT_EQ(p.m_CurrentPosition, c.expected);
        EXPECT_EQ(p.m_PreviousPosition, c.current);
        EXPECT_EQ(p.m_ForceAccumulator, Vector3());
    }
}

// Both a velocity of (2, 3) and a force are present, so a free particle would end at (10, 12).
TEST(Particle, FixedParticleOnlyLosesItsForce) {
    Particle p = At(3, 4);
    p.m_PreviousPosition = V3(1, 1);
    p.m_ForceAccumulator = V3(5, 5);
    p.m_bFixed = true;
    p.m_bMoved = false;
    p.update(F(1), F(1));
    EXPECT_EQ(p.m_CurrentPosition, V3(3, 4));
    EXPECT_EQ(p.m_PreviousPosition, V3(1, 1));
    EXPECT_EQ(p.m_ForceAccumulator, Vector3());
    EXPECT_FALSE(p.m_bMoved);
}

TEST(Particle, MovedFlagFollowsThePlaneOnly) {
    Particle p = At(0, 0);
    p.m_bMoved = false;
    p.m_ForceAccumulator = V3(0, 0, 1);
    p.update(F(1), F(1));
    EXPECT_EQ(p.m_CurrentPosition, V3(0, 0, 1));
    EXPECT_FALSE(p.m_bMoved) << "a change in z alone keeps the projections";

    // Starts from a new particle because the z motion above would otherwise carry on as velocity.
    p = At(0, 0);
    p.m_bMoved = false;
    p.update(F(1), F(1));
    EXPECT_FALSE(p.m_bMoved) << "at rest";

    p.m_ForceAccumulator = V3(FixedPoint::FromRaw(1).ToDouble(), 0);
    p.update(F(1), F(1));
    EXPECT_TRUE(p.m_bMoved) << "one raw unit along x";
    p.m_bMoved = false;
    // Removes the velocity left by the last update; otherwise the particle would move on by
    // another raw unit and raise the flag again.
    p.m_PreviousPosition = p.m_CurrentPosition;
    p.update(F(1), F(1));
    EXPECT_FALSE(p.m_bMoved) << "nothing clears the flag, nothing sets it at rest";
}
