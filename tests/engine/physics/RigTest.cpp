#include "engine/physics/Rig.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RTTIBase.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/constraints/StickConstraint.h"
#include "tests/engine/physics/PhysicsTestKit.h"
#include "tests/support/DebugCapture.h"

using namespace physicstest;
using mw::CollisionPool;
using mw::Particle;
using mw::PhysicsEngine;
using mw::RectangleHull;
using mw::Rig;

namespace {

struct Owner : mw::RTTIBase {};

// What a rig frees, and how much of it while the engine was stepping.
struct Deaths {
    int total = 0;
    int duringStep = 0;
    void Count(const PhysicsEngine& engine) {
        ++total;
        if (engine.IsStepping()) ++duringStep;
    }
};

class WatchedBox : public RectangleHull {
public:
    WatchedBox(Particle* p, mw::RTTIBase* owner, const PhysicsEngine& engine, Deaths& deaths)
        : RectangleHull(p, F(4), F(4), F(0), F(0), nullptr, owner, F(1)), m_Engine(engine), m_Deaths(deaths) {}
    ~WatchedBox() override { m_Deaths.Count(m_Engine); }

private:
    const PhysicsEngine& m_Engine;
    Deaths& m_Deaths;
};

class WatchedStick : public mw::StickConstraint {
public:
    WatchedStick(Particle& a, Particle& b, const PhysicsEngine& engine, Deaths& deaths)
        : StickConstraint(a, b), m_Engine(engine), m_Deaths(deaths) {}
    ~WatchedStick() override { m_Deaths.Count(m_Engine); }

private:
    const PhysicsEngine& m_Engine;
    Deaths& m_Deaths;
};

// Calls a test's function on every notification.
struct Listener {
    std::function<void(const mw::CollisionInfo&)> onHit;
    mw::CollisionNotifier notifier{this, &mw::HullCallback<Listener, &Listener::OnHit>};
    void OnHit(const mw::CollisionInfo& info) { onHit(info); }
};

// A rig of two particles joined by a stick.
class RigTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_Engine.AddPool(&m_Pool);
        m_Pool.interactsWith(m_Other, mw::InteractionType::eResolve);
        m_pA = new Particle(At(0, 0));
        m_pB = new Particle(At(10, 0));
        m_Rig.addParticle(m_pA);
        m_Rig.addParticle(m_pB);
        m_pStick = new mw::StickConstraint(*m_pA, *m_pB);
        m_Rig.addConstraint(m_pStick);
    }

    // A box on the first particle, for the rig to own once given a pool.
    RectangleHull* NewBox() { return new RectangleHull(m_pA, F(2), F(2), F(0), F(0), nullptr, &m_Owner, F(1)); }

    std::size_t Nodes(const CollisionPool& pool) const {
        std::size_t n = 0;
        for (const mw::ProjectedHull* node = pool.GetHead()->m_pNext; node; node = node->m_pNext) ++n;
        return n;
    }

    Owner m_Owner;
    PhysicsEngine m_Engine{F(1), 16};
    CollisionPool m_Pool{m_Engine, 0, false};
    CollisionPool m_Other{m_Engine, 0, false};
    Rig m_Rig{m_Engine};
    Particle* m_pA = nullptr;
    Particle* m_pB = nullptr;
    mw::StickConstraint* m_pStick = nullptr;
};

} // namespace

TEST_F(RigTest, EnlistAndDelistAreIdempotent) {
    m_Rig.delist();
    EXPECT_FALSE(m_Rig.IsEnlisted());
    m_Rig.enlist();
    m_Rig.enlist();
    EXPECT_TRUE(m_Rig.IsEnlisted());
    EXPECT_EQ(m_Engine.GetParticles().size(), 2u);
    EXPECT_EQ(m_Engine.GetConstraints().size(), 1u);
    m_Rig.delist();
    m_Rig.delist();
    EXPECT_TRUE(m_Engine.GetParticles().empty());
    EXPECT_TRUE(m_Engine.GetConstraints().empty());
}

// setPool puts the hull into its pool at once; enlisting afterwards does not add it a
// second time, and delisting takes it out.
TEST_F(RigTest, HullsJoinTheirPoolOnceWhateverTheOrder) {
    RectangleHull* box = NewBox();
    m_Rig.setPool(box, &m_Pool);
    EXPECT_EQ(m_Pool.GetHullCount(), 1u) << "at once, enlisted or not";
    EXPECT_EQ(m_Rig.GetPool(box), &m_Pool);
    m_Rig.enlist();
    EXPECT_EQ(m_Pool.GetHullCount(), 1u);
    m_Rig.delist();
    EXPECT_EQ(m_Pool.GetHullCount(), 0u);
    m_Rig.enlist();
    EXPECT_EQ(m_Pool.GetHullCount(), 1u);

    // Moving the hull to another pool takes it out of the first.
    m_Rig.setPool(box, &m_Other);
    EXPECT_EQ(m_Pool.GetHullCount(), 0u);
    EXPECT_EQ(m_Other.GetHullCount(), 1u);
    EXPECT_EQ(Nodes(m_Other), 1u);
    EXPECT_EQ(m_Rig.GetHullCount(), 1u);
}

// The pool keeps hulls at one place in the order it was given them, and a sweep meets them
// in that order; enlisting again gives them in the order they were tracked, not by their
// addresses (which differ from run to run), whichever of the two the allocator put first.
TEST_F(RigTest, EnlistingAgainKeepsTheOrderTheHullsWereTracked) {
    for (bool higherFirst : {true, false}) {
        SCOPED_TRACE(higherFirst ? "the higher address tracked first" : "the lower address tracked first");
        Rig rig(m_Engine);
        rig.enlist();
        RectangleHull* one = NewBox();
        RectangleHull* two = NewBox();
        if ((one < two) == higherFirst) std::swap(one, two);
        rig.setPool(one, &m_Pool);
        rig.setPool(two, &m_Pool);
        const auto order = [this] {
            std::vector<const mw::AbstractHull*> hulls;
            for (const mw::ProjectedHull* node = m_Pool.GetHead()->m_pNext; node; node = node->m_pNext)
                hulls.push_back(node->m_pHull);
            return hulls;
        };
        const std::vector<const mw::AbstractHull*> tracked = order();
        ASSERT_EQ(2u, tracked.size());
        rig.delist();
        rig.enlist();
        EXPECT_EQ(tracked, order());
        rig.deleteTracked();
    }
}

// A hull given a pool while the rig is not enlisted leaves the pool when the rig frees
// it; the sanitizer build would catch a node left on the freed hull at the next step.
TEST_F(RigTest, DeleteTrackedTakesEveryHullOutOfItsPool) {
    m_Rig.setPool(NewBox(), &m_Pool);
    RectangleHull* second = new RectangleHull(m_pB, F(2), F(2), F(0), F(0), nullptr, &m_Owner, F(1));
    m_Rig.enlist();
    m_Rig.setPool(second, &m_Pool);
    m_Rig.deleteTracked();
    EXPECT_FALSE(m_Rig.IsEnlisted());
    EXPECT_EQ(m_Pool.GetHullCount(), 0u);
    EXPECT_TRUE(m_Engine.GetParticles().empty());
    EXPECT_TRUE(m_Rig.GetParticles().empty());
    EXPECT_TRUE(m_Rig.GetConstraints().empty());
    EXPECT_EQ(m_Rig.GetHullCount(), 0u);
    m_Engine.step(1);
}

TEST_F(RigTest, VelocityForceAndFixedReachEveryParticle) {
    m_Rig.enlist();
    m_Rig.setVelocity(V3(1, 0));
    m_Engine.step(1);
    EXPECT_EQ(m_pA->m_CurrentPosition, V3(1, 0));
    EXPECT_EQ(m_pB->m_CurrentPosition, V3(11, 0));
    m_Engine.step(1);
    EXPECT_EQ(m_pA->m_CurrentPosition, V3(2, 0));
    EXPECT_EQ(m_pB->m_CurrentPosition, V3(12, 0));

    m_Rig.addForce(V3(0, 2));
    m_Engine.step(1);
    EXPECT_EQ(m_pA->m_CurrentPosition, V3(3, 2));
    EXPECT_EQ(m_pB->m_CurrentPosition, V3(13, 2));

    m_Rig.setFixed(true);
    m_Engine.step(1);
    EXPECT_EQ(m_pA->m_CurrentPosition, V3(3, 2));
    EXPECT_TRUE(m_pB->m_bFixed);
}

TEST_F(RigTest, FrictionAndElasticityReachEveryTrackedHull) {
    RectangleHull* box = NewBox();
    m_Rig.setPool(box, &m_Pool);
    m_Rig.setFriction(F(0.25));
    m_Rig.setElasticity(F(0.75));
    EXPECT_EQ(box->m_Friction, F(0.25));
    EXPECT_EQ(box->m_Elasticity, F(0.75));
}

TEST_F(RigTest, ObjectsAddedToAnEnlistedRigJoinTheEngine) {
    m_Rig.enlist();
    Particle* c = new Particle(At(20, 0));
    m_Rig.addParticle(c);
    m_Rig.addConstraint(new mw::StickConstraint(*m_pB, *c));
    EXPECT_EQ(m_Engine.GetParticles().size(), 3u);
    EXPECT_EQ(m_Engine.GetConstraints().size(), 2u);
}

TEST_F(RigTest, NullPoolIsRefused) {
    testsupport::DebugCapture capture;
    RectangleHull* box = NewBox();
    m_Rig.setPool(box, nullptr);
    EXPECT_EQ(m_Rig.GetHullCount(), 0u);
    EXPECT_TRUE(capture.Contains("Rig::setPool"));
    delete box;
}

// A rig deleted from a collision callback in the middle of a sweep: the sweep still runs
// over its hulls, so they, its particles and its constraint are freed when the step ends,
// and the hulls take no further part in the step.
TEST(Rig, DeletedFromACollisionCallbackDuringAStep) {
    PhysicsEngine engine(F(1), 16);
    CollisionPool pool(engine, 0, false);
    pool.interactsWith(pool, mw::InteractionType::eResolveAndNotify);
    engine.AddPool(&pool);
    Deaths deaths;
    Owner rigOwner, triggerOwner, bystanderOwner;
    std::unique_ptr<Rig> rig(new Rig(engine));
    Particle* a = new Particle(At(1, 0));
    Particle* b = new Particle(At(2, 0));
    rig->addParticle(a);
    rig->addParticle(b);
    rig->addConstraint(new WatchedStick(*a, *b, engine, deaths));
    RectangleHull* boxA = new WatchedBox(a, &rigOwner, engine, deaths);
    RectangleHull* boxB = new WatchedBox(b, &rigOwner, engine, deaths);
    rig->setPool(boxA, &pool);
    rig->setPool(boxB, &pool);
    rig->enlist();

    // In x order: the trigger, the rig's two boxes, a bystander; all overlap.
    Particle trigger = At(0, 0), bystander = At(3, 0);
    RectangleHull triggerBox(&trigger, F(4), F(4), F(0), F(0), nullptr, &triggerOwner, F(1));
    RectangleHull bystanderBox(&bystander, F(4), F(4), F(0), F(0), nullptr, &bystanderOwner, F(1));
    pool.addHull(&triggerBox);
    pool.addHull(&bystanderBox);
    Listener onTrigger, onBystander;
    std::vector<const mw::AbstractHull*> metAfterwards;
    onTrigger.onHit = [&](const mw::CollisionInfo&) { rig.reset(); };
    onBystander.onHit = [&](const mw::CollisionInfo& info) {
        if (!rig) metAfterwards.push_back(info.m_pOther);
    };
    triggerBox.AddNotifier(&onTrigger.notifier);
    bystanderBox.AddNotifier(&onBystander.notifier);

    engine.step(1);
    ASSERT_FALSE(rig);
    EXPECT_EQ(deaths.total, 3);
    EXPECT_EQ(deaths.duringStep, 0);
    EXPECT_EQ(pool.GetHullCount(), 2u);
    EXPECT_TRUE(engine.GetParticles().empty());
    EXPECT_TRUE(engine.GetConstraints().empty());
    for (const mw::AbstractHull* met : metAfterwards) {
        EXPECT_TRUE(met != boxA && met != boxB) << "a deleted rig's box met the bystander";
    }
    engine.step(1);
}
