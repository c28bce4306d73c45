/*
 * Drives small scenes through step() and checks the positions and lists that come out. With a time
 * step of 1, a force of 1 adds 1 unit per step to a particle's speed, so the expected positions
 * are small exact numbers. Speed is the gap between current and previous position, which is how
 * SetVelocity sets it. Changes made from inside a step go through ActionConstraint, whose action
 * calls back into the engine while it resolves; the lists are compared once step() has returned.
 */
#include "engine/physics/PhysicsEngine.h"

#include <algorithm>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/constraints/AbstractConstraint.h"
#include "engine/physics/Particle.h"
#include "engine/physics/Prealloc.h"
#include "engine/physics/collision/CollisionPool.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::AbstractConstraint;
using mw::FixedPoint;
using mw::Particle;
using mw::PhysicsEngine;
using mw::Vector3;

namespace {

// Runs a test's action every time the engine resolves constraints, that is in the middle
// of a step, where additions and removals must be deferred.
class ActionConstraint : public AbstractConstraint {
public:
    // Without an action the constraint merely counts its calls. It joins no particles, hence the
    // null pointers passed to the base.
    explicit ActionConstraint(std::function<void()> action = std::function<void()>())
        : AbstractConstraint(nullptr, nullptr, FixedPoint()), m_Action(action) {}

    void resolve() override {
        // Counted before the action runs, so a call that queues this constraint's own removal is
        // counted too. The check that follows is needed because an empty std::function throws when
        // called.
        ++m_Resolves;
        if (m_Action) m_Action();
    }

    int m_Resolves = 0;
    // Can be assigned after construction, so that an action can refer to the constraint that holds
    // it.
    std::function<void()> m_Action;
};

// Searches the live list by address. A particle queued for adding does not count yet, and one
// queued for removal still does.
bool IsLive(const PhysicsEngine& engine, Particle* p) {
    const std::vector<Particle*>& live = engine.GetParticles();
    return std::find(live.begin(), live.end(), p) != live.end();
}

} // namespace

TEST(PhysicsEngine, ConstructionState) {
    PhysicsEngine engine(F(0.5), 825);
    // 0.5 * 0.5 is exact in 16.16, so the square can be compared without a tolerance.
    EXPECT_EQ(engine.GetTimeStepSquared(), F(0.25));
    EXPECT_EQ(engine.GetNodePool().Available(), 825u);
    EXPECT_EQ(engine.m_Damping, F(1));
    EXPECT_FALSE(engine.m_bDraw);
    EXPECT_FALSE(engine.IsStepping());
    EXPECT_EQ(engine.m_pHeightMap, nullptr);
    EXPECT_EQ(engine.m_GlobalForce, Vector3());
    EXPECT_EQ(engine.m_GlobalImpulse, Vector3());
    // A lower bound, because a vector may allocate more than was reserved.
    EXPECT_GE(engine.GetParticles().capacity(), 2000u);
}

TEST(PhysicsEngine, OwnsItsHeightMapAndNodes) {
    // The sanitizer build checks that both are freed, and that nodes handed out are not.
    PhysicsEngine engine(F(1), 3);
    engine.m_pHeightMap.reset(new mw::HeightMap());
    mw::ProjectedHull* node = engine.GetNodePool().Take();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(engine.GetNodePool().Available(), 2u);
    // Given back before the engine goes, since the pool frees just the nodes it holds at that
    // moment.
    engine.GetNodePool().GiveBack(node);
    EXPECT_EQ(engine.GetNodePool().Available(), 3u);
}

TEST(Prealloc, HandsOutTheLastFreeObjectAndNullWhenEmpty) {
    mw::Prealloc<int> pool(2);
    int* a = pool.Take();
    int* b = pool.Take();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // Both objects are out: the pool does not grow, it answers null.
    EXPECT_EQ(pool.Take(), nullptr);
    pool.GiveBack(a);
    // a is the one free object, so the pool must hand out that same address again.
    EXPECT_EQ(pool.Take(), a);
    pool.GiveBack(a);
    pool.GiveBack(b);
    EXPECT_EQ(pool.Available(), 2u);
}

TEST(PhysicsEngine, GlobalForceReappliedEachStepAccelerates) {
    PhysicsEngine engine(F(1), 0);
    Particle p = At(0, 0);
    engine.AddParticle(&p);
    engine.m_GlobalForce = V3(0, 1);
    engine.step(1);
    EXPECT_EQ(p.m_CurrentPosition, V3(0, 1));
    EXPECT_EQ(engine.m_GlobalForce, Vector3()) << "a one-shot force";
    // step() has cleared the force, so it is set again. The second step moves by 1 + 1 = 2, from 1
    // to 3; without this line the particle would coast to 2.
    engine.m_GlobalForce = V3(0, 1);
    engine.step(1);
    EXPECT_EQ(p.m_CurrentPosition, V3(0, 3));
}

TEST(PhysicsEngine, ForceIsScaledPerParticleAndImpulseIsNot) {
    PhysicsEngine engine(F(1), 0);
    Particle light = At(0, 0);
    Particle heavy = At(0, 0);
    heavy.m_ForceFactor = F(2);
    engine.AddParticle(&light);
    engine.AddParticle(&heavy);
    // The displacement is force * m_ForceFactor + impulse: light gets (1, 0) + (0, 1), heavy gets
    // (2, 0) + (0, 1).
    engine.m_GlobalForce = V3(1, 0);
    engine.m_GlobalImpulse = V3(0, 1);
    engine.step(1);
    EXPECT_EQ(light.m_CurrentPosition, V3(1, 1));
    EXPECT_EQ(heavy.m_CurrentPosition, V3(2, 1));
    EXPECT_EQ(engine.m_GlobalImpulse, Vector3());
}

// A vector whose x and y are zero counts as no force: it is neither applied nor cleared, so its z
// part is still there after three steps.
TEST(PhysicsEngine, ForceWithoutPlanarPartStaysPendingAndMovesNothing) {
    PhysicsEngine engine(F(1), 0);
    Particle p = At(1, 2, 3);
    engine.AddParticle(&p);
    engine.m_GlobalForce = V3(0, 0, 5);
    engine.m_GlobalImpulse = V3(0, 0, 5);
    for (int i = 0; i < 3; ++i) engine.step(1);
    EXPECT_EQ(p.m_CurrentPosition, V3(1, 2, 3));
    EXPECT_EQ(engine.m_GlobalForce, V3(0, 0, 5));
    EXPECT_EQ(engine.m_GlobalImpulse, V3(0, 0, 5));
}

TEST(PhysicsEngine, FixedParticleIgnoresEveryForce) {
    PhysicsEngine engine(F(1), 0);
    Particle p = At(7, 8);
    p.m_bFixed = true;
    p.m_ForceAccumulator = V3(3, 3);
    engine.AddParticle(&p);
    engine.m_GlobalForce = V3(100, -100);
    engine.m_GlobalImpulse = V3(-5, 5);
    engine.step(1);
    EXPECT_EQ(p.m_CurrentPosition, V3(7, 8));
    // The accumulator is emptied even though the particle stays put; otherwise the stored (3, 3)
    // would hit it once it was freed.
    EXPECT_EQ(p.m_ForceAccumulator, Vector3());
}

TEST(PhysicsEngine, DampingScalesTheWholeDisplacement) {
    PhysicsEngine engine(F(1), 0);
    engine.m_Damping = F(0.5);
    Particle p = At(0, 0);
    SetVelocity(p, V3(4, 0));
    engine.AddParticle(&p);
    // The displacement of 4 is halved, so the particle moves from 0 to 2.
    engine.step(1);
    EXPECT_EQ(p.m_CurrentPosition, V3(2, 0));
}

TEST(PhysicsEngine, ConstraintsRunOncePerIteration) {
    PhysicsEngine engine(F(1), 0);
    ActionConstraint constraint;
    engine.AddConstraint(&constraint);
    engine.step(3);
    EXPECT_EQ(constraint.m_Resolves, 3);

    // No iteration: the particles still move, but nothing else runs.
    Particle p = At(0, 0);
    SetVelocity(p, V3(1, 0));
    engine.AddParticle(&p);
    engine.step(0);
    EXPECT_EQ(constraint.m_Resolves, 3);
    EXPECT_EQ(p.m_CurrentPosition, V3(1, 0));
}

TEST(PhysicsEngine, OutsideAStepChangesTakeEffectAtOnce) {
    PhysicsEngine engine(F(1), 0);
    Particle a;
    Particle b;
    engine.AddParticle(&a);
    engine.AddParticle(&b);
    // Adding a live particle again changes nothing: a keeps its one entry and its place.
    engine.AddParticle(&a);
    ASSERT_EQ(engine.GetParticles(), (std::vector<Particle*>{&a, &b}));
    engine.RemoveParticle(&a);
    EXPECT_EQ(engine.GetParticles(), (std::vector<Particle*>{&b}));
    engine.RemoveParticle(&a);
    EXPECT_EQ(engine.GetParticles(), (std::vector<Particle*>{&b})) << "removing a dead particle is ignored";

    ActionConstraint constraint;
    engine.AddConstraint(&constraint);
    EXPECT_EQ(engine.GetConstraints().size(), 1u);
    engine.RemoveConstraint(&constraint);
    EXPECT_TRUE(engine.GetConstraints().empty());
}

TEST(PhysicsEngine, AdditionsDuringAStepWaitAndArriveInReverseOrder) {
    PhysicsEngine engine(F(1), 0);
    Particle first;
    Particle a;
    Particle b;
    engine.AddParticle(&first);
    bool sawThemEarly = false;
    ActionConstraint constraint([&] {
        engine.AddParticle(&a);
        engine.AddParticle(&b);
        engine.AddParticle(&a);
        sawThemEarly = IsLive(engine, &a) || IsLive(engine, &b);
    });
    engine.AddConstraint(&constraint);
    // One iteration, so the action runs once. The queue holds a, then b, and the second request
    // for a is dropped; emptying it from the back gives b, then a. Had the repeat been queued as
    // well, a would arrive ahead of b.
    engine.step(1);
    EXPECT_FALSE(sawThemEarly);
    EXPECT_EQ(engine.GetParticles(), (std::vector<Particle*>{&first, &b, &a}));
}

TEST(PhysicsEngine, RemovalsDuringAStepWaitAndKeepTheOrder) {
    PhysicsEngine engine(F(1), 0);
    Particle a;
    Particle b;
    Particle c;
    engine.AddParticle(&a);
    engine.AddParticle(&b);
    engine.AddParticle(&c);
    // Starts false so that the test fails if the action does not run.
    bool stillLiveDuringStep = false;
    ActionConstraint constraint([&] {
        engine.RemoveParticle(&b);
        stillLiveDuringStep = IsLive(engine, &b);
    });
    engine.AddConstraint(&constraint);
    engine.step(1);
    EXPECT_TRUE(stillLiveDuringStep);
    EXPECT_EQ(engine.GetParticles(), (std::vector<Particle*>{&a, &c}));
}

TEST(PhysicsEngine, RemovedThenAddedWithinAStepEndsLive) {
    PhysicsEngine engine(F(1), 0);
    Particle live;
    Particle fresh;
    engine.AddParticle(&live);
    ActionConstraint constraint([&] {
        engine.RemoveParticle(&live);
        // live is still in the list here, yet the request must be queued: dropping it as a
        // duplicate would lose the particle once the removal is carried out.
        engine.AddParticle(&live);
        // fresh is not live, so its removal finds nothing and leaves the later addition alone.
        engine.RemoveParticle(&fresh);
        engine.AddParticle(&fresh);
    });
    engine.AddConstraint(&constraint);
    engine.step(1);
    // Removals first: live leaves, then both arrive, the last queued first.
    EXPECT_EQ(engine.GetParticles(), (std::vector<Particle*>{&fresh, &live}));
}

TEST(PhysicsEngine, ConstraintChangesDuringAStepAreDeferredToo) {
    PhysicsEngine engine(F(1), 0);
    ActionConstraint added;
    ActionConstraint remover;
    // Set after construction because the lambda names remover itself. With two iterations it runs
    // twice, and the repeated requests must leave added in the list once.
    remover.m_Action = [&] {
        engine.AddConstraint(&added);
        engine.RemoveConstraint(&remover);
    };
    engine.AddConstraint(&remover);
    engine.step(2);
    EXPECT_EQ(remover.m_Resolves, 2) << "the remover stays until the step ends";
    EXPECT_EQ(added.m_Resolves, 0);
    EXPECT_EQ(engine.GetConstraints(), (std::vector<AbstractConstraint*>{&added}));
}
