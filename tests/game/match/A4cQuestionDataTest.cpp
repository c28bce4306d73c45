// The matching questions: every row of the table, the wrong choices each group draws
// (which candidates, in which order, how many draws), and the record an unknown id gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveBase.h"
#include "game/activities/match/A4cQuestionData.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::A4cQuestionData;
using game::A4cQuestionId::QuestionIdEnum;

// One expected row. The tests use a row's position in kTable as its question id, so a row inserted
// or moved shifts the meaning of all rows after it.
struct Expected {
    const char* item;
    const char* itemVo;
    // Expected in m_Choices[0], the slot that holds the right answer; the wrong choices follow in
    // slots 1 and 2.
    std::uint32_t right;
    std::uint32_t wrong1, wrong2; // the dig's fixed pair; 99 where drawn
    std::uint32_t logId;
};

// Marks a wrong choice that is drawn rather than fixed. Rows below 39 carry it and the tests never
// compare it; the 99 in the last column of three rows is a real log number.
constexpr std::uint32_t D = 99;

// Written out from the design, not from the source.
const Expected kTable[54] = {
    {"Rabbit", "PKPR0217", 0, D, D, 70},
    {"Bird", "PKPR0218", 1, D, D, 71},
    {"Squirrel", "PKPR0219", 2, D, D, 72},
    {"Frothdog", "PKPR0226", 3, D, D, 73},
    {"Raccoon", "PKPR0220", 4, D, D, 80},
    {"Goose", "PKPR0221", 5, D, D, 81},
    {"Skunk", "PKPR0222", 4, D, D, 82},
    {"Frothdog", "PKPR0226", 3, D, D, 83},
    {"Earthworm", "PKPR0223", 6, D, D, 93},
    {"Duck", "PKPR0224", 5, D, D, 94},
    {"Beaver", "PKPR0225", 5, D, D, 95},
    {"Frothdog", "PKPR0226", 3, D, D, 96},
    {"Meats", "PKQN0214", 7, D, D, 74},
    {"Produce", "PKQN0215", 7, D, D, 74},
    {"GroceryBag", "PKQN0216", 7, D, D, 74},
    {"Hammer", "PKQN0217", 8, D, D, 75},
    {"Screwdriver", "PKQN0218", 8, D, D, 75},
    {"Shovel", "PKQN0219", 8, D, D, 75},
    {"Bread", "PKQN0220", 9, D, D, 76},
    {"Cupcakes", "PKQN0221", 9, D, D, 76},
    {"Cake", "PKQN0222", 9, D, D, 76},
    {"ScienceBook", "PKQN0223", 10, D, D, 84},
    {"MathBook", "PKQN0224", 10, D, D, 84},
    {"StoryBook", "PKQN0225", 10, D, D, 84},
    {"Dog", "PKQN0226", 11, D, D, 85},
    {"DogTreats", "PKQN0227", 11, D, D, 85},
    {"Ball", "PKQN0228", 11, D, D, 85},
    {"FramedPainting", "PKQN0229", 12, D, D, 86},
    {"DinosaurSkeleton", "PKQN0230", 12, D, D, 86},
    {"Statue", "PKQN0231", 12, D, D, 86},
    {"TeacherWithBook", "PKQN0232", 13, D, D, 97},
    {"Computer", "PKQN0233", 13, D, D, 97},
    {"SetOfBooks", "PKQN0234", 13, D, D, 97},
    {"Firefighter", "PKQN0235", 14, D, D, 98},
    {"FireTruck", "PKQN0236", 14, D, D, 98},
    {"FireHose", "PKQN0237", 14, D, D, 98},
    {"DoctorLabcoat", "PKQN0238", 15, D, D, 99},
    {"HospitalBed", "PKQN0239", 15, D, D, 99},
    {"Stethoscope", "PKQN0240", 15, D, D, 99},
    {"TriceraSkull", "PKPR0228", 16, 17, 18, 77},
    {"TyrannoRexSkull", "PKPR0228", 17, 16, 18, 78},
    {"CompsoSkull", "PKPR0228", 18, 17, 16, 79},
    {"AnkyloTailBone", "PKPR0229", 19, 20, 21, 87},
    {"VelociTailBone", "PKPR0229", 20, 19, 21, 88},
    {"TriceratopsTailBone", "PKPR0229", 21, 20, 19, 89},
    {"StegoRibBackBone", "PKPR0230", 22, 23, 24, 90},
    {"BrachioRibBack", "PKPR0230", 23, 22, 24, 91},
    {"VelociRibBackBone", "PKPR0230", 24, 23, 22, 92},
    {"BrachioNeckBone", "PKPR0231", 25, 26, 27, 100},
    {"TyrannoNeckBone", "PKPR0231", 26, 25, 27, 101},
    {"CompsoNeckBone", "PKPR0231", 27, 21, 26, 102},
    {"CompsoLegBone", "PKPR0232", 28, 30, 21, 103},
    {"VelociLegBone", "PKPR0232", 29, 30, 21, 104},
    {"AnkyloLegBone", "PKPR0232", 30, 29, 28, 105},
};

// The candidates each question draws its wrong choices from, in bag order.
std::vector<std::uint32_t> Candidates(std::uint32_t id) {
    // Ids 0 to 11 share one bag. Choices 36 and 3 join it only when 3 is not the right answer, so
    // question 0 has nine candidates and question 3 has seven. Their place at the end matters,
    // because the draw tests rely on bag order.
    if (id < 12) {
        std::vector<std::uint32_t> park = {37, 38, 39, 40, 41, 31, 32};
        if (kTable[id].right != 3) park.insert(park.end(), {36, 3});
        return park;
    }
    // One list for each run of three consecutive ids from 12 to 38. None contains the right choice
    // of its own three questions.
    static const std::vector<std::uint32_t> city[9] = {
        {11, 15, 10, 12}, {11, 9, 10, 12}, {11, 10, 12},    {11, 9, 7},           {10, 12, 15},
        {11, 14, 7},      {9, 7, 11, 14},  {9, 7, 10, 12}, {9, 7, 10, 12, 11},
    };
    // Id 24 gives (24 - 12) / 3 = 4, the list {10, 12, 15}. Ids from 39 up would index past the
    // ninth list, so callers must stay below that.
    return city[(id - 12) / 3];
}

class A4cQuestionDataTest : public ::testing::Test {
protected:
    // The shuffling switch is static and outlives a test. SetDataRefillsTheWholeRecord leaves it
    // off, so it is turned back on here for whichever test runs next.
    void TearDown() override { mw::RandomExhaustiveBase::SetAllShufflingEnabled(true); }
};

TEST_F(A4cQuestionDataTest, EveryRowHoldsItsItemVoicesRightChoiceLogNumberAndGroupLines) {
    testsupport::ScriptedRandom random;
    for (std::uint32_t id = 0; id < 54; ++id) {
        SCOPED_TRACE("question " + std::to_string(id));
        const Expected& e = kTable[id];
        // Emptied for each row, so the draws checked below belong to this question alone.
        random.ClearLog();
        A4cQuestionData q(static_cast<QuestionIdEnum>(id));
        EXPECT_EQ(id, q.m_QuestionId);
        EXPECT_EQ(e.item, q.m_ItemName);
        EXPECT_EQ(e.itemVo, q.m_ItemVo);
        EXPECT_EQ(e.right, q.m_Choices[0]);
        EXPECT_EQ(e.logId, q.m_LogId);
        // The spoken lines change at the same ids as the way wrong choices are picked: 0 to 11, 12
        // to 38, and 39 onwards.
        const char* prompt = id < 12 ? "PKPR0125" : id < 39 ? "PKQN0108" : "PKPR0126";
        const char* closing = id < 12 ? "PKPR0127" : id < 39 ? "PKQN0112" : "PKPR0128";
        EXPECT_EQ(prompt, q.m_PromptVo);
        EXPECT_EQ(closing, q.m_ClosingVo);
        if (id >= 39) {
            // The dig's pair is fixed and costs no draw.
            EXPECT_EQ(e.wrong1, q.m_Choices[1]);
            EXPECT_EQ(e.wrong2, q.m_Choices[2]);
            EXPECT_TRUE(random.Log().empty());
        } else {
            // One draw per position after the first of the bag.
            std::vector<std::uint32_t> bounds;
            // Question 12 has four candidates and so expects the bounds 2, 3, 4; question 0 has
            // nine and expects 2 to 9. The whole bag is shuffled even though just two choices are
            // taken from it.
            for (std::uint32_t n = 2; n <= Candidates(id).size(); ++n) bounds.push_back(n);
            EXPECT_EQ(bounds, random.Bounds());
        }
    }
}

// With the bags unshuffled the wrong choices are the first two candidates; a script that
// swaps the last candidate to the front shows the last one and leaves the second.
TEST_F(A4cQuestionDataTest, DrawnWrongChoicesComeFromTheGroupsCandidatesInTableOrder) {
    for (std::uint32_t id = 0; id < 39; ++id) {
        SCOPED_TRACE("question " + std::to_string(id));
        const std::vector<std::uint32_t> candidates = Candidates(id);
        {
            mw::RandomExhaustiveBase::SetAllShufflingEnabled(false);
            testsupport::ScriptedRandom random;
            A4cQuestionData q(static_cast<QuestionIdEnum>(id));
            EXPECT_EQ(candidates[0], q.m_Choices[1]);
            EXPECT_EQ(candidates[1], q.m_Choices[2]);
            EXPECT_TRUE(random.Log().empty());
            // Back on before the second half, which needs real draws to use up its script.
            mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
        }
        testsupport::ScriptedRandom random;
        // The draw for position i swaps it with the position drawn, so giving i leaves the bag as
        // it was. The final 0 then swaps the last candidate with the first: {11, 15, 10, 12} with
        // the script 1, 2, 0 becomes {12, 15, 10, 11}, which shows 12 and 15.
        for (std::uint32_t i = 1; i + 1 < candidates.size(); ++i) random.Push(i);
        random.Push(0);
        A4cQuestionData q(static_cast<QuestionIdEnum>(id));
        EXPECT_EQ(candidates.back(), q.m_Choices[1]);
        EXPECT_EQ(candidates[1], q.m_Choices[2]);
        // A leftover value would mean fewer draws than the bag has positions after the first.
        EXPECT_EQ(0u, random.Pending());
    }
}

TEST_F(A4cQuestionDataTest, AnyDrawGivesTwoDifferentWrongChoicesThatAreNotTheRightOne) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        // Seeded once per outer pass, so the 39 questions draw from one continuing sequence.
        testsupport::ScriptedRandom random(seed);
        for (std::uint32_t id = 0; id < 39; ++id) {
            A4cQuestionData q(static_cast<QuestionIdEnum>(id));
            const std::vector<std::uint32_t> candidates = Candidates(id);
            const std::set<std::uint32_t> allowed(candidates.begin(), candidates.end());
            // Checks that the right choice is no candidate at all. With the two membership checks
            // below, this proves that neither wrong choice can equal it.
            EXPECT_EQ(0u, allowed.count(q.m_Choices[0])) << id;
            EXPECT_EQ(1u, allowed.count(q.m_Choices[1])) << id << " seed " << seed;
            EXPECT_EQ(1u, allowed.count(q.m_Choices[2])) << id << " seed " << seed;
            EXPECT_NE(q.m_Choices[1], q.m_Choices[2]) << id << " seed " << seed;
        }
    }
}

TEST_F(A4cQuestionDataTest, AnIdAboveTheTableGetsQuestionZeroWithFixedWrongChoicesAndNoDraw) {
    // 54 is the first id past the last row, and 0xFFFFFFFF is the largest that fits 32 bits.
    for (unsigned long id : {54ul, 200ul, 0xFFFFFFFFul}) {
        testsupport::ScriptedRandom random;
        A4cQuestionData q(static_cast<QuestionIdEnum>(id));
        // The record keeps the id it was given although its contents come from row 0, so
        // m_QuestionId cannot be taken as a valid table index.
        EXPECT_EQ(static_cast<std::uint32_t>(id), q.m_QuestionId);
        EXPECT_EQ("Rabbit", q.m_ItemName);
        EXPECT_EQ("PKPR0217", q.m_ItemVo);
        EXPECT_EQ("PKPR0125", q.m_PromptVo);
        EXPECT_EQ("PKPR0127", q.m_ClosingVo);
        EXPECT_EQ(70u, q.m_LogId);
        // 37 and 38 are the first two park candidates, the pair an unshuffled question 0 would
        // show, but here they appear with shuffling still on.
        EXPECT_EQ((std::vector<std::uint32_t>{0, 37, 38}),
                  (std::vector<std::uint32_t>{q.m_Choices[0], q.m_Choices[1], q.m_Choices[2]}));
        EXPECT_TRUE(random.Log().empty());
    }
}

// A record filled again takes the new question whole, drawn choices included.
TEST_F(A4cQuestionDataTest, SetDataRefillsTheWholeRecord) {
    // Without shuffling, question 24 must take the first two of its candidates, so the exact
    // choices can be compared.
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(false);
    // Starts on a fixed-pair question, moves to a drawn one and returns, so that a value left over
    // from either kind would show.
    A4cQuestionData q(static_cast<QuestionIdEnum>(50));
    q.SetData(24);
    EXPECT_EQ(24u, q.m_QuestionId);
    EXPECT_EQ("Dog", q.m_ItemName);
    EXPECT_EQ("PKQN0108", q.m_PromptVo);
    EXPECT_EQ((std::vector<std::uint32_t>{11, 10, 12}),
              (std::vector<std::uint32_t>{q.m_Choices[0], q.m_Choices[1], q.m_Choices[2]}));
    q.SetData(50);
    // Row 50's own pair, 21 and 26, must replace the 10 and 12 drawn for question 24.
    EXPECT_EQ((std::vector<std::uint32_t>{27, 21, 26}),
              (std::vector<std::uint32_t>{q.m_Choices[0], q.m_Choices[1], q.m_Choices[2]}));
    EXPECT_EQ("PKPR0128", q.m_ClosingVo);
}

} // namespace
