#ifndef MW_COLLISIONDETECTOR_H
#define MW_COLLISIONDETECTOR_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionInfo.h"

namespace mw {

class AbstractHull;
class RectangleHull;
class CircleHull;
class PolyHull;
class CollisionPool;
class HeightMap;

// Separating-axis tests between hull kinds, and the pair test that carries a collision
// through the owners' handlers, the resolver and the notifiers.
//
// A shape test projects both shapes on a few candidate axes and stops at the first axis
// without overlap; otherwise the axis of least overlap is the normal and the signed
// overlap the depth: moving the first argument by depth * normal separates it from the
// second. Normalised axes are a few raw units off length 1.0, so the depth is the
// overlap divided by the axis's exact squared length (a circle's penetration by the
// normal's exact length); on x and y it is the overlap itself. Its record has the first
// argument in m_pOther and the second in m_pSelf, no pools, no raw normal or motion, and
// type eUndecided. The tests take their arguments in the order rectangle, circle, polygon.
class CollisionDetector {
public:
    static void test(AbstractHull& a, AbstractHull& b, CollisionPool& poolA, CollisionPool& poolB,
                     InteractionType::eInteractionType type);

    // 0 when p and q do not overlap (touching counts as apart), else the signed amount by
    // which p must move along the axis to leave q; equal magnitudes give the negative one.
    static FixedPoint testIntervals(Interval p, Interval q);

    static CollisionInfo testOBBvsOBB(RectangleHull& r1, RectangleHull& r2);
    static CollisionInfo testOBBvsCircle(RectangleHull& r, CircleHull& c);
    static CollisionInfo testOBBvsPoly(RectangleHull& r, PolyHull& p);
    static CollisionInfo testCirclevsCircle(CircleHull& a, CircleHull& b);
    static CollisionInfo testCirclevsPoly(CircleHull& c, PolyHull& p);
    static CollisionInfo testPolyvsPoly(PolyHull& a, PolyHull& b);

    // The corner of r nearest to the point; a point on an axis line takes the positive side.
    static Vector2 closestVertexOnOBB(const Vector2& point, const RectangleHull& r);

    // A contact point for a reported collision: the middle of the overlap along the raw
    // normal and across it, one unit in front of the nearer hull in z.
    static Vector3 getPointOfIntersection(const CollisionInfo& info);

    // Terrain has no shape in this title.
    static void testHeightMap(AbstractHull& hull, HeightMap& map, InteractionType::eInteractionType type);

    // A shape test's result as seen from its second argument, for the collide forms whose
    // own kind comes later in the argument order: the normal negated, the hull fields
    // kept, pools, raw normal and motion cleared.
    static CollisionInfo turnAbout(const CollisionInfo& info);
};

} // namespace mw

#endif
