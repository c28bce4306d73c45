#ifndef MW_PRECT_H
#define MW_PRECT_H

#include <cstdint>

#include "engine/view/Point.h"

namespace mw {

// A whole-number rectangle: the top-left point and exclusive right and bottom edges, so
// it covers x <= column < right and y <= row < bottom (tile units in the background).
struct PRect {
    Point topLeft;
    std::int32_t right;
    std::int32_t bottom;

    PRect() : topLeft(), right(0), bottom(0) {}
    PRect(std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b) : topLeft(l, t), right(r), bottom(b) {}

    std::int32_t Left() const { return topLeft.x; }
    std::int32_t Top() const { return topLeft.y; }
    bool IsEmpty() const { return topLeft.x >= right || topLeft.y >= bottom; }
    bool operator==(const PRect& o) const {
        return topLeft == o.topLeft && right == o.right && bottom == o.bottom;
    }
    bool operator!=(const PRect& o) const { return !(*this == o); }

    // Whether the two rects overlap. When they do, overlap receives the common part and
    // each rect's outside part as two strips (count 2), or count 0 when this rect lies
    // wholly inside other's overlap. When they do not, each rect's first strip is the
    // whole rect and both counts are 1.
    bool Intersect(const PRect& other, PRect& overlap, PRect& thisStrip1, PRect& thisStrip2,
                   PRect& otherStrip1, PRect& otherStrip2, int& thisCount, int& otherCount) const;

    // The part of outer outside inner as two strips: strip1 spans outer's width (rows
    // above or below inner), strip2 spans the remaining rows (columns left or right of
    // inner). The corner belongs to strip1 only; a strip may be empty.
    static void FindOutsideRegions(const PRect& outer, const PRect& inner, PRect& strip1, PRect& strip2);

    // Intersect of a with b into scratch outputs; a self-check kept for the debug menu.
    static void DoTest(const PRect& a, const PRect& b);
    static void Test();
};

} // namespace mw

#endif
