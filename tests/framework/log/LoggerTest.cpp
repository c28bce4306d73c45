/*
 * Checks the text the logger writes to the player's activity log and the stack of contexts it
 * keeps in memory. LogEnter pushes a name and LogLeave pops one, and for "Title" and "Activity"
 * they also write start and exit records. Other calls write a record without touching the stack.
 * Tests usually make several calls and then compare the whole file, so the order of records is
 * checked along with their text. Fields are separated by tabs, and each record ends with a
 * newline.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/log/Logger.h"
#include "tests/framework/log/LogFolder.h"
#include "tests/support/DebugCapture.h"

namespace {

using mwfw::EnterData;
using mwfw::LeaveData;
using mwfw::Logger;
typedef std::vector<std::string> Lines;

// Gives each test its own logger and folder. The folder member is built before the logger is
// created and outlives it, so the logger never runs without the test profile.
class LoggerTest : public ::testing::Test {
protected:
    LoggerTest() { Logger::Create(); }
    ~LoggerTest() override { Logger::Destroy(); }

    static Logger& Log() { return *Logger::sm_pInstance; }
    // The value defaults to 0 because title exits do not write it; activity exits do.
    static LeaveData Leave(std::uint32_t reason, std::int32_t value = 0) {
        LeaveData data;
        data.m_Reason = reason;
        data.m_Value = value;
        return data;
    }

    logtest::LogFolder folder;
};

TEST_F(LoggerTest, TitleStartAndExitAreOneLineEachInThePlayersLog) {
    // The second argument, 1, is written last, after the two texts, so the record's order differs
    // from the argument order.
    Log().LogEnter("Title", EnterData::ForTitle(99, 1, "PartNumber", "PackageVersion"));
    EXPECT_EQ(Lines{"Title"}, Log().GetContexts());
    Log().LogLeave("Title", Leave(0));
    EXPECT_TRUE(Log().GetContexts().empty());
    EXPECT_EQ((Lines{"TitleStart\t99\tPartNumber\tPackageVersion\t1", "TitleExit\t1"}), folder.LogLines());
}

// The same reason maps to different codes for a title and an activity: 0 gives 1 and 3, 4 gives 2
// and 4. Reasons 1, 5, 6 and 8 give 3 for both.
TEST_F(LoggerTest, ExitCodesOfTitleAndActivity) {
    struct Case {
        std::uint32_t reason;
        std::uint32_t titleCode;
        std::uint32_t activityCode;
    } cases[] = {
        {0, 1, 3}, {1, 3, 3}, {2, 3, 1}, {3, 3, 1}, {4, 2, 4}, {5, 3, 3}, {6, 3, 3}, {7, 3, 5}, {8, 3, 3},
    };
    Lines expected;
    for (const Case& c : cases) {
        Log().LogEnter("Title", EnterData());
        Log().LogLeave("Title", Leave(c.reason));
        Log().LogEnter("Activity", EnterData::ForActivity("A2", "", "1.1"));
        Log().LogLeave("Activity", Leave(c.reason, -123456));
        // Default data still writes each field: two zeros with empty texts between them, so the
        // number of tabs stays fixed.
        expected.push_back("TitleStart\t0\t\t\t0");
        expected.push_back("TitleExit\t" + std::to_string(c.titleCode));
        expected.push_back("ActivityStart\tA2\t\t1.1");
        // The value goes through unchanged.
        expected.push_back("ActivityExit\t-123456\t" + std::to_string(c.activityCode));
    }
    EXPECT_EQ(expected, folder.LogLines());
}

// Covers field order, number widths and escaping. A hint number is written as a full unsigned
// 32-bit value, but a badge id is cut to 16 bits: 70000 becomes 4464. Tabs, line ends and
// backslashes inside a text are written as escapes, because a raw tab or newline would split the
// record. Null texts become empty fields.
TEST_F(LoggerTest, EveryRecordKind) {
    struct Case {
        const char* what;
        // Receives the logger as an argument, so the lambdas in the table need no captures.
        std::function<void(Logger&)> call;
        const char* line;
    } cases[] = {
        // Code, mode, level: the record's own order.
        {"activity start", [](Logger& l) { l.LogEnter("Activity", EnterData::ForActivity("A7", "AM", "2.3")); },
         "ActivityStart\tA7\tAM\t2.3"},
        {"correct answer", [](Logger& l) { l.LogAnswer(17, "2+2", "4", true); }, "CorrectAnswer\t17\t2+2\t4"},
        {"wrong answer", [](Logger& l) { l.LogAnswer(17, "2+2", "5", false); }, "WrongAnswer\t17\t2+2\t5"},
        {"hint", [](Logger& l) { l.LogHint(4294967295u, "Which shell?"); }, "HintRequest\t4294967295\tWhich shell?"},
        {"tutorial", [](Logger& l) { l.LogTutorialStart("Counting"); }, "TutorialStart\tCounting"},
        {"word list start", [](Logger& l) { l.LogCYOStart("W01", "2"); }, "CyoStart\tW01\t2"},
        {"word list exit", [](Logger& l) { l.LogCYOExit("W01", "3"); }, "CyoExit\tW01\t3"},
        {"badge", [](Logger& l) { l.LogBadge(5); }, "AchievementEarned\t5"},
        {"badge cut to 16 bits", [](Logger& l) { l.LogBadge(70000); }, "AchievementEarned\t4464"},
        {"texts stay on one line", [](Logger& l) { l.LogAnswer(1, "a\tb", "c\nd\\\r", true); },
         "CorrectAnswer\t1\ta\\tb\tc\\nd\\\\\\r"},
        {"null texts", [](Logger& l) { l.LogEnter("Title", EnterData::ForTitle(7, 0, nullptr, nullptr)); },
         "TitleStart\t7\t\t\t0"},
    };
    Lines expected;
    for (const Case& c : cases) {
        c.call(Log());
        expected.push_back(c.line);
    }
    EXPECT_EQ(expected, folder.LogLines());
}

// A sublevel of 0 is left out together with its dot, whether given as a number or as the text "0".
// An empty text is not treated as zero, so level 2 with "" gives "2." and keeps the dot.
TEST_F(LoggerTest, LevelTexts) {
    struct Case {
        std::function<void(Logger&)> call;
        const char* line;
    } cases[] = {
        {[](Logger& l) { l.LogLevelUp(2, 0); }, "LevelUp\t2"},
        {[](Logger& l) { l.LogLevelUp(2, 3); }, "LevelUp\t2.3"},
        {[](Logger& l) { l.LogLevelDown(1, 9); }, "LevelDown\t1.9"},
        // Past the widths the callers normally use: nothing is cut or overrun.
        {[](Logger& l) { l.LogLevelUp(100, 100); }, "LevelUp\t100.100"},
        {[](Logger& l) { l.LogLevelDown(255, 255); }, "LevelDown\t255.255"},
        {[](Logger& l) { l.LogLevelUp(2, std::string("0")); }, "LevelUp\t2"},
        {[](Logger& l) { l.LogLevelDown(2, std::string("3")); }, "LevelDown\t2.3"},
        {[](Logger& l) { l.LogLevelUp(2, std::string("")); }, "LevelUp\t2."},
        {[](Logger& l) { l.LogLevelUp(123, std::string("a long sublevel name")); },
         "LevelUp\t123.a long sublevel name"},
    };
    Lines expected;
    for (const auto& c : cases) {
        c.call(Log());
        expected.push_back(c.line);
    }
    EXPECT_EQ(expected, folder.LogLines());
    // The level text can also be had directly from the class, without a logger instance and
    // without writing a record.
    EXPECT_EQ("100.100", Logger::LevelText(100, 100));
}

// These lines go to the debug output in addition to the log records. The two wordings differ,
// CCyoStart against LogCYOExit, and must stay exactly so to match.
TEST_F(LoggerTest, WordListsWriteTheirAutomationLines) {
    testsupport::DebugCapture debug;
    Log().LogCYOStart("W01", "2");
    Log().LogCYOExit("W02", "3");
    EXPECT_TRUE(debug.Contains("Logging CCyoStart ID:W01 Level:2"));
    EXPECT_TRUE(debug.Contains("Logging LogCYOExit ID:W02 Level:3"));
}

// The context name decides what is written, not the data: title data entered under "Game" leaves
// no record. An empty name is stacked like the others.
TEST_F(LoggerTest, OtherContextsAreStackedButWriteNothing) {
    for (const char* context : {"Game", "Area", "Settings", ""}) {
        SCOPED_TRACE(context);
        Log().LogEnter(context, EnterData::ForTitle(1, 1, "P", "V"));
        EXPECT_EQ(Lines{context}, Log().GetContexts());
        Log().LogLeave(context, Leave(0));
        EXPECT_TRUE(Log().GetContexts().empty());
    }
    Log().LogPause();
    Log().LogResume();
    Log().LogPowerStatus("low");
    Log().LogDebug(mwfw::DebugData());
    Log().LogError(mwfw::ErrorData());
    // The file must not even be created, so a logger that opened it early would fail here.
    EXPECT_FALSE(folder.LogExists());
}

TEST_F(LoggerTest, LeavePopsTheNewestContextWhateverIsNamed) {
    Log().LogEnter("Title", EnterData());
    Log().LogEnter("Game", EnterData());
    Log().LogEnter("Activity", EnterData::ForActivity("A1", "", "1.1"));
    EXPECT_EQ((Lines{"Title", "Game", "Activity"}), Log().GetContexts());
    // The record follows the name given; the stack loses its newest entry.
    Log().LogLeave("Title", Leave(4));
    EXPECT_EQ((Lines{"Title", "Game"}), Log().GetContexts());
    // Reason 4 gives title code 2, so the exit record is for the title, although "Activity" was
    // the entry popped and "Title" is still on the stack.
    EXPECT_EQ("TitleExit\t2", folder.LogLines().back());
}

// The empty stack is noticed before the name is looked at, so no exit record is written for either
// name. Each call leaves one debug message, and later calls work normally.
TEST_F(LoggerTest, LeaveWithNothingEnteredDoesNothing) {
    testsupport::DebugCapture debug;
    Log().LogLeave("Title", Leave(0));
    Log().LogLeave("Activity", Leave(2, 5));
    EXPECT_TRUE(Log().GetContexts().empty());
    EXPECT_FALSE(folder.LogExists());
    EXPECT_EQ(2u, debug.Count("Logger::LogLeave: No context entered"));
    // The logger carries on as usual.
    Log().LogEnter("Title", EnterData::ForTitle(99, 1, "P", "V"));
    EXPECT_EQ(Lines{"TitleStart\t99\tP\tV\t1"}, folder.LogLines());
}

// The logger was created while player 2 was current, so the player must be looked up again when
// records are written, not remembered from creation.
TEST_F(LoggerTest, NoPlayerWritesNothingButKeepsTheContexts) {
    for (int none : {-1, 3}) {
        SCOPED_TRACE(none);
        folder.Profile()->playerId = none;
        // Created anew for each player value, so the final check on silence covers just the calls
        // of this pass.
        testsupport::DebugCapture debug;
        Log().LogEnter("Title", EnterData::ForTitle(99, 1, "PartNumber", "PackageVersion"));
        Log().LogEnter("Activity", EnterData::ForActivity("A1", "AM", "1.1"));
        EXPECT_EQ((Lines{"Title", "Activity"}), Log().GetContexts());
        Log().LogAnswer(1, "q", "a", true);
        Log().LogHint(1, "q");
        Log().LogLevelUp(2, 3);
        Log().LogBadge(3);
        Log().LogLeave("Activity", Leave(2));
        Log().LogLeave("Title", Leave(0));
        EXPECT_TRUE(Log().GetContexts().empty());
        // Nothing is made in the data root, and no failure is reported.
        EXPECT_TRUE(folder.RootIsEmpty());
        // Having no player is an ordinary state, so the skipped records must not produce debug
        // messages.
        EXPECT_TRUE(debug.Lines().empty());
    }
}

// The entered "Title" shows that a second Create leaves the existing state alone, not just the
// pointer. After Destroy, a new logger starts with no contexts.
TEST_F(LoggerTest, CreateKeepsTheOneInstance) {
    Logger* first = Logger::sm_pInstance;
    ASSERT_NE(nullptr, first);
    first->LogEnter("Title", EnterData());
    Logger::Create();
    EXPECT_EQ(first, Logger::sm_pInstance);
    EXPECT_EQ(Lines{"Title"}, Logger::sm_pInstance->GetContexts());
    Logger::Destroy();
    EXPECT_EQ(nullptr, Logger::sm_pInstance);
    // Repeating Destroy on a null instance must do no harm. The logger created next is released by
    // the fixture's destructor.
    Logger::Destroy();
    Logger::Create();
    EXPECT_TRUE(Logger::sm_pInstance->GetContexts().empty());
}

} // namespace
