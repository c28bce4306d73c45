/*
 * Tests a bag that hands out each of its values once per pass, in shuffled order unless shuffling
 * is switched off. Values are added first, Start begins the first pass and GetNext draws, going on
 * to a new pass when the current one is used up. Shuffling can be turned off for one bag or for
 * all bags through a static switch, which the fixture resets after each test. Random numbers come
 * from the host's generator, so tests seed or script it before Start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameHost.h"
#include "engine/core/RandomExhaustiveList.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ScriptedRandom.h"

using mw::GameHost;
using mw::RandomExhaustiveBase;
using mw::RandomExhaustiveList;

namespace {

class ShuffleBag : public ::testing::Test {
protected:
    // The switch is shared by all bags, so without this a test that turns it off would leave later
    // tests unshuffled.
    void TearDown() override { RandomExhaustiveBase::SetAllShufflingEnabled(true); }
};

template <typename T>
std::vector<T> Draw(RandomExhaustiveList<T>& bag, int n) {
    std::vector<T> out;
    for (int i = 0; i < n; ++i) out.push_back(bag.GetNext());
    return out;
}

// Holds 1 to n and is not started, so a caller can still set the shuffle switch before Start uses
// it.
RandomExhaustiveList<int> Bag(int n) {
    RandomExhaustiveList<int> bag;
    for (int i = 1; i <= n; ++i) bag.Add(i);
    return bag;
}

} // namespace

TEST_F(ShuffleBag, WithoutShufflingValuesComeInInsertionOrderPassAfterPass) {
    struct Case {
        const char* what;
        bool bagEnabled;
        bool allEnabled;
    };
    const Case cases[] = {
        {"this bag off", false, true},
        {"all bags off", true, false},
        {"both off", false, false},
    };
    for (const Case& c : cases) {
        RandomExhaustiveBase::SetAllShufflingEnabled(c.allEnabled);
        RandomExhaustiveList<int> bag = Bag(3);
        bag.SetShuffleEnabled(c.bagEnabled);
        bag.Start();
        // Six draws from three values make two passes: GetNext wraps round by itself, with no call
        // to Shuffle.
        EXPECT_EQ((std::vector<int>{1, 2, 3, 1, 2, 3}), Draw(bag, 6)) << c.what;
        bag.Shuffle();
        EXPECT_EQ((std::vector<int>{1, 2, 3}), Draw(bag, 3)) << c.what;
    }
}

TEST_F(ShuffleBag, EveryPassIsAPermutation) {
    GameHost::SetRandomSeed(7);
    RandomExhaustiveList<int> bag = Bag(3);
    bag.Start();
    std::set<std::vector<int>> orders;
    for (int pass = 0; pass < 30; ++pass) {
        std::vector<int> drawn = Draw(bag, 3);
        // After the third draw the pass is used up and the next one has not begun; Shuffle then
        // begins it.
        EXPECT_TRUE(bag.IsExhausted());
        orders.insert(drawn);
        std::sort(drawn.begin(), drawn.end());
        ASSERT_EQ((std::vector<int>{1, 2, 3}), drawn) << "pass " << pass;
        bag.Shuffle();
        EXPECT_FALSE(bag.IsExhausted());
    }
    EXPECT_GT(orders.size(), 1u) << "the order never changed";
}

TEST_F(ShuffleBag, OrderIsTheForwardFisherYatesOverTheHostGenerator) {
    // Scripted draws j(i) for i = 1 .. 6: entry i swaps with entry j(i), drawn below i + 1.
    const std::vector<std::vector<std::uint32_t>> scripts = {
        {0, 0, 0, 0, 0, 0},
        {1, 2, 3, 4, 5, 6},
        {1, 0, 2, 1, 5, 3},
    };
    for (const std::vector<std::uint32_t>& script : scripts) {
        std::vector<std::string> expected = {"a", "b", "c", "d", "e", "f", "g"};
        // Works out the expected order independently. For 1, 0, 2, 1, 5, 3 the swaps at i = 2, 3,
        // 4 and 6 turn a b c d e f g into c e d g b f a; where j equals i nothing moves. Draw i
        // sits at script[i - 1] because entry 0 needs none.
        for (std::size_t i = 1; i < expected.size(); ++i) std::swap(expected[i], expected[script[i - 1]]);

        // Must be in place before Start, which makes the draws.
        testsupport::ScriptedRandom random;
        random.Push(script);
        RandomExhaustiveList<std::string> bag;
        for (const char* s : {"a", "b", "c", "d", "e", "f", "g"}) bag.Add(s);
        bag.Start();
        EXPECT_EQ((std::vector<std::uint32_t>{2, 3, 4, 5, 6, 7}), random.Bounds()) << "exactly n-1 draws, below i + 1";
        EXPECT_EQ(expected, Draw(bag, 7));
    }
}

TEST_F(ShuffleBag, ShuffleWhileAllAreOffLeavesTheCursor) {
    RandomExhaustiveBase::SetAllShufflingEnabled(false);
    EXPECT_TRUE(RandomExhaustiveBase::ms_disableAllShuffling);
    RandomExhaustiveList<int> bag = Bag(3);
    bag.Start();
    EXPECT_EQ(1, bag.GetNext());
    bag.Shuffle();
    // One value drawn before Shuffle is still counted, so the pass goes on with 2 and does not
    // begin again at 1.
    EXPECT_EQ(1u, bag.GetDrawn());
    EXPECT_EQ(2, bag.GetNext());
}

TEST_F(ShuffleBag, ValuesAddedLaterJoinTheCurrentPass) {
    RandomExhaustiveList<int> bag = Bag(2);
    bag.SetShuffleEnabled(false);
    bag.Start();
    EXPECT_EQ((std::vector<int>{1, 2}), Draw(bag, 2));
    bag.Add(3);
    EXPECT_FALSE(bag.IsExhausted());
    // With two of now three values drawn, the new one finishes the current pass, and 1, 2, 3
    // follow as the next.
    EXPECT_EQ((std::vector<int>{3, 1, 2, 3}), Draw(bag, 4));
}

TEST_F(ShuffleBag, TinyBags) {
    testsupport::ScriptedRandom random;
    RandomExhaustiveList<int> one = Bag(1);
    one.Start();
    EXPECT_TRUE(random.Log().empty()) << "a single value draws no random number";
    EXPECT_EQ((std::vector<int>{1, 1, 1}), Draw(one, 3));

    // Drawing from an empty bag is a caller's fault: a default value and a debug line.
    testsupport::DebugCapture capture;
    RandomExhaustiveList<const char*> empty;
    empty.Start();
    EXPECT_TRUE(empty.IsExhausted());
    // The default value of a pointer type is null, which is what the empty bag hands back.
    EXPECT_EQ(nullptr, empty.GetNext());
    EXPECT_TRUE(capture.Contains("RandomExhaustiveList::GetNext"));
}
