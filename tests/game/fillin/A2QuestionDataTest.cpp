// The fill-in-the-blank question table, row by row: the teacher's lines, the right
// picture, the wrong pictures (fixed, or drawn from the row's candidates in the row's
// order), the log ids, the fallback for ids past the table; the 33 pictures and their
// lines; the theme-wide wrong-picture draw and its empty bag.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveBase.h"
#include "engine/core/Settings.h"
#include "game/activities/fillin/A2QuestionData.h"
#include "tests/support/GameActivityKit.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::A2AnswerChoice;
using game::A2QuestionData;
typedef std::vector<std::uint32_t> Ids;

const char* const kNoShuffling = "Disable Random Exhaustive Shuffling";

// The title's settings and scene manager; shuffling is switched by the debug setting.
class A2QuestionDataTest : public ::testing::Test {
protected:
    ~A2QuestionDataTest() override { SetShuffling(true); }

    static void SetShuffling(bool on) {
        if (mw::Settings::s_pSettings) mw::Settings::s_pSettings->SetBoolValue(kNoShuffling, !on);
    }

    static Ids Wrong(const A2QuestionData& q) { return Ids{q.m_Choices[1], q.m_Choices[2]}; }

    testsupport::ScriptedRandom random;
    testsupport::GameActivityKit kit;
};

struct Row {
    std::uint32_t id;
    const char *category, *question, *answer;
    std::uint32_t correct;
    // The candidates in the order they go into the bag; for a fixed row the two shown.
    Ids first, second;
    bool fixed;
    std::uint32_t logId;
};

const Row kRows[] = {
    {0, "PKMT0074", "PKMT0081", "PKMT0115", 0, {8, 2}, {}, true, 43},
    {1, "PKMT0074", "PKMT0082", "PKMT0116", 1, {8, 0}, {}, true, 44},
    {2, "PKMT0074", "PKMT0083", "PKMT0117", 2, {8, 0, 1}, {}, false, 45},
    {3, "PKMT0074", "PKMT0084", "PKMT0118", 4, {8, 0, 7}, {}, false, 52},
    {4, "PKMT0074", "PKMT0085", "PKMT0119", 5, {2, 3, 7}, {}, false, 53},
    {5, "PKMT0074", "PKMT0086", "PKMT0120", 6, {8, 0, 1}, {}, false, 54},
    {6, "PKMT0074", "PKMT0087", "PKMT0121", 7, {0, 3, 5, 1}, {}, false, 61},
    {7, "PKMT0074", "PKMT0088", "PKMT0122", 5, {2, 3, 7, 0, 1}, {}, false, 62},
    {8, "PKMT0074", "PKMT0089", "PKMT0123", 8, {2, 0, 4, 3}, {}, false, 63},
    {9, "PKMT0075", "PKMT0090", "PKMT0124", 9, {15, 17, 21, 22, 23}, {}, false, 46},
    {10, "PKMT0075", "PKMT0091", "PKMT0125", 10, {15, 17, 21, 22, 23, 9}, {}, false, 47},
    {11, "PKMT0075", "PKMT0092", "PKMT0126", 11, {15, 17, 21, 22, 23}, {}, false, 48},
    {12, "PKMT0078", "PKMT0100", "PKMT0133", 12, {27, 28, 29, 13, 14}, {}, false, 49},
    {13, "PKMT0078", "PKMT0101", "PKMT0134", 13, {27, 28, 29, 12}, {}, false, 50},
    {14, "PKMT0078", "PKMT0102", "PKMT0136", 14, {27, 28, 29, 13, 12}, {}, false, 51},
    {15, "PKMT0076", "PKMT0093", "PKMT0127", 15, {9, 10, 11, 16, 17}, {}, false, 55},
    {16, "PKMT0076", "PKMT0094", "PKMT0128", 16, {9, 10, 11, 15, 17}, {}, false, 56},
    {17, "PKMT0076", "PKMT0095", "PKMT0129", 17, {9, 10, 11, 15, 16}, {}, false, 57},
    {18, "PKMT0079", "PKMT0103", "PKMT0137", 18, {30, 31, 32, 19, 25}, {}, false, 58},
    {19, "PKMT0079", "PKMT0104", "PKMT0138", 19, {30, 31, 32, 25}, {}, false, 59},
    {20, "PKMT0079", "PKMT0105", "PKMT0139", 25, {30, 31, 32, 18, 19}, {}, false, 60},
    {21, "PKMT0077", "PKMT0096", "PKMT0130", 21, {9, 10, 11}, {22, 23}, false, 64},
    {22, "PKMT0077", "PKMT0097", "PKMT0131", 22, {9, 10, 11}, {23}, false, 65},
    {23, "PKMT0077", "PKMT0098", "PKMT0132", 23, {9, 10, 11}, {22}, false, 66},
    {24, "PKMT0080", "PKMT0106", "PKMT0140", 24, {30, 31, 32}, {26}, false, 67},
    {25, "PKMT0080", "PKMT0105", "PKMT0139", 25, {30, 31, 32}, {24, 26}, false, 68},
    {26, "PKMT0080", "PKMT0108", "PKMT0142", 26, {30, 31, 32}, {24}, false, 69},
};

// The bounds a row's shuffles draw: 2 .. n for each bag of n, first bag first.
Ids BoundsOf(const Row& row) {
    Ids bounds;
    if (row.fixed) return bounds;
    for (std::uint32_t n = 2; n <= row.first.size(); ++n) bounds.push_back(n);
    for (std::uint32_t n = 2; n <= row.second.size(); ++n) bounds.push_back(n);
    return bounds;
}

// Every row with shuffling off: its lines, its right picture, its log id, and the first
// candidates in the table's order; nothing is drawn.
TEST_F(A2QuestionDataTest, EachRowWithShufflingOffTakesItsFirstCandidates) {
    SetShuffling(false);
    ASSERT_TRUE(mw::RandomExhaustiveBase::ms_disableAllShuffling);
    std::set<std::uint32_t> logIds;
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << "question " << row.id);
        random.ClearLog();
        const A2QuestionData q(row.id);
        EXPECT_EQ(row.id, static_cast<std::uint32_t>(q.m_QuestionId));
        EXPECT_EQ("Level1a", q.m_LevelName);
        EXPECT_EQ(row.category, q.m_CategoryVo);
        EXPECT_EQ(row.question, q.m_QuestionVo);
        EXPECT_EQ(row.answer, q.m_AnswerVo);
        EXPECT_EQ(row.correct, static_cast<std::uint32_t>(q.m_Choices[0]));
        const Ids expected = row.second.empty() ? Ids{row.first[0], row.first[1]} : Ids{row.first[0], row.second[0]};
        EXPECT_EQ(expected, Wrong(q));
        EXPECT_EQ(row.logId, q.m_LoggingId);
        EXPECT_TRUE(random.Log().empty());
        logIds.insert(q.m_LoggingId);
    }
    // 43 to 69, each once.
    EXPECT_EQ(27u, logIds.size());
    EXPECT_EQ(43u, *logIds.begin());
    EXPECT_EQ(69u, *logIds.rbegin());
}

// With shuffling on, over many draws: each row draws exactly its bags' shuffles, its
// fixed pictures come without a draw, the wrong pictures are the row's candidates, never
// the right one and never the same twice, and every candidate turns up in its slot.
TEST_F(A2QuestionDataTest, EachRowDrawsItsWrongPicturesFromItsOwnCandidates) {
    SetShuffling(true);
    for (const Row& row : kRows) {
        SCOPED_TRACE(testing::Message() << "question " << row.id);
        std::set<std::uint32_t> seenFirst, seenSecond;
        for (int play = 0; play < 200; ++play) {
            random.ClearLog();
            const A2QuestionData q(row.id);
            ASSERT_EQ(BoundsOf(row), random.Bounds());
            const std::uint32_t w1 = q.m_Choices[1], w2 = q.m_Choices[2];
            ASSERT_NE(w1, w2);
            ASSERT_NE(row.correct, w1);
            ASSERT_NE(row.correct, w2);
            seenFirst.insert(w1);
            seenSecond.insert(w2);
        }
        if (row.fixed) {
            EXPECT_EQ((std::set<std::uint32_t>{row.first[0]}), seenFirst);
            EXPECT_EQ((std::set<std::uint32_t>{row.first[1]}), seenSecond);
        } else if (row.second.empty()) {
            const std::set<std::uint32_t> all(row.first.begin(), row.first.end());
            EXPECT_EQ(all, seenFirst);
            EXPECT_EQ(all, seenSecond);
        } else {
            EXPECT_EQ(std::set<std::uint32_t>(row.first.begin(), row.first.end()), seenFirst);
            EXPECT_EQ(std::set<std::uint32_t>(row.second.begin(), row.second.end()), seenSecond);
        }
    }
}

// One scripted shuffle each way: question 2's bag [8, 0, 1] with draws 1 then 0 becomes
// [1, 0, 8]; question 21's first bag [9, 10, 11] with 0, 2 becomes [10, 9, 11] and its
// second [22, 23] with 0 becomes [23, 22]; question 26's [30, 31, 32] with 0, 2 becomes
// [31, 30, 32] and its second bag, 24 alone, draws nothing.
TEST_F(A2QuestionDataTest, ScriptedDrawsPickTheShuffledBagsFirstEntries) {
    const struct {
        std::uint32_t id;
        Ids script, wrong;
    } cases[] = {{2, {1, 0}, {1, 0}}, {21, {0, 2, 0}, {10, 23}}, {26, {0, 2}, {31, 24}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "question " << c.id);
        random.Push(c.script);
        EXPECT_EQ(c.wrong, Wrong(A2QuestionData(c.id)));
        EXPECT_EQ(0u, random.Pending());
    }
}

// Ids past the table ask question 0 and keep their own id; the fixed pictures of 0 and 1
// stay when their wrong answers are asked for again.
TEST_F(A2QuestionDataTest, IdsPastTheTableAskTheFirstQuestion) {
    for (std::uint32_t id : {27u, 28u, 1000u}) {
        SCOPED_TRACE(id);
        random.ClearLog();
        const A2QuestionData q(id);
        EXPECT_EQ(id, static_cast<std::uint32_t>(q.m_QuestionId));
        EXPECT_EQ((Ids{0, 8, 2}), (Ids{q.m_Choices[0], q.m_Choices[1], q.m_Choices[2]}));
        EXPECT_EQ("PKMT0074", q.m_CategoryVo);
        EXPECT_EQ("PKMT0081", q.m_QuestionVo);
        EXPECT_EQ("PKMT0115", q.m_AnswerVo);
        EXPECT_EQ(43u, q.m_LoggingId);
        EXPECT_TRUE(random.Log().empty());
    }
    for (std::uint32_t id : {0u, 1u, 27u}) {
        A2QuestionData q(id);
        const Ids before = Wrong(q);
        q.GetWrongAnswers(2, static_cast<game::A2QuestionId::QuestionIdEnum>(id));
        EXPECT_EQ(before, Wrong(q)) << id;
    }
}

// The 33 pictures with the pupil's line for each; values past the table name the first.
TEST_F(A2QuestionDataTest, EveryChoiceHasItsPictureAndLine) {
    const struct {
        const char *picture, *vo;
    } choices[] = {
        {"nest", "PKQN0099"},         {"TreeRoot", "PKQN0100"},      {"Burrow", "PKQN0101"},
        {"TreeDen", "PKQN0102"},      {"GroundDen", "PKQN0103"},     {"LakeMarsh", "PKQN0104"},
        {"SkunkDen", "PKQN0105"},     {"UndergroundSoil", "PKQN0106"}, {"Lodge", "PKQN0107"},
        {"GroceryStore", "PKPR0054"}, {"HardwareStore", "PKPR0055"}, {"Bakery", "PKPR0056"},
        {"Bicycle", "PKPR0063"},      {"Bus", "PKPR0064"},           {"Subway", "PKPR0065"},
        {"Library", "PKPR0057"},      {"DogPark", "PKPR0058"},       {"Museum", "PKPR0059"},
        {"TrafficLight", "PKPR0066"}, {"StopSign", "PKPR0067"},      {"CrossWalk", "PKPR0070"},
        {"School", "PKPR0060"},       {"FireStation", "PKPR0061"},   {"Hospital", "PKPR0062"},
        {"Sidewalk", "PKPR0069"},     {"Crosswalk", "PKPR0070"},     {"Street", "PKPR0071"},
        {"Boat", "PKPR0210"},         {"Tractor", "PKPR0211"},       {"Plane", "PKPR0212"},
        {"Flag", "PKPR0213"},         {"StreetLamp", "PKPR0214"},    {"ParkingMeter", "PKPR0215"},
    };
    ASSERT_EQ(static_cast<std::size_t>(A2AnswerChoice::eCount), sizeof(choices) / sizeof(choices[0]));
    for (std::uint32_t c = 0; c < A2AnswerChoice::eCount; ++c) {
        SCOPED_TRACE(c);
        EXPECT_STREQ(choices[c].picture, A2AnswerChoice::GetPicture(static_cast<A2AnswerChoice::AnswerChoiceID>(c)));
        EXPECT_STREQ(choices[c].vo, A2AnswerChoice::GetVo(static_cast<A2AnswerChoice::AnswerChoiceID>(c)));
    }
    for (std::uint32_t c : {33u, 100u, 0xFFFFFFFFu}) {
        EXPECT_STREQ("nest", A2AnswerChoice::GetPicture(static_cast<A2AnswerChoice::AnswerChoiceID>(c)));
        EXPECT_STREQ("PKQN0099", A2AnswerChoice::GetVo(static_cast<A2AnswerChoice::AnswerChoiceID>(c)));
    }
}

// The theme-wide draw: which groups go into the bag by theme and flag, the right picture
// left out, shuffling off so the bag's order is the ascending one. A bag without enough
// values changes nothing (the empty bag's stand-in value would show the first picture,
// which may be the right one).
TEST_F(A2QuestionDataTest, ThemeWideDrawTakesWholeGroupsAndNeverShowsAnEmptyBagsValue) {
    SetShuffling(false);
    const struct {
        std::uint32_t theme;
        bool otherThemes;
        std::uint32_t correct;
        Ids wrong; // after a count-2 draw from a record showing 0, 8, 2
    } cases[] = {
        {0, false, 4, {0, 1}},   // the park: animal homes
        {0, false, 0, {1, 2}},   // ... without the right one
        {1, false, 9, {10, 11}}, // the city: the town
        {0, true, 9, {10, 11}},  // the park's other themes: the town
        {1, true, 0, {1, 2}},    // the city's other themes: animal homes
        {2, true, 4, {0, 1}},    // the dig's other themes: both
        {2, false, 4, {8, 2}},   // the dig's own: an empty bag, nothing changes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "theme " << c.theme << (c.otherThemes ? ", other themes" : ""));
        kit.Manager().Story().m_Theme = c.theme;
        A2QuestionData q(0);
        q.m_Choices[0] = static_cast<A2AnswerChoice::AnswerChoiceID>(c.correct);
        q.GetRandomWrongAnswer(2, c.otherThemes, 1);
        EXPECT_EQ(c.wrong, Wrong(q));
    }

    // Count 1 writes the slot only; count 0 writes nothing; an empty bag writes no slot.
    kit.Manager().Story().m_Theme = 1;
    A2QuestionData q(0);
    q.GetRandomWrongAnswer(1, false, 2);
    EXPECT_EQ((Ids{8, 9}), Wrong(q));
    q.GetRandomWrongAnswer(0, true, 1);
    EXPECT_EQ((Ids{8, 9}), Wrong(q));
    kit.Manager().Story().m_Theme = 2;
    kit.Debug().Clear();
    q.GetRandomWrongAnswer(1, false, 1);
    EXPECT_EQ((Ids{8, 9}), Wrong(q));
    EXPECT_TRUE(kit.Debug().Contains("GetRandomWrongAnswer"));
}

// Shuffled, the theme-wide draw gives two different animal homes, never the right one.
TEST_F(A2QuestionDataTest, ThemeWideDrawShuffledStaysInItsGroup) {
    SetShuffling(true);
    kit.Manager().Story().m_Theme = 0;
    std::set<std::uint32_t> seen;
    for (int play = 0; play < 200; ++play) {
        A2QuestionData q(0);
        q.m_Choices[0] = A2AnswerChoice::eGroundDen;
        random.ClearLog();
        q.GetRandomWrongAnswer(2, false, 1);
        ASSERT_EQ((Ids{2, 3, 4, 5, 6, 7, 8}), random.Bounds());
        ASSERT_NE(q.m_Choices[1], q.m_Choices[2]);
        for (std::uint32_t w : Wrong(q)) {
            ASSERT_LE(w, 8u);
            ASSERT_NE(4u, w);
            seen.insert(w);
        }
    }
    EXPECT_EQ((std::set<std::uint32_t>{0, 1, 2, 3, 5, 6, 7, 8}), seen);
}

} // namespace
