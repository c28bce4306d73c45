#ifndef MW_VOLUME_H
#define MW_VOLUME_H

#include "engine/math/Vector3.h"

namespace mw {

// An axis-aligned box as its smallest and largest corner. An empty volume starts at
// minimum 9999.0 and maximum -9999.0 on every axis, so the first box added replaces it.
struct Volume {
    Vector3 min;
    Vector3 max;

    Volume() : min(FixedPoint(9999), FixedPoint(9999), FixedPoint(9999)),
               max(FixedPoint(-9999), FixedPoint(-9999), FixedPoint(-9999)) {}
    Volume(const Vector3& minimum, const Vector3& maximum) : min(minimum), max(maximum) {}
};

} // namespace mw

#endif
