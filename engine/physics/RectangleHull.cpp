/*
 * Models an axis-aligned box as a centre, read through getPosition, plus two half extents, and
 * answers collision, ray and drawing queries on it. Pair tests use double dispatch: colliding with
 * an abstract hull calls back on that hull, whose typed overload picks the CollisionDetector test,
 * which in turn reads the box's projections and axes. Ray tests are worked out here on 64-bit raw
 * values. Full sizes are halved on entry, and the queries work from the halves.
 */
#include "engine/physics/RectangleHull.h"

#include "engine/physics/CircleHull.h"
#include "engine/physics/CollisionDetector.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/PolyHull.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

// The shift drops the lowest raw bit of an odd size: raw 5 becomes 2, and GetWidth then reports 4.
FixedPoint HalfOf(FixedPoint size) { return FixedPoint::FromRaw(size.Raw() >> 1); }

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

// Closed range test in 64 bits, so a far hit never wraps into the box.
bool Within(std::int64_t v, std::int64_t centre, std::int64_t half) {
    return v >= centre - half && v <= centre + half;
}

struct SegmentBox {
    Vector3 min;
    Vector3 max;
};

SegmentBox BoxOf(const Vector3& a, const Vector3& b) {
    SegmentBox box;
    box.min = Vector3(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
    box.max = Vector3(a.x < b.x ? b.x : a.x, a.y < b.y ? b.y : a.y, a.z < b.z ? b.z : a.z);
    return box;
}

bool ApartOnAxis(FixedPoint segMin, FixedPoint segMax, FixedPoint centre, FixedPoint half) {
    // The comparisons below are strict, so touching is not apart: with centre 10 and half 2 the
    // range is 8 to 12, and a segment spanning 12 to 15 is kept on this axis.
    const std::int64_t lo = WideRaw(centre) - WideRaw(half);
    const std::int64_t hi = WideRaw(centre) + WideRaw(half);
    return WideRaw(segMax) < lo || WideRaw(segMin) > hi;
}

// The face of one axis on the start's side; t along the segment may lie outside 0..1.
struct FaceHit {
    std::int64_t t;
    std::int64_t face;
};

FaceHit HitFace(std::int64_t centre, std::int64_t half, std::int64_t start, std::int64_t delta) {
    FaceHit hit;
    // A start level with the centre takes the low face. With centre 10, half 2, start 0 and delta
    // 20 the face is 8 and t is 8/20, about 0.4. The delta must not be zero.
    hit.face = centre < start ? centre + half : centre - half;
    hit.t = WideDiv(hit.face - start, delta);
    return hit;
}

} // namespace

RectangleHull::RectangleHull(Particle* particle, FixedPoint width, FixedPoint height, FixedPoint elasticity,
                             FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : AbstractHull(particle, elasticity, friction, notifier, owner, depth, false),
      m_HalfWidth(HalfOf(width)),
      m_HalfHeight(HalfOf(height)),
      m_FirstAxis(FixedPoint(1), FixedPoint()),
      m_SecondAxis(FixedPoint(), FixedPoint(1)) {}

RectangleHull::RectangleHull()
    : AbstractHull(nullptr, FixedPoint(), FixedPoint(), nullptr, nullptr, FixedPoint(), false),
      m_FirstAxis(FixedPoint(1), FixedPoint()),
      m_SecondAxis(FixedPoint(), FixedPoint(1)) {}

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

// While this answers true, the detector's box and polygon tests may use GetProjectionX and
// GetProjectionY, which ignore m_FirstAxis and m_SecondAxis; the circle test and Draw do read
// them. The two views agree only while the axes stay (1, 0) and (0, 1).
bool RectangleHull::IsAABB() { return true; }

FixedPoint RectangleHull::GetWidth() const { return FixedPoint::FromRaw(WrapTo32U(static_cast<std::uint32_t>(m_HalfWidth.Raw()) << 1)); }

FixedPoint RectangleHull::GetHeight() const { return FixedPoint::FromRaw(WrapTo32U(static_cast<std::uint32_t>(m_HalfHeight.Raw()) << 1)); }

// Radius on the axis: |a.y| * hh + |a.x| * hw.
Interval RectangleHull::getProjection(const Vector2& axis) const {
    const Vector3 p = getPosition();
    const FixedPoint centre = Vector2(p.x, p.y).dot(axis);
    // For axis (0.6, 0.8), half width 2 and half height 1 the radius is about 0.8 + 1.2 = 2, so a
    // box centred at (10, 0) covers about 4 to 8. An axis that is not of unit length scales the
    // interval with it.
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

// The other hull's rectangle overload runs and makes that hull the test's first shape, so the
// normal and depth returned tell how to move other, not this box. That is why
// CollisionDetector::test calls b.collide(a) to get a's answer.
CollisionInfo RectangleHull::collide(AbstractHull& other) { return other.collide(*this); }

CollisionInfo RectangleHull::collide(RectangleHull& other) { return CollisionDetector::testOBBvsOBB(*this, other); }

CollisionInfo RectangleHull::collide(CircleHull& other) { return CollisionDetector::testOBBvsCircle(*this, other); }

CollisionInfo RectangleHull::collide(PolyHull& other) { return CollisionDetector::testOBBvsPoly(*this, other); }

bool RectangleHull::intersectsRay(Vector3 from, Vector3 to, Vector3& hit) {
    const SegmentBox seg = BoxOf(from, to);
    const Vector3 p = getPosition();
    const FixedPoint hw = m_HalfWidth;
    const FixedPoint hh = m_HalfHeight;
    const FixedPoint hd = m_HalfDepth;
    // A rejection here leaves hit untouched. Further down hit is written before its range check,
    // so it is meaningful only when the result is true.
    if (ApartOnAxis(seg.min.x, seg.max.x, p.x, hw) || ApartOnAxis(seg.min.y, seg.max.y, p.y, hh) ||
        ApartOnAxis(seg.min.z, seg.max.z, p.z, hd)) {
        return false;
    }

    // 64-bit throughout: a long segment's products and a far face's t must not wrap.
    const std::int64_t fx = WideRaw(from.x), fy = WideRaw(from.y), fz = WideRaw(from.z);
    const std::int64_t dx = WideRaw(to.x) - fx, dy = WideRaw(to.y) - fy, dz = WideRaw(to.z) - fz;
    const std::int64_t px = WideRaw(p.x), py = WideRaw(p.y), pz = WideRaw(p.z);
    const std::int64_t whw = WideRaw(hw), whh = WideRaw(hh), whd = WideRaw(hd);

    // The guard keeps WideDiv from a zero divisor. Axes are tried in the order x, y, z, and the
    // first face whose point passes both range checks wins.
    if (dx != 0) {
        const FaceHit face = HitFace(px, whw, fx, dx);
        // From (0, 0, 0) to (20, 10, 0) against a box centred at (10, 5, 0) with halves of 2, the
        // face is x = 8, t about 0.4 and y about 4, inside 3 to 7. The x of the hit is the face
        // itself, so rounding in t cannot shift it.
        const std::int64_t y = fy + WideMul(dy, face.t);
        const std::int64_t z = fz + WideMul(dz, face.t);
        hit = Vector3(WideToFixed(face.face), WideToFixed(y), WideToFixed(z));
        if (Within(y, py, whh) && Within(z, pz, whd)) return true;
    }
    if (dy != 0) {
        const FaceHit face = HitFace(py, whh, fy, dy);
        const std::int64_t x = fx + WideMul(dx, face.t);
        const std::int64_t z = fz + WideMul(dz, face.t);
        hit = Vector3(WideToFixed(x), WideToFixed(face.face), WideToFixed(z));
        if (Within(x, px, whw) && Within(z, pz, whd)) return true;
    }
    if (dz != 0) {
        const FaceHit face = HitFace(pz, whd, fz, dz);
        const std::int64_t x = fx + WideMul(dx, face.t);
        const std::int64_t y = fy + WideMul(dy, face.t);
        hit = Vector3(WideToFixed(x), WideToFixed(y), WideToFixed(face.face));
        if (Within(x, px, whw) && Within(y, py, whh)) return true;
    }
    // A zero-length segment also ends here, even inside the box, since none of the three blocks
    // runs.
    return false;
}

} // namespace mw
