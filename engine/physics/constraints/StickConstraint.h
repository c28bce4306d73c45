#ifndef MW_STICKCONSTRAINT_H
#define MW_STICKCONSTRAINT_H

#include "engine/physics/constraints/AbstractConstraint.h"

namespace mw {

// Keeps two particles at a fixed distance; the lighter one moves more. Coinciding
// particles are pushed apart along y.
class StickConstraint : public AbstractConstraint {
public:
    StickConstraint(Particle& a, Particle& b, FixedPoint restLength);
    // The rest length is the particles' present distance.
    StickConstraint(Particle& a, Particle& b);

    void resolve() override;
    void Draw(const Vector2& offset, std::uint32_t colour) override;
    bool checkForIllegalParticlesLocation() const { return ParticlesApart(); }

    FixedPoint m_RestLength;
    // First minus second position, and its length, at the last resolve.
    Vector3 m_Delta;
    FixedPoint m_Length;
};

} // namespace mw

#endif
