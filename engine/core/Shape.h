#ifndef MW_SHAPE_H
#define MW_SHAPE_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector2.h"

namespace mw {

// An outline drawn with the stylus: a closed polygon of up to 500 points with its
// bounding box, a point-in-outline test, moving, merging with another outline and a
// line-loop drawing. A plain value; nothing is allocated.
class Shape {
public:
    static const std::int32_t kMaxPoints = 500;
    // The least step on either axis between a new point and the previous one.
    static FixedPoint s_TouchPointSeparation;

    Shape();

    // Ignored when full or when closer than the separation on both axes to the last point.
    void AddPoint(const Vector2& p);
    // Even-odd rule; false outside the bounds (their edges count as inside).
    bool IsPointInShape(const Vector2& p) const;
    // Shifts every point by to - from; the bounds grow to cover the old and new places.
    void Move(const Vector2& from, const Vector2& to);
    // Keeps this outline's points outside other, then other's points outside this one, up
    // to the capacity. The bounds are not recomputed.
    void Union(Shape& other);
    // A closed line loop in the current colour and width; nothing below two points.
    void Draw();

    std::int32_t GetCount() const { return m_Count; }
    const Vector2& GetPoint(std::int32_t i) const { return m_Points[i]; }
    const Rectangle& GetBounds() const { return m_Bounds; }

private:
    void Widen(const Vector2& p);

    Vector2 m_Points[kMaxPoints];
    std::int32_t m_Count;
    Rectangle m_Bounds;
};

} // namespace mw

#endif
