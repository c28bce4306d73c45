#ifndef MW_BIASEDVECTORCONSTRAINT_H
#define MW_BIASEDVECTORCONSTRAINT_H

#include "engine/physics/constraints/VectorConstraint.h"

namespace mw {

// Moves only the second particle towards the offset from the first: by the stiffness
// fraction of the error, or all the way at once when the error is longer than the
// offset. Fixed flags are not consulted.
class BiasedVectorConstraint : public VectorConstraint {
public:
    BiasedVectorConstraint(Particle& a, Particle& b, FixedPoint stiffness);
    BiasedVectorConstraint(Particle& a, Particle& b, Vector3 offset, FixedPoint stiffness);

    void resolve() override;
};

} // namespace mw

#endif
