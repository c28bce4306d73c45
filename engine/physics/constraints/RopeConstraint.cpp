/*
 * Measures the gap between two particles on each resolve and, when it exceeds the rest length,
 * pulls them together by the excess.
 */
#include "engine/physics/constraints/RopeConstraint.h"

#include "engine/physics/Particle.h"

namespace mw {

RopeConstraint::RopeConstraint(Particle& a, Particle& b, FixedPoint restLength)
    : AbstractConstraint(&a, &b, FixedPoint()), m_RestLength(restLength), m_Delta(), m_Length() {}

RopeConstraint::RopeConstraint(Particle& a, Particle& b)
    : AbstractConstraint(&a, &b, FixedPoint()),
      m_Delta(a.m_CurrentPosition - b.m_CurrentPosition),
      m_Length(m_Delta.magnitude()) {
    // Assigned here because m_RestLength is declared before m_Length and would be initialised
    // before the length is known.
    m_RestLength = m_Length;
}

void RopeConstraint::resolve() {
    if (BothFixed()) return;
    Particle& a = *m_pFirst;
    Particle& b = *m_pSecond;
    m_Delta = a.m_CurrentPosition - b.m_CurrentPosition;
    m_Length = m_Delta.magnitude();
    // A substitute length and direction keep the division below from a zero divisor.
    if (m_Length == FixedPoint()) {
        m_Length = FixedPoint(1);
        m_Delta = Vector3(FixedPoint(), FixedPoint(1), FixedPoint());
    }
    // The excess as a part of the length: length 10 and rest 8 give about 0.2, a correction of 2.
    // A slack rope gives a negative value.
    const FixedPoint f = (m_Length - m_RestLength) / m_Length;
    if (f <= FixedPoint()) return;
    const Vector3 corr = m_Delta * f;
    if (b.m_bFixed) {
        a.m_CurrentPosition -= corr;
    } else if (a.m_bFixed) {
        b.m_CurrentPosition += corr;
    } else {
        // The mass share is formed first here, unlike the stick.
        const FixedPoint inv = InverseMassSum();
        a.m_CurrentPosition -= corr * (b.m_Mass * inv);
        b.m_CurrentPosition += corr * (a.m_Mass * inv);
    }
}

void RopeConstraint::Draw(const Vector2& /*offset*/) {}

} // namespace mw
