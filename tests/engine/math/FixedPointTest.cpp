#include "engine/math/FixedPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;

// Extremes and their neighbours: every pair goes through every operator, so the
// sanitizer build sees any signed overflow or shift fault.
const std::int32_t kExtremes[] = {
    INT32_MIN, INT32_MIN + 1, -0x7FFF0000, -0x10001, -0x10000, -0xFFFF, -0x8000, -2, -1, 0, 1, 2,
    0x8000,    0xFFFF,        0x10000,     0x10001,  0x18000,  0x7FFF0000, INT32_MAX - 1, INT32_MAX,
};

std::int32_t Low32(__int128 v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<unsigned __int128>(v))); }

// Floor division by a power of two, written without shifts.
__int128 FloorDiv(__int128 n, __int128 d) {
    __int128 q = n / d;
    if ((n % d != 0) && ((n < 0) != (d < 0))) --q;
    return q;
}

TEST(FixedPoint, ConversionsFromIntegers) {
    struct Case { long long n; std::int32_t raw; };
    const Case cases[] = {
        {0, 0},
        {1, 0x10000},
        {-1, -0x10000},
        {32767, 0x7FFF0000},
        {-32768, INT32_MIN},
        {32768, INT32_MIN},          // wraps
        {65536, 0},                  // wraps
        {-32769, 0x7FFF0000},        // wraps
        {0x123456789LL, 0x67890000}, // only the low 16 bits of the integer survive
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedPoint(c.n).Raw(), c.raw) << c.n;
        if (c.n >= INT32_MIN && c.n <= INT32_MAX) {
            EXPECT_EQ(FixedPoint(static_cast<int>(c.n)).Raw(), c.raw) << c.n;
        }
        if (c.n >= 0) {
            EXPECT_EQ(FixedPoint(static_cast<unsigned long long>(c.n)).Raw(), c.raw) << c.n;
        }
    }
    EXPECT_EQ(FixedPoint(4294967295u).Raw(), -0x10000);
}

TEST(FixedPoint, ConversionsToIntegersFloor) {
    struct Case { std::int32_t raw; int floor; };
    const Case cases[] = {
        {0x2C000, 2},      // 2.75
        {-0x8000, -1},     // -0.5
        {-0x10000, -1},    // -1.0
        {-0x10001, -2},
        {1, 0},
        {-1, -1},
        {INT32_MAX, 32767},
        {INT32_MIN, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FP_RAW(c.raw).ToInt(), c.floor) << c.raw;
        EXPECT_EQ(static_cast<int>(FP_RAW(c.raw)), c.floor) << c.raw;
    }
}

TEST(FixedPoint, ConversionsWithFloatingPoint) {
    struct Case { double d; std::int32_t raw; };
    const Case cases[] = {
        {1.0, 0x10000},
        {2.75, 0x2C000},
        {-0.5, -0x8000},
        {1.0 / 65536.0, 1},
        {0.9 / 65536.0, 0},     // truncated toward zero
        {-0.9 / 65536.0, 0},    // truncated toward zero, not floored
        {-1.5 / 65536.0, -1},
        {0.1, 6553},
        {32767.9999847412109375, INT32_MAX},
        {-32768.0, INT32_MIN},
        {32768.0, INT32_MIN},   // wraps
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FixedPoint(c.d).Raw(), c.raw) << c.d;
        if (std::isnan(c.d) || static_cast<double>(static_cast<float>(c.d)) == c.d) {
            EXPECT_EQ(FixedPoint(static_cast<float>(c.d)).Raw(), c.raw) << c.d;
        }
    }
    // Beyond 64 bits and infinities neither trap nor count as undefined.
    const double wild[] = {1e300, -1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
    for (double d : wild) {
        volatile std::int32_t sink = FixedPoint(d).Raw();
        (void)sink;
    }
    const float wildFloat[] = {std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                               std::numeric_limits<float>::infinity()};
    for (float f : wildFloat) {
        volatile std::int32_t sink = FixedPoint(f).Raw();
        (void)sink;
    }

    EXPECT_EQ(FP_RAW(0x18000).ToDouble(), 1.5);
    EXPECT_EQ(FP_RAW(-0x4000).ToFloat(), -0.25f);
    EXPECT_EQ(FP_RAW(1).ToDouble(), 1.0 / 65536.0);
    EXPECT_EQ(static_cast<double>(FP_RAW(INT32_MIN)), -32768.0);
}

TEST(FixedPoint, ArithmeticCases) {
    struct Case { char op; std::int32_t a, b, result; };
    const Case cases[] = {
        {'*', 0x18000, -0x18000, -0x24000},   // 1.5 x -1.5 = -2.25 exactly
        {'*', 1, 1, 0},                       // 1/65536 squared floors to 0
        {'*', -1, 1, -1},                     // ...and to -1/65536 when negative (floor, not truncation)
        {'*', 0x10000, INT32_MIN, INT32_MIN},
        {'*', 0x1000000, 0x1000000, 0},       // 256 x 256 = 65536 wraps to 0
        {'*', INT32_MIN, INT32_MIN, 0},       // 2^62 >> 16 = 2^46: low 32 bits are 0
        {'*', -0x10000, INT32_MIN, INT32_MIN},// 32768.0 wraps back to -32768.0
        {'/', 0x10000, 0x30000, 21845},       // 1/3
        {'/', 0x10000, -0x30000, -21846},     // truncated toward zero, then the arithmetic shift floors
        {'/', -1, 0x20000, -1},               // the shift floors what the division truncated
        {'/', 0x60000, 0x20000, 0x30000},
        {'/', 0x10000, 1, 0},                 // 65536.0 wraps to 0
        {'/', 0x8000, 1, INT32_MIN},          // 0.5 / step = 32768.0 wraps
        {'/', INT32_MIN, -1, 0},              // the one 64-bit overflow: (2^63 >> 16) wraps to 0
        {'/', INT32_MIN, -0x10000, INT32_MIN},// +32768.0 wraps
        {'/', INT32_MAX, INT32_MAX, 0x10000},
        {'+', INT32_MAX, 1, INT32_MIN},
        {'-', INT32_MIN, 1, INT32_MAX},
        {'+', 0x18000, 0x8000, 0x20000},
    };
    for (const Case& c : cases) {
        FixedPoint a = FP_RAW(c.a);
        const FixedPoint b = FP_RAW(c.b);
        FixedPoint r;
        switch (c.op) {
        case '*': r = a * b; EXPECT_EQ(&(a *= b), &a); break;
        case '/': r = a / b; EXPECT_EQ(&(a /= b), &a); break;
        case '+': r = a + b; EXPECT_EQ(&(a += b), &a); break;
        default: r = a - b; EXPECT_EQ(&(a -= b), &a); break;
        }
        EXPECT_EQ(r.Raw(), c.result) << c.a << ' ' << c.op << ' ' << c.b;
        EXPECT_EQ(a.Raw(), c.result) << c.a << ' ' << c.op << "= " << c.b;
    }
}

// Every operator over every pair of extremes, against 128-bit arithmetic written out
// from the rules: floor of the product, truncated quotient then floored shift, low 32
// bits kept. Under the sanitizer build this also proves no operation is undefined.
TEST(FixedPoint, ExtremesWrapLikeWideArithmetic) {
    for (std::int32_t a : kExtremes) {
        EXPECT_EQ((-FP_RAW(a)).Raw(), Low32(-static_cast<__int128>(a))) << a;
        for (std::int32_t b : kExtremes) {
            const __int128 wa = a, wb = b;
            EXPECT_EQ((FP_RAW(a) + FP_RAW(b)).Raw(), Low32(wa + wb)) << a << " + " << b;
            EXPECT_EQ((FP_RAW(a) - FP_RAW(b)).Raw(), Low32(wa - wb)) << a << " - " << b;
            EXPECT_EQ((FP_RAW(a) * FP_RAW(b)).Raw(), Low32(FloorDiv(wa * wb, 65536))) << a << " * " << b;
            if (b != 0) {
                const __int128 truncated = (wa * (static_cast<__int128>(1) << 32)) / wb;
                EXPECT_EQ((FP_RAW(a) / FP_RAW(b)).Raw(), Low32(FloorDiv(truncated, 65536))) << a << " / " << b;
            }
            EXPECT_EQ(FP_RAW(a) < FP_RAW(b), a < b);
            EXPECT_EQ(FP_RAW(a) >= FP_RAW(b), a >= b);
            EXPECT_EQ(FP_RAW(a) == FP_RAW(b), a == b);
        }
    }
}

// The result of a zero divisor is ours to choose: a saturated value, never a trap.
TEST(FixedPoint, ZeroDivisorSaturates) {
    EXPECT_EQ((FixedPoint(3) / FixedPoint()).Raw(), INT32_MAX);
    EXPECT_EQ((FixedPoint() / FixedPoint()).Raw(), INT32_MAX);
    EXPECT_EQ((FixedPoint(-3) / FixedPoint()).Raw(), INT32_MIN);
    EXPECT_EQ((FP_RAW(INT32_MIN) / FixedPoint()).Raw(), INT32_MIN);
}

TEST(FixedPoint, UsableInConstantExpressions) {
    constexpr FixedPoint half = FixedPoint(1) / FixedPoint(2);
    static_assert(half.Raw() == 0x8000, "1/2");
    static_assert((FixedPoint(1.5) * FixedPoint(-1.5)).Raw() == -0x24000, "1.5 x -1.5");
    static_assert(FixedPoint(2.75).ToInt() == 2, "floor");
    EXPECT_EQ(half, FixedPoint(0.5));
}

} // namespace
