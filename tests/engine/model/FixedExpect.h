/*
 * Helpers for tests on 16.16 values: short builders from doubles, and comparisons that report the
 * values on failure. The vector and matrix forms of Near rest on the scalar one, so the tolerance
 * applies to each component by itself and not to a combined distance.
 */
#ifndef TESTS_ENGINE_MODEL_FIXEDEXPECT_H
#define TESTS_ENGINE_MODEL_FIXEDEXPECT_H

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/math/FixedPoint.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Vector3.h"

// Fixed-point comparisons within a number of raw steps (1 / 65536 each).
namespace fixedexpect {

inline mw::FixedPoint F(double v) { return mw::FixedPoint(v); }
inline mw::Vector3 V(double x, double y, double z) { return mw::Vector3(F(x), F(y), F(z)); }

inline ::testing::AssertionResult Near(mw::FixedPoint a, mw::FixedPoint b, std::int32_t steps) {
    // Widened first, because the difference of two 32-bit values can need 33 bits: the highest
    // minus the lowest would overflow.
    const std::int64_t d = static_cast<std::int64_t>(a.Raw()) - b.Raw();
    if (std::llabs(d) <= steps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << a.ToDouble() << " vs " << b.ToDouble() << " (" << d << " steps)";
}

inline ::testing::AssertionResult Near(const mw::Vector3& a, const mw::Vector3& b, std::int32_t steps) {
    if (Near(a.x, b.x, steps) && Near(a.y, b.y, steps) && Near(a.z, b.z, steps)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x.ToDouble() << ", " << a.y.ToDouble() << ", " << a.z.ToDouble()
                                         << ") vs (" << b.x.ToDouble() << ", " << b.y.ToDouble() << ", "
                                         << b.z.ToDouble() << ")";
}

inline ::testing::AssertionResult Near(const mw::Matrix4& a, const mw::Matrix4& b, std::int32_t steps) {
    for (int i = 0; i < 16; ++i) {
        ::testing::AssertionResult r = Near(a.m[i], b.m[i], steps);
        // Stops at the first element out of tolerance and adds its index to the scalar message.
        if (!r) return r << " at element " << i;
    }
    return ::testing::AssertionSuccess();
}

inline mw::Matrix4 Identity() {
    mw::Matrix4 m;
    m.SetIdentity();
    return m;
}

} // namespace fixedexpect

#endif
