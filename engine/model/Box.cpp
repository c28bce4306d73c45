/*
 * Stores the extremes as given, unsorted, and builds each corner from its index bits: 5 gives
 * (max.x, min.y, max.z).
 */
#include "engine/model/Box.h"

namespace mw {

Box::Box() {}

Box::Box(const Vector3& minimum, const Vector3& maximum) { Set(minimum, maximum); }

void Box::Set(const Vector3& minimum, const Vector3& maximum) {
    min = minimum;
    max = maximum;
    for (int k = 0; k < 8; ++k) {
        corners[k] = Vector3((k & 4) ? max.x : min.x, (k & 2) ? max.y : min.y, (k & 1) ? max.z : min.z);
    }
}

} // namespace mw
