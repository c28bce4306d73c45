#include "engine/math/Real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;

const double kPi = 3.14159265358979323846;

struct RawCase {
    std::int32_t in;
    std::int32_t out;
};

FixedPoint Deg(double d) { return FixedPoint(d); }

TEST(SinTable, MatchesTheDoublePrecisionFormula) {
    for (int i = 0; i < 360; ++i) {
        const double exact = std::sin(i / 4.0 * kPi / 180.0) * 65536.0;
        EXPECT_EQ(mw::sin_table[i], static_cast<std::uint16_t>(std::lround(exact))) << "entry " << i;
    }
    const struct { int index; std::uint16_t value; } known[] = {
        {0, 0}, {1, 286}, {2, 572}, {3, 858}, {4, 1144}, {120, 32768}, {180, 46341}, {230, 55273}, {359, 65535},
    };
    for (const auto& k : known) EXPECT_EQ(mw::sin_table[k.index], k.value) << "entry " << k.index;
}

TEST(Sin, KnownAngles) {
    const RawCase cases[] = {
        {0, 0},
        {Deg(90).Raw(), 0x10000},
        {Deg(30).Raw(), 32768},
        {Deg(45).Raw(), 46341},
        {Deg(60).Raw(), 56756},
        {6553, 114},                  // 0.1 degrees: interpolated
        {Deg(1).Raw(), 1144},
        {Deg(89.9).Raw(), 65535},     // interpolated toward 65536, which is not in the table
        {Deg(135).Raw(), 46341},
        {Deg(179.75).Raw(), 286},
        {Deg(180).Raw(), 0},
        {Deg(210).Raw(), -32768},
        {Deg(270).Raw(), -0x10000},
        {Deg(-90).Raw(), -0x10000},
        {Deg(-0.25).Raw(), -286},
        {Deg(360).Raw(), 0},
        {Deg(450).Raw(), 0x10000},
        {Deg(720.5).Raw(), 572},
        {INT32_MIN, -9121},           // -32768 degrees = -(91 turns + 8 degrees)
        {INT32_MAX, 9120},            // 32767.99998 degrees = 91 turns + 7.99998 degrees
    };
    for (const RawCase& c : cases) EXPECT_EQ(mw::sin(FP_RAW(c.in)).Raw(), c.out) << "raw angle " << c.in;
}

// Across the whole range: odd, periodic, bounded and within two steps of the true sine.
TEST(Sin, SweepOfTheWholeRange) {
    for (std::int64_t r = INT32_MIN; r <= INT32_MAX; r += 65521) {
        const FixedPoint a = FP_RAW(static_cast<std::int32_t>(r));
        const std::int32_t s = mw::sin(a).Raw();
        ASSERT_LE(s, 0x10000);
        ASSERT_GE(s, -0x10000);
        const double exact = std::sin(a.ToDouble() * kPi / 180.0) * 65536.0;
        ASSERT_NEAR(s, exact, 2.0) << "raw angle " << r;
        if (r != INT32_MIN) {
            ASSERT_EQ(mw::sin(-a).Raw(), -s) << "raw angle " << r;
        }
        if (r < INT32_MAX - 0x1680000) {
            ASSERT_EQ(mw::sin(a + FixedPoint(360)).Raw(), s) << "raw angle " << r;
        }
    }
}

TEST(Trig, DerivedFunctions) {
    struct Case {
        FixedPoint (*fn)(FixedPoint);
        const char* name;
        double degrees;
        std::int32_t raw;
    };
    const Case cases[] = {
        {mw::cos, "cos", 0, 0x10000},
        {mw::cos, "cos", 90, 0},
        {mw::cos, "cos", 180, -0x10000},
        {mw::cos, "cos", -90, 0},
        {mw::cos, "cos", 60, 32768},
        {mw::tan, "tan", 0, 0},
        {mw::tan, "tan", 45, 0x10000},
        {mw::tan, "tan", 30, 37837},     // 32768 / 56756 by the number type's division
        {mw::tan, "tan", -45, -0x10000},
        {mw::sec, "sec", 0, 0x10000},
        {mw::sec, "sec", 60, 0x20000},
        {mw::csc, "csc", 30, 0x20000},
        {mw::csc, "csc", 90, 0x10000},
        {mw::cot, "cot", 45, 0x10000},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fn(Deg(c.degrees)).Raw(), c.raw) << c.name << "(" << c.degrees << ")";
}

// The poles divide by zero and angles near the top of the range wrap in cos; neither traps.
TEST(Trig, PolesAndWrapDoNotTrap) {
    const double poles[] = {90, 270, -90, 0, 180, 32767.99, -32768};
    for (double d : poles) {
        volatile std::int32_t sink = mw::tan(Deg(d)).Raw() ^ mw::sec(Deg(d)).Raw() ^ mw::csc(Deg(d)).Raw() ^
                                     mw::cot(Deg(d)).Raw() ^ mw::cos(Deg(d)).Raw();
        (void)sink;
    }
    EXPECT_EQ(mw::cos(FixedPoint(0)), FixedPoint(1));
    EXPECT_EQ(mw::cos(FixedPoint(90)), FixedPoint());
}

TEST(Sqrt, KnownValues) {
    const RawCase cases[] = {
        {0, 0},
        {0x10000, 0x10000},
        {0x40000, 0x20000},          // 4.0
        {0x20000, 92681},            // 2.0
        {0x4000, 0x8000},            // 0.25
        {1, 256},                    // the smallest step
        {INT32_MAX, 11863283},       // 181.019
        {-0x10000, 16777087},        // -1.0 is rooted as its unsigned pattern: 255.998
    };
    for (const RawCase& c : cases) EXPECT_EQ(mw::sqrt(FP_RAW(c.in)).Raw(), c.out) << "raw " << c.in;
}

// floor(sqrt(x) * 65536) exactly: r^2 <= x * 2^16 < (r + 1)^2 for the unsigned pattern.
TEST(Sqrt, IsTheFloorOfTheExactRoot) {
    std::mt19937 rng(7);
    for (int i = 0; i < 100000; ++i) {
        const std::uint32_t pattern = rng();
        const std::uint64_t radicand = static_cast<std::uint64_t>(pattern) << 16;
        const std::uint64_t r = static_cast<std::uint32_t>(mw::sqrt(FP_RAW(static_cast<std::int32_t>(pattern))).Raw());
        ASSERT_LE(r * r, radicand) << pattern;
        ASSERT_GT((r + 1) * (r + 1), radicand) << pattern;
    }
}

TEST(U64Sqrt, KnownValues) {
    const struct { std::uint64_t a; std::uint32_t root; } cases[] = {
        {0, 0}, {1, 1}, {2, 1},
        {3, 2},                      // floor + 1: callers rely on Newton's exact stopping point
        {4, 2},
        {8, 3},                      // floor + 1
        {9, 3}, {10, 3}, {100, 10}, {1000, 31},
        {1ull << 31, 46340},
        {(1ull << 32) - 1, 65535},
        {3ull * 32768 * 32768, 56755},   // the largest sum a 3D magnitude can form
        {(1ull << 33) - 1, 92681},
    };
    for (const auto& c : cases) EXPECT_EQ(mw::u64_sqrt(c.a), c.root) << c.a;
}

TEST(U64Sqrt, FloorOrOneMoreBelowTwoToThe33) {
    std::mt19937_64 rng(11);
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t a = rng() % (1ull << 33);
        const std::uint64_t r = mw::u64_sqrt(a);
        const std::uint64_t f = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(a)));
        ASSERT_TRUE(r == f || r == f + 1) << a << " gave " << r;
    }
}

// Outside the contract the answer is meaningless, but an estimate that wraps to 0 must not
// become a divisor.
TEST(U64Sqrt, HugeArgumentsDoNotTrap) {
    const std::uint64_t huge[] = {1ull << 33, (1ull << 33) + 3, 1ull << 40, 1ull << 63, UINT64_MAX};
    for (std::uint64_t a : huge) {
        volatile std::uint32_t sink = mw::u64_sqrt(a);
        (void)sink;
    }
}

TEST(Atan2, RadiansTruncated) {
    const struct { double y, x; std::int32_t raw; } cases[] = {
        {1, 1, 51471},         // pi/4
        {1, 0, 102943},        // pi/2
        {-1, 0, -102943},
        {0, -1, 205887},       // pi
        {-1, -1, -154415},
        {0.5, -2, 189832},
        {0, 0, 0},
        {0, 1, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mw::atan2(FixedPoint(c.y), FixedPoint(c.x)).Raw(), c.raw) << "atan2(" << c.y << ", " << c.x << ")";
    }
}

TEST(RandReal, StaysInRange) {
    std::srand(12345);
    const FixedPoint lo(-2.5), hi(3);
    for (int i = 0; i < 20000; ++i) {
        ASSERT_EQ(mw::rand_real(lo, lo), lo);
        const FixedPoint r = mw::rand_real(lo, hi);
        ASSERT_GE(r, lo);
        ASSERT_LE(r, hi);
        const FixedPoint reversed = mw::rand_real(hi, lo);
        ASSERT_GE(reversed, lo);
        ASSERT_LE(reversed, hi);
    }
}

} // namespace
