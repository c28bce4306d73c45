#ifndef MW_ABSTRACTHULL_H
#define MW_ABSTRACTHULL_H

#include <cstdint>

#include "engine/core/NoCopy.h"
#include "engine/core/RTTIBase.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/Particle.h"
#include "engine/physics/collision/CollisionInfo.h"

namespace mw {

class RectangleHull;
class CircleHull;
class PolyHull;

// Base of every collision shape. A hull rides on one particle, whose current position is
// the hull's centre, and carries the surface parameters of the collision response, a
// depth slab along z, its owner, its notifiers and resolve handler, and the flags that
// the pools and the detector keep on it.
//
// collide(AbstractHull& other) answers other's collide form for this hull's kind, called
// with this hull: the collision as seen from other. collide(K& other) answers the
// collision as seen from this hull: moving it by depth * normal separates it from other.
class AbstractHull : public NoCopy {
public:
    // No particle yet: completed by Initialize. Depth 1000.0.
    AbstractHull();
    // The notifier becomes the list head as it is; its own next link is not touched.
    AbstractHull(Particle* particle, FixedPoint elasticity, FixedPoint friction, CollisionNotifier* notifier,
                 RTTIBase* owner, FixedPoint depth, bool collideWithSameOwner);
    ~AbstractHull() override;

    virtual void Initialize(Particle* particle, FixedPoint elasticity, FixedPoint friction,
                            CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth,
                            bool collideWithSameOwner);

    virtual Interval getProjection(const Vector2& axis) const;
    virtual Interval GetProjectionX() const;
    virtual Interval GetProjectionY() const;
    virtual Interval GetProjectionZ() const;
    virtual FixedPoint GetHeight() const;
    virtual FixedPoint GetWidth() const;
    virtual void SetResolveHandler(ResolveHandler* handler);
    virtual Vector3 getPosition() const;
    // Called by the pools before every projection, for shapes that follow other state.
    virtual void update();
    virtual void Draw(const Vector2& offset, std::uint32_t colour) = 0;
    // Moves the particle by offset and gives it the velocity; the rest is for derived
    // hulls. The projected y range moves along while it holds.
    virtual void resolveCollision(Vector3 offset, Vector3 velocity, Vector3 normal, FixedPoint depth,
                                  FixedPoint factor);
    virtual CollisionInfo collide(AbstractHull& other) = 0;
    virtual CollisionInfo collide(RectangleHull& other) = 0;
    virtual CollisionInfo collide(CircleHull& other) = 0;
    virtual CollisionInfo collide(PolyHull& other) = 0;
    virtual bool intersectsRay(Vector3 from, Vector3 to, Vector3& hit) = 0;
    // The hull's position (x, y, x, y); rectangles add const forms that answer their edges.
    virtual FixedPoint GetLeft();
    virtual FixedPoint GetTop();
    virtual FixedPoint GetRight();
    virtual FixedPoint GetBottom();

    void AddNotifier(CollisionNotifier* notifier);
    // Unlinks the first occurrence; nothing when it is not in the list.
    void RemoveNotifier(CollisionNotifier* notifier);

    // Enabling a disabled hull marks it changed; disabling only clears the flag.
    void SetEnabled(bool enabled);
    // For a hull whose owner frees it during a step: switched off, without notifiers or
    // resolve handler, so the rest of the step neither tests it nor calls its owner.
    void Retire();
    bool IsEnabled() const { return m_bEnabled; }

    Particle* m_pParticle = nullptr;
    bool m_bEnabled = true;
    FixedPoint m_Friction;
    FixedPoint m_Elasticity;
    FixedPoint m_HalfDepth = FixedPoint(500);
    // Newest first; not owned.
    CollisionNotifier* m_pNotifiers = nullptr;
    // Usually the agent the hull belongs to; may be null.
    RTTIBase* m_pOwner = nullptr;
    ResolveHandler* m_pResolveHandler = nullptr;
    // Shape or enabled state changed: the pool re-projects the hull and clears it.
    bool m_bChanged = true;
    // Took part in a valid collision in the current step iteration.
    bool m_bResolved = false;
    // Set while the hull's notifiers are being called.
    bool m_bNotifying = false;
    bool m_bCollideWithSameOwner = false;
    // The y projection is the particle's y plus a range of the hull's own shape: set by
    // the shape kinds that ride on one particle, so that the pools may answer it from
    // the last projection (see YRangeHolds).
    bool m_bYFollowsParticle = false;
    // GetProjectionY() at the last projection pass, and the particle's y then.
    Interval m_ProjectedY;
    FixedPoint m_ProjectedYAt;

    void TakeProjectedY(const Interval& y);
    // Whether m_ProjectedY is still what GetProjectionY() answers: the particle has not
    // moved on y (but through this hull's resolveCollision, which moves the range along)
    // and the shape has not changed since the projection.
    bool YRangeHolds() const {
        return m_bYFollowsParticle && !m_bChanged && m_pParticle->m_CurrentPosition.y == m_ProjectedYAt;
    }
};

} // namespace mw

#endif
