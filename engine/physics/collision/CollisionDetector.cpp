#include "engine/physics/collision/CollisionDetector.h"

#include <cstdint>

#include "engine/physics/hulls/AbstractHull.h"
#include "engine/physics/hulls/CircleHull.h"
#include "engine/physics/collision/CollisionResolver.h"
#include "engine/physics/Particle.h"
#include "engine/physics/hulls/PolyHull.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/physics/WideFixed.h"

namespace mw {

namespace {

const Vector2 kAxisX(FixedPoint(1), FixedPoint());
const Vector2 kAxisY(FixedPoint(), FixedPoint(1));

// |v| in 64 bits, so the most negative overlap compares as the largest.
std::int64_t Magnitude(FixedPoint v) {
    return v.Raw() < 0 ? -static_cast<std::int64_t>(v.Raw()) : static_cast<std::int64_t>(v.Raw());
}

// The running choice of a separating-axis test: the axis of least overlap so far.
struct AxisChoice {
    Vector2 axis;
    FixedPoint depth;

    // A strictly smaller overlap wins; on a tie the earlier axis stays.
    void Offer(const Vector2& candidate, FixedPoint overlap) {
        if (Magnitude(overlap) < Magnitude(depth)) {
            axis = candidate;
            depth = overlap;
        }
    }
};

CollisionInfo NoCollision(AbstractHull& first) { return CollisionInfo(first, false, InteractionType::eUndecided); }

const std::int64_t kUnitSquared = 1ll << 32;
// Below half a unit an axis is no rounded unit vector; its depth is left as measured.
const std::int64_t kShortestScaled = 1ll << 30;

// The exact squared length of a 16.16 direction, in 2^-32 units.
std::int64_t LengthSquared(const Vector3& v) {
    const std::int64_t x = v.x.Raw();
    const std::int64_t y = v.y.Raw();
    const std::int64_t z = v.z.Raw();
    return x * x + y * y + z * z;
}

// An overlap measured by projecting on the axis is in the axis's own scale, and a
// normalised axis is a few raw units away from length 1.0: the translation that clears
// it is overlap / |axis|^2 along the axis. A unit axis keeps the overlap unchanged.
FixedPoint DepthAlongAxis(const Vector2& axis, FixedPoint overlap) {
    const std::int64_t lengthSquared = LengthSquared(Vector3(axis));
    if (lengthSquared == kUnitSquared || lengthSquared < kShortestScaled) return overlap;
    return FixedPoint::FromRaw(WrapTo32(FloorDiv(static_cast<std::int64_t>(overlap.Raw()) * kUnitSquared, lengthSquared)));
}

// A penetration measured as a distance, along a normal that is only nearly of length 1.0:
// penetration / |normal|, with the length taken to 24 fraction bits.
FixedPoint DepthAlongDirection(const Vector3& normal, FixedPoint penetration) {
    const std::int64_t lengthSquared = LengthSquared(normal);
    if (lengthSquared == kUnitSquared || lengthSquared < kShortestScaled) return penetration;
    const std::int64_t length24 = WideSqrt(lengthSquared);
    return FixedPoint::FromRaw(WrapTo32(FloorDiv(static_cast<std::int64_t>(penetration.Raw()) * (1ll << 24), length24)));
}

// A shape test's answer: moving first by depth * normal separates it from second.
CollisionInfo Collision(AbstractHull& first, AbstractHull& second, const Vector2& normal, FixedPoint depth) {
    CollisionInfo info(first, true, InteractionType::eUndecided);
    info.m_pOther = &first;
    info.m_pSelf = &second;
    info.m_Normal = Vector3(normal.x, normal.y, FixedPoint());
    info.m_Depth = depth;
    return info;
}

CollisionInfo AxisCollision(AbstractHull& first, AbstractHull& second, const Vector2& axis, FixedPoint overlap) {
    return Collision(first, second, axis, DepthAlongAxis(axis, overlap));
}

// One hull's record of a pair collision: its normal points from self toward other.
CollisionInfo PairRecord(AbstractHull& self, AbstractHull& other, CollisionPool& selfPool, CollisionPool& otherPool,
                         const Vector3& towardOther, const Vector3& n, FixedPoint d,
                         InteractionType::eInteractionType type) {
    CollisionInfo info(self, true, type);
    info.m_pOther = &other;
    info.m_pSelf = &self;
    info.m_pOtherPool = &otherPool;
    info.m_pSelfPool = &selfPool;
    info.m_Normal = towardOther;
    info.m_RawNormal = Vector2(n.x, n.y);
    info.m_Depth = d;
    info.m_Motion = self.m_pParticle->GetVelocity();
    return info;
}

bool AllowedByHandler(AbstractHull& hull, CollisionInfo& info) {
    ResolveHandler* handler = hull.m_pResolveHandler;
    if (!handler || !handler->m_pFunction) return true;
    return handler->m_pFunction(handler->m_pObject, &info);
}

void Notify(AbstractHull& hull, const CollisionInfo& info) {
    hull.m_bNotifying = true;
    CollisionNotifier* notifier = hull.m_pNotifiers;
    while (notifier) {
        if (notifier->m_pObject && notifier->m_pFunction) notifier->m_pFunction(notifier->m_pObject, info);
        // A callback that freed the hull's owner retired the hull, emptying its list; the
        // entry just called may have gone with the owner.
        notifier = hull.m_pNotifiers ? notifier->m_pNext : nullptr;
    }
    hull.m_bNotifying = false;
}

bool Resolves(InteractionType::eInteractionType type) {
    return type == InteractionType::eResolve || type == InteractionType::eResolveAndNotify;
}

bool Notifies(InteractionType::eInteractionType type) {
    return type == InteractionType::eNotify || type == InteractionType::eResolveAndNotify;
}

FixedPoint Half(FixedPoint v) { return FixedPoint::FromRaw(v.Raw() >> 1); }

// The middle of the overlap of x's and y's projections on an axis, from x's side.
FixedPoint MiddleOfOverlap(const AbstractHull& x, const AbstractHull& y, const Vector2& axis) {
    const Interval px = x.getProjection(axis);
    const FixedPoint e = CollisionDetector::testIntervals(px, y.getProjection(axis));
    return e <= FixedPoint() ? px.y + Half(e) : px.x + Half(e);
}

} // namespace

FixedPoint CollisionDetector::testIntervals(Interval p, Interval q) {
    if (q.x > p.y || p.x > q.y) return FixedPoint();
    const FixedPoint down = q.x - p.y;
    const FixedPoint up = q.y - p.x;
    return Magnitude(down) <= Magnitude(up) ? down : up;
}

void CollisionDetector::test(AbstractHull& a, AbstractHull& b, CollisionPool& poolA, CollisionPool& poolB,
                             InteractionType::eInteractionType type) {
    if (!a.m_bEnabled || !b.m_bEnabled) return;
    // Two hulls without owner count as having the same one.
    if (a.m_pOwner == b.m_pOwner && !(a.m_bCollideWithSameOwner && b.m_bCollideWithSameOwner)) return;
    if (testIntervals(b.GetProjectionY(), a.GetProjectionY()) == FixedPoint()) return;

    // By the double dispatch this is a's own test against b.
    const CollisionInfo found = b.collide(a);
    if (!found.m_bValid) return;
    const Vector3 n = found.m_Normal;
    const FixedPoint d = found.m_Depth;

    a.m_bResolved = true;
    b.m_bResolved = true;
    const bool aMovesAgainstN = d >= FixedPoint();
    // Both records are built before resolution, so their motion is the incoming one.
    CollisionInfo infoA = PairRecord(a, b, poolA, poolB, aMovesAgainstN ? -n : n, n, d, type);
    CollisionInfo infoB = PairRecord(b, a, poolB, poolA, aMovesAgainstN ? n : -n, n, d, type);

    if (!AllowedByHandler(a, infoA)) return;
    if (!AllowedByHandler(b, infoB)) return;
    if (Resolves(type)) CollisionResolver::resolve(a, b, n, d);
    if (Notifies(type)) {
        Notify(a, infoA);
        Notify(b, infoB);
    }
}

CollisionInfo CollisionDetector::testOBBvsOBB(RectangleHull& r1, RectangleHull& r2) {
    if (r1.IsAABB() && r2.IsAABB()) {
        const FixedPoint dx = testIntervals(r1.GetProjectionX(), r2.GetProjectionX());
        if (dx == FixedPoint()) return NoCollision(r1);
        const FixedPoint dy = testIntervals(r1.GetProjectionY(), r2.GetProjectionY());
        if (dy == FixedPoint()) return NoCollision(r1);
        // Equal overlaps choose y.
        if (Magnitude(dx) < Magnitude(dy)) return Collision(r1, r2, kAxisX, dx);
        return Collision(r1, r2, kAxisY, dy);
    }

    const Vector2 axes[4] = {r1.m_FirstAxis, r2.m_FirstAxis, r1.m_SecondAxis, r2.m_SecondAxis};
    FixedPoint overlaps[4];
    for (int i = 0; i < 4; ++i) {
        overlaps[i] = testIntervals(r1.getProjection(axes[i]), r2.getProjection(axes[i]));
        if (overlaps[i] == FixedPoint()) return NoCollision(r1);
    }
    // r2's axis wins a tie within each pair; the first axes win a tie between the pairs.
    const int first = Magnitude(overlaps[1]) <= Magnitude(overlaps[0]) ? 1 : 0;
    const int second = Magnitude(overlaps[3]) <= Magnitude(overlaps[2]) ? 3 : 2;
    const int best = Magnitude(overlaps[second]) < Magnitude(overlaps[first]) ? second : first;
    return AxisCollision(r1, r2, axes[best], overlaps[best]);
}

CollisionInfo CollisionDetector::testOBBvsCircle(RectangleHull& r, CircleHull& c) {
    const FixedPoint d1 = testIntervals(r.getProjection(r.m_FirstAxis), c.getProjection(r.m_FirstAxis));
    if (d1 == FixedPoint()) return NoCollision(r);
    const FixedPoint d2 = testIntervals(r.getProjection(r.m_SecondAxis), c.getProjection(r.m_SecondAxis));
    if (d2 == FixedPoint()) return NoCollision(r);
    AxisChoice best = {r.m_FirstAxis, d1};
    best.Offer(r.m_SecondAxis, d2);

    const std::int64_t radius = c.m_Radius.Raw();
    if (Magnitude(d1) < radius && Magnitude(d2) < radius) {
        // The centre may lie off a corner: only the corner's distance decides.
        const Vector3 centre3 = c.getPosition();
        const Vector2 centre(centre3.x, centre3.y);
        const Vector2 v = closestVertexOnOBB(centre, r) - centre;
        const FixedPoint dist = v.magnitude();
        const FixedPoint pen = c.m_Radius - dist;
        if (pen <= FixedPoint()) return NoCollision(r);
        // A centre exactly on the corner gives no direction; the axis found above stands.
        if (dist != FixedPoint()) {
            const Vector2 normal = v / dist;
            return Collision(r, c, normal, DepthAlongDirection(Vector3(normal), pen));
        }
    }
    return AxisCollision(r, c, best.axis, best.depth);
}

CollisionInfo CollisionDetector::testOBBvsPoly(RectangleHull& r, PolyHull& p) {
    AxisChoice best;
    if (r.IsAABB()) {
        const FixedPoint dy = testIntervals(r.GetProjectionY(), p.GetProjectionY());
        if (dy == FixedPoint()) return NoCollision(r);
        best = AxisChoice{kAxisY, dy};
        const FixedPoint dx = testIntervals(r.GetProjectionX(), p.GetProjectionX());
        if (dx == FixedPoint()) return NoCollision(r);
        best.Offer(kAxisX, dx);
    } else {
        const FixedPoint d1 = testIntervals(r.getProjection(r.m_FirstAxis), p.getProjection(r.m_FirstAxis));
        if (d1 == FixedPoint()) return NoCollision(r);
        best = AxisChoice{r.m_FirstAxis, d1};
        const FixedPoint d2 = testIntervals(r.getProjection(r.m_SecondAxis), p.getProjection(r.m_SecondAxis));
        if (d2 == FixedPoint()) return NoCollision(r);
        best.Offer(r.m_SecondAxis, d2);
    }
    for (const Vector2& axis : p.GetNormals()) {
        const FixedPoint d = testIntervals(r.getProjection(axis), p.getProjection(axis));
        if (d == FixedPoint()) return NoCollision(r);
        best.Offer(axis, d);
    }
    return AxisCollision(r, p, best.axis, best.depth);
}

CollisionInfo CollisionDetector::testCirclevsCircle(CircleHull& a, CircleHull& b) {
    if (testIntervals(a.getIntervalX(), b.getIntervalX()) == FixedPoint()) return NoCollision(a);
    if (testIntervals(a.getIntervalY(), b.getIntervalY()) == FixedPoint()) return NoCollision(a);
    const Vector3 v = a.getPosition() - b.getPosition();
    const FixedPoint dist = v.magnitude();
    const FixedPoint pen = a.m_Radius + b.m_Radius - dist;
    if (pen <= FixedPoint()) return NoCollision(a);
    CollisionInfo info = Collision(a, b, Vector2(), pen);
    if (dist == FixedPoint()) {
        // Concentric circles have no direction between them: part them along y, as
        // coinciding particles are.
        info.m_Normal = Vector3(FixedPoint(), FixedPoint(1), FixedPoint());
    } else {
        info.m_Normal = v / dist;
        info.m_Depth = DepthAlongDirection(info.m_Normal, pen);
    }
    return info;
}

CollisionInfo CollisionDetector::testCirclevsPoly(CircleHull& c, PolyHull& p) {
    const std::vector<Vector2>& normals = p.GetNormals();
    if (normals.empty()) return NoCollision(c);
    AxisChoice best = {normals[0], FixedPoint()};
    bool first = true;
    for (const Vector2& axis : normals) {
        const FixedPoint d = testIntervals(p.getProjection(axis), c.getProjection(axis));
        if (d == FixedPoint()) return NoCollision(c);
        if (first) {
            best = AxisChoice{axis, d};
            first = false;
        } else {
            best.Offer(axis, d);
        }
    }

    // The axes from the centre to each corner catch a circle off a corner.
    const Vector3 centre3 = c.getPosition();
    const Vector3 position = p.getPosition();
    const std::vector<Vector2>& points = p.GetPoints();
    for (std::size_t i = 0; i < normals.size(); ++i) {
        const Vector2 corner(position.x + points[i].x, position.y + points[i].y);
        Vector2 axis;
        // A centre exactly on a corner has no direction to it; that axis is skipped.
        if (!(corner - Vector2(centre3.x, centre3.y)).safeNormalize(axis)) continue;
        const FixedPoint d = testIntervals(p.getProjection(axis), c.getProjection(axis));
        if (d == FixedPoint()) return NoCollision(c);
        best.Offer(axis, d);
    }
    // The overlaps were measured for the polygon; the answer is the circle's.
    return AxisCollision(c, p, best.axis, -best.depth);
}

CollisionInfo CollisionDetector::testPolyvsPoly(PolyHull& a, PolyHull& b) {
    bool first = true;
    AxisChoice best;
    const std::vector<Vector2>* lists[2] = {&a.GetNormals(), &b.GetNormals()};
    for (const std::vector<Vector2>* normals : lists) {
        for (const Vector2& axis : *normals) {
            const FixedPoint d = testIntervals(a.getProjection(axis), b.getProjection(axis));
            if (d == FixedPoint()) return NoCollision(a);
            if (first) {
                best = AxisChoice{axis, d};
                first = false;
            } else {
                best.Offer(axis, d);
            }
        }
    }
    if (first) return NoCollision(a);
    return AxisCollision(a, b, best.axis, best.depth);
}

Vector2 CollisionDetector::closestVertexOnOBB(const Vector2& point, const RectangleHull& r) {
    const Vector3 centre3 = r.getPosition();
    const Vector2 centre(centre3.x, centre3.y);
    const Vector2 d = point - centre;
    Vector2 corner = centre;
    const Vector2 alongFirst = r.m_FirstAxis * r.m_HalfWidth;
    const Vector2 alongSecond = r.m_SecondAxis * r.m_HalfHeight;
    if (d.dot(r.m_FirstAxis) < FixedPoint()) {
        corner -= alongFirst;
    } else {
        corner += alongFirst;
    }
    if (d.dot(r.m_SecondAxis) < FixedPoint()) {
        corner -= alongSecond;
    } else {
        corner += alongSecond;
    }
    return corner;
}

Vector3 CollisionDetector::getPointOfIntersection(const CollisionInfo& info) {
    const AbstractHull& x = *info.m_pOther;
    const AbstractHull& y = *info.m_pSelf;
    const Vector2 u = info.m_RawNormal;
    const Vector2 w = u.perpendicular();
    const Vector2 planar = u * MiddleOfOverlap(x, y, u) + w * MiddleOfOverlap(x, y, w);
    const FixedPoint xz = x.getPosition().z;
    const FixedPoint yz = y.getPosition().z;
    const FixedPoint nearer = yz < xz ? yz : xz;
    return Vector3(planar, nearer - FixedPoint(1));
}

void CollisionDetector::testHeightMap(AbstractHull& /*hull*/, HeightMap& /*map*/,
                                      InteractionType::eInteractionType /*type*/) {}

CollisionInfo CollisionDetector::turnAbout(const CollisionInfo& info) {
    CollisionInfo turned(*info.m_pSelf, info.m_bValid, InteractionType::eUndecided);
    turned.m_pOther = info.m_pOther;
    turned.m_pSelf = info.m_pSelf;
    turned.m_Normal = -info.m_Normal;
    turned.m_Depth = info.m_Depth;
    return turned;
}

} // namespace mw
