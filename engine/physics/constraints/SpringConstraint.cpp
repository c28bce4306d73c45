/*
 * Pulls or pushes two particles towards a rest length, which can itself glide to a target. That
 * glide advances by one step per resolve, not by time, and stands still while both particles are
 * fixed.
 */
#include "engine/physics/constraints/SpringConstraint.h"

#include "engine/physics/Particle.h"

namespace mw {

SpringConstraint::SpringConstraint(Particle& a, Particle& b, FixedPoint stiffness, FixedPoint restLength)
    : AbstractConstraint(&a, &b, stiffness), m_RestLength(restLength) {}

SpringConstraint::SpringConstraint(Particle& a, Particle& b, FixedPoint stiffness)
    : AbstractConstraint(&a, &b, stiffness),
      m_Delta(a.m_CurrentPosition - b.m_CurrentPosition),
      m_Length(m_Delta.magnitude()) {
    m_RestLength = m_Length;
}

void SpringConstraint::resolve() {
    if (BothFixed()) return;
    if (m_bChanging) {
        if (m_RestLength < m_TargetRestLength) {
            m_RestLength += m_RestLengthStep;
        } else {
            m_RestLength -= m_RestLengthStep;
        }
        const FixedPoint left = m_TargetRestLength - m_RestLength;
        // Less than one step away, the length snaps to the target instead of stepping past it:
        // from 10 to 13 by 2 it reaches 12, then 13 at once.
        if (-m_RestLengthStep < left && left < m_RestLengthStep) {
            m_RestLength = m_TargetRestLength;
            m_bChanging = false;
        }
    }
    m_Delta = m_pFirst->m_CurrentPosition - m_pSecond->m_CurrentPosition;
    m_Length = m_Delta.magnitude();
    // Coinciding particles give no direction to pull along.
    if (m_Length == FixedPoint()) return;
    // Negative when compressed, which pushes the particles apart: length 4 and rest 5 give -0.25.
    const FixedPoint f = (m_Length - m_RestLength) / m_Length;
    ShareCorrection(m_Stiffness * (m_Delta * f));
}

void SpringConstraint::Draw(const Vector2& /*offset*/, std::uint32_t colour) { DrawLink(colour); }

} // namespace mw
