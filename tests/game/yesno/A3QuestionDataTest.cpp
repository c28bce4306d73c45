// The yes-or-no question sets: the fixed rows, and the drawing sets' draws, pairs,
// fallbacks and answer lines, with the candidate lists' shuffling off (so each list
// hands out its first candidate) and every draw scripted; then, with shuffling on,
// that each candidate can come first and that an avoided one never does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/RandomExhaustiveBase.h"
#include "game/activities/yesno/A3QuestionData.h"
#include "game/scenes/GameSceneManager.h"
#include "tests/support/ScriptedRandom.h"

namespace {

using game::A3QuestionData;

struct Expected {
    std::vector<std::string> items;
    const char* question;
    bool yes;
    std::uint32_t loggingId;
    const char* answerVo;
};

void ExpectRecord(const Expected& e, const A3QuestionData& data) {
    ASSERT_LE(e.items.size(), 3u);
    EXPECT_EQ(e.items.size(), data.m_NumItems);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(i < e.items.size() ? e.items[i] : "", data.m_Items[i]) << "item " << i;
    EXPECT_EQ(e.question, data.m_QuestionVo);
    EXPECT_EQ(e.yes, data.m_AnswerYes);
    EXPECT_EQ(e.loggingId, data.m_LoggingId);
    EXPECT_EQ(e.answerVo, data.m_AnswerVo);
}

// The game's scene manager, installed as the title installs it (for the level), and the
// shuffle switch off; both put back afterwards.
class A3QuestionDataTest : public ::testing::Test {
protected:
    A3QuestionDataTest() {
        mwfw::SceneManager::sm_pInstance = &scenes;
        mw::RandomExhaustiveBase::SetAllShufflingEnabled(false);
    }
    ~A3QuestionDataTest() override {
        mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
        mwfw::SceneManager::sm_pInstance = nullptr;
    }

    void SetLevel(std::uint32_t level) { scenes.Story().m_Level = level; }

    game::GameSceneManager scenes;
    testsupport::ScriptedRandom random;
};

TEST_F(A3QuestionDataTest, FixedSetsShowTheirRowsWithoutDrawingAndAvoidNothing) {
    const struct {
        unsigned long set;
        Expected e;
    } rows[] = {
        {0, {{"Milk"}, "PKMT0008", true, 1, ""}},
        {1, {{"JuiceBottle"}, "PKMT0009", true, 1, ""}},
        {2, {{"AppleCore"}, "PKMT0010", false, 2, ""}},
        {3, {{"CandyWrapper"}, "PKMT0011", false, 3, ""}},
        {4, {{"Milk", "Paperbag", "SodaCan"}, "PKMT0012", true, 12, ""}},
        {5, {{"CandyWrapper", "Feather"}, "PKMT0013", false, 13, ""}},
        {6, {{"CarrotTop", "BananaPeel"}, "PKMT0014", false, 14, ""}},
        {7, {{"KetchupBottle", "CerealBox", "Milk"}, "PKMT0012", true, 23, ""}},
        {8, {{"BicycleTire", "RuinedCap"}, "PKMT0013", false, 24, ""}},
        {9, {{"CarrotTop", "OrangePeel", "EggShells"}, "PKMT0014", false, 25, ""}},
        {10, {{"Map"}, "PKMT0018", true, 109, ""}},
        {11, {{"LeafFossil2"}, "PKMT0205", true, 110, "PKMT0051"}},
        // Past the last set: set 1's question.
        {20, {{"JuiceBottle"}, "PKMT0009", true, 1, ""}},
        {4000000000ul, {{"JuiceBottle"}, "PKMT0009", true, 1, ""}},
    };
    SetLevel(1);
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "set " << row.set);
        random.ClearLog();
        // The first item of a row is never left out for being avoided.
        const A3QuestionData data(row.set, row.e.items[0], "Milk");
        ExpectRecord(row.e, data);
        EXPECT_EQ(static_cast<std::uint32_t>(row.set), data.m_QuestionSet);
        EXPECT_TRUE(random.Log().empty());
    }
}

TEST_F(A3QuestionDataTest, TheDigsFixedQuestionThanksByLevel) {
    const struct {
        std::uint32_t level;
        const char* line;
    } rows[] = {{1, "PKMT0051"}, {2, "PKMT0052"}, {3, "PKMT0053"}, {0, "PKMT0051"}, {4, "PKMT0051"}};
    for (const auto& row : rows) {
        SetLevel(row.level);
        EXPECT_EQ(row.line, A3QuestionData(11, "", "").m_AnswerVo) << "level " << row.level;
    }
}

struct DrawCase {
    unsigned long set;
    std::vector<std::uint32_t> draws; // the set's own draws, in order
    std::string avoidA, avoidB;
    Expected e;
};

void RunDrawCases(testsupport::ScriptedRandom& random, const std::vector<DrawCase>& cases) {
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "set " << c.set << ", draws " << testing::PrintToString(c.draws)
                                        << ", avoiding \"" << c.avoidA << "\" \"" << c.avoidB << "\"");
        random.ClearLog();
        random.ClearScript();
        random.Push(c.draws);
        const A3QuestionData data(c.set, c.avoidA, c.avoidB);
        ExpectRecord(c.e, data);
        EXPECT_EQ(c.draws, random.Values());
        EXPECT_EQ(0u, random.Pending());
    }
}

// Set 12: yes (1 of 2), then the question (of 3), and for "PKMT0250" answered no a
// further draw of 2 between teeth and bones.
TEST_F(A3QuestionDataTest, FossilKindSetDrawsAnswerQuestionAndPairThenFallsBack) {
    RunDrawCases(random, {
        {12, {1, 0}, "", "", {{"LeafFossil1"}, "PKMT0250", true, 4, "PKMT0055"}},
        {12, {0, 0, 1}, "", "", {{"ToothFossil1"}, "PKMT0250", false, 4, "PKMT0054"}},
        {12, {0, 0, 0}, "", "", {{"BoneFossil1"}, "PKMT0250", false, 4, "PKMT0056"}},
        {12, {0, 1}, "", "", {{"LeafFossil1"}, "PKMT0027", false, 5, "PKMT0055"}},
        {12, {0, 2}, "", "", {{"LeafFossil1"}, "PKMT0027", false, 5, "PKMT0055"}},
        {12, {1, 1}, "", "", {{"ToothFossil1"}, "PKMT0027", true, 5, "PKMT0054"}},
        {12, {1, 2}, "", "", {{"BoneFossil1"}, "PKMT0027", true, 5, "PKMT0056"}},
        // One of a pair avoided: the other.
        {12, {1, 0}, "LeafFossil1", "", {{"LeafFossil2"}, "PKMT0250", true, 4, "PKMT0055"}},
        {12, {1, 2}, "Milk", "BoneFossil1", {{"BoneFossil2"}, "PKMT0027", true, 5, "PKMT0056"}},
        // Both leaves avoided: a tooth, asked with the other question, answered yes.
        {12, {1, 0}, "LeafFossil1", "LeafFossil2", {{"ToothFossil2"}, "PKMT0027", true, 5, "PKMT0054"}},
        {12, {0, 1}, "LeafFossil2", "LeafFossil1", {{"ToothFossil2"}, "PKMT0027", true, 5, "PKMT0054"}},
        // The teeth's and bones' fallbacks keep question and answer.
        {12, {1, 1}, "ToothFossil1", "ToothFossil2", {{"BoneFossil1"}, "PKMT0027", true, 5, "PKMT0056"}},
        {12, {0, 0, 0}, "BoneFossil1", "BoneFossil2", {{"ToothFossil2"}, "PKMT0250", false, 4, "PKMT0054"}},
    });
}

// Sets 13, 16, 18: yes, then q (both of 2); q 1 asks the first question, and the first
// pair shows when the answer is yes to it or no to the second. A fallback belongs to the
// other pair, so it turns the answer round.
TEST_F(A3QuestionDataTest, BodyPartSetsPickQuestionAndPairAndTurnTheAnswerOnAFallback) {
    RunDrawCases(random, {
        {13, {1, 1}, "", "", {{"DinoSkull1"}, "PKMT0019", true, 6, "PKMT0063"}},
        {13, {0, 1}, "", "", {{"DinoLeg1"}, "PKMT0019", false, 6, "PKMT0068"}},
        {13, {1, 0}, "", "", {{"DinoLeg1"}, "PKMT0020", true, 7, "PKMT0068"}},
        {13, {0, 0}, "", "", {{"DinoSkull1"}, "PKMT0020", false, 7, "PKMT0063"}},
        {13, {1, 1}, "DinoSkull1", "", {{"DinoSkull2"}, "PKMT0019", true, 6, "PKMT0063"}},
        {13, {1, 1}, "DinoSkull1", "DinoSkull2", {{"DinoLeg1"}, "PKMT0019", false, 6, "PKMT0068"}},
        {13, {1, 0}, "DinoLeg2", "DinoLeg1", {{"DinoSkull2"}, "PKMT0020", false, 7, "PKMT0063"}},
        {16, {1, 1}, "", "", {{"DinoTail1"}, "PKMT0021", true, 17, "PKMT0065"}},
        {16, {1, 0}, "", "", {{"DinoRib1"}, "PKMT0022", true, 18, "PKMT0066"}},
        {16, {0, 0}, "DinoTail1", "DinoTail2", {{"DinoRib1"}, "PKMT0022", true, 18, "PKMT0066"}},
        {16, {0, 1}, "DinoRib1", "DinoRib2", {{"DinoTail2"}, "PKMT0021", true, 17, "PKMT0065"}},
        {18, {1, 1}, "", "", {{"DinoNeck1"}, "PKMT0023", true, 27, "PKMT0067"}},
        {18, {1, 0}, "", "", {{"DinoLeg1"}, "PKMT0020", true, 28, "PKMT0068"}},
        {18, {0, 1}, "DinoLeg1", "DinoLeg2", {{"DinoNeck2"}, "PKMT0023", true, 27, "PKMT0067"}},
        {18, {0, 0}, "DinoNeck1", "DinoNeck2", {{"DinoLeg1"}, "PKMT0020", true, 28, "PKMT0068"}},
    });
}

// Set 14 draws one of four traces until one is not avoided; set 15 shows a leaf (no), or
// with both avoided a footprint (yes); sets 17 and 19 take the first candidate not avoided.
TEST_F(A3QuestionDataTest, TraceAndListSetsSkipAvoidedItems) {
    RunDrawCases(random, {
        {14, {0}, "", "", {{"FootprintFossil1"}, "PKMT0028", true, 15, "PKMT0057"}},
        {14, {1}, "", "", {{"FootprintFossil2"}, "PKMT0028", true, 15, "PKMT0057"}},
        {14, {2}, "", "", {{"NestFossil"}, "PKMT0028", true, 15, "PKMT0058"}},
        {14, {3}, "", "", {{"EggFossil"}, "PKMT0028", true, 15, "PKMT0059"}},
        {14, {0, 1, 0, 3}, "FootprintFossil1", "FootprintFossil2", {{"EggFossil"}, "PKMT0028", true, 15, "PKMT0059"}},
        {15, {}, "", "", {{"LeafFossil1"}, "PKMT0028", false, 15, "PKMT0060"}},
        {15, {}, "LeafFossil1", "NestFossil", {{"LeafFossil2"}, "PKMT0028", false, 15, "PKMT0060"}},
        {15, {}, "LeafFossil1", "LeafFossil2", {{"FootprintFossil2"}, "PKMT0028", true, 15, "PKMT0057"}},
        {17, {}, "", "", {{"ToothFossil1"}, "PKMT0029", true, 26, "PKMT0061"}},
        {17, {}, "ToothFossil1", "ToothFossil2", {{"BoneFossil1"}, "PKMT0029", true, 26, "PKMT0061"}},
        {19, {}, "", "", {{"Feather"}, "PKMT0029", false, 26, "PKMT0062"}},
        {19, {}, "Feather", "CarrotTop", {{"BananaPeel"}, "PKMT0029", false, 26, "PKMT0062"}},
    });
}

// The draws that make the shuffle (forward Fisher-Yates over count entries) bring entry k
// to the front: every entry stays where it is but k, which swaps with the first.
std::vector<std::uint32_t> BringToFront(std::uint32_t k, std::uint32_t count) {
    std::vector<std::uint32_t> draws;
    for (std::uint32_t i = 1; i < count; ++i) draws.push_back(i == k ? 0 : i);
    return draws;
}

// With shuffling on, the list's own draws follow the set's, and each candidate of the
// chosen pair or list can come first.
TEST_F(A3QuestionDataTest, ShuffledEveryCandidateCanBeDrawnAfterTheSetsOwnDraws) {
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
    const struct {
        unsigned long set;
        std::vector<std::uint32_t> own;
        std::vector<std::string> candidates;
    } rows[] = {
        {12, {1, 0}, {"LeafFossil1", "LeafFossil2"}},
        {12, {0, 0, 0}, {"BoneFossil1", "BoneFossil2"}},
        {13, {1, 1}, {"DinoSkull1", "DinoSkull2"}},
        {16, {1, 0}, {"DinoRib1", "DinoRib2"}},
        {18, {0, 1}, {"DinoLeg1", "DinoLeg2"}},
        {15, {}, {"LeafFossil1", "LeafFossil2"}},
        {17, {}, {"ToothFossil1", "ToothFossil2", "BoneFossil1", "BoneFossil2", "LeafFossil1", "LeafFossil2",
                  "FootprintFossil1", "FootprintFossil2", "NestFossil", "EggFossil"}},
        {19, {}, {"Feather", "CarrotTop", "BananaPeel"}},
    };
    for (const auto& row : rows) {
        const std::uint32_t count = static_cast<std::uint32_t>(row.candidates.size());
        for (std::uint32_t k = 0; k < count; ++k) {
            SCOPED_TRACE(testing::Message() << "set " << row.set << ", candidate " << k);
            std::vector<std::uint32_t> draws = row.own;
            const std::vector<std::uint32_t> shuffle = BringToFront(k, count);
            draws.insert(draws.end(), shuffle.begin(), shuffle.end());
            random.ClearLog();
            random.ClearScript();
            random.Push(draws);
            const A3QuestionData data(row.set, "", "");
            EXPECT_EQ(row.candidates[k], data.m_Items[0]);
            EXPECT_EQ(draws, random.Values());
            std::vector<std::uint32_t> bounds(row.own.size(), 2);
            if (row.set == 12 && !bounds.empty()) bounds[1] = 3;
            for (std::uint32_t i = 1; i < count; ++i) bounds.push_back(i + 1);
            EXPECT_EQ(bounds, random.Bounds());
        }
    }
}

// Shuffled by the engine's own generator: whatever two items are avoided, sets 17 and 19
// never show one of them.
TEST_F(A3QuestionDataTest, ShuffledListSetsNeverShowAnAvoidedItem) {
    mw::RandomExhaustiveBase::SetAllShufflingEnabled(true);
    const struct {
        unsigned long set;
        std::vector<std::string> items;
    } rows[] = {
        {17, {"ToothFossil1", "ToothFossil2", "BoneFossil1", "BoneFossil2", "LeafFossil1", "LeafFossil2",
              "FootprintFossil1", "FootprintFossil2", "NestFossil", "EggFossil"}},
        {19, {"Feather", "CarrotTop", "BananaPeel"}},
    };
    for (const auto& row : rows) {
        for (const std::string& a : row.items) {
            for (const std::string& b : row.items) {
                for (int run = 0; run < 8; ++run) {
                    const A3QuestionData data(row.set, a, b);
                    EXPECT_NE(a, data.m_Items[0]) << "set " << row.set;
                    EXPECT_NE(b, data.m_Items[0]) << "set " << row.set;
                }
            }
        }
    }
}

} // namespace
