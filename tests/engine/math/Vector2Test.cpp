#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Vector2;

Vector2 V(double x, double y) { return Vector2(FixedPoint(x), FixedPoint(y)); }
Vector2 R(std::int32_t x, std::int32_t y) { return Vector2(FP_RAW(x), FP_RAW(y)); }

TEST(Vector2, Magnitude) {
    const struct { Vector2 v; FixedPoint length; } cases[] = {
        {V(3, 4), FixedPoint(5)},
        {V(0, 0), FixedPoint()},
        {V(-3, -4), FixedPoint(5)},
        {V(300, 400), FixedPoint(500)},
        {V(300.5, 400.5), FixedPoint(500)},        // integer path: fractions dropped
        {V(126.5, 0), FixedPoint(126.5)},          // 16.16 path
        {V(127.5, 0), FixedPoint(127)},
        {R(0x7EFFFF, 0), FP_RAW(0x7EFFFE)},        // the last value on the 16.16 path (x*x floors)
        {R(0x7F0000, 0), FixedPoint(127)},         // the first on the integer path
        {V(-127.5, 0), FixedPoint(128)},           // the integer parts are floors
        {V(0, -300.25), FixedPoint(301)},
        {R(INT32_MIN, INT32_MIN), FP_RAW(static_cast<std::int32_t>(46340u << 16))}, // a whole 46340 wraps
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.magnitude(), c.length) << testing::PrintToString(c.v);
}

TEST(Vector2, PreciseMagnitude) {
    EXPECT_EQ(V(3, 4).preciseMagnitude(), FixedPoint(5));
    EXPECT_EQ(V(300.5, 400.5).preciseMagnitude().Raw(), 32813875);   // 500.6995, fractions kept
    EXPECT_EQ(V(1, 1).preciseMagnitude().Raw(), 92681);
    volatile std::int32_t sink = R(INT32_MIN, INT32_MIN).preciseMagnitude().Raw(); // beyond range: wraps
    (void)sink;
}

TEST(Vector2, Normalize) {
    // The reciprocal 0.2 rounds to raw 13107 and that rounding shows in both components.
    EXPECT_EQ(V(3, 4).normalize(), R(39321, 52428));
    EXPECT_EQ(V(0, -2).normalize(), V(0, -1));
    EXPECT_EQ(V(0, 0).normalize(), V(0, 0));

    Vector2 out = V(7, 7);
    EXPECT_FALSE(V(0, 0).safeNormalize(out));
    EXPECT_EQ(out, V(7, 7));
    EXPECT_TRUE(V(3, 4).safeNormalize(out));
    EXPECT_EQ(out, R(39321, 52428));

    // A vector of a few steps has a reciprocal beyond range: meaningless, but no trap.
    volatile std::int32_t sink = R(1, 0).normalize().x.Raw();
    (void)sink;
}

TEST(Vector2, SeparationAndDistance) {
    EXPECT_EQ(V(1, 1).separation(V(4, 5)), FixedPoint(5));
    // distance is the length of the SUM: (1, 1) + (2, 3) = (3, 4).
    EXPECT_EQ(V(1, 1).distance(V(2, 3)), FixedPoint(5));
    EXPECT_EQ(V(1, 1).distance(V(-1, -1)), FixedPoint());
}

TEST(Vector2, DivideByScalar) {
    const struct { Vector2 v; FixedPoint s; Vector2 result; } cases[] = {
        {V(3, -6), FixedPoint(3), V(1, -2)},
        {V(1, 2), FixedPoint(), V(0, 0)},                  // divisor 0 becomes raw 1: whole numbers wrap to 0
        {V(0.5, 0.25), FixedPoint(), V(-32768, 16384)},
        {V(1, 2), FP_RAW(1), V(0, 0)},
    };
    for (const auto& c : cases) {
        Vector2 v = c.v;
        EXPECT_EQ(&(v /= c.s), &v);
        EXPECT_EQ(v, c.result) << testing::PrintToString(c.v);
        EXPECT_EQ(c.v / c.s, c.result);
    }
}

TEST(Vector2, ProductsAndTurns) {
    EXPECT_EQ(V(1, 0).perpendicular(), V(0, -1));
    EXPECT_EQ(V(2, 3).perpendicular(), V(3, -2));
    EXPECT_EQ(V(1, 0).cross(V(0, 1)), FixedPoint(1));
    EXPECT_EQ(V(0, 1).cross(V(1, 0)), FixedPoint(-1));
    EXPECT_EQ(V(1.5, 2).dot(V(2, -0.5)), FixedPoint(2));
    EXPECT_EQ(V(2, 3).magnitudeSquared(), FixedPoint(13));
    // No normalisation of the axis: a longer axis scales the result by its length squared.
    EXPECT_EQ(V(3, 4).project(V(1, 0)), V(3, 0));
    EXPECT_EQ(V(3, 4).project(V(0, 2)), V(0, 16));
}

TEST(Vector2, ComponentOperators) {
    Vector2 v = V(1, 2);
    v += V(0.5, -1);
    EXPECT_EQ(v, V(1.5, 1));
    v -= V(1, 1);
    EXPECT_EQ(v, V(0.5, 0));
    v = V(2, -3);
    v *= FixedPoint(1.5);
    EXPECT_EQ(v, V(3, -4.5));
    v *= V(2, 0.5);
    EXPECT_EQ(v, V(6, -2.25));
    EXPECT_TRUE(v != V(6, -2.25 + 1.0 / 65536));
    EXPECT_EQ(V(1, 2) + V(3, 4), V(4, 6));
    EXPECT_EQ(V(1, 2) - V(3, 4), V(-2, -2));
    EXPECT_EQ(-V(1, -2), V(-1, 2));
    EXPECT_EQ(FixedPoint(2) * V(1, 2), V(2, 4));
    EXPECT_EQ(R(INT32_MAX, 0) + R(1, 0), R(INT32_MIN, 0));  // sums wrap
}

} // namespace
