/*
 * Supplies what two-particle constraints share: the tests for fixed or coinciding particles, the
 * split of a correction by mass and the debug line. A derived resolve works out a correction and
 * can pass it to ShareCorrection, which writes the current positions only. The particles are not
 * owned and must not be null.
 */
#include "engine/physics/constraints/AbstractConstraint.h"

#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsDebugDraw.h"

namespace mw {

AbstractConstraint::AbstractConstraint(Particle* first, Particle* second, FixedPoint stiffness)
    : m_Stiffness(stiffness), m_pFirst(first), m_pSecond(second) {}

AbstractConstraint::~AbstractConstraint() {}

void AbstractConstraint::resolve() {}

void AbstractConstraint::Draw(const Vector2& /*offset*/, std::uint32_t /*colour*/) {}

bool AbstractConstraint::BothFixed() const { return m_pFirst->m_bFixed && m_pSecond->m_bFixed; }

FixedPoint AbstractConstraint::InverseMassSum() const { return FixedPoint(1) / (m_pFirst->m_Mass + m_pSecond->m_Mass); }

void AbstractConstraint::ShareCorrection(const Vector3& correction) {
    Particle& a = *m_pFirst;
    Particle& b = *m_pSecond;
    if (a.m_bFixed && b.m_bFixed) return;
    if (b.m_bFixed) {
        a.m_CurrentPosition -= correction;
    } else if (a.m_bFixed) {
        b.m_CurrentPosition += correction;
    } else {
        const FixedPoint inv = InverseMassSum();
        // Each particle is weighted by the other's mass: with masses 1 and 3 and a correction of
        // 4, the first moves back 3 and the second forward 1.
        a.m_CurrentPosition -= (b.m_Mass * correction) * inv;
        b.m_CurrentPosition += (a.m_Mass * correction) * inv;
    }
}

bool AbstractConstraint::ParticlesApart() const {
    const Vector3& a = m_pFirst->m_CurrentPosition;
    const Vector3& b = m_pSecond->m_CurrentPosition;
    return a.x != b.x || a.y != b.y;
}

void AbstractConstraint::DrawLink(std::uint32_t colour) const {
    DrawDebugLine(m_pFirst->m_CurrentPosition, m_pSecond->m_CurrentPosition, DebugColour(colour));
}

} // namespace mw
