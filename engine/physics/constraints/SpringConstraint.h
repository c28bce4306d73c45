#ifndef MW_SPRINGCONSTRAINT_H
#define MW_SPRINGCONSTRAINT_H

#include "engine/physics/constraints/AbstractConstraint.h"

namespace mw {

// Pulls two particles towards a rest length by the stiffness fraction per resolve. The
// rest length can move towards a target in steps, one step per resolve, while the
// changing flag is set.
class SpringConstraint : public AbstractConstraint {
public:
    SpringConstraint(Particle& a, Particle& b, FixedPoint stiffness, FixedPoint restLength);
    // The rest length is the particles' present distance.
    SpringConstraint(Particle& a, Particle& b, FixedPoint stiffness);

    void resolve() override;
    void Draw(const Vector2& offset, std::uint32_t colour) override;
    bool checkForIllegalParticlesLocation() const { return ParticlesApart(); }
    FixedPoint getZRotation() const { return FixedPoint(); }

    FixedPoint m_RestLength;
    // First minus second position, and its length, at the last resolve.
    Vector3 m_Delta;
    FixedPoint m_Length;
    bool m_bChanging = false;
    FixedPoint m_TargetRestLength;
    FixedPoint m_RestLengthStep = FixedPoint(0.5);
};

} // namespace mw

#endif
