/*
 * Splits two overlapping rectangles into their common part and the strips around it, which lets a
 * scrolled grid touch only the tiles that leave or enter. Intersect finds the overlap and
 * FindOutsideRegions cuts each rectangle against it. Edges are half-open, so rectangles that
 * merely touch do not overlap.
 */
#include "engine/view/PRect.h"

#include <algorithm>

namespace mw {

bool PRect::Intersect(const PRect& other, PRect& overlap, PRect& thisStrip1, PRect& thisStrip2,
                      PRect& otherStrip1, PRect& otherStrip2, int& thisCount, int& otherCount) const {
    const bool overlaps = topLeft.x < other.right && topLeft.y < other.bottom && other.topLeft.x < right &&
                          other.topLeft.y < bottom;
    if (!overlaps) {
        thisCount = 1;
        otherCount = 1;
        thisStrip1 = *this;
        otherStrip1 = other;
        return false;
    }
    overlap = PRect(std::max(topLeft.x, other.topLeft.x), std::max(topLeft.y, other.topLeft.y),
                    std::min(right, other.right), std::min(bottom, other.bottom));
    // On this path no strip is written, other's included, so callers must go by the counts.
    if (overlap == *this) {
        thisCount = 0;
        otherCount = 0;
    } else {
        FindOutsideRegions(*this, overlap, thisStrip1, thisStrip2);
        FindOutsideRegions(other, overlap, otherStrip1, otherStrip2);
        thisCount = 2;
        otherCount = 2;
    }
    return true;
}

// Two strips cover everything outside only when inner reaches a corner of outer, as it does for
// overlapping rectangles of equal size. Outer (0, 0, 10, 10) with inner (5, 5, 10, 10) gives (0,
// 0, 10, 5) and (0, 5, 5, 10).
void PRect::FindOutsideRegions(const PRect& outer, const PRect& inner, PRect& strip1, PRect& strip2) {
    strip1.topLeft.x = outer.topLeft.x;
    strip1.right = outer.right;
    if (outer.topLeft.y < inner.topLeft.y) {
        strip1.topLeft.y = outer.topLeft.y;
        strip1.bottom = inner.topLeft.y;
    } else {
        strip1.topLeft.y = inner.bottom;
        strip1.bottom = outer.bottom;
    }

    strip2.topLeft.y = outer.topLeft.y;
    strip2.bottom = outer.bottom;
    if (outer.topLeft.x < inner.topLeft.x) {
        strip2.topLeft.x = outer.topLeft.x;
        strip2.right = inner.topLeft.x;
    } else {
        strip2.topLeft.x = inner.right;
        strip2.right = outer.right;
    }

    // Leave the corner to strip1 alone, so no tile is visited twice.
    if (strip1.topLeft.y == strip2.topLeft.y) strip2.topLeft.y = strip1.bottom;
    // An inner of full height leaves strip1 empty at outer's bottom, and strip2 then keeps all its
    // rows.
    if (strip1.bottom == outer.bottom) strip2.bottom = strip1.topLeft.y;
}

void PRect::DoTest(const PRect& a, const PRect& b) {
    PRect overlap, a1, a2, b1, b2;
    int aCount = 0;
    int bCount = 0;
    a.Intersect(b, overlap, a1, a2, b1, b2, aCount, bCount);
}

void PRect::Test() {
    DoTest(PRect(0, 0, 10, 10), PRect(0, 0, 10, 10));
    DoTest(PRect(0, 0, 10, 10), PRect(5, 5, 15, 15));
    DoTest(PRect(5, 5, 15, 15), PRect(0, 0, 10, 10));
    DoTest(PRect(5, 0, 15, 10), PRect(0, 5, 10, 15));
    DoTest(PRect(0, 5, 10, 15), PRect(5, 0, 15, 10));
    DoTest(PRect(0, 0, 10, 10), PRect(20, 20, 30, 30));
    DoTest(PRect(0, 0, 100, 100), PRect(25, 25, 75, 75));
}

} // namespace mw
