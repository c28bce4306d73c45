/*
 * Turns two particles into a segment and asks a list of pools for a hit on it. The short
 * resolveIntersection reads the end points through the virtual getters and passes them with the
 * stored list to the long one, which stops at the first pool that answers. Particles and pools are
 * held as plain pointers and not freed here, so they must outlive their use by the ray.
 */
#include "engine/physics/collision/Ray.h"

#include <algorithm>
#include <boost/assert.hpp>

#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/Particle.h"

namespace mw {

Ray::Ray() {}

Ray::Ray(const Particle* origin, const Particle* destination, CollisionPool* pool) {
    Init(origin, destination, pool);
}

Ray::Ray(const Particle* origin, const Particle* destination, std::vector<CollisionPool*> pools) {
    Init(origin, destination, pools);
}

Ray::~Ray() {}

void Ray::Init(const Particle* origin, const Particle* destination) {
    m_pOrigin = origin;
    m_pDestination = destination;
    m_bInitialised = true;
}

void Ray::Init(const Particle* origin, const Particle* destination, CollisionPool* pool) {
    m_pOrigin = origin;
    m_pDestination = destination;
    m_Pools.push_back(pool);
    m_bInitialised = true;
}

void Ray::Init(const Particle* origin, const Particle* destination, std::vector<CollisionPool*>& pools) {
    m_pOrigin = origin;
    m_pDestination = destination;
    m_Pools = pools;
    m_bInitialised = true;
}

void Ray::addToIntersectableVector(CollisionPool* pool) { m_Pools.push_back(pool); }

void Ray::removeFromIntersectableVector(CollisionPool* pool) {
    // The kept pools move to the front and the leftover tail is cut off: A, B, A, C without A
    // becomes B, C. A pool not in the list changes nothing.
    m_Pools.erase(std::remove(m_Pools.begin(), m_Pools.end(), pool), m_Pools.end());
}

void Ray::clearIntersectableVector() { m_Pools.clear(); }

Vector3 Ray::getOriginPosition() {
    // Needs an Init with a non-null origin first.
    BOOST_ASSERT(m_pOrigin);
    return m_pOrigin->m_CurrentPosition;
}

Vector3 Ray::getDestinationPosition() {
    BOOST_ASSERT(m_pDestination);
    return m_pDestination->m_CurrentPosition;
}

void Ray::Draw(const Vector2& /*offset*/, std::uint32_t /*colour*/) {}

bool Ray::resolveIntersection(AbstractHull* hull, Vector3& hit, bool flag) {
    const Vector3 from = getOriginPosition();
    const Vector3 to = getDestinationPosition();
    return resolveIntersection(from, to, m_Pools, hull, hit, flag);
}

bool Ray::resolveIntersection(const Vector3& from, const Vector3& to, std::vector<CollisionPool*>& pools,
                              AbstractHull* /*hull*/, Vector3& hit, bool /*flag*/) {
    // No entry is checked for null, so the list must hold live pools.
    for (CollisionPool* pool : pools) {
        if (pool->Trace(from, to, hit)) return true;
    }
    return false;
}

} // namespace mw
