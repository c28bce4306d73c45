// The math-facts curriculum over the device's list: levels read from the values, the
// starting entry, moving up and down, and the activity-log records of level changes.
#include <gtest/gtest.h>

#include "framework/curriculum/MathFactsCYO.h"
#include "framework/log/Logger.h"
#include "platform/cyo/CCyo.h"
#include "tests/framework/curriculum/CurriculumFolder.h"
#include "tests/support/DebugCapture.h"

namespace {

using mwfw::CYOStatus;
using mwfw::MathFactsCYO;
using testsupport::CyoListWriter;

const char* const kId = "MATH-ADD";

// A math-facts list of these values with these device statuses.
CyoListWriter Levels(const std::vector<std::pair<std::string, std::uint32_t>>& entries) {
    // Slot 2 is where MathFactsCYO looks for its list. Each entry's value is the level text, such
    // as "1.2", and its status is written as the raw number so that values other than 0 and 1 can
    // be tried.
    CyoListWriter lists;
    lists.List(2, kId, 1);
    for (const auto& e : entries) lists.Entry(e.first, "", e.second);
    return lists;
}

// Opens the device's list afresh on each call, so it shows what was really written there and not
// what a MathFactsCYO object holds in memory.
std::vector<std::uint32_t> DeviceStatuses() {
    Wyx::CCyo device(2);
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < device.size(); ++i) out.push_back(device.GetStatus(i));
    return out;
}

class MathFactsCYOTest : public ::testing::Test {
protected:
    // The logger is made in the constructor's body because m_folder, a member, is complete by then
    // and has set up the player's paths. The destructor's body likewise runs before m_folder is
    // destroyed, so the logger goes first.
    MathFactsCYOTest() { mwfw::Logger::Create(); }
    ~MathFactsCYOTest() override { mwfw::Logger::Destroy(); }

    cyotest::CurriculumFolder m_folder;
};

TEST_F(MathFactsCYOTest, WithoutAListThereIsNothingToFollow) {
    // The capture must exist before the drill is made, as the messages checked below are written
    // by the constructor.
    testsupport::DebugCapture debug;
    MathFactsCYO cyo;
    EXPECT_EQ(MathFactsCYO::kNoList, cyo.GetState());
    EXPECT_FALSE(cyo.IsFileAvailable());
    EXPECT_EQ(0u, cyo.GetLevelCount());
    EXPECT_TRUE(cyo.GetEntries().empty());
    // With no current entry the level is -1, which keeps it apart from 0, the level of a value
    // that cannot be read.
    EXPECT_EQ(-1, cyo.GetLevel());
    EXPECT_FALSE(cyo.LevelUp());
    EXPECT_FALSE(cyo.LevelDown());
    EXPECT_TRUE(debug.Contains("MathFactsCYO_pf::MathFactsCYO_pf ctor()"));
    EXPECT_TRUE(debug.Contains("  m_bMathFactsCYOFileAvaialble=0"));
}

TEST_F(MathFactsCYOTest, LevelsAreTheFirstAndThirdCharacters) {
    struct Case {
        const char* value;
        std::int32_t level;
        std::int32_t sublevel;
    };
    // Characters 0 and 2 are each read as one digit, and anything else there counts as 0. "12.3"
    // therefore gives level 1 and sublevel 0, since its third character is the dot, and "3.45"
    // gives 3 and 4. A value under three characters gives 0 for both, even when it starts with a
    // digit, as "1." does.
    const Case cases[] = {
        {"1.2", 1, 2}, {"9-0", 9, 0}, {"12.3", 1, 0}, {"3.45", 3, 4}, {"a.b", 0, 0},
        {"2.x", 2, 0}, {"1.", 0, 0},  {"7", 0, 0},    {"x", 0, 0},
    };
    CyoListWriter lists = CyoListWriter().List(2, kId, 1);
    for (const Case& c : cases) lists.Entry(c.value);
    m_folder.WriteLists(lists);
    testsupport::DebugCapture debug;
    MathFactsCYO cyo;
    ASSERT_EQ(sizeof cases / sizeof cases[0], cyo.GetEntries().size());
    for (std::size_t i = 0; i < cyo.GetEntries().size(); ++i) {
        SCOPED_TRACE(cases[i].value);
        EXPECT_EQ(cases[i].value, cyo.GetEntries()[i].value);
        EXPECT_EQ(i, cyo.GetEntries()[i].index);
        EXPECT_EQ(cases[i].level, cyo.GetEntries()[i].level);
        EXPECT_EQ(cases[i].sublevel, cyo.GetEntries()[i].sublevel);
    }
    // Values too short to hold a sublevel are named.
    EXPECT_TRUE(debug.Contains("Value [1.] at index 6 is not a level"));
    EXPECT_TRUE(debug.Contains("Value [x] at index 8 is not a level"));
    EXPECT_TRUE(debug.Contains("   index:0 level:1.2 exists in cyo, mastered:0"));
}

TEST_F(MathFactsCYOTest, StartsAfterTheLastMasteredEntry) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::uint32_t>> entries;
        std::uint32_t current;
        std::int32_t masteredUpTo;
        std::uint32_t state;
    };
    // In each row current is masteredUpTo plus one, where masteredUpTo is the highest index with
    // status 1, or -1 if there is none. For the gap, statuses 0, 1, 0 give 1 and 2, so the
    // unmastered first entry is passed over.
    const Case cases[] = {
        {"none mastered", {{"1.1", 0}, {"1.2", 0}, {"1.3", 0}}, 0, -1, MathFactsCYO::kInProgress},
        {"first two mastered", {{"1.1", 1}, {"1.2", 1}, {"1.3", 0}}, 2, 1, MathFactsCYO::kInProgress},
        {"a gap", {{"1.1", 0}, {"1.2", 1}, {"1.3", 0}}, 2, 1, MathFactsCYO::kInProgress},
        // Other device statuses finish the list but are not mastered entries.
        {"status 2", {{"1.1", 1}, {"1.2", 2}, {"1.3", 2}}, 1, 0, MathFactsCYO::kAllMastered},
        {"status 2 not last", {{"1.1", 2}, {"1.2", 0}}, 0, -1, MathFactsCYO::kInProgress},
        {"all mastered", {{"1.1", 1}, {"1.2", 1}}, 2, 1, MathFactsCYO::kAllMastered},
        {"empty list", {}, 0, -1, MathFactsCYO::kAllMastered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_folder.WriteLists(Levels(c.entries));
        MathFactsCYO cyo;
        EXPECT_EQ(c.state, cyo.GetState());
        EXPECT_EQ(c.current, cyo.GetCurrent());
        EXPECT_EQ(c.masteredUpTo, cyo.GetMasteredUpTo());
    }
}

TEST_F(MathFactsCYOTest, StatusesOfTheDeviceAreReadAsThreeKinds) {
    // 4000000000 fits an unsigned 32-bit status but not a signed one, so a signed conversion on
    // the way would damage it.
    m_folder.WriteLists(Levels({{"1.1", 0}, {"1.2", 1}, {"1.3", 2}, {"1.4", 4000000000u}}));
    MathFactsCYO cyo;
    EXPECT_EQ(CYOStatus::eNotMastered, cyo.GetStatus(0));
    EXPECT_EQ(CYOStatus::eMastered, cyo.GetStatus(1));
    EXPECT_EQ(CYOStatus::eOther, cyo.GetStatus(2));
    EXPECT_EQ(CYOStatus::eOther, cyo.GetStatus(3));
    // Only the two known statuses reach the device.
    cyo.SetStatus(0, CYOStatus::eOther);
    cyo.SetStatus(2, CYOStatus::eNotMastered);
    // Entry 0 keeps its 0 because eOther is not written, entry 2 goes from 2 to 0, and the
    // untouched entry 3 keeps its large value exactly.
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 0, 4000000000u}), DeviceStatuses());
}

TEST_F(MathFactsCYOTest, LevelDownMovesBackWithoutChangingStatuses) {
    m_folder.WriteLists(Levels({{"1.1", 1}, {"1.2", 1}, {"2.1", 0}}));
    MathFactsCYO cyo;
    ASSERT_EQ(2u, cyo.GetCurrent());
    EXPECT_EQ(2, cyo.GetLevel());
    EXPECT_EQ(1, cyo.GetSublevel());
    ASSERT_TRUE(cyo.LevelDown());
    EXPECT_EQ(1u, cyo.GetCurrent());
    EXPECT_EQ("1.2", cyo.GetCurrentValue());
    // Going down moves the current index and nothing else. As the statuses stay 1, 1, 0, a new
    // object made now would start at index 2 again.
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 0}), DeviceStatuses());
    ASSERT_TRUE(cyo.LevelDown());
    testsupport::DebugCapture debug;
    EXPECT_FALSE(cyo.LevelDown());
    EXPECT_EQ(0u, cyo.GetCurrent());
    EXPECT_TRUE(debug.Contains("MathFactsCYO::LevelDown index: 0  not possible"));
    // Each record names the entry moved to, not the one left. The refused third call adds no
    // record.
    EXPECT_EQ((std::vector<std::string>{"LevelDown\t1.2", "LevelDown\t1.1"}), m_folder.LogLines());
}

TEST_F(MathFactsCYOTest, LevelUpMastersTheEntryAndLogsTheChange) {
    m_folder.WriteLists(Levels({{"1.1", 0}, {"1.2", 0}, {"3.0", 0}}));
    MathFactsCYO cyo;
    // Going up marks the current entry mastered on the device, logs a CyoExit record with the
    // value being left, and then logs a LevelUp record for the entry reached.
    ASSERT_TRUE(cyo.LevelUp());
    EXPECT_EQ(1u, cyo.GetCurrent());
    ASSERT_TRUE(cyo.LevelUp());
    EXPECT_EQ(MathFactsCYO::kInProgress, cyo.GetState());
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 0}), DeviceStatuses());
    EXPECT_EQ(1, cyo.GetMasteredUpTo());
    // The level text in a LevelUp record is built from the parsed numbers: sublevel 0 is left out,
    // so "3.0" is logged as "3", while CyoExit carries the value as it is in the list.
    EXPECT_EQ((std::vector<std::string>{"CyoExit\tMATH-ADD\t1.1", "LevelUp\t1.2", "CyoExit\tMATH-ADD\t1.2",
                                        "LevelUp\t3"}),
              m_folder.LogLines());

    // The last entry: mastered and ended, but no level to go up to.
    testsupport::DebugCapture debug;
    // False here means that there is no next level, not that nothing happened: the entry is still
    // mastered and its CyoExit record written. The log grows from four records to five, without a
    // LevelUp.
    EXPECT_FALSE(cyo.LevelUp());
    EXPECT_EQ(MathFactsCYO::kAllMastered, cyo.GetState());
    EXPECT_TRUE(debug.Contains("MathFactsCYO all complete"));
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 1}), DeviceStatuses());
    EXPECT_EQ("CyoExit\tMATH-ADD\t3.0", m_folder.LogLines().back());
    EXPECT_EQ(5u, m_folder.LogLines().size());

    // Past the list nothing more happens.
    EXPECT_EQ(-1, cyo.GetLevel());
    EXPECT_EQ(-1, cyo.GetSublevel());
    EXPECT_EQ("", cyo.GetCurrentValue());
    EXPECT_FALSE(cyo.LevelUp());
    EXPECT_EQ(5u, m_folder.LogLines().size());
    // The current index was 3, one past the last entry, so a step down lands on the last entry
    // again.
    EXPECT_TRUE(cyo.LevelDown());
    EXPECT_EQ("3.0", cyo.GetCurrentValue());
}

TEST_F(MathFactsCYOTest, MasteredUpToSetsEveryStatus) {
    m_folder.WriteLists(Levels({{"1.1", 0}, {"1.2", 2}, {"1.3", 1}, {"1.4", 0}}));
    MathFactsCYO cyo;
    struct Case {
        std::int32_t upTo;
        std::vector<std::uint32_t> statuses;
        std::uint32_t current;
        std::int32_t masteredUpTo;
    };
    // The cases run on one object, so each starts from the statuses the previous one left. Entries
    // up to the limit become 1 and all later ones 0, whatever they held. A limit of 9 stops at the
    // last index, 3, and -1 clears the whole list.
    const Case cases[] = {
        {1, {1, 1, 0, 0}, 2, 1}, {3, {1, 1, 1, 1}, 4, 3}, {9, {1, 1, 1, 1}, 4, 3},
        {-1, {0, 0, 0, 0}, 0, -1}, {0, {1, 0, 0, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.upTo);
        cyo.SetMasteredUpTo(c.upTo);
        EXPECT_EQ(c.statuses, DeviceStatuses());
        EXPECT_EQ(c.current, cyo.GetCurrent());
        EXPECT_EQ(c.masteredUpTo, cyo.GetMasteredUpTo());
    }
    // Kept on the device for the next run.
    MathFactsCYO next;
    // The last case left statuses 1, 0, 0, 0, so a new object starts at index 1.
    EXPECT_EQ(1u, next.GetCurrent());
}

} // namespace
