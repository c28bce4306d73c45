/*
 * Pins SnapToPixel's results as raw 16.16 values. The outcome is the floor to a whole pixel, less
 * one further pixel when the input is negative and has bit 0x8000 set. So -1.5 floors to -2 and
 * gives -3, while 2.75 has the same bit set and stays at 2.
 */
#include "engine/math/SnapToPixel.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FixedPoint;
using mw::FP_RAW;

TEST(SnapToPixel, WholePixels) {
    const struct { std::int32_t in; std::int32_t out; } cases[] = {
        {FixedPoint(-0.25).Raw(), FixedPoint(-2).Raw()},   // floor -1, bit 0x8000 set: one further down
        {FixedPoint(-0.75).Raw(), FixedPoint(-1).Raw()},
        {FixedPoint(-1).Raw(), FixedPoint(-1).Raw()},
        {FixedPoint(-1.5).Raw(), FixedPoint(-3).Raw()},
        {FixedPoint(2.75).Raw(), FixedPoint(2).Raw()},
        {FixedPoint(2.25).Raw(), FixedPoint(2).Raw()},
        {0, 0},
        {-1, FixedPoint(-2).Raw()},                        // fraction 0xFFFF has bit 0x8000
        {FixedPoint(-10.25).Raw(), FixedPoint(-12).Raw()}, // a camera offset of 10.25 moves by 12
        {FixedPoint(-10.75).Raw(), FixedPoint(-11).Raw()},
        {INT32_MAX, FixedPoint(32767).Raw()},
        {INT32_MIN, INT32_MIN},
        {static_cast<std::int32_t>(0x80008000u), FixedPoint(32767).Raw()},  // -32767.5 wraps past -32768
    };
    // Comparing raw values makes a leftover fraction in the result show.
    for (const auto& c : cases) EXPECT_EQ(mw::SnapToPixel(FP_RAW(c.in)).Raw(), c.out) << "raw " << c.in;
}

} // namespace
