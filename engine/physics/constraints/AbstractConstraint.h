#ifndef MW_ABSTRACTCONSTRAINT_H
#define MW_ABSTRACTCONSTRAINT_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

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

protected:
    bool BothFixed() const;
    // 1.0 / (first mass + second mass).
    FixedPoint InverseMassSum() const;
    // Moves the first particle by -correction and the second by +correction, shared by
    // mass (the mass times the component first, then times the inverse sum) so that the
    // lighter one moves more; a fixed particle leaves it all to the other.
    void ShareCorrection(const Vector3& correction);
    // False when the two particles stand on one point in x and y.
    bool ParticlesApart() const;
    // The debug line between the two particles.
    void DrawLink(std::uint32_t colour) const;

private:
    AbstractConstraint(const AbstractConstraint&) = delete;
    AbstractConstraint& operator=(const AbstractConstraint&) = delete;
};

} // namespace mw

#endif
