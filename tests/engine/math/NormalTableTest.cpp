/*
 * Checks the fixed-point normal table in two ways: a few entries are pinned to exact raw values,
 * and a sweep over the full table tests length and uniqueness.
 */
#include "engine/math/NormalTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <tuple>

#include "tests/engine/math/MathPrinters.h"

namespace {

using mw::FP_RAW;
using mw::Vector3;

TEST(NormalTable, KnownEntries) {
    const struct { unsigned index; Vector3 normal; } cases[] = {
        {0, Vector3(FP_RAW(-34454), FP_RAW(0), FP_RAW(55748))},     // -0.525731, 0, 0.850651
        {1, Vector3(FP_RAW(-29023), FP_RAW(15653), FP_RAW(56635))},
        {161, Vector3(FP_RAW(-45101), FP_RAW(-38521), FP_RAW(-27874))},
    };
    for (const auto& c : cases) EXPECT_EQ(mw::g_NormalTable[c.index], c.normal) << "entry " << c.index;
}

// Every entry is a distinct unit vector (the published decimals carry six places).
TEST(NormalTable, DistinctUnitNormals) {
    std::set<std::tuple<int, int, int>> seen;
    for (unsigned i = 0; i < mw::kNormalTableSize; ++i) {
        const Vector3& n = mw::g_NormalTable[i];
        // Components are stored in steps of 1/65536, about 1.5e-5, so the length cannot be exactly
        // 1; the tolerance is slightly more than one step.
        EXPECT_NEAR(std::sqrt(n.x.ToDouble() * n.x.ToDouble() + n.y.ToDouble() * n.y.ToDouble() +
                              n.z.ToDouble() * n.z.ToDouble()),
                    1.0, 2e-5)
            << "entry " << i;
        // insert reports false in second when the same raw triple was already seen, which exposes
        // a repeated entry.
        EXPECT_TRUE(seen.insert(std::make_tuple(n.x.Raw(), n.y.Raw(), n.z.Raw())).second) << "entry " << i;
    }
}

} // namespace
