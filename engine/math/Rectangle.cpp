/*
 * Containment by eight inclusive comparisons; with left above right here, no rectangle can pass.
 */
#include "engine/math/Rectangle.h"

namespace mw {

bool Rectangle::ContainsRectangle(const Rectangle& o) const {
    return left <= o.left && o.left <= right && top <= o.top && o.top <= bottom && left <= o.right &&
           o.right <= right && top <= o.bottom && o.bottom <= bottom;
}

} // namespace mw
