// The word list drill over the device's list: states, the order and its resumption,
// progress rebuilt for a changed list, and words mastered on the device.
#include <set>

#include <gtest/gtest.h>

#include "framework/curriculum/CYO.h"
#include "platform/cyo/CCyo.h"
#include "tests/framework/curriculum/CurriculumFolder.h"
#include "tests/support/CyoProgressWriter.h"
#include "tests/support/DebugCapture.h"

namespace {

using mwfw::CYO;
using mwfw::CYOStoreData;
using testsupport::CyoListWriter;

const char* const kId = "SPELL-WEEK-3";

// Six words, none mastered, two correct answers to master one.
CyoListWriter SixWords(const std::string& id = kId) {
    // Slot 0 of the device's lists is the one the word drill reads; the math facts live in slot 2.
    // The last argument of List is the number of correct answers that masters a word, which CYO
    // hands back as its completion parameter.
    CyoListWriter lists;
    lists.List(0, id, 2);
    for (const char* w : {"cat", "dog", "bird", "fish", "horse", "sheep"}) lists.Entry(w, std::string("PKCW_") + w);
    return lists;
}

// Every call moves the drill on, so a helper call of n draws also changes the position and
// possibly the bag's order.
std::vector<std::uint32_t> Draw(CYO& cyo, int n) {
    std::vector<std::uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(cyo.GetNextWordData().m_Index);
    return out;
}

// Reads the order straight from the bag without drawing, so a test can compare it with later draws
// and leave the position alone.
std::vector<std::uint32_t> BagOrder(const CYO& cyo) {
    std::vector<std::uint32_t> out;
    for (const CYOStoreData& r : cyo.GetBag().GetItems()) out.push_back(r.m_Index);
    return out;
}

class CYOTest : public ::testing::Test {
protected:
    cyotest::CurriculumFolder m_folder;
};

TEST_F(CYOTest, WithoutAWordListThereIsNothingToDrill) {
    const CyoListWriter onlyMathFacts = CyoListWriter().List(2, "MATH", 1).Entry("1.1");
    // The null case has to come first: it runs while no lists file exists, and the file written
    // for the second case stays in the folder. That second file is present but has no list in slot
    // 0, which must end in the same state.
    for (const CyoListWriter* lists : {static_cast<const CyoListWriter*>(nullptr), &onlyMathFacts}) {
        if (lists) m_folder.WriteLists(*lists);
        CYO cyo(kId, 5, 1);
        EXPECT_EQ(CYO::kNoList, cyo.GetState());
        EXPECT_FALSE(cyo.CYOFileAvailable());
        EXPECT_EQ(0u, cyo.GetCompletionParam());
        EXPECT_EQ(0u, cyo.GetWordCount());
        EXPECT_TRUE(cyo.GetWords().empty());
        // Drawing without a list still returns a record, with index 0. Index 0 is also the first
        // word of a real list, so callers have to tell the two apart by the state.
        EXPECT_EQ(0u, cyo.GetNextWordData().m_Index);
    }
}

TEST_F(CYOTest, MasteredListsNeedNoDrill) {
    struct Case {
        const char* name;
        CyoListWriter lists;
    };
    // A word is left to drill only while its device status is 0. With statuses 1 and 7 nothing is
    // left, and a list without words is finished for the same reason.
    const Case cases[] = {
        {"no words", CyoListWriter().List(0, kId, 2)},
        {"all mastered", CyoListWriter().List(0, kId, 2).Entry("cat", "a", 1).Entry("dog", "b", 1)},
        {"other device statuses count as done", CyoListWriter().List(0, kId, 2).Entry("cat", "a", 1).Entry("dog", "b", 7)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.WriteLists(c.lists);
        // Seed 1234 and position 3 stand for values kept from an earlier run. Both must come back
        // as 0, because a finished list has no order to resume.
        CYO cyo(kId, 1234, 3);
        EXPECT_EQ(CYO::kAllMastered, cyo.GetState());
        EXPECT_TRUE(cyo.WordListMastered());
        EXPECT_EQ(0u, cyo.GetSeed());
        EXPECT_EQ(0u, cyo.GetPosition());
        // The progress file is written for a drill that can run, so a finished list leaves the
        // folder untouched.
        EXPECT_FALSE(testsupport::FileExists(m_folder.ProgressPath()));
    }
}

TEST_F(CYOTest, FirstRunMakesAnOrderAndStoresTheProgress) {
    m_folder.WriteLists(SixWords());
    CYO cyo("", 0, 0);
    ASSERT_EQ(CYO::kReady, cyo.GetState());
    EXPECT_TRUE(cyo.WasReset());
    EXPECT_NE(0u, cyo.GetSeed());
    EXPECT_EQ(0u, cyo.GetPosition());
    EXPECT_EQ(kId, cyo.GetID());
    EXPECT_EQ(2u, cyo.GetCompletionParam());
    ASSERT_EQ(6u, cyo.GetWords().size());
    EXPECT_EQ("horse", cyo.GetWords()[4].GetWord());
    EXPECT_EQ("PKCW_horse", cyo.GetWords()[4].GetAudioName());
    // The file is exactly one fixed-size record per word, six here, with no room for a header. A
    // change to the record's size or a header would break this count.
    EXPECT_EQ(6u * CYOStoreData::kSize, testsupport::ReadFileBytes(m_folder.ProgressPath()).size());

    // Each word once per pass, in the bag's order.
    const std::vector<std::uint32_t> order = BagOrder(cyo);
    const std::vector<std::uint32_t> drawn = Draw(cyo, 6);
    EXPECT_EQ(order, drawn);
    // Comparing with the bag alone would also pass if the bag held a word twice; six distinct
    // indices rule that out.
    EXPECT_EQ(6u, std::set<std::uint32_t>(drawn.begin(), drawn.end()).size());
    EXPECT_EQ(6u, cyo.GetPosition());
    // Drawing the last word does not clear it: it stays current until the next draw, so it can
    // still be answered at position 6.
    EXPECT_EQ(drawn.back(), cyo.GetCurrentWord().m_Index);
}

TEST_F(CYOTest, AStoredSeedResumesTheOrderAtItsPosition) {
    m_folder.WriteLists(SixWords());
    std::vector<std::uint32_t> order;
    std::uint32_t seed = 0, position = 0;
    {
        // The first drill is gone before the second is made, so the second has nothing but the
        // stored file, the seed and the position to work from.
        CYO first(kId, 0, 0);
        order = BagOrder(first);
        Draw(first, 2);
        seed = first.GetSeed();
        position = first.GetPosition();
    }
    ASSERT_EQ(2u, position);
    CYO again(kId, seed, position);
    ASSERT_EQ(CYO::kReady, again.GetState());
    EXPECT_FALSE(again.WasReset());
    EXPECT_EQ(seed, again.GetSeed());
    EXPECT_EQ(order, BagOrder(again));
    // Position 2 means two words are already drawn, so the next four draws are entries 2 to 5 of
    // the same order and neither of the first two comes back early.
    EXPECT_EQ(std::vector<std::uint32_t>(order.begin() + 2, order.end()), Draw(again, 4));
}

TEST_F(CYOTest, AChangedListStartsANewOrder) {
    struct Case {
        const char* name;
        std::string id;     // given to the second run
        CyoListWriter list; // the device's list for the second run
    };
    const Case cases[] = {
        {"another list id kept by the caller", "SPELL-WEEK-2", SixWords()},
        {"the device's list has another id", kId, SixWords("SPELL-WEEK-4")},
        {"a word changed", kId,
         CyoListWriter().List(0, kId, 2).Entry("cat", "PKCW_cat").Entry("dig", "PKCW_dog").Entry("bird", "PKCW_bird")
             .Entry("fish", "PKCW_fish").Entry("horse", "PKCW_horse").Entry("sheep", "PKCW_sheep")},
        {"a word mastered on the device", kId,
         CyoListWriter().List(0, kId, 2).Entry("cat", "PKCW_cat").Entry("dog", "PKCW_dog", 1).Entry("bird", "PKCW_bird")
             .Entry("fish", "PKCW_fish").Entry("horse", "PKCW_horse").Entry("sheep", "PKCW_sheep")},
        {"a word more", kId, SixWords().Entry("goat", "PKCW_goat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The progress and its backup both go, so that no case picks up the records left by the
        // one before it.
        std::remove(m_folder.ProgressPath().c_str());
        std::remove((m_folder.ProgressPath() + ".bak").c_str());
        m_folder.WriteLists(SixWords());
        std::uint32_t position = 0;
        {
            CYO first(kId, 0, 0);
            Draw(first, 3);
            // One correct answer of the two needed: word 0 gets a count of 1 but is not mastered.
            // A count of 0 in the second run then proves that the records were rebuilt and not
            // carried over.
            ASSERT_TRUE(first.WordSpelledCorrectlyByIndex(0));
            position = first.GetPosition();
        }
        m_folder.WriteLists(c.list);
        // A resumed drill keeps the seed it was given, so 777 and position 3 would survive if the
        // change went unnoticed. The device's list was rewritten first because the drill compares
        // it with the stored progress while it is constructed.
        CYO again(c.id, 777, position);
        ASSERT_EQ(CYO::kReady, again.GetState());
        EXPECT_TRUE(again.WasReset());
        EXPECT_EQ(0u, again.GetPosition());
        EXPECT_NE(777u, again.GetSeed());
        EXPECT_EQ(0u, again.GetProgress().GetWordCACount(0)) << "progress rebuilt";
        // The expected size follows the new list: seven records once "goat" is added, six in the
        // other cases.
        EXPECT_EQ(again.GetWords().size() * CYOStoreData::kSize,
                  testsupport::ReadFileBytes(m_folder.ProgressPath()).size());
    }
}

TEST_F(CYOTest, ANewOrderCountsItsFirstWordFromTheNextDraw) {
    m_folder.WriteLists(SixWords());
    CYO cyo(kId, 0, 0);
    Draw(cyo, 6);
    ASSERT_EQ(6u, cyo.GetPosition());
    // The bag is empty after six draws, so the seventh has to make a new order before it can
    // return a word.
    const std::uint32_t first = cyo.GetNextWordData().m_Index;
    // The first draw of a new order sets the position to 0 although the bag has already given out
    // one word; the draw after it gives 1. In a first order the position equals the number of
    // draws instead, as the 6 above shows.
    EXPECT_EQ(0u, cyo.GetPosition());
    EXPECT_EQ(BagOrder(cyo)[0], first);
    EXPECT_EQ(1u, cyo.GetBag().GetDrawn());
    cyo.GetNextWordData();
    EXPECT_EQ(1u, cyo.GetPosition());
}

TEST_F(CYOTest, CorrectAnswersMasterWordsOnTheDevice) {
    m_folder.WriteLists(SixWords());
    std::uint32_t seed = 0, position = 0, word = 0;
    {
        CYO cyo(kId, 0, 0);
        word = cyo.GetNextWordData().m_Index;
        EXPECT_TRUE(cyo.CurrWordSpelledCorrectly());
        EXPECT_EQ(0u, Wyx::CCyo(0).GetStatus(word));
        // The first answer brought the count to 1 and left the device at 0. This one reaches the
        // completion parameter of 2, and that is the moment status 1 is written to the device.
        EXPECT_TRUE(cyo.WordSpelledCorrectlyByIndex(word));
        EXPECT_EQ(1u, Wyx::CCyo(0).GetStatus(word)) << "mastered on the device";
        // A further correct answer is accepted, but the count stops at the completion parameter:
        // three answers leave it at 2.
        EXPECT_TRUE(cyo.WordSpelledCorrectlyByIndex(word));
        EXPECT_EQ(2u, cyo.GetProgress().GetWordCACount(word));
        // The mastered status is held in the progress record as well as on the device. The next
        // start compares the two, and a difference would discard the progress.
        EXPECT_EQ(1u, cyo.GetProgress().GetRecords()[word].m_Status);

        testsupport::DebugCapture debug;
        // Six words have indices 0 to 5, so 6 is the first one out of range; it is refused with a
        // message and changes no record.
        EXPECT_FALSE(cyo.WordSpelledCorrectlyByIndex(6));
        EXPECT_TRUE(debug.Contains("No word at index 6"));
        seed = cyo.GetSeed();
        position = cyo.GetPosition();
    }
    // The stored progress matches the device's statuses: nothing is rebuilt.
    CYO again(kId, seed, position);
    EXPECT_FALSE(again.WasReset());
    EXPECT_EQ(2u, again.GetProgress().GetWordCACount(word));
    EXPECT_EQ(1u, again.GetWords()[word].m_Status);
}

TEST_F(CYOTest, LongWordsAreKeptToTheirFirstFifteenBytes) {
    // The first word has exactly 15 letters and fills its field with no room for a terminator. The
    // second has 21 letters and is cut to 15, and its audio name of 130 characters is cut to 100.
    m_folder.WriteLists(CyoListWriter()
                            .List(0, kId, 1)
                            .Entry("extraordinarily", "PK_15")
                            .Entry("incomprehensibilities", std::string(130, 'x'))
                            .Entry("cat", "PK_cat")
                            .Entry("dog", "PK_dog")
                            .Entry("emu", "PK_emu"));
    std::uint32_t seed = 0;
    {
        CYO cyo(kId, 0, 0);
        ASSERT_EQ(CYO::kReady, cyo.GetState());
        EXPECT_EQ("extraordinarily", cyo.GetWords()[0].GetWord());
        EXPECT_EQ("incomprehensibi", cyo.GetWords()[1].GetWord());
        EXPECT_EQ(std::string(100, 'x'), cyo.GetWords()[1].GetAudioName());
        seed = cyo.GetSeed();
    }
    CYO again(kId, seed, 1);
    // If the full 21-letter word were compared with the 15 bytes that are kept, they would differ
    // at each start and the progress would be lost every time.
    EXPECT_FALSE(again.WasReset()) << "unterminated words compare equal";
}

TEST_F(CYOTest, WithoutAPlayerTheProgressCannotBeStored) {
    m_folder.WriteLists(SixWords());
    // The list is in the title folder and can be read for either player number; it is the progress
    // that has no place to go. The state is therefore kStoreFailed and not kNoList.
    for (int player : {-1, 3}) {
        SCOPED_TRACE(player);
        m_folder.SetPlayer(player);
        CYO cyo(kId, 0, 0);
        EXPECT_EQ(CYO::kStoreFailed, cyo.GetState());
        testsupport::DebugCapture debug;
        // A failed store leaves nothing to draw from, although the device's list has six words.
        EXPECT_EQ(0u, cyo.GetNextWordData().m_Index);
        EXPECT_TRUE(debug.Contains("CYO::GetNextWordData: No words to draw"));
        EXPECT_FALSE(testsupport::FileExists(m_folder.ProgressPath()));
    }
}

} // namespace
