/*
 * Lays a turned rectangle between two particles, taking its centre and angle from their current
 * positions. The centre is worked out on each call, but the axes change only in update, so the
 * collide overloads here run it before handing over to RectangleHull. A collision response moves
 * the particles, and the hull follows from them. Both particle pointers must be valid throughout.
 */
#include "engine/physics/hulls/TumbleRectangleHull.h"

#include "engine/math/Real.h"
#include "engine/physics/Particle.h"

namespace mw {

namespace {

// The midpoint in 64 bits, so two far-apart ends do not wrap their sum.
FixedPoint Midpoint(FixedPoint a, FixedPoint b) {
    // The shift rounds down: raw 3 and 4 give 3, raw -3 and -4 give -4.
    return FixedPoint::FromRaw(WrapTo32((static_cast<std::int64_t>(a.Raw()) + b.Raw()) >> 1));
}

void MoveEnd(Particle& particle, const Vector3& offset, const Vector3& velocity) {
    if (particle.m_bFixed) return;
    particle.m_CurrentPosition += offset;
    // Set after the offset, so the push adds nothing to the step between the two positions: from
    // 10, offset 2 and velocity 1 leave 12 and 11.
    particle.m_PreviousPosition = particle.m_CurrentPosition - velocity;
}

} // namespace

TumbleRectangleHull::TumbleRectangleHull(Particle* first, Particle* second, FixedPoint width, FixedPoint height,
                                         FixedPoint elasticity, FixedPoint friction, CollisionNotifier* notifier,
                                         RTTIBase* owner, FixedPoint depth)
    : RotateRectHull(first, width, height, elasticity, friction, notifier, owner, depth), m_pSecondParticle(second) {
    // Runs after the RectangleHull constructor, which sets this to true.
    m_bYFollowsParticle = false;
}

TumbleRectangleHull::~TumbleRectangleHull() {}

Vector3 TumbleRectangleHull::getPosition() const {
    const Vector3& a = m_pParticle->m_CurrentPosition;
    const Vector3& b = m_pSecondParticle->m_CurrentPosition;
    return Vector3(Midpoint(a.x, b.x), Midpoint(a.y, b.y), Midpoint(a.z, b.z));
}

FixedPoint TumbleRectangleHull::getZRotation() {
    const Vector3& a = m_pParticle->m_CurrentPosition;
    const Vector3& b = m_pSecondParticle->m_CurrentPosition;
    return mw::atan2(b.y - a.y, b.x - a.x);
}

void TumbleRectangleHull::setZRotation(FixedPoint /*angle*/) {}

void TumbleRectangleHull::getDelta(Vector2& out) {
    const Vector3& a = m_pParticle->m_CurrentPosition;
    const Vector3& b = m_pSecondParticle->m_CurrentPosition;
    out = Vector2(b.x - a.x, b.y - a.y);
}

void TumbleRectangleHull::getDelta(Vector3& out) {
    out = m_pSecondParticle->m_CurrentPosition - m_pParticle->m_CurrentPosition;
}

void TumbleRectangleHull::update() {
    const FixedPoint angle = getZRotation();
    // setAxes does not store the angle, so it is kept here from the same reading.
    m_Angle = angle;
    setAxes(angle);
}

void TumbleRectangleHull::resolveCollision(Vector3 offset, Vector3 velocity, Vector3 /*normal*/,
                                           FixedPoint /*depth*/, FixedPoint /*factor*/) {
    // A fixed end stays put while the other moves, which turns the rectangle at the next update.
    MoveEnd(*m_pParticle, offset, velocity);
    MoveEnd(*m_pSecondParticle, offset, velocity);
}

CollisionInfo TumbleRectangleHull::collide(AbstractHull& other) {
    // The axes must be fresh before other.collide(*this) reads them. If other is a tumble
    // rectangle too, that call updates its axes as well.
    update();
    return RectangleHull::collide(other);
}

CollisionInfo TumbleRectangleHull::collide(RectangleHull& other) {
    update();
    return RectangleHull::collide(other);
}

CollisionInfo TumbleRectangleHull::collide(CircleHull& other) {
    update();
    return RectangleHull::collide(other);
}

bool TumbleRectangleHull::intersectsRay(Vector3 /*from*/, Vector3 /*to*/, Vector3& /*hit*/) { return false; }

} // namespace mw
