#ifndef MW_RECTANGLE_H
#define MW_RECTANGLE_H

#include "engine/math/FixedPoint.h"

namespace mw {

// Axis-aligned rectangle in 16.16: left and right bound x, top and bottom bound y, top
// being the smaller y. The field order is relied on by callers that fill it in place.
class Rectangle {
public:
    FixedPoint left;
    FixedPoint top;
    FixedPoint right;
    FixedPoint bottom;

    constexpr Rectangle() : left(), top(), right(), bottom() {}
    constexpr Rectangle(FixedPoint l, FixedPoint t, FixedPoint r, FixedPoint b) : left(l), top(t), right(r), bottom(b) {}

    // Each of other's four edges within this rectangle, bounds included. Edges are tested
    // one by one, so other need not be well-formed.
    bool ContainsRectangle(const Rectangle& other) const;
};

} // namespace mw

#endif
