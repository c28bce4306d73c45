#include "engine/physics/hulls/PolyHull.h"

#include <cmath>

#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionDetector.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsDebugDraw.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/WideFixed.h"

namespace mw {

const FixedPoint epsilon = FP_RAW(1);

namespace {

FixedPoint Min(FixedPoint a, FixedPoint b) { return a < b ? a : b; }

FixedPoint Max(FixedPoint a, FixedPoint b) { return a < b ? b : a; }

float ToFloat(FixedPoint v) { return static_cast<float>(v.Raw()) * (1.0f / 65536.0f); }

// The float is scaled back to raw units and truncated toward zero; FixedPoint's
// conversion clamps instead of overflowing for a value outside the range.
FixedPoint FromFloat(float v) { return FixedPoint(v); }

// Whether the closed ranges a0..a1 and b0..b1 (either way round) share a value.
bool RangesMeet(FixedPoint a0, FixedPoint a1, FixedPoint b0, FixedPoint b1) {
    return Max(a0, a1) >= Min(b0, b1) && Max(b0, b1) >= Min(a0, a1);
}

std::int64_t Magnitude64(std::int64_t v) { return v < 0 ? -v : v; }

// floor(n * 2^16 / d) for 0 <= n <= d and d > 0, by long division: exact for every
// product of two differences.
std::int64_t FractionOf(std::uint64_t n, std::uint64_t d) {
    if (n >= d) return 1 << 16;
    std::int64_t q = 0;
    for (int bit = 0; bit < 16; ++bit) {
        n <<= 1;
        q <<= 1;
        if (n >= d) {
            n -= d;
            q |= 1;
        }
    }
    return q;
}

} // namespace

PolyHull::PolyHull(Particle* particle, const std::vector<Vector2>& points, FixedPoint elasticity,
                   FixedPoint friction, CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth)
    : AbstractHull(particle, elasticity, friction, notifier, owner, depth, false),
      m_Points(points) {
    m_Normals.reserve(points.size());
    m_Distances.reserve(points.size());
    ConvertPointsToExtents(m_Points, Vector2());
    m_bChanged = true;
    m_bYFollowsParticle = true;
}

PolyHull::~PolyHull() {}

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
        for (std::size_t k = 1; k < points.size(); ++k) {
            const std::size_t i = (firstReal + k) % points.size();
            if (degenerate[i]) m_Normals[i] = m_Normals[(i + points.size() - 1) % points.size()];
        }
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        m_Distances.push_back((points[i] - centre).dot(m_Normals[i]));
    }
}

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
    Vector2 prev = m_Points.back();
    for (const Vector2& q : m_Points) {
        DrawDebugLine(Vector3(p.x + prev.x, p.y + prev.y, FixedPoint()), Vector3(p.x + q.x, p.y + q.y, FixedPoint()),
                      rgb);
        prev = q;
    }
}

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

// The box around the points where the hull is now, and its depth slab, in 64 bits so a
// polygon at the edge of the range does not wrap.
bool PolyHull::SegmentMissesBox(const Vector3& from, const Vector3& to) const {
    const Vector3 p = getPosition();
    FixedPoint left = m_Points[0].x, right = left, top = m_Points[0].y, bottom = top;
    for (const Vector2& q : m_Points) {
        left = Min(left, q.x);
        right = Max(right, q.x);
        top = Min(top, q.y);
        bottom = Max(bottom, q.y);
    }
    const auto apart = [](FixedPoint a, FixedPoint b, std::int64_t lo, std::int64_t hi) {
        return WideRaw(Max(a, b)) < lo || WideRaw(Min(a, b)) > hi;
    };
    return apart(from.x, to.x, WideRaw(p.x) + WideRaw(left), WideRaw(p.x) + WideRaw(right)) ||
           apart(from.y, to.y, WideRaw(p.y) + WideRaw(top), WideRaw(p.y) + WideRaw(bottom)) ||
           apart(from.z, to.z, WideRaw(p.z) - WideRaw(m_HalfDepth), WideRaw(p.z) + WideRaw(m_HalfDepth));
}

bool PolyHull::intersectsRay(Vector3 from, Vector3 to, Vector3& hit) {
    if (m_Points.empty() || SegmentMissesBox(from, to)) return false;
    const Vector3 p = getPosition();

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
        if (den == 0.0f) continue;
        const float wx = vx - fromX;
        const float wy = vy - fromY;
        const float s = (wy * rx - wx * ry) / den;
        const float t = (wy * ex - wx * ey) / den;
        if (!(s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f)) continue;
        hit = Vector3(FromFloat(fromX + t * rx), FromFloat(fromY + t * ry), FixedPoint());
        return true;
    }
    return false;
}

bool PolyHull::LineIntersect(Vector2& p1, Vector2& p2, Vector2& p3, Vector2& p4, Vector2& out) {
    out = Vector2();
    // Differences and their cross products in 64 bits, exact: 16.16 products of two
    // 400-unit differences would wrap. Differences beyond 2^31 raw (segments longer
    // than 32768 units) lose their two lowest bits so that the products still fit.
    std::int64_t d[6] = {WideRaw(p2.x) - WideRaw(p1.x), WideRaw(p2.y) - WideRaw(p1.y),
                         WideRaw(p4.x) - WideRaw(p3.x), WideRaw(p4.y) - WideRaw(p3.y),
                         WideRaw(p1.x) - WideRaw(p3.x), WideRaw(p1.y) - WideRaw(p3.y)};
    bool huge = false;
    for (std::int64_t v : d) huge = huge || Magnitude64(v) >= (1ll << 31);
    if (huge) {
        for (std::int64_t& v : d) v >>= 2;
    }
    const std::int64_t ax = d[0], ay = d[1], bx = d[2], by = d[3], cx = d[4], cy = d[5];
    std::int64_t numA = bx * cy - by * cx;
    std::int64_t numB = ax * cy - ay * cx;
    std::int64_t den = by * ax - bx * ay;

    if (den == 0) {
        // Parallel. On one line they meet only where their ranges share a point, and
        // then at the middle of the first segment.
        if (numA != 0 || numB != 0) return false;
        if (!RangesMeet(p1.x, p2.x, p3.x, p4.x) || !RangesMeet(p1.y, p2.y, p3.y, p4.y)) return false;
        out = Vector2(FixedPoint::FromRaw(WrapTo32((WideRaw(p1.x) + WideRaw(p2.x)) >> 1)),
                      FixedPoint::FromRaw(WrapTo32((WideRaw(p1.y) + WideRaw(p2.y)) >> 1)));
        return true;
    }
    if (den < 0) {
        den = -den;
        numA = -numA;
        numB = -numB;
    }
    // Both fractions along the segments within 0..1.
    if (numA < 0 || numA > den || numB < 0 || numB > den) return false;
    const std::int64_t ua = FractionOf(static_cast<std::uint64_t>(numA), static_cast<std::uint64_t>(den));
    const std::int64_t dx = WideRaw(p2.x) - WideRaw(p1.x);
    const std::int64_t dy = WideRaw(p2.y) - WideRaw(p1.y);
    out = Vector2(WideToFixed(WideRaw(p1.x) + WideMul(dx, ua)), WideToFixed(WideRaw(p1.y) + WideMul(dy, ua)));
    return true;
}

} // namespace mw
