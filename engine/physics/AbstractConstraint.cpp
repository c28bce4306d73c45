/*
 * Supplies the shared part of a two-particle constraint, with resolving and drawing that do
 * nothing; both particles are borrowed and not deleted here.
 */
#include "engine/physics/AbstractConstraint.h"

namespace mw {

AbstractConstraint::AbstractConstraint(Particle* first, Particle* second, FixedPoint stiffness)
    : m_Stiffness(stiffness), m_pFirst(first), m_pSecond(second) {}

AbstractConstraint::~AbstractConstraint() {}

void AbstractConstraint::resolve() {}

void AbstractConstraint::Draw(const Vector2& /*offset*/, std::uint32_t /*colour*/) {}

} // namespace mw
