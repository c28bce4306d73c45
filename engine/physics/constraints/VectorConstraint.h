#ifndef MW_VECTORCONSTRAINT_H
#define MW_VECTORCONSTRAINT_H

#include "engine/physics/constraints/AbstractConstraint.h"

namespace mw {

// Keeps the second particle at an offset from the first, correcting the stiffness
// fraction of the error per resolve. A particle with the x-push lock (when only one has
// it) leaves the whole x correction to the other.
class VectorConstraint : public AbstractConstraint {
public:
    // The offset is the particles' present one.
    VectorConstraint(Particle& a, Particle& b, FixedPoint stiffness);
    VectorConstraint(Particle& a, Particle& b, Vector3 offset, FixedPoint stiffness);

    void resolve() override;
    using AbstractConstraint::Draw;
    // Draws nothing.
    void Draw(const Vector2& offset);
    FixedPoint getZRotation() const { return FixedPoint(); }
    // Halfway between the two particles.
    Vector3 getCenter() const;

    // Wanted second minus first position.
    Vector3 m_Offset;

protected:
    // offset - (second - first).
    Vector3 Error() const;
};

} // namespace mw

#endif
