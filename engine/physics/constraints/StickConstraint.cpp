/*
 * Holds two particles at a set distance: each resolve measures the gap between them afresh and
 * passes the excess, as a vector along the joining line, to the base class to share out.
 */
#include "engine/physics/constraints/StickConstraint.h"

#include "engine/physics/Particle.h"

namespace mw {

StickConstraint::StickConstraint(Particle& a, Particle& b, FixedPoint restLength)
    : AbstractConstraint(&a, &b, FixedPoint()), m_RestLength(restLength), m_Delta(), m_Length() {}

StickConstraint::StickConstraint(Particle& a, Particle& b)
    : AbstractConstraint(&a, &b, FixedPoint()),
      m_Delta(a.m_CurrentPosition - b.m_CurrentPosition),
      m_Length(m_Delta.magnitude()) {
    // Assigned here because m_RestLength is declared before m_Length and so is initialised before
    // the length is known.
    m_RestLength = m_Length;
}

void StickConstraint::resolve() {
    if (BothFixed()) return;
    m_Delta = m_pFirst->m_CurrentPosition - m_pSecond->m_CurrentPosition;
    m_Length = m_Delta.magnitude();
    if (m_Length == FixedPoint()) {
        m_Length = FixedPoint(1);
        m_Delta = Vector3(FixedPoint(), FixedPoint(1), FixedPoint());
    }
    // Positive when the particles are too far apart: length 10 with rest length 8 gives about 0.2,
    // so the correction is about 2 long.
    const FixedPoint f = (m_Length - m_RestLength) / m_Length;
    ShareCorrection(m_Delta * f);
}

void StickConstraint::Draw(const Vector2& /*offset*/, std::uint32_t colour) { DrawLink(colour); }

} // namespace mw
