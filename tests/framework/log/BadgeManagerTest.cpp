/*
 * Checks how badge rows are counted, awarded and recorded for the current player. A test builds a
 * table, hands it over with SetBadges and then awards rows by index. The manager works on that
 * same table, so awards show up as flags in the test's own vector. AwardBadge records platform ids
 * in the player's profile file, while AwardAchievement writes to the activity log; both add to the
 * awarded count. The table must be set before either call can succeed.
 */
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Settings.h"
#include "framework/log/BadgeManager.h"
#include "tests/framework/log/LogFolder.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TempDir.h"

namespace {

using mwfw::BadgeManager;
typedef std::vector<std::string> Lines;

// The title's table: 25 rows, platform ids 1 to 25.
std::vector<BadgeManager::Badge> TitleTable(std::vector<std::uint32_t> awarded = {}) {
    // Row i has platform id i + 1, so row 6 appears as 7 in the files. The awarded rows must be
    // below 25, since the vector index is unchecked.
    std::vector<BadgeManager::Badge> table;
    for (std::uint32_t i = 0; i < 25; ++i) table.push_back(BadgeManager::Badge{i, i + 1, 0});
    for (std::uint32_t row : awarded) table[row].m_bAwarded = 1;
    return table;
}

// The folder member is built before the constructor body runs and destroyed after the destructor
// body, so the player's profile is in place for the manager's whole life.
class BadgeManagerTest : public ::testing::Test {
protected:
    // Settings are created first and destroyed last, so the manager never outlives them.
    BadgeManagerTest() {
        mw::Settings::Create();
        mw::Settings::s_pSettings->RegisterBool("Award All Badges", false, "1.Global");
        BadgeManager::Create();
    }
    ~BadgeManagerTest() override {
        BadgeManager::Destroy();
        mw::Settings::Destroy();
    }

    // Dereferences the instance, so it must not be called between Destroy and the next Create.
    static BadgeManager& Badges() { return *BadgeManager::sm_pInstance; }
    static void AwardAll(bool on) { mw::Settings::s_pSettings->SetBoolValue("Award All Badges", on); }
    // What the player's profile file holds.
    std::string ProfileText() const {
        const std::vector<unsigned char> bytes =
            testsupport::ReadFileBytes(folder.PlayerFolder() + "/PlayerProfile.txt");
        return std::string(bytes.begin(), bytes.end());
    }

    logtest::LogFolder folder;
};

TEST_F(BadgeManagerTest, SetBadgesCountsTheAwardedRows) {
    struct Case {
        std::vector<std::uint32_t> awarded;
        bool awardAll;
        std::uint32_t count;
    } cases[] = {
        {{}, false, 0},
        {{0, 12, 24}, false, 3},
        {{0, 12, 24}, true, 25},
        {{}, true, 25},
    };
    // Each case starts with a fresh manager, so no count is carried over. The setting is in place
    // before SetBadges runs, and with it on, three flagged rows still give 25, not 28.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BadgeManager::Destroy();
        BadgeManager::Create();
        AwardAll(c.awardAll);
        std::vector<BadgeManager::Badge> table = TitleTable(c.awarded);
        Badges().SetBadges(table.data(), 25);
        EXPECT_EQ(c.count, Badges().GetAwardedCount());
        EXPECT_EQ(25u, Badges().GetBadgeCount());
        EXPECT_EQ(table.data(), Badges().GetBadges());
        // Row 12 is in each non-empty list above, so either a non-empty list or the setting makes
        // it awarded.
        EXPECT_EQ(c.awardAll || !c.awarded.empty(), Badges().IsAwarded(12));
    }
}

// Three rows start out awarded, so row 6 makes four and row 24 makes five.
TEST_F(BadgeManagerTest, AwardingANewRowMarksItCountsItAndGivesItToThePlayer) {
    std::vector<BadgeManager::Badge> table = TitleTable({0, 1, 2});
    Badges().SetBadges(table.data(), 25);
    EXPECT_TRUE(Badges().AwardBadge(6));
    EXPECT_EQ(1, table[6].m_bAwarded);
    EXPECT_EQ(4u, Badges().GetAwardedCount());
    EXPECT_EQ("Grade=255\nBadge=7\n", ProfileText());
    EXPECT_TRUE(Badges().AwardBadge(24));
    // The second award adds its line after the first and does not repeat the Grade line.
    EXPECT_EQ("Grade=255\nBadge=7\nBadge=25\n", ProfileText());
    EXPECT_EQ(5u, Badges().GetAwardedCount());
}

// A flag already set does not end the call early: the profile is still brought up to date, here
// with id 4 for row 3, but the count stays at 1.
TEST_F(BadgeManagerTest, AwardingAnAwardedRowAsksTheProfileAgainAndCountsNothing) {
    std::vector<BadgeManager::Badge> table = TitleTable({3});
    Badges().SetBadges(table.data(), 25);
    // The save says the row is awarded, the profile does not hold it: it is given again.
    EXPECT_TRUE(Badges().AwardBadge(3));
    EXPECT_EQ("Grade=255\nBadge=4\n", ProfileText());
    EXPECT_EQ(1u, Badges().GetAwardedCount());
    // With the file removed, the second call has to look at the disk again. An answer remembered
    // from the first call would leave the file missing.
    std::remove((folder.PlayerFolder() + "/PlayerProfile.txt").c_str());
    EXPECT_TRUE(Badges().AwardBadge(3));
    EXPECT_EQ("Grade=255\nBadge=4\n", ProfileText());
    EXPECT_EQ(1u, Badges().GetAwardedCount());
}

// The count is already 25 once the table is set, so awarding row 9 must not raise it to 26. The
// flag stays 0, yet the profile still receives id 10.
TEST_F(BadgeManagerTest, AwardAllBadgesCountsEveryRowAndChangesNoFlag) {
    AwardAll(true);
    std::vector<BadgeManager::Badge> table = TitleTable();
    Badges().SetBadges(table.data(), 25);
    EXPECT_TRUE(Badges().AwardBadge(9));
    EXPECT_EQ(0, table[9].m_bAwarded);
    EXPECT_EQ(25u, Badges().GetAwardedCount());
    EXPECT_EQ("Grade=255\nBadge=10\n", ProfileText());
}

TEST_F(BadgeManagerTest, RowsOutsideTheTableAndMissingTablesAreRefused) {
    testsupport::DebugCapture debug;
    // No table yet.
    EXPECT_FALSE(Badges().AwardBadge(0));
    Badges().AwardAchievement(0);
    EXPECT_EQ(2u, debug.Count("No badge table"));
    // A null table is not taken.
    Badges().SetBadges(nullptr, 25);
    EXPECT_EQ(nullptr, Badges().GetBadges());
    EXPECT_EQ(0u, Badges().GetBadgeCount());
    EXPECT_FALSE(Badges().AwardBadge(3));
    EXPECT_EQ(4u, debug.Count("No badge table"));

    std::vector<BadgeManager::Badge> table = TitleTable();
    Badges().SetBadges(table.data(), 25);
    // 25 is the first index past the end. The largest value would wrap to 0 if a check added one
    // to it.
    for (std::uint32_t index : {25u, 26u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(index);
        // Clearing here lets each index be held to its own two messages, one from each award call.
        debug.Clear();
        EXPECT_FALSE(Badges().AwardBadge(index));
        Badges().AwardAchievement(index);
        EXPECT_EQ(2u, debug.Count("outside the table of 25"));
        EXPECT_FALSE(Badges().IsAwarded(index));
    }
    EXPECT_EQ(0u, Badges().GetAwardedCount());
    EXPECT_FALSE(folder.LogExists());
    EXPECT_EQ("", ProfileText());
}

TEST_F(BadgeManagerTest, AchievementsGoToTheActivityLog) {
    std::vector<BadgeManager::Badge> table = TitleTable();
    // An id above 65535 separates the two outputs: the debug text shows 70000 in full, while the
    // log keeps the low 16 bits, 70000 - 65536 = 4464.
    table[4].m_PlatformId = 70000;
    Badges().SetBadges(table.data(), 25);
    testsupport::DebugCapture debug;
    Badges().AwardAchievement(2);
    Badges().AwardAchievement(4);
    EXPECT_TRUE(debug.Contains("Awarding Achievement: 3"));
    EXPECT_TRUE(debug.Contains("Awarding Achievement: 70000"));
    EXPECT_EQ((Lines{"AchievementEarned\t3", "AchievementEarned\t4464"}), folder.LogLines());
    EXPECT_EQ(2u, Badges().GetAwardedCount());
    EXPECT_TRUE(Badges().IsAwarded(2));
    // Achievements are not badges of the profile.
    EXPECT_EQ("", ProfileText());
    // The answer is 99 both for a row in the table, whose platform id is 1, and for an index far
    // outside it.
    EXPECT_EQ(99u, Badges().GetBadgeAchievementId(0));
    EXPECT_EQ(99u, Badges().GetBadgeAchievementId(1000));
}

// A missing player or data folder stops the writing, not the award: AwardBadge still returns true,
// and one badge plus one achievement give a count of 2.
TEST_F(BadgeManagerTest, WithoutAProfileTheBadgeStillCounts) {
    struct Case {
        const char* what;
        int player;
        std::string dataRoot;
    } cases[] = {
        {"player -1", -1, folder.Root()},
        {"player 3", 3, folder.Root()},
        {"no data folder", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Profile()->playerId = c.player;
        folder.Profile()->dataRoot = c.dataRoot;
        BadgeManager::Destroy();
        BadgeManager::Create();
        std::vector<BadgeManager::Badge> table = TitleTable();
        Badges().SetBadges(table.data(), 25);
        EXPECT_TRUE(Badges().AwardBadge(0));
        Badges().AwardAchievement(1);
        EXPECT_EQ(2u, Badges().GetAwardedCount());
        // Looks at the temporary folder itself, not the profile's data root, so the check also
        // holds when that root is blank.
        EXPECT_TRUE(folder.RootIsEmpty());
    }
}

// A second Create must keep the existing object, and Destroy must accept a null instance, because
// the fixture's destructor calls it once more after this test.
TEST_F(BadgeManagerTest, CreateKeepsTheOneInstance) {
    BadgeManager* first = BadgeManager::sm_pInstance;
    BadgeManager::Create();
    EXPECT_EQ(first, BadgeManager::sm_pInstance);
    BadgeManager::Destroy();
    EXPECT_EQ(nullptr, BadgeManager::sm_pInstance);
    BadgeManager::Destroy();
}

} // namespace
