#ifndef MW_TUMBLERECTANGLEHULL_H
#define MW_TUMBLERECTANGLEHULL_H

#include "engine/physics/hulls/RotateRectHull.h"

namespace mw {

// A turned rectangle spanning two particles: centred on their midpoint and turned along
// the line from the first to the second. Invisible to rays.
class TumbleRectangleHull : public RotateRectHull {
public:
    TumbleRectangleHull(Particle* first, Particle* second, FixedPoint width, FixedPoint height,
                        FixedPoint elasticity, FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner,
                        FixedPoint depth);
    ~TumbleRectangleHull() override;

    // The angle of the line between the particles, in radians.
    virtual FixedPoint getZRotation();
    // No effect: the angle always follows the particles.
    virtual void setZRotation(FixedPoint angle);
    virtual void getDelta(Vector2& out);
    virtual void getDelta(Vector3& out);

    Vector3 getPosition() const override;
    void update() override;
    // Moves both free ends; their moved flags are not set.
    void resolveCollision(Vector3 offset, Vector3 velocity, Vector3 normal, FixedPoint depth,
                          FixedPoint factor) override;
    using RectangleHull::collide;
    CollisionInfo collide(AbstractHull& other) override;
    CollisionInfo collide(RectangleHull& other) override;
    CollisionInfo collide(CircleHull& other) override;
    bool intersectsRay(Vector3 from, Vector3 to, Vector3& hit) override;

    Particle* m_pSecondParticle;
};

} // namespace mw

#endif
