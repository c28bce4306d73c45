#ifndef MW_COLLISIONRESOLVER_H
#define MW_COLLISIONRESOLVER_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

class AbstractHull;

// Pushes a colliding pair apart along the contact normal and exchanges the normal parts
// of their velocities as a one-dimensional collision with restitution; the tangential
// parts are scaled by the friction factor. Fixed particles never move.
class CollisionResolver {
public:
    // n is the unit contact normal and d the signed depth: moving a by d * n separates it
    // from b.
    static void resolve(AbstractHull& a, AbstractHull& b, Vector3 n, FixedPoint d);

    // a's elasticity + b's, limited to 0..1.0.
    static FixedPoint combinedRestitution(const AbstractHull& a, const AbstractHull& b);
    // 1.0 - a's friction * b's, limited to 0..1.0: the share of sliding speed kept.
    static FixedPoint frictionFactor(const AbstractHull& a, const AbstractHull& b);
};

} // namespace mw

#endif
