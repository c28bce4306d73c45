// The shell game's swap lists against scripted draws: how many swaps each level makes, at
// which speeds, and where the ball ends up after following them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "game/activities/minigames/shells/A5aQuestionData.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

// Checks that building the question data turns a list of random draws into matching lists of swaps
// and speeds, and that the ball's position follows those swaps. Each test scripts the draws and
// sets the level in the story first, because the constructor makes its swaps at once from both.
// The later tests then put the ball on a chosen shell and call the swap methods directly, or give
// levels outside the normal range and look only at the list length and the draw bounds.
struct SwapCase {
    const char* what;
    std::uint32_t level;
    std::uint32_t special;
    std::uint32_t start;
    // Raw values handed out in order. At levels 2 and 3 they alternate between a swap and its
    // speed; with special set, one more picks the final shell.
    std::vector<std::uint32_t> draws;
    // Exclusive upper limits: 6 for a swap, 6 or 12 for a speed, 2 for the final shell.
    std::vector<std::uint32_t> bounds; // of the draws, in order
    // Runs parallel to speeds, so both have the same length.
    std::vector<const char*> swaps;
    std::vector<std::uint32_t> speeds;
    std::uint32_t final;
};

// The data stores swaps as name hashes, so the readable names are hashed before comparing.
std::vector<std::uint32_t> Hashes(const std::vector<const char*>& names) {
    std::vector<std::uint32_t> hashes;
    for (const char* name : names) hashes.push_back(mw::HashString(name));
    return hashes;
}

// A swap draw indexes 01, 02, 03, 12, 13, 23, and a speed is 12 plus its draw. At level 2, draws 3
// and 5 give Swap12 at 17, then 2 and 0 give Swap03 at 12, which takes the ball from 0 to 3.
TEST(ShellSwapDataTest, SwapsSpeedsAndTheBallFollowTheDrawsOnEveryLevel) {
    const SwapCase cases[] = {
        {"level 1: three swaps at 12; the ball goes 0, 1, 3, 2", 1, 0, 0, {0, 4, 5}, {6, 6, 6},
         {"Swap01", "Swap13", "Swap23"}, {12, 12, 12}, 2},
        {"level 1: swaps that miss the ball still enter both lists", 1, 0, 0, {3, 5, 4}, {6, 6, 6},
         {"Swap12", "Swap23", "Swap13"}, {12, 12, 12}, 0},
        {"level 2: five swaps, each speed drawn below 6 after its swap", 2, 0, 0,
         {3, 5, 2, 0, 0, 1, 5, 3, 1, 4}, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6},
         {"Swap12", "Swap03", "Swap01", "Swap23", "Swap02"}, {17, 12, 13, 15, 16}, 0},
        {"level 3: seven swaps at 12 to 23", 3, 0, 0,
         {0, 11, 1, 0, 2, 5, 3, 6, 4, 7, 5, 1, 0, 2}, {6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12},
         {"Swap01", "Swap02", "Swap03", "Swap12", "Swap13", "Swap23", "Swap01"}, {23, 12, 17, 18, 19, 13, 14}, 3},
        {"second question: one swap at 12 brings the ball under shell 1", 1, 1, 2, {5, 4, 0, 1}, {6, 6, 6, 2},
         {"Swap23", "Swap13", "Swap01", "Swap01"}, {12, 12, 12, 12}, 1},
        {"second question: the ball already under the drawn shell adds nothing", 2, 1, 3,
         {2, 0, 5, 1, 1, 2, 3, 3, 0, 4, 0}, {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 2},
         {"Swap03", "Swap23", "Swap02", "Swap12", "Swap01"}, {12, 13, 14, 15, 16}, 0},
        {"second question at level 3: from shell 3 to shell 0", 3, 1, 3,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 6, 12, 2},
         {"Swap01", "Swap01", "Swap01", "Swap01", "Swap01", "Swap01", "Swap01", "Swap03"},
         {12, 12, 12, 12, 12, 12, 12, 12}, 0},
    };
    testsupport::GameActivityKit kit;
    for (const SwapCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new script for each case keeps the recorded bounds from running on into the next one.
        testsupport::ScriptedRandom random;
        random.Push(c.draws);
        kit.Manager().Story().m_Level = c.level;
        const std::unique_ptr<game::A5aQuestionData> data(new game::A5aQuestionData(c.special, c.start));
        // Nothing left over means the constructor made every draw the case lists.
        EXPECT_EQ(0u, random.Pending());
        EXPECT_EQ(c.bounds, random.Bounds());
        EXPECT_EQ(Hashes(c.swaps), data->m_Swaps);
        EXPECT_EQ(c.speeds, data->m_Speeds);
        EXPECT_EQ(c.start, data->m_StartPosition);
        EXPECT_EQ(c.final, data->m_FinalPosition);
        // The ball rests on the final shell because the constructor has already followed the whole
        // list.
        EXPECT_EQ(c.final, data->m_BallPosition);
        EXPECT_EQ(c.special, data->m_Special);
        EXPECT_EQ(3u, data->m_LogQuestionId);
    }
}

// Every swap kind moves the ball between exactly its two positions, and MoveBall finds
// the one swap for every pair of positions.
TEST(ShellSwapDataTest, EachSwapExchangesItsTwoPositionsAndMoveBallPicksIt) {
    const struct {
        game::A5aSequences::eSequenceEnum swap;
        const char* name;
        std::uint32_t a, b;
    } swaps[] = {{game::A5aSequences::eSwap01, "Swap01", 0, 1}, {game::A5aSequences::eSwap02, "Swap02", 0, 2},
                 {game::A5aSequences::eSwap03, "Swap03", 0, 3}, {game::A5aSequences::eSwap12, "Swap12", 1, 2},
                 {game::A5aSequences::eSwap13, "Swap13", 1, 3}, {game::A5aSequences::eSwap23, "Swap23", 2, 3}};
    testsupport::GameActivityKit kit;
    // Level 1 makes exactly three draws and none for speed, which matches the three zeros scripted
    // below.
    kit.Manager().Story().m_Level = 1;
    for (const auto& s : swaps) {
        SCOPED_TRACE(s.name);
        for (std::uint32_t ball = 0; ball < 4; ++ball) {
            testsupport::ScriptedRandom random(1, {0, 0, 0});
            game::A5aQuestionData data(0, 0);
            // The constructor has already moved the ball, so its position is set afresh here.
            data.m_BallPosition = ball;
            data.ShuffleBall(s.swap, 20);
            // A ball on neither of the two shells stays put: Swap12 leaves a ball at 0 or 3 alone.
            const std::uint32_t expected = ball == s.a ? s.b : ball == s.b ? s.a : ball;
            EXPECT_EQ(expected, data.m_BallPosition) << "ball at " << ball;
            EXPECT_EQ(mw::HashString(s.name), data.m_Swaps.back());
            // Level 1 uses only speed 12, so a 20 at the back can only come from this call.
            EXPECT_EQ(20u, data.m_Speeds.back());
        }
        // From either end to the other: that swap, at the speed given.
        for (const auto& from_to : {std::make_pair(s.a, s.b), std::make_pair(s.b, s.a)}) {
            testsupport::ScriptedRandom random(1, {0, 0, 0});
            game::A5aQuestionData data(0, 0);
            data.m_BallPosition = from_to.first;
            // The constructor's own three swaps are already in the list, so growth is measured
            // from here.
            const std::size_t before = data.m_Swaps.size();
            data.MoveBall(from_to.second, 12);
            // The zeros make the constructor's entries Swap01, so for that pair the name check
            // alone would pass even if nothing had been added.
            ASSERT_EQ(before + 1, data.m_Swaps.size());
            EXPECT_EQ(mw::HashString(s.name), data.m_Swaps.back());
            EXPECT_EQ(from_to.second, data.m_BallPosition);
            data.MoveBall(from_to.second, 12);
            EXPECT_EQ(before + 1, data.m_Swaps.size()) << "no swap when the ball is there";
        }
    }
}

// A level outside 1 to 3 (a damaged record) builds the nearest level's list rather than
// drawing below a wrapped bound.
TEST(ShellSwapDataTest, ALevelOutOfRangeBuildsTheNearestLevelsList) {
    testsupport::GameActivityKit kit;
    const struct {
        std::uint32_t level;
        std::size_t swaps;
    } levels[] = {{0, 3}, {7, 7}};
    for (const auto& l : levels) {
        testsupport::ScriptedRandom random;
        kit.Manager().Story().m_Level = l.level;
        game::A5aQuestionData data(0, 0);
        EXPECT_EQ(l.swaps, data.m_Swaps.size()) << "level " << l.level;
        // Taking 1 from an unsigned level 0 would wrap to a huge number, which this check would
        // catch.
        for (std::uint32_t bound : random.Bounds()) EXPECT_TRUE(bound == 6 || bound == 12) << bound;
    }
}

} // namespace
