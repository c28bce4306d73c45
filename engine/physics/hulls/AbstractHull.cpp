/*
 * Supplies the state and default behaviour that collision shapes build on. The x and y projections
 * go through the virtual getProjection, so a shape that overrides it gets both, while the z range
 * comes from the particle and the half depth. A collision response writes straight to the particle
 * and carries the stored y range along with it. Positions and responses need a particle, so it
 * must be set before they are used.
 */
#include "engine/physics/hulls/AbstractHull.h"

#include <boost/assert.hpp>

#include "engine/physics/Particle.h"

namespace mw {

namespace {

// Half the depth, rounded down in the last 16.16 unit.
FixedPoint HalfOf(FixedPoint depth) { return FixedPoint::FromRaw(depth.Raw() >> 1); }

} // namespace

AbstractHull::AbstractHull() {}

AbstractHull::AbstractHull(Particle* particle, FixedPoint elasticity, FixedPoint friction,
                           CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth,
                           bool collideWithSameOwner)
    : m_pParticle(particle),
      m_Friction(friction),
      m_Elasticity(elasticity),
      m_HalfDepth(HalfOf(depth)),
      m_pNotifiers(notifier),
      m_pOwner(owner),
      m_bCollideWithSameOwner(collideWithSameOwner) {}

AbstractHull::~AbstractHull() {}

// Notifiers already linked stay in the list and the new one goes in front of them, whereas the
// resolve handler is dropped.
void AbstractHull::Initialize(Particle* particle, FixedPoint elasticity, FixedPoint friction,
                              CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth,
                              bool collideWithSameOwner) {
    if (notifier) AddNotifier(notifier);
    m_pParticle = particle;
    m_pOwner = owner;
    m_bCollideWithSameOwner = collideWithSameOwner;
    m_Elasticity = elasticity;
    m_Friction = friction;
    m_HalfDepth = HalfOf(depth);
    m_pResolveHandler = nullptr;
    m_bResolved = false;
    // This marks the hull changed only if it was disabled; a shape given new dimensions has to set
    // m_bChanged itself, as CircleHull does.
    SetEnabled(true);
}

Interval AbstractHull::getProjection(const Vector2& /*axis*/) const { return Interval(); }

Interval AbstractHull::GetProjectionX() const { return getProjection(Vector2(FixedPoint(1), FixedPoint())); }

Interval AbstractHull::GetProjectionY() const { return getProjection(Vector2(FixedPoint(), FixedPoint(1))); }

Interval AbstractHull::GetProjectionZ() const {
    BOOST_ASSERT(m_pParticle);
    const FixedPoint z = m_pParticle->m_CurrentPosition.z;
    return Interval(z - m_HalfDepth, z + m_HalfDepth);
}

FixedPoint AbstractHull::GetHeight() const { return FixedPoint(1); }

FixedPoint AbstractHull::GetWidth() const { return FixedPoint(1); }

void AbstractHull::SetResolveHandler(ResolveHandler* handler) { m_pResolveHandler = handler; }

Vector3 AbstractHull::getPosition() const {
    BOOST_ASSERT(m_pParticle);
    return m_pParticle->m_CurrentPosition;
}

void AbstractHull::update() {}

void AbstractHull::TakeProjectedY(const Interval& y) {
    m_ProjectedY = y;
    m_ProjectedYAt = m_pParticle->m_CurrentPosition.y;
}

void AbstractHull::resolveCollision(Vector3 offset, Vector3 velocity, Vector3 /*normal*/, FixedPoint /*depth*/,
                                    FixedPoint /*factor*/) {
    Particle& particle = *m_pParticle;
    // A fixed particle takes neither the offset nor the velocity.
    if (particle.m_bFixed) return;
    // PolyHull reuses its stored x projection while this flag is clear, so a real move has to set
    // it.
    if (offset != Vector3()) particle.m_bMoved = true;
    // The range is the particle's y plus a fixed range, so it moves by exactly the offset
    // (both sums wrap alike).
    const bool held = YRangeHolds();
    // YRangeHolds had to be asked before this line, because the move changes the y it compares.
    particle.m_CurrentPosition += offset;
    // A range of 10 to 20 taken at y 15 and moved by 3 becomes 13 to 23, now valid for y 18.
    if (held) TakeProjectedY(Interval(m_ProjectedY.x + offset.y, m_ProjectedY.y + offset.y));
    // The Verlet velocity becomes exactly the given one.
    particle.m_PreviousPosition = particle.m_CurrentPosition - velocity;
}

FixedPoint AbstractHull::GetLeft() { return getPosition().x; }

FixedPoint AbstractHull::GetTop() { return getPosition().y; }

FixedPoint AbstractHull::GetRight() { return getPosition().x; }

FixedPoint AbstractHull::GetBottom() { return getPosition().y; }

// The link lives in the notifier itself, so it can be in one hull's list at a time, and adding it
// twice would close the list into a loop.
void AbstractHull::AddNotifier(CollisionNotifier* notifier) {
    if (!notifier) return;
    notifier->m_pNext = m_pNotifiers;
    m_pNotifiers = notifier;
}

// Walks the links rather than the notifiers, so the head needs no special case. The removed
// notifier keeps its own next link.
void AbstractHull::RemoveNotifier(CollisionNotifier* notifier) {
    for (CollisionNotifier** link = &m_pNotifiers; *link; link = &(*link)->m_pNext) {
        if (*link == notifier) {
            *link = notifier->m_pNext;
            return;
        }
    }
}

// Only the hull's pointer to the list is cleared; the notifiers stay linked to one another.
void AbstractHull::Retire() {
    m_bEnabled = false;
    m_pNotifiers = nullptr;
    m_pResolveHandler = nullptr;
}

void AbstractHull::SetEnabled(bool enabled) {
    if (enabled && !m_bEnabled) m_bChanged = true;
    m_bEnabled = enabled;
}

} // namespace mw
