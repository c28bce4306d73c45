/*
 * Keeps a group of particles, constraints and hulls in step with a physics engine and its
 * collision pools. Two states work together: m_bEnlisted covers the particles and constraints,
 * while each hull carries its own inPool flag, because setPool can pool a hull before the rig is
 * enlisted. Teardown goes through deleteTracked, which hands the objects to the engine so that a
 * step in progress can finish first.
 */
#include "engine/physics/Rig.h"

#include <memory>

#include "engine/core/AutomationPrintf.h"
#include "engine/physics/constraints/AbstractConstraint.h"
#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"

namespace mw {

// Only a pointer is kept, and the destructor still uses it, so the engine must outlive the rig.
Rig::Rig(PhysicsEngine& engine) : m_pEngine(&engine) {}

Rig::~Rig() { deleteTracked(); }

void Rig::addParticle(Particle* particle) {
    if (!particle) return;
    // Duplicates are not filtered, and each entry is later handed over for deletion, so a pointer
    // must be added only once.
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
    for (TrackedHull& tracked : m_Hulls) {
        // setPool may have pooled this hull already while the rig was delisted.
        if (tracked.inPool) continue;
        tracked.pool->addHull(tracked.hull);
        tracked.inPool = true;
    }
    m_bEnlisted = true;
}

void Rig::delist() {
    if (!m_bEnlisted) return;
    for (Particle* particle : m_Particles) m_pEngine->RemoveParticle(particle);
    for (AbstractConstraint* constraint : m_Constraints) m_pEngine->RemoveConstraint(constraint);
    for (TrackedHull& tracked : m_Hulls) {
        if (!tracked.inPool) continue;
        tracked.pool->removeHull(tracked.hull);
        tracked.inPool = false;
    }
    m_bEnlisted = false;
}

void Rig::setPool(AbstractHull* hull, CollisionPool* pool) {
    if (!hull || !pool) {
        AutomationPrintf("Rig::setPool: null %s refused", hull ? "pool" : "hull");
        return;
    }
    auto it = FindHull(hull);
    if (it == m_Hulls.end()) {
        m_Hulls.push_back(TrackedHull{hull, pool, true});
    } else {
        // The old pool has to be left before the record is overwritten, as the record is what
        // names it. The hull keeps its place in m_Hulls, and so its enlisting order.
        if (it->inPool) it->pool->removeHull(hull);
        *it = TrackedHull{hull, pool, true};
    }
    pool->addHull(hull);
}

void Rig::setVelocity(const Vector3& v) {
    // Velocity is held as the gap between two positions: at x = 10 with v = 3 the previous x
    // becomes 7.
    for (Particle* particle : m_Particles) particle->m_PreviousPosition = particle->m_CurrentPosition - v;
}

void Rig::addForce(const Vector3& force) {
    // Each particle gets the whole force, not a share of it.
    for (Particle* particle : m_Particles) particle->m_ForceAccumulator += force;
}

void Rig::setFixed(bool fixed) {
    for (Particle* particle : m_Particles) particle->m_bFixed = fixed;
}

void Rig::setFriction(FixedPoint friction) {
    for (TrackedHull& tracked : m_Hulls) tracked.hull->m_Friction = friction;
}

void Rig::setElasticity(FixedPoint elasticity) {
    for (TrackedHull& tracked : m_Hulls) tracked.hull->m_Elasticity = elasticity;
}

void Rig::deleteTracked() {
    // Delisting comes first, while the lists still say what to take out. Particles are handed over
    // last because hulls point to them. The lists end up empty, so the destructor can run this
    // again after an explicit call.
    delist();
    PhysicsEngine& engine = *m_pEngine;
    for (AbstractConstraint* constraint : m_Constraints) {
        engine.DeleteAfterStep(std::unique_ptr<AbstractConstraint>(constraint));
    }
    m_Constraints.clear();
    for (TrackedHull& tracked : m_Hulls) {
        AbstractHull* hull = tracked.hull;
        // A hull given a pool while the rig was not enlisted is still in it.
        if (tracked.inPool) tracked.pool->removeHull(hull);
        // The rest of the step leaves it alone: its owner may be gone.
        if (engine.IsStepping()) hull->Retire();
        // When a collision callback leads here, the detector's Notify still reads and writes the
        // hull after the callback returns, so the hull has to last until the step ends.
        engine.DeleteAfterStep(std::unique_ptr<AbstractHull>(hull));
    }
    m_Hulls.clear();
    for (Particle* particle : m_Particles) engine.DeleteAfterStep(std::unique_ptr<Particle>(particle));
    m_Particles.clear();
}

CollisionPool* Rig::GetPool(AbstractHull* hull) const {
    for (const TrackedHull& tracked : m_Hulls) {
        // The recorded pool is returned even when delist has taken the hull out of it.
        if (tracked.hull == hull) return tracked.pool;
    }
    return nullptr;
}

std::vector<Rig::TrackedHull>::iterator Rig::FindHull(AbstractHull* hull) {
    for (auto it = m_Hulls.begin(); it != m_Hulls.end(); ++it) {
        if (it->hull == hull) return it;
    }
    return m_Hulls.end();
}

} // namespace mw
