/*
 * Sights rays from a watcher particle to a target through lists of collision pools, then checks
 * both the answer and the point written to the hit argument. The fixture owns the engine, two
 * pools, the end particles and the boxes, and the tests change particle positions, enabled flags
 * and the pool list between queries. A ray reads these afresh on each query, so one ray object
 * serves several steps of a test. Boxes have to be in a pool and projected before the query that
 * should meet them.
 */
#include "engine/physics/collision/Ray.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/RTTIBase.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "tests/engine/physics/PhysicsTestKit.h"

using namespace physicstest;
using mw::CollisionPool;
using mw::Particle;
using mw::PhysicsEngine;
using mw::Ray;
using mw::RectangleHull;
using mw::Vector3;

namespace {

// Two pools of boxes on a line, with a watcher and a target to sight between.
class RayTest : public ::testing::Test {
protected:
    // The 2 by 2 box has its faces one unit from its centre, so a ray coming from x 30 meets a box
    // at x 0 at x 1. The particle is stored first because the hull keeps a pointer to it. The heap
    // objects stay put when the vectors grow, so pointers returned earlier remain valid.
    RectangleHull* AddBox(CollisionPool& pool, double x, double y) {
        m_Particles.emplace_back(new Particle(At(x, y)));
        m_Boxes.emplace_back(new RectangleHull(m_Particles.back().get(), F(2), F(2), F(0), F(0), nullptr, nullptr, F(1)));
        pool.addHull(m_Boxes.back().get());
        pool.projectPool();
        return m_Boxes.back().get();
    }

    // The engine is declared before the pools that are built from it. The boxes come last, so they
    // are destroyed before the particles they point to.
    PhysicsEngine m_Engine{F(1), 16};
    CollisionPool m_First{m_Engine, 0, false};
    CollisionPool m_Second{m_Engine, 0, false};
    Particle m_Watcher = At(30, 0);
    Particle m_Target = At(-10, 0);
    std::vector<std::unique_ptr<Particle>> m_Particles;
    std::vector<std::unique_ptr<RectangleHull>> m_Boxes;
};

// A derived ray that looks from a point of its own.
class EyeRay : public Ray {
public:
    using Ray::Ray;
    // Read at each query, so a test may move the eye after the ray is built.
    Vector3 getOriginPosition() override { return m_Eye; }
    Vector3 m_Eye;
};

} // namespace

TEST_F(RayTest, EmptyPoolListAnswersFalseAndLeavesTheHit) {
    Ray ray;
    EXPECT_FALSE(ray.IsInitialised());
    ray.Init(&m_Watcher, &m_Target);
    EXPECT_TRUE(ray.IsInitialised());
    Vector3 hit = V3(7, 7, 7);
    // With no pool to ask, the hit argument is not written at all. A pool that is asked and misses
    // does write it, with the ray's end point.
    EXPECT_FALSE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(7, 7, 7));
}

// The first pool in the list that reports a hull answers, and within a pool the first
// hull in its x order: not the hit nearest to the origin.
TEST_F(RayTest, FirstHitInPoolOrderThenListOrder) {
    RectangleHull* farInFirst = AddBox(m_First, 0, 0);
    RectangleHull* nearInFirst = AddBox(m_First, 10, 0);
    RectangleHull* nearestInSecond = AddBox(m_Second, 20, 0);
    Ray ray(&m_Watcher, &m_Target, std::vector<CollisionPool*>{&m_First, &m_Second});
    Vector3 hit;
    EXPECT_TRUE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(1, 0)) << "the box at x 0 comes first in the first pool";

    // A disabled hull stays in its pool but is passed over, so each step uncovers the next box in
    // order: x 0, then x 10, then the second pool's x 20.
    farInFirst->SetEnabled(false);
    EXPECT_TRUE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(11, 0));

    nearInFirst->SetEnabled(false);
    EXPECT_TRUE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(21, 0)) << "the second pool only when the first reports nothing";

    nearestInSecond->SetEnabled(false);
    EXPECT_FALSE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(-10, 0)) << "each missing pool leaves the end point";
}

TEST_F(RayTest, FollowsTheParticlesBetweenQueries) {
    AddBox(m_First, 0, 0);
    Ray ray(&m_Watcher, &m_Target, &m_First);
    Vector3 hit;
    EXPECT_TRUE(ray.resolveIntersection(nullptr, hit, false));
    // The ray now runs along y 10, while the box covers only y -1 to 1. A ray that had stored its
    // end points when built would still hit.
    m_Watcher.m_CurrentPosition = V3(30, 10);
    m_Target.m_CurrentPosition = V3(-10, 10);
    EXPECT_FALSE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(-10, 10));
}

TEST_F(RayTest, CoincidingParticlesAreStillTraced) {
    AddBox(m_First, 0, 0);
    Particle circleParticle = At(40, 0);
    mw::CircleHull circle(&circleParticle, F(3), F(0), F(0), nullptr, nullptr, F(1));
    m_Second.addHull(&circle);
    // The point lies inside the box, which covers x -1 to 1, so a containment test would report a
    // hit here.
    m_Watcher.m_CurrentPosition = V3(0.5, 0);
    m_Target.m_CurrentPosition = V3(0.5, 0);
    Ray ray(&m_Watcher, &m_Target, std::vector<CollisionPool*>{&m_First, &m_Second});
    Vector3 hit = V3(9, 9);
    // Both ray tests try no face for a point, so nothing is hit and the end point stays.
    EXPECT_FALSE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(0.5, 0));
}

TEST_F(RayTest, HullAndFlagDoNotChangeTheAnswer) {
    // The box is centred on the watcher, so the ray starts inside the very hull that the first
    // query passes in.
    RectangleHull* own = AddBox(m_First, 30, 0);
    Ray ray(&m_Watcher, &m_Target, &m_First);
    Vector3 withOwn;
    Vector3 without;
    EXPECT_TRUE(ray.resolveIntersection(own, withOwn, true));
    EXPECT_TRUE(ray.resolveIntersection(nullptr, without, false));
    EXPECT_EQ(withOwn, without) << "the caster's own hull is traced as well";
}

TEST_F(RayTest, PoolListEditing) {
    Ray ray;
    ray.Init(&m_Watcher, &m_Target, &m_First);
    ray.Init(&m_Watcher, &m_Target, &m_Second);
    // The forms of Init that take one pool append it without looking for duplicates, so the first
    // pool is now listed twice. One removal then drops both entries.
    ray.Init(&m_Watcher, &m_Target, &m_First);
    EXPECT_EQ(ray.GetPools(), (std::vector<CollisionPool*>{&m_First, &m_Second, &m_First}));
    ray.removeFromIntersectableVector(&m_First);
    EXPECT_EQ(ray.GetPools(), (std::vector<CollisionPool*>{&m_Second}));
    ray.addToIntersectableVector(&m_First);
    ray.Init(&m_Target, &m_Watcher);
    EXPECT_EQ(ray.GetPools(), (std::vector<CollisionPool*>{&m_Second, &m_First})) << "kept by the two-particle form";
    std::vector<CollisionPool*> replacement{&m_First};
    // The form that takes a vector replaces the list instead of adding to it.
    ray.Init(&m_Watcher, &m_Target, replacement);
    EXPECT_EQ(ray.GetPools(), replacement);
    ray.clearIntersectableVector();
    EXPECT_TRUE(ray.GetPools().empty());
}

TEST_F(RayTest, DerivedRaySuppliesItsOwnOrigin) {
    AddBox(m_First, 0, 0);
    EyeRay ray(&m_Watcher, &m_Target, &m_First);
    // From (30, 20) to (-10, 0) the line is still at y 5.5 when x is 1, well clear of the box. A
    // ray from the watcher at (30, 0) would have hit it.
    ray.m_Eye = V3(30, 20);
    Vector3 hit;
    EXPECT_FALSE(ray.resolveIntersection(nullptr, hit, false));
    ray.m_Eye = V3(-30, 0);
    // The target now coincides with the watcher, so a ray from the watcher would be a mere point.
    // The hit on the left face at x -1 can only come from the eye.
    m_Target.m_CurrentPosition = V3(30, 0);
    EXPECT_TRUE(ray.resolveIntersection(nullptr, hit, false));
    EXPECT_EQ(hit, V3(-1, 0));
}
