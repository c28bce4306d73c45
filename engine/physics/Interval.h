#ifndef MW_INTERVAL_H
#define MW_INTERVAL_H

#include "engine/math/Vector2.h"

namespace mw {

// A hull's projection on an axis: x is the minimum, y the maximum.
typedef Vector2 Interval;

} // namespace mw

#endif
