#ifndef MW_WIDEFIXED_H
#define MW_WIDEFIXED_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// 16.16 arithmetic on 64-bit raw values, for the geometry whose squares and products
// outgrow 32 bits (long ray segments). Wherever the 32-bit FixedPoint operation would not
// wrap, these give the same raw result; beyond that they stay exact instead of wrapping,
// and saturate only far outside any world coordinate.

// floor(a * b / 2^16).
std::int64_t WideMul(std::int64_t a, std::int64_t b);
// FixedPoint's division rounding: floor(trunc(a * 2^32 / b) / 2^16). b must not be 0.
std::int64_t WideDiv(std::int64_t a, std::int64_t b);
// floor(a / b) of two integers. b must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b);
// floor(sqrt(a) * 2^8) in raw units, the 16.16 square root; 0 for a negative a.
std::int64_t WideSqrt(std::int64_t a);

inline std::int64_t WideRaw(FixedPoint v) { return v.Raw(); }
// Back to 32 bits, wrapping as FixedPoint does.
inline FixedPoint WideToFixed(std::int64_t raw) { return FixedPoint::FromRaw(WrapTo32(raw)); }

} // namespace mw

#endif
