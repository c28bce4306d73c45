#include "engine/physics/Rig.h"

#include <memory>

#include "engine/core/AutomationPrintf.h"
#include "engine/physics/constraints/AbstractConstraint.h"
#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

Rig::Rig(PhysicsEngine& engine) : m_pEngine(&engine) {}

Rig::~Rig() { deleteTracked(); }

void Rig::addParticle(Particle* particle) {
    if (!particle) return;
    m_Particles.push_back(particle);
    if (m_bEnlisted) m_pEngine->AddParticle(particle);
}

void Rig::addConstraint(AbstractConstraint* constraint) {
    if (!constraint) return;
    m_Constraints.push_back(constraint);
    if (m_bEnlisted) m_pEngine->AddConstraint(constraint);
}

void Rig::enlist() {
    if (m_bEnlisted) return;
    for (Particle* particle : m_Particles) m_pEngine->AddParticle(particle);
    for (AbstractConstraint* constraint : m_Constraints) m_pEngine->AddConstraint(constraint);
    for (auto& tracked : m_HullPools) {
        if (tracked.second.inPool) continue;
        tracked.second.pool->addHull(tracked.first);
        tracked.second.inPool = true;
    }
    m_bEnlisted = true;
}

void Rig::delist() {
    if (!m_bEnlisted) return;
    for (Particle* particle : m_Particles) m_pEngine->RemoveParticle(particle);
    for (AbstractConstraint* constraint : m_Constraints) m_pEngine->RemoveConstraint(constraint);
    for (auto& tracked : m_HullPools) {
        if (!tracked.second.inPool) continue;
        tracked.second.pool->removeHull(tracked.first);
        tracked.second.inPool = false;
    }
    m_bEnlisted = false;
}

void Rig::setPool(AbstractHull* hull, CollisionPool* pool) {
    if (!hull || !pool) {
        AutomationPrintf("Rig::setPool: null %s refused", hull ? "pool" : "hull");
        return;
    }
    auto it = m_HullPools.find(hull);
    if (it != m_HullPools.end() && it->second.inPool) it->second.pool->removeHull(hull);
    m_HullPools[hull] = TrackedHull{pool, true};
    pool->addHull(hull);
}

void Rig::setVelocity(const Vector3& v) {
    for (Particle* particle : m_Particles) particle->m_PreviousPosition = particle->m_CurrentPosition - v;
}

void Rig::addForce(const Vector3& force) {
    for (Particle* particle : m_Particles) particle->m_ForceAccumulator += force;
}

void Rig::setFixed(bool fixed) {
    for (Particle* particle : m_Particles) particle->m_bFixed = fixed;
}

void Rig::setFriction(FixedPoint friction) {
    for (auto& tracked : m_HullPools) tracked.first->m_Friction = friction;
}

void Rig::setElasticity(FixedPoint elasticity) {
    for (auto& tracked : m_HullPools) tracked.first->m_Elasticity = elasticity;
}

void Rig::deleteTracked() {
    delist();
    PhysicsEngine& engine = *m_pEngine;
    for (AbstractConstraint* constraint : m_Constraints) {
        engine.DeleteAfterStep(std::unique_ptr<AbstractConstraint>(constraint));
    }
    m_Constraints.clear();
    for (auto& tracked : m_HullPools) {
        AbstractHull* hull = tracked.first;
        // A hull given a pool while the rig was not enlisted is still in it.
        if (tracked.second.inPool) tracked.second.pool->removeHull(hull);
        // The rest of the step leaves it alone: its owner may be gone.
        if (engine.IsStepping()) hull->Retire();
        engine.DeleteAfterStep(std::unique_ptr<AbstractHull>(hull));
    }
    m_HullPools.clear();
    for (Particle* particle : m_Particles) engine.DeleteAfterStep(std::unique_ptr<Particle>(particle));
    m_Particles.clear();
}

CollisionPool* Rig::GetPool(AbstractHull* hull) const {
    auto it = m_HullPools.find(hull);
    return it == m_HullPools.end() ? nullptr : it->second.pool;
}

} // namespace mw
