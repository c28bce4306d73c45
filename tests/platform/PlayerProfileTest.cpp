#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/files/PlayerFolder.h"
#include "platform/profile/CPlayerProfile.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace {

using Wyx::CPlayerProfile;
typedef std::vector<std::uint32_t> Ids;

class PlayerProfileTest : public ::testing::Test {
protected:
    PlayerProfileTest() {
        profile->dataRoot = dir.Path();
        profile->packageId = "LP-TITLE-0001";
        profile->playerId = 2;
    }

    std::string FileOf(int player) const {
        return dir.Path() + "/" + std::to_string(player) + "/LP-TITLE-0001/PlayerProfile.txt";
    }
    std::string Read(int player) const {
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(FileOf(player));
        return std::string(bytes.begin(), bytes.end());
    }
    void Write(int player, const std::string& text) const {
        dir.Write(std::to_string(player) + "/LP-TITLE-0001/PlayerProfile.txt", text);
    }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
};

TEST_F(PlayerProfileTest, BadgesAreWrittenToThePlayersFolderAndReadBack) {
    {
        CPlayerProfile player(2);
        EXPECT_TRUE(player.IsValid());
        EXPECT_EQ(255u, player.GetGrade());
        EXPECT_TRUE(player.GetBadges().empty());
        EXPECT_TRUE(player.AddBadge(5));
        EXPECT_TRUE(player.AddBadge(1));
        // Already held: nothing changes.
        EXPECT_TRUE(player.AddBadge(5));
    }
    EXPECT_EQ("Grade=255\nBadge=5\nBadge=1\n", Read(2));
    CPlayerProfile again(2);
    EXPECT_EQ((Ids{5, 1}), again.GetBadges());
    EXPECT_TRUE(again.HasBadge(1));
    EXPECT_FALSE(again.HasBadge(2));
    // Another player's profile is another file.
    EXPECT_TRUE(CPlayerProfile(4).GetBadges().empty());
}

TEST_F(PlayerProfileTest, GradeOfTheFileAndOfTheDevice) {
    Write(2, "Grade=3\n");
    Write(4, "Grade=6\n");
    struct Case {
        const char* what;
        std::uint32_t deviceGrade;
        int player;
        std::uint32_t grade;
    } cases[] = {
        {"the device gives none: the file's", 255, 2, 3},
        {"the device's comes first for the current player", 5, 2, 5},
        {"grade 0 is a grade", 0, 2, 0},
        {"another player keeps the file's", 5, 4, 6},
        {"out of range on the device: ignored", 12, 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        profile->grade = c.deviceGrade;
        EXPECT_EQ(c.grade, CPlayerProfile(c.player).GetGrade());
    }
    testsupport::DebugCapture debug;
    profile->grade = 12;
    CPlayerProfile(2).GetGrade();
    EXPECT_TRUE(debug.Contains("CPlayerProfile: Device grade 12 out of range, ignored"));

    // A write stores the grade the player has now.
    profile->grade = 5;
    EXPECT_TRUE(CPlayerProfile(2).AddBadge(9));
    EXPECT_EQ("Grade=5\nBadge=9\n", Read(2));
}

TEST_F(PlayerProfileTest, SetGrade) {
    CPlayerProfile player(2);
    EXPECT_TRUE(player.SetGrade(8));
    EXPECT_EQ(8u, CPlayerProfile(2).GetGrade());
    EXPECT_TRUE(player.SetGrade(255));
    EXPECT_EQ(255u, CPlayerProfile(2).GetGrade());
    testsupport::DebugCapture debug;
    EXPECT_FALSE(player.SetGrade(9));
    EXPECT_TRUE(debug.Contains("CPlayerProfile::SetGrade: Grade 9 out of range"));
    EXPECT_EQ("Grade=255\n", Read(2));
}

TEST_F(PlayerProfileTest, NoPlayerHasNoProfile) {
    profile->grade = 4;
    for (int none : {-1, 3}) {
        SCOPED_TRACE(none);
        profile->playerId = none;
        CPlayerProfile player(none);
        EXPECT_FALSE(player.IsValid());
        EXPECT_EQ(255u, player.GetGrade());
        EXPECT_FALSE(player.AddBadge(1));
        EXPECT_FALSE(player.SetGrade(2));
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST_F(PlayerProfileTest, TextForms) {
    struct Case {
        const char* what;
        std::string text;
        bool clean;
        std::uint32_t grade;
        Ids badges;
        std::string written;
    } cases[] = {
        {"whole", "Grade=2\nBadge=3\nBadge=25\n", true, 2, {3, 25}, "Grade=2\nBadge=3\nBadge=25\n"},
        {"blanks, comments, CRLF, no last newline",
         "# profile\r\n\r\n Grade = 4 \r\n\tBadge=7",
         true,
         4,
         {7},
         "Grade=4\nBadge=7\n"},
        {"empty", "", true, 255, {}, "Grade=255\n"},
        {"other keys are kept", "Name=Sam Fox\nGrade=1\nx.y-z_2=\n", true, 1, {}, "Grade=1\nName=Sam Fox\nx.y-z_2=\n"},
        {"largest badge id", "Badge=4294967295\n", true, 255, {4294967295u}, "Grade=255\nBadge=4294967295\n"},
        {"repeated grade: the first counts", "Grade=2\nGrade=3\n", false, 2, {}, "Grade=2\n"},
        {"grade out of range", "Grade=9\nBadge=1\n", false, 255, {1}, "Grade=255\nBadge=1\n"},
        {"grade not a number", "Grade=two\n", false, 255, {}, "Grade=255\n"},
        {"repeated badge", "Badge=4\nBadge=4\n", false, 255, {4}, "Grade=255\nBadge=4\n"},
        {"badge too big", "Badge=4294967296\nBadge=2\n", false, 255, {2}, "Grade=255\nBadge=2\n"},
        {"negative badge", "Badge=-1\n", false, 255, {}, "Grade=255\n"},
        {"line without '='", "Grade=3\nBadge 4\n", false, 3, {}, "Grade=3\n"},
        {"malformed key", "Bad key!=1\n=5\n", false, 255, {}, "Grade=255\n"},
        {"NUL byte", std::string("Badge=1\0\nBadge=2\n", 17), false, 255, {2}, "Grade=255\nBadge=2\n"},
        {"binary", std::string("\xFF\xFE\x01=\x02\n", 6), false, 255, {}, "Grade=255\n"},
    };
    profile->playerId = -1; // nothing read or written here
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::ForgetPlayNotKept(); // each case a start of its own
        CPlayerProfile player(-1);
        testsupport::DebugCapture debug;
        EXPECT_EQ(c.clean, player.SetFromText(c.text, "test.txt"));
        EXPECT_EQ(c.grade, player.GetGrade());
        EXPECT_EQ(c.badges, player.GetBadges());
        EXPECT_EQ(c.written, player.ToText());
        EXPECT_EQ(c.clean ? 0u : 1u, debug.Count("[test.txt]"));
    }
}

// Said once a start, however often the title reads the profile (it said so at each).
TEST_F(PlayerProfileTest, AFaultyFileKeepsWhatCanBeReadAndIsMendedByTheNextWrite) {
    Write(2, "Grade=3\nBadge=1\nBadge=x\nBadge=1\nBadge=2\n");
    testsupport::DebugCapture debug;
    EXPECT_EQ(3u, CPlayerProfile(2).GetGrade());
    CPlayerProfile player(2);
    EXPECT_EQ(std::vector<std::string>{"CPlayerProfile: 2 line(s) left out, the first at line 3: badge id not a "
                                       "number [" + FileOf(2) + "]"},
              debug.Lines());
    EXPECT_EQ(3u, player.GetGrade());
    EXPECT_EQ((Ids{1, 2}), player.GetBadges());
    EXPECT_TRUE(player.AddBadge(6));
    EXPECT_EQ("Grade=3\nBadge=1\nBadge=2\nBadge=6\n", Read(2));
}

TEST_F(PlayerProfileTest, AnOversizedFileReadsAsEmptyAndIsReplaced) {
    Write(2, "Grade=3\n" + std::string(CPlayerProfile::kMaxFileSize, '#'));
    testsupport::DebugCapture debug;
    CPlayerProfile player(2);
    EXPECT_TRUE(debug.Contains("CPlayerProfile: File larger than 65536 bytes, read as an empty profile"));
    EXPECT_EQ(255u, player.GetGrade());
    EXPECT_TRUE(player.AddBadge(1));
    EXPECT_EQ("Grade=255\nBadge=1\n", Read(2));
}

// Whatever stands at the profile's name that is no regular file is named with what it is
// and never opened where it could block. A fifo or a socket keeps no profile: a new one
// takes its name, as the log does (the badges never reached it); anything else is never
// written over.
TEST_F(PlayerProfileTest, AProfileThatIsNoRegularFileIsNamedAndNeverOverwritten) {
    for (const testsupport::NotRegular kind : testsupport::kNotRegularKinds) {
        SCOPED_TRACE(testsupport::Describe(kind));
        std::filesystem::remove_all(FileOf(2));
        std::filesystem::remove_all(FileOf(2) + ".fifo");
        std::filesystem::create_directories(std::filesystem::path(FileOf(2)).parent_path());
        testsupport::NotRegularFile made(kind, FileOf(2));
        if (!made.Made()) {
            ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << made.Fault();
            continue; // making a device node takes a right this test may not have
        }
        // Each kind met by a start of its own: a start says it once.
        platform::ForgetPlayNotKept();
        testsupport::DebugCapture debug;
        CPlayerProfile player(2);
        const bool replaced = kind == testsupport::NotRegular::Fifo || kind == testsupport::NotRegular::LinkToFifo ||
                              kind == testsupport::NotRegular::Socket;
        const std::string what = kind == testsupport::NotRegular::Socket   ? "a socket"
                                 : kind == testsupport::NotRegular::Folder ? "a folder"
                                 : replaced                                ? "a fifo"
                                                                           : "a character device";
        EXPECT_EQ(0u, made.Readers()) << "the fifo was opened";
        if (replaced) {
            EXPECT_EQ(std::vector<std::string>{"CPlayerProfile: Not a regular file (" + what +
                                               "); a new profile is written in its place [" + FileOf(2) + "]"},
                      debug.Lines());
            EXPECT_TRUE(player.AddBadge(1));
            EXPECT_EQ("Grade=255\nBadge=1\n", Read(2));
            continue;
        }
        EXPECT_TRUE(debug.Contains("CPlayerProfile: Not a regular file (" + what +
                                   "), the profile will not be written [" + FileOf(2) + "]"))
            << testing::PrintToString(debug.Lines());
        EXPECT_FALSE(player.AddBadge(1));
        EXPECT_FALSE(player.SetGrade(1));
        // The line said it will not be written: the refusals say nothing more.
        EXPECT_EQ(1u, debug.Lines().size());
        EXPECT_TRUE(made.StillThere());
        EXPECT_TRUE(player.GetBadges().empty());
    }
}

// The title builds a profile for every badge it gives, and each start gives every badge
// the save holds: a profile that cannot be read is said once a start, whatever is asked of
// it, and nothing is written over it.
TEST_F(PlayerProfileTest, AProfileThatCannotBeReadIsSaidOnceAStart) {
    namespace fs = std::filesystem;
    const struct Case {
        const char* what;
        bool folder; // else a link to itself, which no one can read, root or not
        std::string line;
    } cases[] = {
        {"a link to itself", false,
         "CPlayerProfile: Cannot read the profile (Too many levels of symbolic links), it will not be written [" +
             FileOf(2) + "]"},
        {"a folder", true, "CPlayerProfile: Not a regular file (a folder), the profile will not be written [" + FileOf(2) + "]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(FileOf(2));
        fs::create_directories(fs::path(FileOf(2)).parent_path());
        if (c.folder) {
            fs::create_directory(FileOf(2));
        } else {
            fs::create_symlink(fs::path(FileOf(2)).filename(), FileOf(2));
        }
        for (int start = 1; start <= 2; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start);
            platform::ForgetPlayNotKept();
            testsupport::DebugCapture debug;
            for (std::uint32_t badge = 1; badge <= 17; ++badge) {
                CPlayerProfile player(2);
                EXPECT_FALSE(player.AddBadge(badge));
                EXPECT_FALSE(player.SetGrade(4));
            }
            EXPECT_EQ(std::vector<std::string>{c.line}, debug.Lines());
            EXPECT_EQ(c.folder, fs::is_directory(fs::symlink_status(FileOf(2))));
            EXPECT_EQ(!c.folder, fs::is_symlink(fs::symlink_status(FileOf(2))));
        }
    }
}

// A write killed before this start leaves its temporary beside the profile, and the
// profile may not change again for long (every badge given): the start's first profile
// clears it without writing the profile. What has to stay is named once a start.
TEST_F(PlayerProfileTest, StraysOfWritesKilledBeforeAStartAreClearedByItsFirstProfile) {
    Write(2, "Grade=3\nBadge=5\n");
    const int gone = testsupport::EndedProcessId();
    ASSERT_GT(gone, 0);
    // Named as fopenAtomic names them: ".<name>.tmp<pid>-<n>".
    const std::string stray = "2/LP-TITLE-0001/.PlayerProfile.txt.tmp" + std::to_string(gone) + "-";
    // Not a regular file: no temporary of a writer, left alone.
    const std::string leftAlone = dir.MakeDir(stray + "9");
    struct stat before;
    ASSERT_EQ(0, stat(FileOf(2).c_str(), &before));
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(testing::Message() << "start " << start);
        platform::ForgetPlayNotKept();
        const std::string killed = dir.Write(stray + std::to_string(start), "Grade=3\nBadge=5\nBad");
        testsupport::DebugCapture debug;
        for (int use = 0; use < 3; ++use) EXPECT_EQ((Ids{5}), CPlayerProfile(2).GetBadges());
        EXPECT_FALSE(testsupport::FileExists(killed));
        EXPECT_TRUE(std::filesystem::is_directory(leftAlone));
        EXPECT_EQ(std::vector<std::string>{"CPlayerProfile: Stray temporary: Not a regular file; left alone [" +
                                           leftAlone + "]"},
                  debug.Lines());
        // Not written: the same file, as it was.
        struct stat after;
        ASSERT_EQ(0, stat(FileOf(2).c_str(), &after));
        EXPECT_EQ(before.st_ino, after.st_ino);
        EXPECT_EQ("Grade=3\nBadge=5\n", Read(2));
    }
}

} // namespace
