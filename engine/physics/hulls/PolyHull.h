#ifndef MW_POLYHULL_H
#define MW_POLYHULL_H

#include <cstdint>
#include <vector>

#include "engine/physics/hulls/AbstractHull.h"

namespace mw {

// The smallest positive 16.16 value.
extern const FixedPoint epsilon;

// A convex polygon around its hull position. Points run around the polygon relative to
// the particle; entry i of the normals and distances belongs to the edge that ends at
// point i (entry 0 to the closing edge). Counter-clockwise points in a y-up frame
// (clockwise on screen) give outward normals.
class PolyHull : public AbstractHull {
public:
    PolyHull(Particle* particle, const std::vector<Vector2>& points, FixedPoint elasticity, FixedPoint friction,
             CollisionNotifier* notifier, RTTIBase* owner, FixedPoint depth);
    ~PolyHull() override;

    // Rebuilds the edge normals and their distances from the centre.
    void ConvertPointsToExtents(const std::vector<Vector2>& points, Vector2 centre);

    // Intersection of the segments p1-p2 and p3-p4, worked out in 64 bits. Segments on one
    // line that share a point meet at the middle of the first; parallel ones and ones on
    // one line that do not touch do not meet (out is then (0, 0)).
    bool LineIntersect(Vector2& p1, Vector2& p2, Vector2& p3, Vector2& p4, Vector2& out);

    const std::vector<Vector2>& GetPoints() const { return m_Points; }
    const std::vector<Vector2>& GetNormals() const { return m_Normals; }
    const std::vector<FixedPoint>& GetDistances() const { return m_Distances; }

    // The interval always contains the position itself.
    Interval getProjection(const Vector2& axis) const override;
    // Cached until the particle moves or the hull changes.
    Interval GetProjectionX() const override;
    // A polygon reports no size: 1.0 each.
    FixedPoint GetHeight() const override;
    FixedPoint GetWidth() const override;
    void Draw(const Vector2& offset, std::uint32_t colour) override;
    CollisionInfo collide(AbstractHull& other) override;
    CollisionInfo collide(RectangleHull& other) override;
    CollisionInfo collide(CircleHull& other) override;
    CollisionInfo collide(PolyHull& other) override;
    // The crossing of the first edge in point order that the segment crosses, in single
    // precision. A segment whose box misses the box around the points, where the hull
    // is now, is rejected first.
    bool intersectsRay(Vector3 from, Vector3 to, Vector3& hit) override;

private:
    bool SegmentMissesBox(const Vector3& from, const Vector3& to) const;

    std::vector<Vector2> m_Points;
    std::vector<Vector2> m_Normals;
    std::vector<FixedPoint> m_Distances;
    mutable Interval m_CachedProjectionX;
};

} // namespace mw

#endif
