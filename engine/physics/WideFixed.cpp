/*
 * Does fixed-point products, quotients and roots on 64-bit raw values. Overflowing intermediates
 * are detected and replaced by a limit with the sign of the true result, and quotients that C++
 * truncates toward zero are then corrected downward.
 */
#include "engine/physics/WideFixed.h"

#include <boost/assert.hpp>
#include <limits>

namespace mw {

namespace {

const std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
const std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

std::uint64_t Magnitude(std::int64_t v) {
    // Negating in unsigned arithmetic gives the right magnitude even for kMin, which has no
    // positive signed counterpart.
    return v < 0 ? 0ull - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Digit-by-digit integer root, exact: floor(sqrt(v)).
std::uint64_t IntegerSqrt(std::uint64_t v) {
    std::uint64_t root = 0;
    std::uint64_t bit = 1ull << 62;
    while (bit > v) bit >>= 2;
    while (bit != 0) {
        if (v >= root + bit) {
            v -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    return root;
}

} // namespace

std::int64_t WideMul(std::int64_t a, std::int64_t b) {
    std::int64_t product;
    if (__builtin_mul_overflow(a, b, &product)) {
        product = ((a < 0) != (b < 0)) ? kMin : kMax;
    }
    return product >> 16;
}

std::int64_t WideDiv(std::int64_t a, std::int64_t b) {
    BOOST_ASSERT(b != 0);
    if (b == 0) return a >= 0 ? (kMax >> 16) : (kMin >> 16);
    std::int64_t scaled;
    if (__builtin_mul_overflow(a, static_cast<std::int64_t>(65536), &scaled)) {
        return ((a < 0) != (b < 0)) ? (kMin >> 16) : (kMax >> 16);
    }
    // Dividing kMin by -1 would overflow, so this divisor is handled apart.
    if (b == -1) return scaled == kMin ? (kMax >> 16) : -scaled;
    // a * 2^32 / b = q * 2^16 + r * 2^16 / b, both parts of one sign; the final shift
    // floors, which takes one more unit off when the truncated remainder part is below 0.
    const std::int64_t q = scaled / b;
    const std::int64_t r = scaled % b;
    if (r == 0 || ((r < 0) == (b < 0))) return q;
    const std::uint64_t absB = Magnitude(b);
    // This is |b| / 2^16 rounded up, the smallest remainder whose scaled part reaches a whole
    // unit. For |b| = 200000 it is 4: a remainder of 3 keeps q, one of 4 lowers it.
    const std::uint64_t threshold = (absB >> 16) + ((absB & 0xFFFFu) != 0 ? 1 : 0);
    return Magnitude(r) >= threshold ? q - 1 : q;
}

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    BOOST_ASSERT(b != 0);
    if (b == 0) return a >= 0 ? kMax : kMin;
    if (b == -1) return a == kMin ? kMax : -a;
    std::int64_t q = a / b;
    // Truncation gives -7 / 2 = -3; the step down makes it -4.
    if (a % b != 0 && ((a < 0) != (b < 0))) --q;
    return q;
}

std::int64_t WideSqrt(std::int64_t a) {
    if (a <= 0) return 0;
    const std::uint64_t v = static_cast<std::uint64_t>(a);
    // Below 2^48 the shift by 16 still fits: raw 131072 (2.0) gives 92681, about 1.4142. Larger
    // values take the root first, which leaves the low eight bits of the result zero.
    if (v < (1ull << 48)) return static_cast<std::int64_t>(IntegerSqrt(v << 16));
    return static_cast<std::int64_t>(IntegerSqrt(v) << 8);
}

} // namespace mw
