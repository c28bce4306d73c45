#ifndef MW_ANGLETABLEENTRY_H
#define MW_ANGLETABLEENTRY_H

#include "engine/math/FixedPoint.h"

namespace mw {

// One entry of a billboard's view table. In a yaw table the entry applies from the cosine
// threshold up (entries by falling threshold) and angle's whole part numbers the view; in
// a pitch table angle is the pitch in degrees the entry stands for, and its whole part
// the view's number.
struct AngleTableEntry {
    FixedPoint threshold;
    FixedPoint angle;
};

// A one-entry yaw table that selects view 0 from every direction.
inline constexpr AngleTableEntry SimpleAngleTableEntry{FixedPoint(-2), FixedPoint(0)};

} // namespace mw

#endif
