/*
 * Implements a convex-style polygon hull whose corner points are stored relative to its particle,
 * so moving the particle moves the shape without touching the points. Construction derives one
 * unit normal and one distance per edge from them; the projections and ray queries then add the
 * particle's position. Pair tests go to CollisionDetector, picked by double dispatch on the two
 * hull types. Ray queries reject by a box first and then test each edge in float, while the
 * separate segment test stays in fixed point.
 */
#include "engine/physics/PolyHull.h"

#include <cmath>

#include "engine/physics/CircleHull.h"
#include "engine/physics/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/RectangleHull.h"

namespace mw {

// One raw unit, 1/65536. The tests compare raw integers, so a magnitude below it means exactly
// zero.
const FixedPoint epsilon = FP_RAW(1);

namespace {

// Raw (1, 1, 1) marks the ray box as not yet computed.
const Vector3 kNoRayBox(FP_RAW(1), FP_RAW(1), FP_RAW(1));

// In 64 bits, so the most negative value does not pass for a small one.
std::int64_t Abs(FixedPoint v) { return v.Raw() < 0 ? -static_cast<std::int64_t>(v.Raw()) : v.Raw(); }

FixedPoint Min(FixedPoint a, FixedPoint b) { return a < b ? a : b; }

FixedPoint Max(FixedPoint a, FixedPoint b) { return a < b ? b : a; }

// A float keeps 24 significant bits, so values beyond 256 can lose their lowest raw bits.
float ToFloat(FixedPoint v) { return static_cast<float>(v.Raw()) * (1.0f / 65536.0f); }

// The float is scaled back to raw units and truncated toward zero; FixedPoint's
// conversion clamps instead of overflowing for a value outside the range.
FixedPoint FromFloat(float v) { return FixedPoint(v); }

} // namespace

PolyHull::PolyHull(Particle* particle, const std::vector<Vector2>& points, FixedPoint elasticity,
                   FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : AbstractHull(particle, elasticity, friction, notifier, owner, depth, false),
      m_Points(points),
      m_RayBoxMin(kNoRayBox),
      m_RayBoxMax(kNoRayBox),
      m_CachedProjectionX() {
    m_Normals.reserve(points.size());
    m_Distances.reserve(points.size());
    ConvertPointsToExtents(m_Points, Vector2());
    // Forces the first GetProjectionX to compute. Otherwise a particle whose moved flag is already
    // clear would get the initial cached interval, which was never projected.
    m_bChanged = true;
}

PolyHull::~PolyHull() {}

// Entry i of both lists belongs to the edge that ends at point i, coming from the point before it;
// edge 0 therefore starts at the last point. The lists stay parallel to the points, and no points
// leave both empty.
void PolyHull::ConvertPointsToExtents(const std::vector<Vector2>& points, Vector2 centre) {
    m_Normals.clear();
    m_Distances.clear();
    m_Normals.reserve(points.size());
    m_Distances.reserve(points.size());
    if (points.empty()) return;

    std::vector<bool> degenerate(points.size(), false);
    Vector2 prev = points.back();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector2& q = points[i];
        Vector2 normal;
        if (!(q - prev).perpendicular().safeNormalize(normal)) degenerate[i] = true;
        m_Normals.push_back(normal);
        prev = q;
    }
    // An edge too short to have a direction borrows the normal of the edge before it, so
    // every axis the tests use is a unit vector; a polygon without any real edge uses x.
    std::size_t firstReal = points.size();
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!degenerate[i]) {
            firstReal = i;
            break;
        }
    }
    if (firstReal == points.size()) {
        for (Vector2& normal : m_Normals) normal = Vector2(FixedPoint(1), FixedPoint());
    } else {
        // Walking round from the first real edge means the predecessor is settled before it is
        // copied, even over a run of short edges. With four points and firstReal 2 the order is 3,
        // 0, 1.
        for (std::size_t k = 1; k < points.size(); ++k) {
            const std::size_t i = (firstReal + k) % points.size();
            if (degenerate[i]) m_Normals[i] = m_Normals[(i + points.size() - 1) % points.size()];
        }
    }
    // Must follow the repair above, since a borrowed normal also changes the distance of its edge.
    for (std::size_t i = 0; i < points.size(); ++i) {
        m_Distances.push_back((points[i] - centre).dot(m_Normals[i]));
    }
}

// The bounds start at zero, so the interval always includes the particle's own position. Points
// projecting to 2 and 5 around a position at 10 give 10 to 15, and a hull without points gives 10
// to 10.
Interval PolyHull::getProjection(const Vector2& axis) const {
    FixedPoint lo;
    FixedPoint hi;
    for (std::size_t i = 0; i < m_Normals.size(); ++i) {
        const FixedPoint v = m_Points[i].dot(axis);
        hi = Max(hi, v);
        lo = Min(lo, v);
    }
    const FixedPoint centre = getPosition().dot(axis);
    return Interval(lo + centre, hi + centre);
}

Interval PolyHull::GetProjectionX() const {
    // Both flags are only read here, so the projection is recomputed on each call until they have
    // been cleared elsewhere.
    if (!m_pParticle->m_bMoved && !m_bChanged) return m_CachedProjectionX;
    m_CachedProjectionX = getProjection(Vector2(FixedPoint(1), FixedPoint()));
    return m_CachedProjectionX;
}

FixedPoint PolyHull::GetHeight() const { return FixedPoint(1); }

FixedPoint PolyHull::GetWidth() const { return FixedPoint(1); }

void PolyHull::Draw(const Vector2& /*offset*/, std::uint32_t colour) {
    if (m_Points.empty()) return;
    const Vector3& p = m_pParticle->m_CurrentPosition;
    const Vector3 rgb = DebugColour(colour);
    // Starting from the last point draws the closing edge first, so the outline needs no extra
    // step at the end.
    Vector2 prev = m_Points.back();
    for (const Vector2& q : m_Points) {
        DrawDebugLine(Vector3(p.x + prev.x, p.y + prev.y, FixedPoint()), Vector3(p.x + q.x, p.y + q.y, FixedPoint()),
                      rgb);
        prev = q;
    }
}

// Second half of the double dispatch: here the type of this hull is known, so the call picks the
// other hull's overload for polygons. The record comes back as that overload builds it.
CollisionInfo PolyHull::collide(AbstractHull& other) { return other.collide(*this); }

CollisionInfo PolyHull::collide(PolyHull& other) { return CollisionDetector::testPolyvsPoly(*this, other); }

// The circle and rectangle tests take the other shape first; their answers are turned to
// this polygon's side.
CollisionInfo PolyHull::collide(CircleHull& other) {
    return CollisionDetector::turnAbout(CollisionDetector::testCirclevsPoly(other, *this));
}

CollisionInfo PolyHull::collide(RectangleHull& other) {
    return CollisionDetector::turnAbout(CollisionDetector::testOBBvsPoly(other, *this));
}

bool PolyHull::HasRayBox() const { return m_RayBoxMin != kNoRayBox && m_RayBoxMax != kNoRayBox; }

// The feet of the edge lines in the plane, and the depth slab in z.
void PolyHull::ComputeRayBox() {
    const Vector3 p = getPosition();
    for (std::size_t i = 0; i < m_Normals.size(); ++i) {
        const FixedPoint x = p.x + m_Normals[i].x * m_Distances[i];
        const FixedPoint y = p.y + m_Normals[i].y * m_Distances[i];
        if (i == 0) {
            m_RayBoxMin = Vector3(x, y, p.z - m_HalfDepth);
            m_RayBoxMax = Vector3(x, y, p.z + m_HalfDepth);
        } else {
            m_RayBoxMin.x = Min(m_RayBoxMin.x, x);
            m_RayBoxMin.y = Min(m_RayBoxMin.y, y);
            m_RayBoxMax.x = Max(m_RayBoxMax.x, x);
            m_RayBoxMax.y = Max(m_RayBoxMax.y, y);
        }
    }
}

// Treats from and to as the ends of a segment, not as an endless ray. Depth counts only in the box
// test; the edge test is planar and a hit has z 0. On a miss, hit is left untouched.
bool PolyHull::intersectsRay(Vector3 from, Vector3 to, Vector3& hit) {
    if (m_Points.empty()) return false;
    const Vector3 segMin(Min(from.x, to.x), Min(from.y, to.y), Min(from.z, to.z));
    const Vector3 segMax(Max(from.x, to.x), Max(from.y, to.y), Max(from.z, to.z));
    const Vector3 p = getPosition();
    if (!HasRayBox()) ComputeRayBox();
    // Strict comparisons, so a segment that just touches the box still goes on to the edge test.
    if (segMax.x < m_RayBoxMin.x || segMin.x > m_RayBoxMax.x || segMax.y < m_RayBoxMin.y ||
        segMin.y > m_RayBoxMax.y || segMax.z < m_RayBoxMin.z || segMin.z > m_RayBoxMax.z) {
        return false;
    }

    // Float leaves room for the products below: 200 * 200 is 40000, more than a signed 16.16 value
    // can hold.
    const float fromX = ToFloat(from.x);
    const float fromY = ToFloat(from.y);
    const float rx = ToFloat(to.x) - fromX;
    const float ry = ToFloat(to.y) - fromY;
    const float px = ToFloat(p.x);
    const float py = ToFloat(p.y);
    const std::size_t count = m_Points.size();
    for (std::size_t k = 0; k < count; ++k) {
        const Vector2& v = m_Points[k];
        const Vector2& w = m_Points[(k + 1) % count];
        const float vx = px + ToFloat(v.x);
        const float vy = py + ToFloat(v.y);
        const float ex = px + ToFloat(w.x) - vx;
        const float ey = py + ToFloat(w.y) - vy;
        const float den = ex * ry - ey * rx;
        // Zero when the edge and the segment are parallel or either has no length; skipping also
        // avoids dividing by zero.
        if (den == 0.0f) continue;
        const float wx = vx - fromX;
        const float wy = vy - fromY;
        // s is the fraction along the edge and t along the segment. From (0, 0) to (4, 0) against
        // the edge (2, -1) to (2, 1), den is -8 and both come out as 0.5, so the hit is (2, 0).
        const float s = (wy * rx - wx * ry) / den;
        const float t = (wy * ex - wx * ey) / den;
        if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)) continue;
        hit = Vector3(FromFloat(fromX + t * rx), FromFloat(fromY + t * ry), FixedPoint());
        return true;
    }
    return false;
}

// Intersects segment p1-p2 with segment p3-p4, end points included; out is zeroed whenever the
// answer is false. For (0, 0)-(4, 0) and (1, -1)-(1, 3), numA and numB are 4 and den is 16, so ua
// and ub are 0.25 and out is (1, 0).
bool PolyHull::LineIntersect(Vector2& p1, Vector2& p2, Vector2& p3, Vector2& p4, Vector2& out) {
    const FixedPoint numA = (p4.x - p3.x) * (p1.y - p3.y) - (p4.y - p3.y) * (p1.x - p3.x);
    const FixedPoint numB = (p2.x - p1.x) * (p1.y - p3.y) - (p2.y - p1.y) * (p1.x - p3.x);
    const FixedPoint den = (p4.y - p3.y) * (p2.x - p1.x) - (p4.x - p3.x) * (p2.y - p1.y);

    // Both numerators are also zero when p1 equals p3. If den is not zero then, the code falls
    // through to the division, gets ua and ub of 0 and returns p1.
    if (Abs(numA) < epsilon.Raw() && Abs(numB) < epsilon.Raw()) {
        if (Abs(den) < epsilon.Raw()) {
            // On one line: the middle of the first segment.
            out = Vector2(FixedPoint::FromRaw(WrapTo32((static_cast<std::int64_t>(p1.x.Raw()) + p2.x.Raw()) >> 1)),
                          FixedPoint::FromRaw(WrapTo32((static_cast<std::int64_t>(p1.y.Raw()) + p2.y.Raw()) >> 1)));
            return true;
        }
    } else if (Abs(den) < epsilon.Raw()) {
        out = Vector2();
        return false;
    }

    const FixedPoint inv = FixedPoint(1) / den;
    const FixedPoint ua = numA * inv;
    if (ua >= FixedPoint() && ua <= FixedPoint(1)) {
        const FixedPoint ub = numB * inv;
        if (ub >= FixedPoint() && ub <= FixedPoint(1)) {
            out = Vector2(p1.x + (p2.x - p1.x) * ua, p1.y + (p2.y - p1.y) * ua);
            return true;
        }
    }
    out = Vector2();
    return false;
}

} // namespace mw
