/*
 * Turns a rectangle about its centre by means of two perpendicular unit axes. setAxes derives both
 * from one angle, and the projections combine them with the half sizes held by RectangleHull, so
 * they are right only for the angle last passed in.
 */
#include "engine/physics/hulls/RotateRectHull.h"

#include "engine/math/Real.h"

namespace mw {

namespace {

// Radians to degrees: three raw units above the nearest 16.16 value of 180 / pi.
const FixedPoint kDegreesPerRadian = FP_RAW(0x394BBB);

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

} // namespace

RotateRectHull::RotateRectHull(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                               FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : RectangleHull(particle, width, height, elasticity, friction, notifier, owner, depth), m_Angle() {
    setAxes(FixedPoint());
}

RotateRectHull::~RotateRectHull() {}

void RotateRectHull::setAxes(FixedPoint angle) {
    // mw::sin and mw::cos take degrees: a quarter turn, about 1.5708, becomes about 90 and gives
    // axes near (0, 1) and (-1, 0).
    const FixedPoint degrees = angle * kDegreesPerRadian;
    const FixedPoint s = mw::sin(degrees);
    const FixedPoint c = mw::cos(degrees);
    m_FirstAxis = Vector2(c, s);
    m_SecondAxis = Vector2(-s, c);
    m_bChanged = true;
}

// Sends RectangleHull::intersectsRay down its turned-box branch.
bool RotateRectHull::IsAABB() { return false; }

// Radius on the axis: |a . first| * hw + |a . second| * hh, covering the turned corners.
Interval RotateRectHull::getProjection(const Vector2& axis) const {
    const Vector3 p = getPosition();
    const FixedPoint centre = Vector2(p.x, p.y).dot(axis);
    // At 45 degrees with half sizes 2 and 1, the x axis gives about 0.707 * 2 + 0.707 * 1 = 2.12.
    const FixedPoint radius = Abs(axis.dot(m_FirstAxis)) * m_HalfWidth + Abs(axis.dot(m_SecondAxis)) * m_HalfHeight;
    return Interval(centre - radius, centre + radius);
}

Interval RotateRectHull::GetProjectionX() const { return getProjection(Vector2(FixedPoint(1), FixedPoint())); }

Interval RotateRectHull::GetProjectionY() const { return getProjection(Vector2(FixedPoint(), FixedPoint(1))); }

} // namespace mw
