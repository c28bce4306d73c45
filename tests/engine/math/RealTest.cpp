#include "engine/math/Real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

#include "engine/math/RandomSource.h"
#include "tests/engine/math/MathPrinters.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;

const double kPi = 3.14159265358979323846;

struct RawCase {
    std::int32_t in;
    std::int32_t out;
};

FixedPoint Deg(double d) { return FixedPoint(d); }

// The first implementations, kept as oracles: the faster ones must answer bit for bit
// what these answer.
namespace reference {

const std::uint32_t kRaw90 = 0x5A0000u;
const std::uint32_t kRaw180 = 0xB40000u;
const std::uint32_t kRaw360 = 0x1680000u;

std::int32_t SinMagnitude(std::uint32_t r) {
    if (r >= kRaw360) r %= kRaw360;
    std::int32_t sign = 1;
    if (r >= kRaw180) {
        r -= kRaw180;
        sign = -1;
    }
    if (r > kRaw90) r = kRaw180 - r;
    if (r == kRaw90) return sign * 0x10000;
    const std::uint32_t i = r >> 14;
    const std::uint32_t f = r & 0x3FFFu;
    const std::uint32_t lower = mw::sin_table[i];
    const std::uint32_t upper = (i == 359) ? 0x10000u : mw::sin_table[i + 1];
    return sign * static_cast<std::int32_t>(lower + ((f * (upper - lower)) >> 14));
}

std::int32_t Sin(std::int32_t r) {
    if (r >= 0) return SinMagnitude(static_cast<std::uint32_t>(r));
    return -SinMagnitude(0u - static_cast<std::uint32_t>(r));
}

// All 24 digit steps of the 48-bit radicand.
std::int32_t Sqrt(std::int32_t raw) {
    const std::uint64_t radicand = static_cast<std::uint64_t>(static_cast<std::uint32_t>(raw)) << 16;
    std::uint64_t root = 0;
    std::uint64_t remainder = 0;
    for (int step = 0; step < 24; ++step) {
        remainder = (remainder << 2) | ((radicand >> (46 - 2 * step)) & 3u);
        const std::uint64_t trial = (root << 2) + 1;
        if (remainder >= trial) {
            remainder -= trial;
            root = (root << 1) | 1;
        } else {
            root <<= 1;
        }
    }
    return static_cast<std::int32_t>(root);
}

// Newton from a / 2 for every argument.
std::uint32_t U64Sqrt(std::uint64_t a) {
    std::uint32_t g = static_cast<std::uint32_t>(a / 2);
    if (g == 0) return static_cast<std::uint32_t>(a);
    std::uint32_t n = g;
    for (int step = 0; step < 26; ++step) {
        const std::uint64_t q = a / g;
        n = static_cast<std::uint32_t>((q + g) / 2);
        if (n == 0) break;
        const std::uint32_t diff = (g > n) ? g - n : n - g;
        if (diff <= 1) break;
        g = n;
    }
    return n;
}

} // namespace reference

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

// Across a turn and a quarter, every quarter-degree sample's neighbours and a spread
// between them, and around every multiple of 2^19 (where whole turns are taken off)
// across the range, both signs: as the first implementation.
TEST(Sin, SameAsTheFirstImplementation) {
    for (std::int32_t r = 0; r <= 0x1680000 + 0x5A0000; r += (r & 0x3FFF) < 2 || (r & 0x3FFF) > 0x3FFD ? 1 : 5) {
        ASSERT_EQ(mw::sin(FP_RAW(r)).Raw(), reference::Sin(r)) << "raw angle " << r;
        ASSERT_EQ(mw::sin(FP_RAW(-r)).Raw(), reference::Sin(-r)) << "raw angle " << -r;
    }
    std::mt19937 rng(3);
    for (std::uint32_t hi = 0; hi <= (1u << 12); ++hi) {
        const std::uint32_t lows[] = {0, 1, 0x3FFF, 0x4000, 0x7FFFE, 0x7FFFF, static_cast<std::uint32_t>(rng() & 0x7FFFFu),
                                     static_cast<std::uint32_t>(rng() & 0x7FFFFu)};
        for (std::uint32_t low : lows) {
            const std::uint32_t magnitude = (hi << 19) | low;
            if (magnitude > 0x80000000u) continue;
            const std::int32_t negative = static_cast<std::int32_t>(0u - magnitude);
            ASSERT_EQ(mw::sin(FP_RAW(negative)).Raw(), reference::Sin(negative)) << "raw angle " << negative;
            if (magnitude == 0x80000000u) continue;
            const std::int32_t positive = static_cast<std::int32_t>(magnitude);
            ASSERT_EQ(mw::sin(FP_RAW(positive)).Raw(), reference::Sin(positive)) << "raw angle " << positive;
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

// Every pattern below 2^20, the patterns next to where the root's last bit turns, and a
// spread over the rest: as the first implementation.
TEST(Sqrt, SameAsTheFirstImplementation) {
    const auto same = [](std::uint32_t pattern) {
        const std::int32_t raw = static_cast<std::int32_t>(pattern);
        return mw::sqrt(FP_RAW(raw)).Raw() == reference::Sqrt(raw);
    };
    for (std::uint32_t p = 0; p < (1u << 20); ++p) ASSERT_TRUE(same(p)) << p;
    // The root r begins at the radicand r^2, which is the pattern r^2 / 2^16.
    for (std::uint64_t r = 0; r < (1ull << 24); r += 61) {
        const std::uint64_t pattern = (r * r) >> 16;
        for (std::uint64_t p = pattern ? pattern - 1 : 0; p <= pattern + 1 && p <= 0xFFFFFFFFull; ++p) {
            ASSERT_TRUE(same(static_cast<std::uint32_t>(p))) << p;
        }
    }
    for (std::uint64_t p = 1u << 20; p <= 0xFFFFFFFFull; p += 9973) ASSERT_TRUE(same(static_cast<std::uint32_t>(p))) << p;
    ASSERT_TRUE(same(0xFFFFFFFFu));
}

TEST(U64Sqrt, KnownValues) {
    const struct { std::uint64_t a; std::uint32_t root; } cases[] = {
        {0, 0}, {1, 1}, {2, 1},
        {3, 2},                      // floor + 1: callers rely on Newton's exact stopping point
        {4, 2},
        {8, 3},                      // floor + 1
        {15, 3},                     // just below a square too, but the floor
        {48, 7}, {63, 8},            // floor + 1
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

// Every argument below 2^20, every square and its neighbours up to 2^33 (just below a
// square Newton's stopping point is floor or floor + 1 by its path), a spread over the
// rest, and arguments from 2^33 on, where the estimates wrap: as the first implementation.
TEST(U64Sqrt, SameAsTheFirstImplementation) {
    for (std::uint64_t a = 0; a < (1u << 20); ++a) ASSERT_EQ(mw::u64_sqrt(a), reference::U64Sqrt(a)) << a;
    for (std::uint64_t k = 1; k * k <= (1ull << 33) + 2 * k; ++k) {
        for (std::uint64_t a = k * k - 2; a <= k * k + 1; ++a) {
            ASSERT_EQ(mw::u64_sqrt(a), reference::U64Sqrt(a)) << a;
        }
    }
    for (std::uint64_t a = 1u << 20; a < (1ull << 33); a += 65521) {
        ASSERT_EQ(mw::u64_sqrt(a), reference::U64Sqrt(a)) << a;
    }
    std::mt19937_64 rng(19);
    for (int i = 0; i < 20000; ++i) {
        const std::uint64_t a = rng() >> (rng() % 31);
        ASSERT_EQ(mw::u64_sqrt(a), reference::U64Sqrt(a)) << a;
    }
}

// From 2^33 on a / 2 is cut to 32 bits: a cut that leaves 0 answers a cut to 32 bits, a
// tiny first estimate wraps the next one, and roots near 2^32 wrap as well.
TEST(U64Sqrt, ArgumentsFromTwoToThe33) {
    const struct { std::uint64_t a; std::uint32_t root; } cases[] = {
        {1ull << 33, 0},
        {(1ull << 33) + 1, 1},
        {(1ull << 33) + 2, 1},           // first estimate 1
        {(1ull << 33) + 3, 2},
        {(1ull << 33) + 200, 92681},     // Newton still settles on the floor
        {1ull << 40, 0},
        {(1ull << 40) + 12345, 1048576},
        {1ull << 63, 0},
        {UINT64_MAX, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(mw::u64_sqrt(c.a), c.root) << c.a;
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
    mw::RandomSource::Seed(12345);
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

TEST(RandReal, DrawsOneRawNumberFromTheRandomSource) {
    struct Case {
        std::uint32_t raw;
        std::int32_t expected; // rand_real(-2.0, 6.0)
        const char* what;
    };
    const Case cases[] = {
        {0, -2 * 65536, "the smallest draw gives lo"},
        {0x40000000u, 2 * 65536, "half the range gives the middle"},
        {testsupport::ScriptedRandom::RawForFraction(FixedPoint::FromRaw(0x4000)), 0, "a quarter"},
        {0x7FFFFFC0u, 6 * 65536, "the draws that round up to 2^31 in single precision give hi"},
        {0x7FFFFFFFu, 6 * 65536, "the largest draw gives hi"},
        {0x7FFFFFBFu, 6 * 65536 - 8, "the largest draw below the rounding gives just under hi"},
    };
    for (const Case& c : cases) {
        testsupport::ScriptedRandom random(1, {c.raw});
        EXPECT_EQ(c.expected, mw::rand_real(FixedPoint(-2), FixedPoint(6)).Raw()) << c.what;
        EXPECT_EQ((std::vector<testsupport::Draw>{{mw::RandomSource::kRawRange, c.raw}}), random.Log()) << c.what;
    }
}

} // namespace
