#ifndef MW_ROTATERECTHULL_H
#define MW_ROTATERECTHULL_H

#include "engine/physics/hulls/RectangleHull.h"

namespace mw {

// A rectangle turned by an angle: its projections cover the turned corners, and rays
// meet it as turned.
class RotateRectHull : public RectangleHull {
public:
    RotateRectHull(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                   FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    ~RotateRectHull() override;

    // Turns the axes to the angle in radians; the angle field is not written.
    void setAxes(FixedPoint angle);

    bool IsAABB() override;
    Interval getProjection(const Vector2& axis) const override;
    Interval GetProjectionX() const override;
    Interval GetProjectionY() const override;

    // Radians; the last angle stored by the owner.
    FixedPoint m_Angle;
};

} // namespace mw

#endif
