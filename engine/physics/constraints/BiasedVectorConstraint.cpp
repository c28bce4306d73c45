#include "engine/physics/constraints/BiasedVectorConstraint.h"

#include <cstdint>

#include "engine/physics/Particle.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

// The 16.16 squared length in 64 bits: the 32-bit sum wraps past 181 units, which would
// turn a long offset's square negative and make every error look longer than it.
std::int64_t WideMagnitudeSquared(const Vector3& v) {
    return WideMul(v.x.Raw(), v.x.Raw()) + WideMul(v.y.Raw(), v.y.Raw()) + WideMul(v.z.Raw(), v.z.Raw());
}

} // namespace

BiasedVectorConstraint::BiasedVectorConstraint(Particle& a, Particle& b, FixedPoint stiffness)
    : VectorConstraint(a, b, stiffness) {}

BiasedVectorConstraint::BiasedVectorConstraint(Particle& a, Particle& b, Vector3 offset, FixedPoint stiffness)
    : VectorConstraint(a, b, offset, stiffness) {}

void BiasedVectorConstraint::resolve() {
    const Vector3 error = Error();
    if (WideMagnitudeSquared(m_Offset) < WideMagnitudeSquared(error)) {
        m_pSecond->m_CurrentPosition += error;
    } else {
        m_pSecond->m_CurrentPosition += error * m_Stiffness;
    }
}

} // namespace mw
