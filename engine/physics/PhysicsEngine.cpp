#include "engine/physics/PhysicsEngine.h"

#include <algorithm>

#include "engine/core/Cheats_pf.h"
#include "engine/core/Settings.h"
#include "engine/physics/constraints/AbstractConstraint.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"

namespace mw {

namespace {

const std::size_t kReservedParticles = 2000;

template <typename T>
bool Contains(const std::vector<T*>& list, T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

template <typename T>
void Enqueue(std::vector<T*>& queue, T* item) {
    if (!Contains(queue, item)) queue.push_back(item);
}

// Last queued first; only the first equal live entry goes, the others keep their order.
template <typename T>
void ApplyRemovals(std::vector<T*>& live, std::vector<T*>& queue) {
    while (!queue.empty()) {
        T* item = queue.back();
        queue.pop_back();
        typename std::vector<T*>::iterator it = std::find(live.begin(), live.end(), item);
        if (it != live.end()) live.erase(it);
    }
}

// Last queued first, so items queued together go live in reverse order.
template <typename T>
void ApplyAdditions(std::vector<T*>& live, std::vector<T*>& queue) {
    while (!queue.empty()) {
        T* item = queue.back();
        queue.pop_back();
        if (!Contains(live, item)) live.push_back(item);
    }
}

bool HasPlanarPart(const Vector3& v) {
    return v.x != FixedPoint() || v.y != FixedPoint();
}

} // namespace

PhysicsEngine::PhysicsEngine(FixedPoint timeStep, unsigned nodeCount)
    : m_TimeStepSquared(timeStep * timeStep), m_NodePool(nodeCount) {
    m_Particles.reserve(kReservedParticles);
}

PhysicsEngine::~PhysicsEngine() {}

// One step of a position-based (Verlet) solver: forces, then every particle moves on from
// its last two positions, then constraints and collisions are relaxed a few times over.
// Each relaxation pass only moves particles part of the way to satisfy one rule, so
// several passes let the rules (sticks, ropes, walls) settle on positions that satisfy
// them together; more passes are stiffer and cost more. Lists change only outside the
// passes, so that a callback adding or removing a particle mid-pass cannot invalidate them.
void PhysicsEngine::step(unsigned char iterations) {
    ProcessAllocation();
    m_bStepping = true;
    applyGlobalForces();
    integrate();
    for (unsigned i = 0; i < iterations; ++i) {
        // The flags record which hulls were pushed in this pass, for the pools' contact
        // callbacks after it.
        clearResolveFlags();
        satisfyConstraints();
        checkCollisions();
        checkResolveFlags();
    }
    m_bStepping = false;
    ProcessAllocation();
    // Taken out first: a destructor may call back into the engine.
    std::vector<std::shared_ptr<void>> doomed;
    doomed.swap(m_Doomed);
}

void PhysicsEngine::ProcessAllocation() {
    for (CollisionPool* pool : m_Pools) {
        pool->CollectGarbage();
    }
    // Removals first, so an element removed and re-added within one step stays live.
    ApplyRemovals(m_Pools, m_PoolsToRemove);
    ApplyRemovals(m_Particles, m_ParticlesToRemove);
    ApplyRemovals(m_Constraints, m_ConstraintsToRemove);
    ApplyAdditions(m_Pools, m_PoolsToAdd);
    ApplyAdditions(m_Particles, m_ParticlesToAdd);
    ApplyAdditions(m_Constraints, m_ConstraintsToAdd);
}

void PhysicsEngine::AddParticle(Particle* particle) {
    Enqueue(m_ParticlesToAdd, particle);
    if (!m_bStepping) ProcessAllocation();
}

void PhysicsEngine::RemoveParticle(Particle* particle) {
    Enqueue(m_ParticlesToRemove, particle);
    if (!m_bStepping) ProcessAllocation();
}

void PhysicsEngine::AddPool(CollisionPool* pool) {
    Enqueue(m_PoolsToAdd, pool);
    if (!m_bStepping) ProcessAllocation();
}

void PhysicsEngine::RemovePool(CollisionPool* pool) {
    Enqueue(m_PoolsToRemove, pool);
    if (!m_bStepping) ProcessAllocation();
}

void PhysicsEngine::AddConstraint(AbstractConstraint* constraint) {
    Enqueue(m_ConstraintsToAdd, constraint);
    if (!m_bStepping) ProcessAllocation();
}

void PhysicsEngine::RemoveConstraint(AbstractConstraint* constraint) {
    Enqueue(m_ConstraintsToRemove, constraint);
    if (!m_bStepping) ProcessAllocation();
}

// A force with no x or y part is neither applied nor cleared, whatever its z.
void PhysicsEngine::applyGlobalForces() {
    if (HasPlanarPart(m_GlobalForce)) {
        for (Particle* particle : m_Particles) {
            particle->m_ForceAccumulator += m_GlobalForce * particle->m_ForceFactor;
        }
        m_GlobalForce = Vector3();
    }
    if (HasPlanarPart(m_GlobalImpulse)) {
        for (Particle* particle : m_Particles) {
            particle->m_ForceAccumulator += m_GlobalImpulse;
        }
        m_GlobalImpulse = Vector3();
    }
}

// The stages walk their lists by index: called on their own, outside a step, a callback
// may add to a list while it is walked.
void PhysicsEngine::integrate() {
    for (std::size_t i = 0; i < m_Particles.size(); ++i) {
        m_Particles[i]->update(m_TimeStepSquared, m_Damping);
    }
}

void PhysicsEngine::satisfyConstraints() {
    for (std::size_t i = 0; i < m_Constraints.size(); ++i) {
        m_Constraints[i]->resolve();
    }
}

// Every pool is projected (hulls placed from their particles) before any pool collides,
// so a pool is tested against where the others are now, not where they were last pass.
void PhysicsEngine::checkCollisions() {
    for (std::size_t i = 0; i < m_Pools.size(); ++i) m_Pools[i]->projectPool();
    for (std::size_t i = 0; i < m_Pools.size(); ++i) m_Pools[i]->collide();
    for (std::size_t i = 0; i < m_Pools.size(); ++i) m_Pools[i]->collideWithHeightMap();
}

void PhysicsEngine::clearResolveFlags() {
    for (std::size_t i = 0; i < m_Pools.size(); ++i) m_Pools[i]->clearResolveFlags();
}

void PhysicsEngine::checkResolveFlags() {
    for (std::size_t i = 0; i < m_Pools.size(); ++i) m_Pools[i]->checkResolveFlags();
}

void PhysicsEngine::Draw() {
    if (Cheats_pf::AreEnabled() && m_bDraw) {
        Draw(Vector2());
    }
}

void PhysicsEngine::Draw(const Vector2& offset) {
    if (!Cheats_pf::AreEnabled()) return;
    const bool drawSetting = Settings::s_pSettings && Settings::s_pSettings->GetBoolValue("Draw Physics");
    if (!m_bDraw && !drawSetting) return;
    for (CollisionPool* pool : m_Pools) {
        pool->Draw(offset);
    }
    for (Particle* particle : m_Particles) {
        particle->Draw(offset, kParticleColour);
    }
    for (AbstractConstraint* constraint : m_Constraints) {
        constraint->Draw(offset, kConstraintColour);
    }
}

} // namespace mw
