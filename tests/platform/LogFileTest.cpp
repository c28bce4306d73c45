#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug/Report.h"
#include "platform/files/PlayerFolder.h"
#include "platform/log/CAchievementEarned.h"
#include "platform/log/CActivityExit.h"
#include "platform/log/CActivityStart.h"
#include "platform/log/CCorrectAnswer.h"
#include "platform/log/CCyoExit.h"
#include "platform/log/CCyoStart.h"
#include "platform/log/CHintRequest.h"
#include "platform/log/CLevelDown.h"
#include "platform/log/CLevelUp.h"
#include "platform/log/CLogFile.h"
#include "platform/log/CTitleExit.h"
#include "platform/log/CTitleStart.h"
#include "platform/log/CTutorialStart.h"
#include "platform/log/CWrongAnswer.h"
#include "platform/profile/CPlayerProfile.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using namespace LogData::Corvel;

std::string Text(const std::vector<unsigned char>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class LogFileTest : public ::testing::Test {
protected:
    LogFileTest() {
        profile->dataRoot = dir.Path();
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
    }

    std::string Folder() const { return dir.Path() + "/2/LP-TITLE-0001"; }
    std::string LogPath() const { return Folder() + "/ActivityLog.txt"; }
    std::string LogText() const { return Text(testsupport::ReadFileBytes(LogPath())); }

    // The debug lines body says in a child process played by an ordinary user, who owns the
    // player's folder (root, whom no mode stops, plays the folder's owner), so that
    // ReadOnly(true) fails every write there as a read-only folder does.
    std::vector<std::string> AsOrdinaryUser(const std::function<void()>& body) const {
        dir.MakeDir("2/LP-TITLE-0001");
        testsupport::GiveToOrdinaryUser(dir.Path());
        struct stat owner;
        int said[2];
        if (stat(Folder().c_str(), &owner) != 0 || pipe(said) != 0) return {"the child could not be made"};
        const pid_t child = fork();
        if (child == 0) {
            close(said[0]);
            if (testsupport::RunningAsRoot() &&
                (setgroups(0, nullptr) != 0 || setgid(owner.st_gid) != 0 || setuid(owner.st_uid) != 0))
                _exit(2);
            std::string lines;
            {
                testsupport::DebugCapture debug;
                body();
                for (const std::string& line : debug.Lines()) lines += line + "\n";
            }
            for (std::size_t at = 0; at < lines.size();) {
                const ssize_t n = write(said[1], lines.data() + at, lines.size() - at);
                if (n <= 0) _exit(3);
                at += static_cast<std::size_t>(n);
            }
            _exit(0);
        }
        close(said[1]);
        std::string lines;
        char block[4096];
        for (ssize_t n; (n = read(said[0], block, sizeof block)) > 0;) lines.append(block, static_cast<std::size_t>(n));
        close(said[0]);
        int status = -1;
        waitpid(child, &status, 0);
        std::vector<std::string> result = testsupport::Lines(lines);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) result.push_back("the child failed");
        return result;
    }
    void ReadOnly(bool readOnly) const { chmod(Folder().c_str(), readOnly ? 0555 : 0755); }
    std::string NotKept() const {
        return "PlayerFolder: The game cannot save in this folder (Permission denied); this play will not be kept [" +
               Folder() + "]";
    }
    std::string KeptAgain() const {
        return "PlayerFolder: The game can save in this folder again; this play is kept [" + Folder() + "]";
    }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    CLogFile* log = CLogFile::Instance();
};

TEST_F(LogFileTest, EachRecordIsItsKindThenItsFields) {
    struct Case {
        std::shared_ptr<LogData::CLogData> record;
        const char* line;
    } cases[] = {
        {std::make_shared<CTitleStart>(4242, "PN-77", "1.0.3", 1), "TitleStart\t4242\tPN-77\t1.0.3\t1"},
        {std::make_shared<CTitleExit>(2), "TitleExit\t2"},
        {std::make_shared<CActivityStart>("A12", "AM", "2.1"), "ActivityStart\tA12\tAM\t2.1"},
        {std::make_shared<CActivityExit>(-5, 4), "ActivityExit\t-5\t4"},
        {std::make_shared<CCorrectAnswer>(3, "How many?", "7"), "CorrectAnswer\t3\tHow many?\t7"},
        {std::make_shared<CWrongAnswer>(3, "How many?", "8"), "WrongAnswer\t3\tHow many?\t8"},
        {std::make_shared<CHintRequest>(3, "How many?"), "HintRequest\t3\tHow many?"},
        {std::make_shared<CLevelUp>("2.3"), "LevelUp\t2.3"},
        {std::make_shared<CLevelDown>("1"), "LevelDown\t1"},
        {std::make_shared<CTutorialStart>("Shells"), "TutorialStart\tShells"},
        {std::make_shared<CCyoStart>("W9", "2"), "CyoStart\tW9\t2"},
        {std::make_shared<CCyoExit>("W9", "2"), "CyoExit\tW9\t2"},
        {std::make_shared<CAchievementEarned>(65535), "AchievementEarned\t65535"},
        // Fields never break the line, and a null text is an empty field.
        {std::make_shared<CCorrectAnswer>(0, "tab\there", "new\nline\\\r"),
         "CorrectAnswer\t0\ttab\\there\tnew\\nline\\\\\\r"},
        {std::make_shared<CActivityStart>(nullptr, "", nullptr), "ActivityStart\t\t\t"},
        {std::make_shared<CTutorialStart>("\xC3\xA9t\xC3\xA9"), "TutorialStart\t\xC3\xA9t\xC3\xA9"},
    };
    std::string expected;
    for (const Case& c : cases) {
        EXPECT_EQ(c.line, c.record->ToLine());
        EXPECT_TRUE(log->Append(*c.record));
        expected += std::string(c.line) + "\n";
    }
    EXPECT_EQ(expected, LogText());
    EXPECT_EQ(LogPath(), log->GetPath().raw());
}

TEST_F(LogFileTest, EachPlayerHasALogOfItsOwn) {
    ASSERT_TRUE(log->Append(CTitleExit(1)));
    profile->playerId = 5;
    ASSERT_TRUE(log->Append(CTitleExit(2)));
    EXPECT_EQ("TitleExit\t1\n", LogText());
    EXPECT_EQ("TitleExit\t2\n", Text(testsupport::ReadFileBytes(dir.Path() + "/5/LP-TITLE-0001/ActivityLog.txt")));
}

TEST_F(LogFileTest, NoPlayerKeepsNoLogAndThatIsNoFailure) {
    for (int none : {-1, 3}) {
        SCOPED_TRACE(none);
        profile->playerId = none;
        testsupport::DebugCapture debug;
        EXPECT_FALSE(log->IsProfileSet());
        EXPECT_TRUE(log->Append(CTitleStart(99, "PartNumber", "PackageVersion", 1)));
        EXPECT_EQ("", log->GetPath().raw());
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
        EXPECT_TRUE(debug.Lines().empty());
    }
    profile->playerId = 0;
    EXPECT_TRUE(log->IsProfileSet());
}

TEST_F(LogFileTest, ARecordThatCannotBeWrittenIsReportedAndTheLogKept) {
    {
        // No data folder for the player: the play is not kept, said once for every file.
        profile->dataRoot = "";
        testsupport::DebugCapture debug;
        EXPECT_FALSE(log->Append(CTitleExit(1)));
        EXPECT_FALSE(log->Append(CTitleExit(1)));
        EXPECT_EQ(std::vector<std::string>{"PlayerFolder: The device gives the game no folder to save in; this play "
                                           "will not be kept"},
                  debug.Lines());
        profile->dataRoot = dir.Path();
        platform::ForgetPlayNotKept();
    }
    {
        // Too long a record.
        ASSERT_TRUE(log->Append(CTitleExit(1)));
        testsupport::DebugCapture debug;
        EXPECT_FALSE(log->Append(CTutorialStart(std::string(CLogFile::kMaxLineSize, 'x').c_str())));
        EXPECT_TRUE(debug.Contains("CLogFile::Append: Record longer than 4096 bytes refused [TutorialStart]"));
        EXPECT_EQ("TitleExit\t1\n", LogText());
    }
    {
        // A log that cannot be read is not replaced.
        std::filesystem::remove(LogPath());
        std::filesystem::create_directory(LogPath());
        testsupport::DebugCapture debug;
        EXPECT_FALSE(log->Append(CTitleExit(1)));
        EXPECT_TRUE(debug.Contains("CLogFile::Append: Cannot read the log"));
        EXPECT_TRUE(std::filesystem::is_directory(LogPath()));
    }
}

TEST_F(LogFileTest, ALastLineWithoutItsNewlineStaysALineOfItsOwn) {
    dir.Write("2/LP-TITLE-0001/ActivityLog.txt", std::string("TitleExit\t1\nTitleSta"));
    ASSERT_TRUE(log->Append(CTitleExit(3)));
    EXPECT_EQ("TitleExit\t1\nTitleSta\nTitleExit\t3\n", LogText());
}

// What is no regular file in the log's place is never opened. A fifo or a socket keeps no
// records, so a new log takes its name, said once; a folder or a device may hold what is
// not the log's, so it stays, and each record is lost with a line naming it.
TEST_F(LogFileTest, WhatIsNoRegularFileInTheLogsPlaceIsReplacedOnlyWhenItKeepsNoBytes) {
    for (const testsupport::NotRegular kind : testsupport::kNotRegularKinds) {
        SCOPED_TRACE(testsupport::Describe(kind));
        std::filesystem::remove_all(dir / "2");
        dir.MakeDir("2/LP-TITLE-0001");
        testsupport::NotRegularFile there(kind, LogPath());
        if (!there.Made()) {
            ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << there.Fault();
            continue; // making a device node takes a right this test may not have
        }
        const bool replaced = kind == testsupport::NotRegular::Fifo || kind == testsupport::NotRegular::LinkToFifo ||
                              kind == testsupport::NotRegular::Socket;
        testsupport::DebugCapture debug;
        EXPECT_EQ(replaced, log->Append(CTitleExit(1)));
        EXPECT_EQ(replaced, log->Append(CTitleExit(2)));
        EXPECT_EQ(0u, there.Readers()) << "the fifo was opened";
        if (replaced) {
            const std::string what = kind == testsupport::NotRegular::Socket ? "a socket" : "a fifo";
            EXPECT_EQ((std::vector<std::string>{"CLogFile::Append: Not a regular file (" + what +
                                                "); a new log is written in its place [" + LogPath() + "]"}),
                      debug.Lines());
            EXPECT_EQ("TitleExit\t1\nTitleExit\t2\n", LogText());
        } else {
            const std::string what = kind == testsupport::NotRegular::Folder ? "a folder" : "a character device";
            EXPECT_EQ(2u, debug.Count("CLogFile::Append: Cannot read the log (Not a regular file: " + what +
                                      "), record lost [" + LogPath() + "]"))
                << testing::PrintToString(debug.Lines());
            EXPECT_TRUE(there.StillThere());
        }
    }
}

// A folder that takes no writes for a while (read-only, then given back): the records it
// could not take are held and go in, in order, before the next record; a change of the
// profile as well, at its next change. The play is said to be kept again only once neither
// file lacks anything.
TEST_F(LogFileTest, RecordsTheFolderCannotTakeAreWrittenInOrderOnceItCan) {
    const std::vector<std::string> said = AsOrdinaryUser([&] {
        ReadOnly(true);
        log->Append(CTitleStart(99, "PN", "1.0", 1));
        log->Append(CActivityStart("A1", "AM", "1"));
        Wyx::CPlayerProfile(2).AddBadge(5);
        const bool read = Wyx::CPlayerProfile(2).HasBadge(5);
        platform::ReportLine(std::string("-- the badge read back: ") + (read ? "yes" : "no"));
        ReadOnly(false);
        log->Append(CCorrectAnswer(1, "Q", "A"));
        platform::ReportLine("-- the log written");
        Wyx::CPlayerProfile(2).SetGrade(3);
        platform::ReportLine("-- the profile written");
    });
    EXPECT_EQ((std::vector<std::string>{NotKept(), "-- the badge read back: yes", "-- the log written", KeptAgain(),
                                        "-- the profile written"}),
              said);
    EXPECT_EQ("TitleStart\t99\tPN\t1.0\t1\nActivityStart\tA1\tAM\t1\nCorrectAnswer\t1\tQ\tA\n", LogText());
    EXPECT_EQ("Grade=3\nBadge=5\n", Text(testsupport::ReadFileBytes(Folder() + "/PlayerProfile.txt")));
}

// The records held are bounded by the log's own size: past it the oldest is lost, each
// said with the file. The title's exit record ends the play: what is still held then is
// said lost in one line. Either way the play is never said to be kept again.
TEST_F(LogFileTest, HeldRecordsThatAreLostAreSaidAndThePlayIsNotKept) {
    // Records of some 4 KB each, numbered: 65 of them fill the log.
    const auto record = [](int i) {
        std::string name = std::to_string(i);
        name.resize(CLogFile::kMaxLineSize - 100, '.');
        return name;
    };
    const int count = 70;
    const std::size_t held = CLogFile::kMaxFileSize / (std::string("TutorialStart\t").size() + record(0).size() + 1);
    ASSERT_LT(held, static_cast<std::size_t>(count));
    std::vector<std::string> said = AsOrdinaryUser([&] {
        ReadOnly(true);
        for (int i = 0; i < count; ++i) log->Append(CTutorialStart(record(i).c_str()));
        ReadOnly(false);
        log->Append(CTitleExit(0));
    });
    std::vector<std::string> expected = {NotKept()};
    for (std::size_t i = held; i < static_cast<std::size_t>(count); ++i)
        expected.push_back("CLogFile: A TutorialStart record is lost: more records wait to be written than the log "
                           "keeps [" + LogPath() + "]");
    EXPECT_EQ(expected, said);
    std::string kept;
    for (int i = count - static_cast<int>(held); i < count; ++i) kept += "TutorialStart\t" + record(i) + "\n";
    EXPECT_EQ(kept + "TitleExit\t0\n", LogText());

    std::filesystem::remove(LogPath());
    said = AsOrdinaryUser([&] {
        ReadOnly(true);
        log->Append(CTitleStart(99, "PN", "1.0", 1));
        log->Append(CTitleExit(0));
        ReadOnly(false);
        log->Append(CTitleStart(99, "PN", "1.0", 2));
    });
    EXPECT_EQ((std::vector<std::string>{
                  NotKept(), "CLogFile: 2 records of this play could not be written and are lost [" + LogPath() + "]"}),
              said);
    EXPECT_EQ("TitleStart\t99\tPN\t1.0\t2\n", LogText());
}

TEST_F(LogFileTest, AFullLogDropsItsOldestLines) {
    // Numbered lines of 16 bytes, a little more than the limit in all.
    const std::size_t count = CLogFile::kMaxFileSize / 16 + 10;
    std::string old;
    for (std::size_t i = 0; i < count; ++i) {
        char line[32];
        std::snprintf(line, sizeof line, "Old\t%011zu\n", i);
        old += line;
    }
    ASSERT_EQ(16u, old.size() / count);
    for (bool biggerThanTheLimit : {false, true}) {
        SCOPED_TRACE(biggerThanTheLimit);
        // Just under the limit, so that the record takes it over; or already over it.
        const std::string start = biggerThanTheLimit ? old : old.substr(old.size() - (CLogFile::kMaxFileSize - 8));
        dir.Write("2/LP-TITLE-0001/ActivityLog.txt", start);
        testsupport::DebugCapture debug;
        ASSERT_TRUE(log->Append(CTitleExit(1)));
        EXPECT_TRUE(debug.Contains("CLogFile::Append: Log full, oldest records dropped"));
        const std::string text = LogText();
        // A record that takes the log over the limit brings it down to three quarters; a
        // log found over it keeps its newest lines within it.
        const std::size_t most = biggerThanTheLimit ? CLogFile::kMaxFileSize : CLogFile::kMaxFileSize / 4 * 3;
        EXPECT_LE(text.size(), most);
        EXPECT_GT(text.size(), most - 32);
        // Whole lines from the end of the old log, then the record.
        const std::string tail = "TitleExit\t1\n";
        ASSERT_EQ(tail, text.substr(text.size() - tail.size()));
        const std::string kept = text.substr(0, text.size() - tail.size());
        EXPECT_EQ(0u, kept.size() % 16);
        EXPECT_EQ(old.substr(old.size() - kept.size()), kept);
    }
}

TEST(LogFileTextTest, AppendLine) {
    struct Case {
        const char* what;
        std::string old;
        std::string line;
        std::size_t limit;
        std::string text;
        bool trimmed;
    } cases[] = {
        {"empty log", "", "a", 100, "a\n", false},
        {"after a line", "a\n", "b", 100, "a\nb\n", false},
        {"unfinished last line", "a", "b", 100, "a\nb\n", false},
        {"exactly the limit", "111\n222\n333\n", "444", 16, "111\n222\n333\n444\n", false},
        {"one past: down to three quarters", "111\n222\n333\n", "4444", 16, "333\n4444\n", true},
        {"cut inside a line moves to the next", "1\n22222\n3\n", "4", 8, "3\n4\n", true},
        {"the new line is kept whole", "aa\n", "bbbbbbbbbb", 8, "bbbbbbbbbb\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool trimmed = !c.trimmed;
        EXPECT_EQ(c.text, CLogFile::AppendLine(c.old, c.line, c.limit, trimmed));
        EXPECT_EQ(c.trimmed, trimmed);
    }
}

} // namespace
