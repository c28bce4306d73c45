#ifndef MW_FRAMETUPPLE_H
#define MW_FRAMETUPPLE_H

#include "engine/math/FixedPoint.h"

namespace mw {

struct KeyFrame;

// The pose of one sequence: keyframe a at the interval's start, b the next one, and t the
// share of a (1.0 shows a exactly, 0 shows b).
struct FrameTupple {
    const KeyFrame* a;
    const KeyFrame* b;
    FixedPoint t;
};

} // namespace mw

#endif
