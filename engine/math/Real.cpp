#include "engine/math/Real.h"

namespace mw {

// Adds 90 degrees in the number type, so angles near +32768 degrees wrap.
FixedPoint cos(FixedPoint angle) {
    return sin(angle + FixedPoint(90));
}

FixedPoint tan(FixedPoint angle) {
    return sin(angle) / cos(angle);
}

FixedPoint sec(FixedPoint angle) {
    return FixedPoint(1) / cos(angle);
}

FixedPoint csc(FixedPoint angle) {
    return FixedPoint(1) / sin(angle);
}

FixedPoint cot(FixedPoint angle) {
    return FixedPoint(1) / tan(angle);
}

} // namespace mw
