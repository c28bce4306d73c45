#ifndef MW_RAY_H
#define MW_RAY_H

#include <cstdint>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

struct Particle;
class AbstractHull;
class CollisionPool;

// A line-of-sight probe: the segment from one particle's current position to another's,
// traced through a list of collision pools. It keeps no copy of the positions, so every
// query sees where the particles are now. The answer is the first hull hit in pool
// order, and within a pool in its list order, not the hit nearest to the origin.
class Ray {
public:
    Ray();
    Ray(const Particle* origin, const Particle* destination, CollisionPool* pool);
    Ray(const Particle* origin, const Particle* destination, std::vector<CollisionPool*> pools);
    virtual ~Ray();

    // The pool list is kept.
    void Init(const Particle* origin, const Particle* destination);
    // The pool is appended, also when it is already in the list.
    void Init(const Particle* origin, const Particle* destination, CollisionPool* pool);
    // The pool list becomes a copy of the given one.
    void Init(const Particle* origin, const Particle* destination, std::vector<CollisionPool*>& pools);

    void addToIntersectableVector(CollisionPool* pool);
    // Every occurrence; the others keep their order.
    void removeFromIntersectableVector(CollisionPool* pool);
    void clearIntersectableVector();

    // Derived rays may supply other end points.
    virtual Vector3 getOriginPosition();
    virtual Vector3 getDestinationPosition();
    // No debug drawing of the segment.
    virtual void Draw(const Vector2& offset, std::uint32_t colour);
    // The hull and flag do not change the answer; they are carried for derived rays.
    virtual bool resolveIntersection(AbstractHull* hull, Vector3& hit, bool flag);
    // True at the first pool that reports a hull, hit holding that hull's crossing. False
    // otherwise, hit then holding to (untouched when the list is empty).
    virtual bool resolveIntersection(const Vector3& from, const Vector3& to, std::vector<CollisionPool*>& pools,
                                     AbstractHull* hull, Vector3& hit, bool flag);

    bool IsInitialised() const { return m_bInitialised; }
    const std::vector<CollisionPool*>& GetPools() const { return m_Pools; }

protected:
    const Particle* m_pOrigin = nullptr;
    const Particle* m_pDestination = nullptr;
    bool m_bInitialised = false;
    std::vector<CollisionPool*> m_Pools;
};

} // namespace mw

#endif
