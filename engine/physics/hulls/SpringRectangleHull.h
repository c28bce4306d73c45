#ifndef MW_SPRINGRECTANGLEHULL_H
#define MW_SPRINGRECTANGLEHULL_H

#include "engine/physics/hulls/TumbleRectangleHull.h"

namespace mw {

// A tumble rectangle whose length follows the distance between its two particles.
class SpringRectangleHull : public TumbleRectangleHull {
public:
    SpringRectangleHull(Particle* first, Particle* second, FixedPoint height, FixedPoint elasticity,
                        FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    ~SpringRectangleHull() override;

    void update() override;
    // No effect: the length follows the particles.
    void SetWidth(FixedPoint width) override;
};

} // namespace mw

#endif
