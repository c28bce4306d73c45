#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameHost.h"
#include "engine/math/RandomSource.h"
#include "tests/support/ScriptedRandom.h"

using mw::GameHost;
using testsupport::Draw;
using testsupport::ScriptedRandom;

namespace {

std::vector<std::uint32_t> Draws(int count, std::uint32_t n) {
    std::vector<std::uint32_t> values;
    for (int i = 0; i < count; ++i) values.push_back(GameHost::GetRandomU32(n));
    return values;
}

// Scripted values first, then the seed's own sequence from the same position: scripted
// draws move the generator on as unscripted ones do.
TEST(ScriptedRandom, ScriptThenTheSeedsSequence) {
    GameHost::SetRandomSeed(42);
    const std::vector<std::uint32_t> seeded = Draws(5, 100);

    ScriptedRandom random(42, {7, 8});
    const std::vector<std::uint32_t> got = Draws(5, 100);
    EXPECT_EQ((std::vector<std::uint32_t>{7, 8, seeded[2], seeded[3], seeded[4]}), got);
    EXPECT_EQ(0u, random.Pending());
    EXPECT_EQ(got, random.Values());
    EXPECT_EQ(std::vector<std::uint32_t>(5, 100), random.Bounds());
}

// The kit gives back what it found: the outer script and the generator's state.
TEST(ScriptedRandom, NestedKitsPutBackWhatTheyFound) {
    GameHost::SetRandomSeed(9);
    const mw::RandomSource::State before = mw::RandomSource::GetState();
    {
        ScriptedRandom outer(1, {3});
        {
            ScriptedRandom inner(2, {5});
            EXPECT_EQ(5u, GameHost::GetRandomU32(10));
        }
        EXPECT_EQ(3u, GameHost::GetRandomU32(10));
        EXPECT_EQ((std::vector<Draw>{{10, 3}}), outer.Log()) << "the inner kit's draw is its own";
    }
    EXPECT_EQ(before.value, mw::RandomSource::GetState().value);
}

// A value the draw cannot return is the test's mistake: it fails the test, and the draw
// gets it modulo the bound so the code under test stays in range.
TEST(ScriptedRandom, AValueAtOrAboveTheBoundFailsTheTest) {
    ScriptedRandom random(1, {12});
    std::uint32_t value = 0;
    EXPECT_NONFATAL_FAILURE(value = GameHost::GetRandomU32(5), "scripted value 12 for a draw below 5");
    EXPECT_EQ(2u, value);
}

} // namespace
