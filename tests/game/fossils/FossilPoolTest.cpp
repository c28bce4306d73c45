// The fossils a game buries: a shuffle of the title's eight, or eight of ten when the
// player has downloaded content "000002".
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/RandomExhaustiveBase.h"
#include "game/activities/minigames/fossils/A5cQuestionData.h"
#include "game/activities/minigames/fossils/A5cScene.h"
#include "tests/game/fossils/FossilGameKit.h"
#include "tests/support/PackFolder.h"
#include "tests/support/TempDir.h"

namespace fossiltest {
namespace {

// Turns every shuffle bag's shuffling off for its lifetime, as the title's setting does.
struct NoShuffling {
    // The setting is static, so it reaches every shuffle bag, not just the one under test.
    NoShuffling() { mw::RandomExhaustiveBase::SetAllShufflingEnabled(false); }
    // Turns shuffling on whatever it was before, so two of these must not overlap: the first to go
    // would end the other's effect.
    ~NoShuffling() { mw::RandomExhaustiveBase::SetAllShufflingEnabled(true); }
};

// Copies the buried fossils into a vector, so that one comparison checks both their numbers and
// their order.
std::vector<std::uint32_t> Fossils(const game::A5cQuestionData& data) {
    return std::vector<std::uint32_t>(data.m_Choices, data.m_Choices + game::A5cQuestionData::kFossils);
}

// The bounds a shuffle of n entries asks its random numbers for, in order: 2 up to n, so 8 entries
// take seven draws and 10 take nine.
std::vector<std::uint32_t> Bounds(std::uint32_t n) {
    std::vector<std::uint32_t> bounds;
    for (std::uint32_t k = 2; k <= n; ++k) bounds.push_back(k);
    return bounds;
}

TEST(FossilPoolTest, TheExtrasJoinThePoolOnlyWithTheirPack) {
    const struct {
        const char* what;
        bool pack;
        bool shuffle;
        // The draw for entry k, counted from 1, names the entry it is swapped with. From 2 3 4 5 6
        // 7 8 1, drawing 0 each time brings the last entry to the front and moves the others back
        // one: 1 2 3 4 5 6 7 8. With the pack, 9 and 10 stand at entries 8 and 9; the closing
        // draws 0 and 1 swap them with 2 and 3, which fall outside the eight taken.
        std::vector<std::uint32_t> draws;
        std::vector<std::uint32_t> fossils;
    } cases[] = {
        {"the title's order", false, true, KeepOrder(8), {2, 3, 4, 5, 6, 7, 8, 1}},
        {"each entry swapped with the first", false, true, {0, 0, 0, 0, 0, 0, 0}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"the pack, its two left at the end", true, true, KeepOrder(10), {2, 3, 4, 5, 6, 7, 8, 1}},
        {"the pack, its two drawn to the front", true, true, {1, 2, 3, 4, 5, 6, 7, 0, 1}, {9, 10, 4, 5, 6, 7, 8, 1}},
        {"the pack, shuffling off", true, false, {}, {2, 3, 4, 5, 6, 7, 8, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir packs;
        testsupport::SceneKitOptions options;
        if (c.pack) options.contentPacks.push_back(testsupport::PackFolder::WithKey(packs.Path(), "Fossils", "000002").Path());
        FossilGame game(options);
        // Held until the end of the case, so shuffling is on again for the next one.
        std::unique_ptr<NoShuffling> off(c.shuffle ? nullptr : new NoShuffling);
        // Drops the bounds logged so far, leaving only those of the draw below to compare.
        game.random.ClearLog();
        game.random.Push(c.draws);
        const game::A5cQuestionData data;
        EXPECT_EQ(c.fossils, Fossils(data));
        EXPECT_EQ(c.shuffle ? Bounds(c.pack ? 10 : 8) : std::vector<std::uint32_t>(), game.random.Bounds());
        EXPECT_EQ(43u, data.m_LogQuestionId);
        EXPECT_EQ("Level1a", data.m_LevelName);
        EXPECT_TRUE(game.kit.Debug().Contains(c.pack ? " of 10" : " of 8"));
    }
}

// Over many seeded games without the pack the bone and the pet's footprint never come;
// with it every game still buries eight different fossils, and both extras turn up.
TEST(FossilPoolTest, SeededGamesBuryEightDifferentFossilsAndTheExtrasOnlyWithThePack) {
    for (bool pack : {false, true}) {
        SCOPED_TRACE(pack ? "with the pack" : "without the pack");
        testsupport::TempDir packs;
        testsupport::SceneKitOptions options;
        if (pack) options.contentPacks.push_back(testsupport::PackFolder::WithKey(packs.Path(), "Fossils", "000002").Path());
        FossilGame game(options);
        // Indexed by fossil number, 1 to 10; entry 0 stays unused.
        bool seen[11] = {};
        for (std::uint32_t seed = 1; seed <= 40; ++seed) {
            testsupport::ScriptedRandom random(seed);
            const game::A5cQuestionData data;
            bool here[11] = {};
            for (std::uint32_t f : Fossils(data)) {
                // Asserted, not expected, because the number indexes the arrays below.
                ASSERT_GE(f, 1u);
                ASSERT_LE(f, pack ? 10u : 8u);
                EXPECT_FALSE(here[f]) << "fossil " << f << " twice";
                here[f] = seen[f] = true;
            }
        }
        EXPECT_EQ(pack, seen[9] && seen[10]);
    }
}

} // namespace
} // namespace fossiltest
