#ifndef MW_ROPECONSTRAINT_H
#define MW_ROPECONSTRAINT_H

#include "engine/physics/constraints/AbstractConstraint.h"

namespace mw {

// Keeps two particles at most a distance apart; a slack rope does nothing.
class RopeConstraint : public AbstractConstraint {
public:
    RopeConstraint(Particle& a, Particle& b, FixedPoint restLength);
    // The rest length is the particles' present distance.
    RopeConstraint(Particle& a, Particle& b);

    void resolve() override;
    using AbstractConstraint::Draw;
    // Draws nothing.
    void Draw(const Vector2& offset);
    bool checkForIllegalParticlesLocation() const { return ParticlesApart(); }

    FixedPoint m_RestLength;
    // First minus second position, and its length, at the last resolve.
    Vector3 m_Delta;
    FixedPoint m_Length;
};

} // namespace mw

#endif
