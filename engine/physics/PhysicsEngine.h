#ifndef MW_PHYSICSENGINE_H
#define MW_PHYSICSENGINE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/NoCopy.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Prealloc.h"
#include "engine/physics/collision/CollisionPool.h"

namespace mw {

struct Particle;
class AbstractConstraint;
class CollisionPool;

// Terrain hook of the physics engine. The engine owns and deletes it and hands it to the
// pools' height-map test, which has no effect in this title; it carries no data.
class HeightMap : public NoCopy {
public:
    HeightMap() {}
    ~HeightMap() override {}
};

// A scene's 2D physics world. It keeps lists of particles, collision pools and
// constraints (all owned by their creators) and steps them with position Verlet
// integration. Additions and removals requested while a step runs are queued and
// applied after it; outside a step they take effect at once.
class PhysicsEngine {
public:
    // Default colours of the debug drawing.
    static const std::uint32_t kParticleColour = 0x800080C8u;
    static const std::uint32_t kConstraintColour = 0x00FF00C8u;

    // nodeCount sweep-and-prune nodes are allocated up front for the pools to share.
    PhysicsEngine(FixedPoint timeStep, unsigned nodeCount);
    virtual ~PhysicsEngine();

    void step(unsigned char iterations);
    void ProcessAllocation();

    void AddParticle(Particle* particle);
    void RemoveParticle(Particle* particle);
    void AddPool(CollisionPool* pool);
    void RemovePool(CollisionPool* pool);
    void AddConstraint(AbstractConstraint* constraint);
    void RemoveConstraint(AbstractConstraint* constraint);

    // For what is freed during a step (a rig or a pool map deleted from a collision
    // callback): the running step may still reach it, so it is freed when the step has
    // ended and taken it out of every list. Outside a step it is freed at once.
    template <typename T>
    void DeleteAfterStep(std::unique_ptr<T> object) {
        if (object && m_bStepping) m_Doomed.emplace_back(std::move(object));
    }

    // The stages of step, callable on their own.
    void applyGlobalForces();
    void integrate();
    void satisfyConstraints();
    // Every pool is projected and sorted before any pool collides.
    void checkCollisions();
    void clearResolveFlags();
    // Particles whose hulls took part in no collision record their last free position.
    void checkResolveFlags();

    // Debug drawing, only where the platform allows debug features.
    void Draw();
    void Draw(const Vector2& offset);

    bool IsStepping() const { return m_bStepping; }
    FixedPoint GetTimeStepSquared() const { return m_TimeStepSquared; }
    Prealloc<ProjectedHull>& GetNodePool() { return m_NodePool; }
    const std::vector<Particle*>& GetParticles() const { return m_Particles; }
    const std::vector<CollisionPool*>& GetPools() const { return m_Pools; }
    const std::vector<AbstractConstraint*>& GetConstraints() const { return m_Constraints; }

    // Handed to the pools' height-map test.
    std::unique_ptr<HeightMap> m_pHeightMap;
    // One-shot force for the next step, scaled by each particle's force factor.
    Vector3 m_GlobalForce;
    // One-shot force for the next step, not scaled.
    Vector3 m_GlobalImpulse;
    FixedPoint m_Damping = FixedPoint(1);
    bool m_bDraw = false;

private:
    PhysicsEngine(const PhysicsEngine&) = delete;
    PhysicsEngine& operator=(const PhysicsEngine&) = delete;

    FixedPoint m_TimeStepSquared;
    std::vector<CollisionPool*> m_Pools;
    std::vector<CollisionPool*> m_PoolsToAdd;
    std::vector<CollisionPool*> m_PoolsToRemove;
    std::vector<Particle*> m_Particles;
    std::vector<Particle*> m_ParticlesToAdd;
    std::vector<Particle*> m_ParticlesToRemove;
    std::vector<AbstractConstraint*> m_Constraints;
    std::vector<AbstractConstraint*> m_ConstraintsToAdd;
    std::vector<AbstractConstraint*> m_ConstraintsToRemove;
    bool m_bStepping = false;
    Prealloc<ProjectedHull> m_NodePool;
    // Each keeps its own deleter.
    std::vector<std::shared_ptr<void>> m_Doomed;
};

} // namespace mw

#endif
