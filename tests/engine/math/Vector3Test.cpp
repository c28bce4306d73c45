/*
 * Checks Vector3's construction, lengths, normalizing, division, products and component operators
 * on 16.16 values. The comparisons are exact, so they fix rounding, wrapping and the treatment of
 * zero along with the plain arithmetic. A change that shifts a result by one raw step therefore
 * fails here.
 */
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;
using mw::Vector2;
using mw::Vector3;

Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }
// Takes raw steps, for inputs whose exact bits matter, such as 0x27FFFF, one step below 40.
Vector3 R(std::int32_t x, std::int32_t y, std::int32_t z) { return Vector3(FP_RAW(x), FP_RAW(y), FP_RAW(z)); }

TEST(Vector3, Construction) {
    EXPECT_EQ(Vector3(), V(0, 0, 0));
    EXPECT_EQ(Vector3(Vector2(FixedPoint(1), FixedPoint(2))), V(1, 2, 0));
    EXPECT_EQ(Vector3(Vector2(FixedPoint(1), FixedPoint(2)), FixedPoint(3)), V(1, 2, 3));
}

// A component whose integer part reaches 40 switches the sum to floored whole numbers. (1.5, 2.5,
// 40.5) becomes (1, 2, 40), the squares add up to 1605 and the root is cut to 40.
TEST(Vector3, Magnitude) {
    const struct { Vector3 v; FixedPoint length; } cases[] = {
        {V(1, 2, 2), FixedPoint(3)},
        {V(0, 0, 0), FixedPoint()},
        {V(39.5, 0, 0), FixedPoint(39.5)},
        {V(40.5, 0, 0), FixedPoint(40)},                 // integer path: fractions dropped
        {R(0x27FFFF, 0, 0), FP_RAW(0x27FFFE)},           // the last value on the 16.16 path (x*x floors)
        {V(0, 0, -39.75), FixedPoint(39.75)},
        {V(0, 0, -40.5), FixedPoint(41)},                // the integer parts are floors
        {V(1.5, 2.5, 40.5), FixedPoint(40)},             // one long component sends all to the integer path
        {V(100, 200, 200), FixedPoint(300)},
        {R(INT32_MIN, INT32_MIN, INT32_MIN), FP_RAW(static_cast<std::int32_t>(56755u << 16))},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.magnitude(), c.length) << testing::PrintToString(c.v);
    EXPECT_EQ(V(1, 2, 2).preciseMagnitude(), FixedPoint(3));
    // The same vector gives 40 through magnitude; preciseMagnitude keeps the half.
    EXPECT_EQ(V(40.5, 0, 0).preciseMagnitude(), FixedPoint(40.5));
}

TEST(Vector3, Normalize) {
    // Reciprocal 1/3 is raw 21845; each component carries its rounding.
    EXPECT_EQ(V(1, 2, 2).normalize(), R(21845, 43690, 43690));
    EXPECT_EQ(V(0, 0, 0).normalize(), V(0, 0, 0));
    Vector3 out = V(5, 5, 5);
    // A zero vector has no direction: safeNormalize returns false and leaves out as it was, so a
    // caller has to look at the result before using it.
    EXPECT_FALSE(V(0, 0, 0).safeNormalize(out));
    EXPECT_EQ(out, V(5, 5, 5));
    EXPECT_TRUE(V(0, 0, 3).safeNormalize(out));
    EXPECT_EQ(out, R(0, 0, 65535));   // 3 x raw 21845
}

TEST(Vector3, SeparationAndDistance) {
    EXPECT_EQ(V(1, 1, 1).separation(V(2, 3, 3)), FixedPoint(3));
    // distance is the length of the SUM: (1, 1, 1) + (0, 1, 1) = (1, 2, 2).
    EXPECT_EQ(V(1, 1, 1).distance(V(0, 1, 1)), FixedPoint(3));
}

// A zero divisor acts as raw 1, which shifts the raw value up by 16 bits and wraps. 0.5 is raw
// 32768 and becomes 0x80000000, that is -32768; a whole number loses all its bits and gives 0.
TEST(Vector3, DivideByScalar) {
    const struct { Vector3 v; FixedPoint s; Vector3 result; } cases[] = {
        {V(3, -6, 9), FixedPoint(3), V(1, -2, 3)},
        {V(1, 2, 3), FixedPoint(), V(0, 0, 0)},
        {V(0.5, 0.25, -0.5), FixedPoint(), V(-32768, 16384, -32768)},
    };
    for (const auto& c : cases) {
        Vector3 v = c.v;
        // Equal addresses show that /= hands back the vector itself and not a copy.
        EXPECT_EQ(&(v /= c.s), &v);
        EXPECT_EQ(v, c.result) << testing::PrintToString(c.v);
    }
}

TEST(Vector3, Products) {
    const Vector3 x = V(1, 0, 0), y = V(0, 1, 0), z = V(0, 0, 1);
    // Products follow the cycle x, y, z, and swapping the operands flips the sign. In the last row
    // the first component is 2*6 - 3*5 = -3.
    const struct { Vector3 a, b, cross; } crosses[] = {
        {x, y, z}, {y, z, x}, {z, x, y}, {y, x, -z}, {x, x, V(0, 0, 0)},
        {V(1, 2, 3), V(4, 5, 6), V(-3, 6, -3)},
    };
    for (const auto& c : crosses) EXPECT_EQ(c.a.cross(c.b), c.cross);
    EXPECT_EQ(V(1, 2, 3).dot(V(4, -5, 0.5)), FixedPoint(-4.5));
    EXPECT_EQ(V(1, 2, 3).dot(Vector2(FixedPoint(4), FixedPoint(-5))), FixedPoint(-6));  // z ignored
    EXPECT_EQ(V(1, 2, 3).magnitudeSquared(), FixedPoint(14));
    EXPECT_EQ(V(3, 4, 5).project(z), V(0, 0, 5));
}

TEST(Vector3, ComponentOperators) {
    Vector3 v = V(1, 2, 3);
    v += V(1, 1, 1);
    v -= V(0.5, 0, 0);
    EXPECT_EQ(v, V(1.5, 3, 4));
    v *= FixedPoint(2);
    EXPECT_EQ(v, V(3, 6, 8));
    v *= V(0.5, -1, 0.25);
    EXPECT_EQ(v, V(1.5, -6, 2));
    EXPECT_TRUE(v != V(1.5, -6, 2.5));
    EXPECT_EQ(V(1, 2, 3) - V(1, 1, 1) + V(0, 0, 1), V(0, 1, 3));
    EXPECT_EQ(V(1, 2, 3) * FixedPoint(-1), -V(1, 2, 3));
}

} // namespace
