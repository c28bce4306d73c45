/*
 * Gives behaviour tests a small world to run movement and detection code in: a physics engine,
 * named collision pools and a generated one-frame sprite, with level blocks and a character that
 * take part in it. A character reaches the physics through the ContextPool, which SetUp points at
 * the fixture's own contexts, and finds its collision pool there by hashed name. SetUp therefore
 * defines the pools before a test makes a Block or Walker. Both leave their pool in their own
 * destructors, so those local to a test body are gone before TearDown destroys the pools.
 */
#ifndef TESTS_FRAMEWORK_BEHAVIOUR_BEHAVIOURTESTKIT_H
#define TESTS_FRAMEWORK_BEHAVIOUR_BEHAVIOURTESTKIT_H

#include <cstdint>
#include <memory>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "framework/level/PlatformerCharacter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TileAnimWriter.h"

namespace behaviourtest {

inline mw::Vector3 V(double x, double y) { return mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint()); }
inline std::uint32_t Key(const char* name) { return mw::HashString(name); }

// A fixed level rectangle in a pool.
struct Block {
    mw::Particle particle;
    mw::RectangleHull hull;
    mw::CollisionPool* pool;
    Block(mw::CollisionPool* into, double left, double top, double right, double bottom) : pool(into) {
        // The hull is centred on the particle: Block(pool, 0, 200, 300, 240) gives a centre of
        // (150, 220) and a hull of 300 by 40.
        particle.m_CurrentPosition = particle.m_PreviousPosition = V((left + right) / 2, (top + bottom) / 2);
        particle.m_bFixed = true;
        hull.Initialize(&particle, mw::FixedPoint(right - left), mw::FixedPoint(bottom - top), mw::FixedPoint(),
                        mw::FixedPoint(1), nullptr, nullptr, mw::FixedPoint(256));
        pool->addHull(&hull);
    }
    ~Block() { pool->removeHull(&hull); }
};

// A character whose hull joins "Bodies" while attached and does not bounce.
class Walker : public mwfw::PlatformerCharacter {
public:
    Walker(mw::ContextPool& pool, mw::TileAnimData* data) : mwfw::PlatformerCharacter(pool, data) {}
    // Disabled here, while the object is still a Walker: in a base destructor the virtual call
    // would no longer reach DisableImpl below, and the pool would keep a pointer to a dead hull.
    ~Walker() override { Enable(false); }
    void InitializePhysics() override {
        mwfw::PlatformerCharacter::InitializePhysics();
        m_CollisionHull.m_Elasticity = mw::FixedPoint(0);
    }
    void EnableImpl() override {
        mwfw::PlatformerCharacter::EnableImpl();
        if (mw::CollisionPool* pool = Bodies()) pool->addHull(&m_CollisionHull);
    }
    void DisableImpl() override {
        // Mirrors EnableImpl in reverse: the hull leaves the pool before the base class disables
        // itself.
        if (mw::CollisionPool* pool = Bodies()) pool->removeHull(&m_CollisionHull);
        mwfw::PlatformerCharacter::DisableImpl();
    }

private:
    mw::CollisionPool* Bodies() const {
        return m_Pool.m_pPhysicsContext->m_pCollisionPoolMap->GetPool(mw::HashString("Bodies"));
    }
};

// One headless GL context for the suite, a 24 by 32 "Collision" sprite with its feet at
// the bottom middle, and a physics world with pools "Wall", "Ladder", "Bodies",
// "Feelers" and "Sensors".
class BehaviourTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(64, 64); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }
    void SetUp() override {
        pool.m_pWorldAnimationContext = &animContext;
        pool.m_pPhysicsContext = &physicsContext;
        pools.AddDefinition("Wall", 0xFFFFFFFFu, false);
        pools.AddDefinition("Ladder", 0xFFFFFFFFu, false);
        pools.AddDefinition("Bodies", 0xFF0000FFu, false);
        pools.AddDefinition("Feelers", 0xFF0000FFu, false);
        pools.AddDefinition("Sensors", 0xFF0000FFu, false);
        // Bodies are pushed out of walls, whereas feelers and sensors are only told of a contact
        // and so may overlap what they sense.
        pools.SetInteraction(Key("Bodies"), Key("Wall"), mw::InteractionType::eResolveAndNotify);
        pools.SetInteraction(Key("Feelers"), Key("Wall"), mw::InteractionType::eNotify);
        pools.SetInteraction(Key("Sensors"), Key("Ladder"), mw::InteractionType::eNotify);
        testsupport::TileAnimSpec spec;
        spec.Sequence("Idle")
            .Frame(testsupport::TileAnimImage::Solid(32, 32, 0xFF0000FFu))
            .RectOnAllFrames("Collision", {4, 0, 28, 32})
            .PointOnAllFrames("Feet", {16, 32});
        const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
        data.reset(new mw::TileAnimData("Walker", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()),
                                        f.tex.data(), static_cast<std::uint32_t>(f.tex.size()), false, false));
    }
    void TearDown() override {
        // The test body has returned by now, so its local characters, which were given this data,
        // are already destroyed.
        data.reset();
        pools.Destroy();
    }
    mw::CollisionPool* Pool(const char* name) { return pools.GetPool(Key(name)); }

    static testsupport::HeadlessGL* s_pGL;
    mw::AnimationEngine animations;
    // Declared before pools and physicsContext, which are built from it; members are also
    // destroyed in reverse, so it outlives both.
    mw::PhysicsEngine physics{mw::FixedPoint(1), 825};
    mw::CollisionPoolMap pools{physics};
    mw::AnimationContext animContext{&animations, nullptr};
    mw::PhysicsContext physicsContext{&physics, &pools};
    mw::ContextPool pool;
    std::unique_ptr<mw::TileAnimData> data;
};

// Inline, so that several test files can include this header without defining the pointer twice.
inline testsupport::HeadlessGL* BehaviourTest::s_pGL = nullptr;

} // namespace behaviourtest

#endif
