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
// Newton's integer root; meant for arguments below 2^33.
std::uint32_t u64_sqrt(std::uint64_t a);
// The angle of (x, y) in RADIANS, -pi..pi.
FixedPoint atan2(FixedPoint y, FixedPoint x);
// A draw from lo to hi (hi itself in a few draws out of 2^31), from rand().
FixedPoint rand_real(FixedPoint lo, FixedPoint hi);

} // namespace mw

#endif
