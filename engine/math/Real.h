#ifndef MW_REAL_H
#define MW_REAL_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// Sine of every quarter degree from 0 to 89.75: round(sin(i / 4 degrees) * 65536).
// The value at 90 degrees (65536) does not fit and is not in the table.
extern const std::uint16_t sin_table[360];

// Angles are in degrees; the divisions are FixedPoint division, so the poles wrap.
FixedPoint sin(FixedPoint angle);
FixedPoint cos(FixedPoint angle);
FixedPoint tan(FixedPoint angle);
FixedPoint sec(FixedPoint angle);
FixedPoint csc(FixedPoint angle);
FixedPoint cot(FixedPoint angle);

// floor(sqrt(x) * 65536); a negative x is rooted as its unsigned bit pattern.
FixedPoint sqrt(FixedPoint x);
// The integer root by Newton's method from a / 2 held in 32 bits. Below 2^33 the answer
// is floor(sqrt(a)), or one more for some a = s^2 + 2s (3 gives 2, 8 gives 3). From 2^33
// on a / 2 is cut to 32 bits and later estimates may wrap as well: the answer is mostly
// still the floor or one more, but can be anything, and is 0 wherever an estimate wraps
// to 0 (every multiple of 2^33, for one).
std::uint32_t u64_sqrt(std::uint64_t a);
// The angle of (x, y) in RADIANS, -pi..pi.
FixedPoint atan2(FixedPoint y, FixedPoint x);
// A draw from lo to hi (hi itself in a few draws out of 2^31), from the RandomSource.
FixedPoint rand_real(FixedPoint lo, FixedPoint hi);

} // namespace mw

#endif
