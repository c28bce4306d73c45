#include "engine/physics/hulls/SpringRectangleHull.h"

namespace mw {

SpringRectangleHull::SpringRectangleHull(Particle* first, Particle* second, FixedPoint height, FixedPoint elasticity,
                                         FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner,
                                         FixedPoint depth)
    : TumbleRectangleHull(first, second, FixedPoint(1), height, elasticity, friction, notifier, owner, depth) {}

SpringRectangleHull::~SpringRectangleHull() {}

// The angle field keeps its value; only the axes and the length follow the particles.
void SpringRectangleHull::update() {
    setAxes(getZRotation());
    Vector2 delta;
    getDelta(delta);
    m_HalfWidth = FixedPoint::FromRaw(delta.magnitude().Raw() >> 1);
    m_bChanged = true;
}

void SpringRectangleHull::SetWidth(FixedPoint /*width*/) {}

} // namespace mw
