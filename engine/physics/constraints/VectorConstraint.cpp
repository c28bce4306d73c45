/*
 * Steers the second particle towards a wanted offset from the first. Each resolve scales the
 * remaining error by the stiffness, then either shares it through the base class or, when the
 * x-push locks differ, splits it here axis by axis.
 */
#include "engine/physics/constraints/VectorConstraint.h"

#include "engine/physics/Particle.h"

namespace mw {

VectorConstraint::VectorConstraint(Particle& a, Particle& b, FixedPoint stiffness)
    : AbstractConstraint(&a, &b, stiffness), m_Offset(b.m_CurrentPosition - a.m_CurrentPosition) {}

VectorConstraint::VectorConstraint(Particle& a, Particle& b, Vector3 offset, FixedPoint stiffness)
    : AbstractConstraint(&a, &b, stiffness), m_Offset(offset) {}

// With a wanted x offset of 10 and a present one of 6 the error is 4; stiffness 0.5 then corrects
// 2.
Vector3 VectorConstraint::Error() const {
    return m_Offset - (m_pSecond->m_CurrentPosition - m_pFirst->m_CurrentPosition);
}

void VectorConstraint::resolve() {
    Particle& a = *m_pFirst;
    Particle& b = *m_pSecond;
    if (a.m_bFixed && b.m_bFixed) return;
    const Vector3 corr = Error() * m_Stiffness;
    // A fixed particle makes the locks irrelevant. Past this branch neither particle is fixed and
    // exactly one is locked.
    if (a.m_bFixed || b.m_bFixed || a.m_bXPushLock == b.m_bXPushLock) {
        ShareCorrection(corr);
        return;
    }
    // Only one is locked on x: the other takes all of x, y is shared, z is left alone.
    if (b.m_bXPushLock) {
        // Subtracted, since moving the first particle back closes the same gap as moving the
        // second forward.
        a.m_CurrentPosition.x -= corr.x;
    } else {
        b.m_CurrentPosition.x += corr.x;
    }
    const FixedPoint inv = InverseMassSum();
    // Each particle's share is weighted by the other's mass, so the heavier one moves less.
    a.m_CurrentPosition.y -= (b.m_Mass * corr.y) * inv;
    b.m_CurrentPosition.y += (a.m_Mass * corr.y) * inv;
}

void VectorConstraint::Draw(const Vector2& /*offset*/) {}

Vector3 VectorConstraint::getCenter() const {
    return (m_pFirst->m_CurrentPosition + m_pSecond->m_CurrentPosition) / FixedPoint(2);
}

} // namespace mw
