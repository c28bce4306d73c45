#ifndef MW_ABSTRACTCONSTRAINT_H
#define MW_ABSTRACTCONSTRAINT_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

struct Particle;

// Base of the constraints that tie two particles together. The physics engine calls
// resolve() once per step iteration, before the collision checks; the base does nothing.
class AbstractConstraint {
public:
    AbstractConstraint(Particle* first, Particle* second, FixedPoint stiffness);
    // Rigs free their constraints through this base.
    virtual ~AbstractConstraint();

    virtual void resolve();
    virtual void Draw(const Vector2& offset, std::uint32_t colour);

    // Fraction of the error corrected per resolve (springs and vector kinds).
    FixedPoint m_Stiffness;
    Particle* m_pFirst;
    Particle* m_pSecond;

private:
    AbstractConstraint(const AbstractConstraint&) = delete;
    AbstractConstraint& operator=(const AbstractConstraint&) = delete;
};

} // namespace mw

#endif
