#include "engine/physics/hulls/RectangleHull.h"

#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

FixedPoint HalfOf(FixedPoint size) { return FixedPoint::FromRaw(size.Raw() >> 1); }

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

// Closed range test in 64 bits, so a far hit never wraps into the box.
bool Within(std::int64_t v, std::int64_t centre, std::int64_t half) {
    return v >= centre - half && v <= centre + half;
}

// A point in raw units, wide enough for a long segment in a box's own frame.
struct WidePoint {
    std::int64_t x;
    std::int64_t y;
    std::int64_t z;
};

WidePoint Wide(const Vector3& v) { return WidePoint{WideRaw(v.x), WideRaw(v.y), WideRaw(v.z)}; }

bool ApartOnAxis(std::int64_t a, std::int64_t b, std::int64_t centre, std::int64_t half) {
    const std::int64_t lo = a < b ? a : b;
    const std::int64_t hi = a < b ? b : a;
    return hi < centre - half || lo > centre + half;
}

// The face of one axis on the start's side; t along the segment may lie outside 0..1.
struct FaceHit {
    std::int64_t t;
    std::int64_t face;
};

FaceHit HitFace(std::int64_t centre, std::int64_t half, std::int64_t start, std::int64_t delta) {
    FaceHit hit;
    hit.face = centre < start ? centre + half : centre - half;
    hit.t = WideDiv(hit.face - start, delta);
    return hit;
}

// The segment against an unturned box (c the centre, h the half extents), all in raw
// units: the x faces, then y, then z, each on the start's side. hit holds the last face
// crossing tried, whether or not it lies on the box.
bool SegmentHitsBox(const WidePoint& from, const WidePoint& to, const WidePoint& c, const WidePoint& h,
                    WidePoint& hit) {
    if (ApartOnAxis(from.x, to.x, c.x, h.x) || ApartOnAxis(from.y, to.y, c.y, h.y) ||
        ApartOnAxis(from.z, to.z, c.z, h.z)) {
        return false;
    }
    // 64-bit throughout: a long segment's products and a far face's t must not wrap.
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
    if (dx != 0) {
        const FaceHit face = HitFace(c.x, h.x, from.x, dx);
        hit = WidePoint{face.face, from.y + WideMul(dy, face.t), from.z + WideMul(dz, face.t)};
        if (Within(hit.y, c.y, h.y) && Within(hit.z, c.z, h.z)) return true;
    }
    if (dy != 0) {
        const FaceHit face = HitFace(c.y, h.y, from.y, dy);
        hit = WidePoint{from.x + WideMul(dx, face.t), face.face, from.z + WideMul(dz, face.t)};
        if (Within(hit.x, c.x, h.x) && Within(hit.z, c.z, h.z)) return true;
    }
    if (dz != 0) {
        const FaceHit face = HitFace(c.z, h.z, from.z, dz);
        hit = WidePoint{from.x + WideMul(dx, face.t), from.y + WideMul(dy, face.t), face.face};
        if (Within(hit.x, c.x, h.x) && Within(hit.y, c.y, h.y)) return true;
    }
    return false;
}

} // namespace

RectangleHull::RectangleHull(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                             FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : AbstractHull(particle, elasticity, friction, notifier, owner, depth, false),
      m_HalfWidth(HalfOf(width)),
      m_HalfHeight(HalfOf(height)) {
    m_bYFollowsParticle = true;
}

RectangleHull::RectangleHull()
    : AbstractHull(nullptr, FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(), false) {
    m_bYFollowsParticle = true;
}

RectangleHull::~RectangleHull() {}

void RectangleHull::Initialize(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                               FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth) {
    AbstractHull::Initialize(particle, elasticity, friction, notifier, owner, depth, false);
    m_HalfWidth = HalfOf(width);
    m_HalfHeight = HalfOf(height);
    m_FirstAxis = Vector2(FixedPoint(1), FixedPoint());
    m_SecondAxis = Vector2(FixedPoint(), FixedPoint(1));
}

void RectangleHull::SetWidth(FixedPoint width) {
    m_HalfWidth = HalfOf(width);
    m_bChanged = true;
}

void RectangleHull::SetHeight(FixedPoint height) {
    m_HalfHeight = HalfOf(height);
    m_bChanged = true;
}

FixedPoint RectangleHull::GetLeft() const { return getPosition().x - m_HalfWidth; }

FixedPoint RectangleHull::GetTop() const { return getPosition().y - m_HalfHeight; }

FixedPoint RectangleHull::GetRight() const { return getPosition().x + m_HalfWidth; }

FixedPoint RectangleHull::GetBottom() const { return getPosition().y + m_HalfHeight; }

bool RectangleHull::IsAABB() { return true; }

FixedPoint RectangleHull::GetWidth() const { return FixedPoint::FromRaw(WrapTo32U(static_cast<std::uint32_t>(m_HalfWidth.Raw()) << 1)); }

FixedPoint RectangleHull::GetHeight() const { return FixedPoint::FromRaw(WrapTo32U(static_cast<std::uint32_t>(m_HalfHeight.Raw()) << 1)); }

// Radius on the axis: |a.y| * hh + |a.x| * hw.
Interval RectangleHull::getProjection(const Vector2& axis) const {
    const Vector3 p = getPosition();
    const FixedPoint centre = Vector2(p.x, p.y).dot(axis);
    const FixedPoint radius = Abs(axis.y) * m_HalfHeight + Abs(axis.x) * m_HalfWidth;
    return Interval(centre - radius, centre + radius);
}

Interval RectangleHull::GetProjectionX() const {
    const FixedPoint x = getPosition().x;
    return Interval(x - m_HalfWidth, x + m_HalfWidth);
}

Interval RectangleHull::GetProjectionY() const {
    const FixedPoint y = getPosition().y;
    return Interval(y - m_HalfHeight, y + m_HalfHeight);
}

void RectangleHull::Draw(const Vector2& /*offset*/, std::uint32_t colour) {
    const Vector3 p = getPosition();
    const Vector3 centre(p.x, p.y, FixedPoint());
    const Vector3 u(m_FirstAxis.x * m_HalfWidth, m_FirstAxis.y * m_HalfWidth, FixedPoint());
    const Vector3 v(m_SecondAxis.x * m_HalfHeight, m_SecondAxis.y * m_HalfHeight, FixedPoint());
    const Vector3 corners[4] = {centre - u - v, centre + u - v, centre + u + v, centre - u + v};
    const Vector3 rgb = DebugColour(colour);
    for (int i = 0; i < 4; ++i) {
        DrawDebugLine(corners[i], corners[(i + 1) % 4], rgb);
    }
}

CollisionInfo RectangleHull::collide(AbstractHull& other) { return other.collide(*this); }

CollisionInfo RectangleHull::collide(RectangleHull& other) { return CollisionDetector::testOBBvsOBB(*this, other); }

CollisionInfo RectangleHull::collide(CircleHull& other) { return CollisionDetector::testOBBvsCircle(*this, other); }

CollisionInfo RectangleHull::collide(PolyHull& other) { return CollisionDetector::testOBBvsPoly(*this, other); }

bool RectangleHull::intersectsRay(Vector3 from, Vector3 to, Vector3& hit) {
    const WidePoint p = Wide(getPosition());
    const WidePoint half{WideRaw(m_HalfWidth), WideRaw(m_HalfHeight), WideRaw(m_HalfDepth)};
    WidePoint at = Wide(hit);
    if (IsAABB()) {
        const bool hits = SegmentHitsBox(Wide(from), Wide(to), p, half, at);
        hit = Vector3(WideToFixed(at.x), WideToFixed(at.y), WideToFixed(at.z));
        return hits;
    }
    // A turned box: the segment goes into the box's own frame (along its axes, from its
    // centre), meets the unturned box there, and the crossing is turned back.
    const WidePoint a{WideRaw(m_FirstAxis.x), WideRaw(m_FirstAxis.y), 0};
    const WidePoint b{WideRaw(m_SecondAxis.x), WideRaw(m_SecondAxis.y), 0};
    const auto local = [&](const Vector3& v) {
        const std::int64_t dx = WideRaw(v.x) - p.x;
        const std::int64_t dy = WideRaw(v.y) - p.y;
        return WidePoint{WideMul(dx, a.x) + WideMul(dy, a.y), WideMul(dx, b.x) + WideMul(dy, b.y), WideRaw(v.z)};
    };
    const WidePoint centre{0, 0, p.z};
    if (!SegmentHitsBox(local(from), local(to), centre, half, at)) return false;
    hit = Vector3(WideToFixed(p.x + WideMul(at.x, a.x) + WideMul(at.y, b.x)),
                  WideToFixed(p.y + WideMul(at.x, a.y) + WideMul(at.y, b.y)), WideToFixed(at.z));
    return true;
}

} // namespace mw
