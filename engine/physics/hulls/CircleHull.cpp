#include "engine/physics/hulls/CircleHull.h"

#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

// Half the square root of 2, eight raw units low.
const FixedPoint kOctagonDiagonal = FP_RAW(46333);

// A point in the plane with 64-bit raw coordinates: long segments square past 32 bits.
struct WidePoint {
    std::int64_t x;
    std::int64_t y;
};

WidePoint Plus(const WidePoint& a, const WidePoint& b) { return WidePoint{a.x + b.x, a.y + b.y}; }

WidePoint Minus(const WidePoint& a, const WidePoint& b) { return WidePoint{a.x - b.x, a.y - b.y}; }

std::int64_t Dot(const WidePoint& a, const WidePoint& b) { return WideMul(a.x, b.x) + WideMul(a.y, b.y); }

WidePoint PlanarOf(const Vector3& v) { return WidePoint{WideRaw(v.x), WideRaw(v.y)}; }

Vector3 HitAt(const WidePoint& p) { return Vector3(WideToFixed(p.x), WideToFixed(p.y), FixedPoint()); }

// Strictly between the two ends along the direction d.
bool BetweenEnds(const WidePoint& d, const WidePoint& q, const WidePoint& from, const WidePoint& to) {
    return Dot(d, Minus(q, from)) > 0 && Dot(d, Minus(q, to)) < 0;
}

// Squared 3D distance from the start to a crossing at z 0.
std::int64_t DistanceSquaredFromStart(const Vector3& from, const WidePoint& q) {
    const WidePoint d = Minus(q, PlanarOf(from));
    const std::int64_t z = WideRaw(from.z);
    return Dot(d, d) + WideMul(z, z);
}

} // namespace

CircleHull::CircleHull(Particle* particle, FixedPoint radius, FixedPoint elasticity, FixedPoint friction,
                       CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : AbstractHull(particle, elasticity, friction, notifier, owner, depth, false), m_Radius(radius) {
    m_bChanged = true;
    m_bYFollowsParticle = true;
}

CircleHull::CircleHull()
    : AbstractHull(nullptr, FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(), false) {
    m_bYFollowsParticle = true;
}

CircleHull::~CircleHull() {}

void CircleHull::Initialize(Particle* particle, FixedPoint radius, FixedPoint elasticity, FixedPoint friction,
                            CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth) {
    AbstractHull::Initialize(particle, elasticity, friction, notifier, owner, depth, false);
    m_bChanged = true;
    m_Radius = radius;
}

void CircleHull::StartRadiusChange(FixedPoint target, FixedPoint step) {
    m_TargetRadius = target;
    m_RadiusStep = step;
    m_bChanging = true;
}

void CircleHull::SetRadius(FixedPoint radius) {
    m_Radius = radius;
    m_bChanged = true;
}

Interval CircleHull::getIntervalX() const {
    const FixedPoint x = getPosition().x;
    return Interval(x - m_Radius, x + m_Radius);
}

Interval CircleHull::getIntervalY() const {
    const FixedPoint y = getPosition().y;
    return Interval(y - m_Radius, y + m_Radius);
}

// The other shapes' projections scale with the axis's length, as dot products do; the
// radius does too, so that overlaps on a normalised axis a few raw units off length
// 1.0 stay consistent between shapes. A unit axis gives the radius itself.
Interval CircleHull::getProjection(const Vector2& axis) const {
    const FixedPoint centre = getPosition().dot(axis);
    const std::int64_t x = axis.x.Raw();
    const std::int64_t y = axis.y.Raw();
    const std::int64_t lengthSquared = x * x + y * y;
    FixedPoint extent = m_Radius;
    if (lengthSquared != (1ll << 32)) {
        extent = WideToFixed((WideRaw(m_Radius) * WideSqrt(lengthSquared)) >> 24);
    }
    return Interval(centre - extent, centre + extent);
}

FixedPoint CircleHull::GetHeight() const { return m_Radius + m_Radius; }

FixedPoint CircleHull::GetWidth() const { return m_Radius + m_Radius; }

// A change ends exactly on the target once it is less than one step away.
void CircleHull::update() {
    if (!m_bChanging) return;
    m_bChanged = true;
    if (m_Radius < m_TargetRadius) {
        m_Radius += m_RadiusStep;
    } else {
        m_Radius -= m_RadiusStep;
    }
    const FixedPoint left = m_TargetRadius - m_Radius;
    if (-m_RadiusStep < left && left < m_RadiusStep) {
        m_Radius = m_TargetRadius;
        m_bChanging = false;
    }
}

void CircleHull::Draw(const Vector2& /*offset*/, std::uint32_t colour) {
    const Vector3 p = getPosition();
    const FixedPoint r = m_Radius;
    const FixedPoint k = r * kOctagonDiagonal;
    const FixedPoint zero;
    const Vector3 points[8] = {
        Vector3(p.x, p.y - r, zero),     Vector3(p.x + k, p.y - k, zero), Vector3(p.x + r, p.y, zero),
        Vector3(p.x + k, p.y + k, zero), Vector3(p.x, p.y + r, zero),     Vector3(p.x - k, p.y + k, zero),
        Vector3(p.x - r, p.y, zero),     Vector3(p.x - k, p.y - k, zero),
    };
    const Vector3 rgb = DebugColour(colour);
    for (int i = 0; i < 8; ++i) {
        DrawDebugLine(points[i], points[(i + 1) % 8], rgb);
    }
}

CollisionInfo CircleHull::collide(AbstractHull& other) { return other.collide(*this); }

CollisionInfo CircleHull::collide(CircleHull& other) { return CollisionDetector::testCirclevsCircle(*this, other); }

CollisionInfo CircleHull::collide(PolyHull& other) { return CollisionDetector::testCirclevsPoly(*this, other); }

// The rectangle test takes the rectangle first; its answer is turned to this circle's side.
CollisionInfo CircleHull::collide(RectangleHull& other) {
    return CollisionDetector::turnAbout(CollisionDetector::testOBBvsCircle(other, *this));
}

bool CircleHull::intersectsRay(Vector3 from, Vector3 to, Vector3& hit) {
    const WidePoint c = PlanarOf(getPosition());
    const WidePoint start = PlanarOf(from);
    const WidePoint end = PlanarOf(to);
    const WidePoint d = Minus(end, start);

    const std::int64_t lengthSquared = Dot(d, d);
    if (lengthSquared == 0) return false;
    const std::int64_t length = WideSqrt(lengthSquared);

    // Closest point of the line to the centre.
    const std::int64_t t = WideDiv(Dot(d, Minus(c, start)), lengthSquared);
    const WidePoint closest = Plus(start, WidePoint{WideMul(d.x, t), WideMul(d.y, t)});

    const std::int64_t r = WideRaw(m_Radius);
    const std::int64_t radiusSquared = WideMul(r, r);
    const WidePoint off = Minus(closest, c);
    const std::int64_t distanceSquared = Dot(off, off);
    if (radiusSquared < distanceSquared) return false;
    if (distanceSquared == radiusSquared) {
        hit = HitAt(closest);
        return true;
    }

    std::int64_t halfChord = r;
    if (distanceSquared != 0) {
        const std::int64_t s = WideSqrt(distanceSquared);
        halfChord = WideSqrt(radiusSquared - WideMul(s, s));
    }
    // The segment's direction with the length of the half chord; scaling before dividing
    // keeps it exact where a 16.16 reciprocal of a long length would not be.
    const WidePoint chord{WideDiv(WideMul(d.x, halfChord), length), WideDiv(WideMul(d.y, halfChord), length)};
    const WidePoint farCrossing = Plus(closest, chord);
    const WidePoint nearCrossing = Minus(closest, chord);
    const bool farCounts = BetweenEnds(chord, farCrossing, start, end);
    const bool nearCounts = BetweenEnds(chord, nearCrossing, start, end);

    if (farCounts) hit = HitAt(farCrossing);
    if (nearCounts) {
        if (farCounts && DistanceSquaredFromStart(from, farCrossing) <= DistanceSquaredFromStart(from, nearCrossing)) {
            return true;
        }
        hit = HitAt(nearCrossing);
        return true;
    }
    return farCounts;
}

} // namespace mw
