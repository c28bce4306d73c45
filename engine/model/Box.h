#ifndef MW_BOX_H
#define MW_BOX_H

#include "engine/math/Vector3.h"

namespace mw {

// An axis-aligned box: its extremes and its eight corners. Corner k takes x from max when
// k & 4, y from max when k & 2, z from max when k & 1 (corner 0 is min, corner 7 max).
// The frustum tests read only the corners; whoever fills the box fills all ten.
struct Box {
    Vector3 min;
    Vector3 max;
    Vector3 corners[8];

    Box();
    Box(const Vector3& minimum, const Vector3& maximum);

    // The extremes and the corners that follow from them.
    void Set(const Vector3& minimum, const Vector3& maximum);
};

} // namespace mw

#endif
