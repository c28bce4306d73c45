/*
 * Represents a region in the physics world by a particle and a hull attached to it. The particle
 * is registered with the physics engine and the hull with the collision pool selected by the pool
 * key, and one flag records whether this has been done. Collisions reach OnCollision through the
 * notifier. The position is held both here and in the particle, so it has to be changed through
 * SetPosition.
 */
#include "framework/level/Volume.h"

#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::Volume, "Volume", mw::Entity)

Volume::Volume(mw::ContextPool& pool, std::uint32_t poolKey) : Volume(pool, poolKey, nullptr) {}

// A null owner makes the volume itself the owner object handed to the hull.
Volume::Volume(mw::ContextPool& pool, std::uint32_t poolKey, mw::RTTIBase* owner)
    : mw::Entity(pool),
      m_PoolKey(poolKey),
      m_bInPhysics(false),
      m_Notifier(this, &mw::HullCallback<Volume, &Volume::OnCollision>) {
    m_Particle.m_bMoved = false;
    m_Hull.Initialize(&m_Particle, mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(1), mw::FixedPoint(),
                      &m_Notifier, owner ? owner : this, mw::FixedPoint(1000));
}

Volume::~Volume() {
    // Deleted by a container without Deinit (a scene's end): it must not stay registered.
    if (m_bInPhysics) Volume::RemoveFromPhysicsEngine();
    // Done after leaving physics, so the hull is out of its pool before it loses the notifier,
    // which is a member of this volume.
    m_Hull.RemoveNotifier(&m_Notifier);
}

void Volume::Update(std::uint32_t) {}

bool Volume::HandleAction(std::uint32_t key, std::uint32_t value) {
    switch (key) {
    case kKeyWidth:
        SetWidth(mw::FixedPoint(static_cast<int>(value)));
        return true;
    case kKeyHeight:
        SetHeight(mw::FixedPoint(static_cast<int>(value)));
        return true;
    case kKeyPool: {
        // Remembered here because removal clears the flag that decides whether to add the volume
        // again.
        const bool inPhysics = m_bInPhysics;
        // The pool is looked up by the current key, so the hull must leave before the key changes.
        // Going from key 5 to 7 removes it from pool 5, then adds it to pool 7.
        if (inPhysics) RemoveFromPhysicsEngine();
        m_PoolKey = value;
        if (inPhysics) AddToPhysicsEngine();
        return true;
    }
    case kKeyFixed:
        // The particle takes the flag, and the entity still gets the key and decides the result.
        m_Particle.m_bFixed = value != 0;
        return mw::Entity::HandleAction(key, value);
    default:
        return mw::Entity::HandleAction(key, value);
    }
}

void Volume::SetPosition(const mw::Vector3& position) {
    m_Position = position;
    // Compared before the particle's current position is overwritten below; setting the same
    // position again does not mark it as moved.
    if (position != m_Particle.m_CurrentPosition) m_Particle.m_bMoved = true;
    // Shifts the previous position by the same amount, so a placement adds no apparent motion. On
    // one axis, previous 2 and current 5 moved to 10 gives previous 7, and the difference stays 3.
    m_Particle.m_PreviousPosition += position - m_Particle.m_CurrentPosition;
    m_Particle.m_CurrentPosition = position;
}

mw::Vector3 Volume::GetPosition() const { return m_Position; }

mw::CollisionPool* Volume::Pool() const {
    const mw::PhysicsContext* physics = m_Pool.m_pPhysicsContext;
    // Null when the context or its pool map is absent; callers then skip the hull.
    return (physics && physics->m_pCollisionPoolMap) ? physics->m_pCollisionPoolMap->GetPool(m_PoolKey) : nullptr;
}

void Volume::AddToPhysicsEngine() {
    // Keeps a second call from registering the particle and hull twice.
    if (m_bInPhysics) return;
    mw::PhysicsEngine* engine = m_Pool.m_pPhysicsContext ? m_Pool.m_pPhysicsContext->m_pPhysicsEngine : nullptr;
    if (!engine) return;
    m_bInPhysics = true;
    engine->AddParticle(&m_Particle);
    // The particle is registered even when no pool exists for the key; only the hull is left out.
    if (mw::CollisionPool* pool = Pool()) pool->addHull(&m_Hull);
}

void Volume::RemoveFromPhysicsEngine() {
    if (!m_bInPhysics) return;
    m_bInPhysics = false;
    // Undoes the registration in reverse, hull first and then the particle it refers to.
    if (mw::CollisionPool* pool = Pool()) pool->removeHull(&m_Hull);
    if (m_Pool.m_pPhysicsContext && m_Pool.m_pPhysicsContext->m_pPhysicsEngine) {
        m_Pool.m_pPhysicsContext->m_pPhysicsEngine->RemoveParticle(&m_Particle);
    }
}

void Volume::SetWidth(mw::FixedPoint width) { m_Hull.SetWidth(width); }
void Volume::SetHeight(mw::FixedPoint height) { m_Hull.SetHeight(height); }
mw::FixedPoint Volume::GetWidth() const { return m_Hull.GetWidth(); }
mw::FixedPoint Volume::GetHeight() const { return m_Hull.GetHeight(); }
void Volume::OnCollision(const mw::CollisionInfo&) {}

void Volume::AddToPhysicsEngineManually() {
    const mw::PhysicsContext* physics = m_Pool.m_pPhysicsContext;
    // Key 0 keeps the volume out on this path; AddToPhysicsEngine itself does not test the key.
    if (physics && physics->m_pPhysicsEngine && m_PoolKey != 0) AddToPhysicsEngine();
}

void Volume::RemoveFromPhysicsEngineManually() { RemoveFromPhysicsEngine(); }

} // namespace mwfw
