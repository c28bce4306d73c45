// The real title in the host on player files it cannot read or cannot write: what could not
// be read is never written over, a play that cannot be kept is said once, and what can
// keep the play keeps it.
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/app/GameAppRig.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

using testsupport::SaveRecord;

const std::string kFolder = std::string("Players/0/") + kPackageId;

// The player's files as a start finds them: the newer record, and its copy one trip behind.
struct PlayerFiles {
    testsupport::TempDir dir;
    const std::vector<unsigned char> stored = SaveRecord(testsupport::BusySaveRecord(3))
                                                  .Set("TripCount", 7)
                                                  .Set("FirstActivation", 1)
                                                  .Seal()
                                                  .Bytes();
    const std::vector<unsigned char> older =
        SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 6).Set("FirstActivation", 1).Seal().Bytes();
    const std::string folder = dir / kFolder;
    const std::string main = dir.Write(kFolder + "/SaveGame.bin", stored);
    const std::string bak = dir.Write(kFolder + "/SaveGame.bin.bak", older);
    const std::string script = dir.Write("home.txt", "# home in the main menu\n480 press home\n482 release home\n");

    // The title from its start to home in the main menu, which ends it (saving on the
    // way, at every scene left and at its end); prefix runs it (strace, setpriv).
    testsupport::RunResult Play(const std::vector<std::string>& prefix = {},
                                const std::map<std::string, std::string>& env = {}) const {
        testsupport::LetOrdinaryUserThrough(PlaceholderFolder());
        std::vector<std::string> args = prefix;
        for (const std::string& word : HostWords(dir / "Players", 900, 1, {"--input", script})) args.push_back(word);
        return testsupport::RunProgram(args, env, 600000);
    }
};

void ExpectPlayedToItsEnd(const testsupport::RunResult& r) {
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find("the title popped itself")) << r.err;
}

// A start that could read the save again played on from the play the marked copy kept
// (trips its record's), said so in one line with why the save lacked it ("read": it could
// not be read when the copy took it), and left it in both files, the mark gone.
void ExpectTheCopysPlayPlayedOn(const PlayerFiles& files, const testsupport::RunResult& next, std::uint32_t trips,
                                const std::string& why = "read") {
    ExpectPlayedToItsEnd(next);
    EXPECT_EQ(std::vector<std::string>{"BackupFile::Read: Holds a later play than SaveGame.bin, which could not be " +
                                       why + " then; the copy is read [" + files.bak + "]"},
              LinesWith(next, "BackupFile::"))
        << next.err;
    for (const std::string& file : {files.main, files.bak}) {
        const SaveRecord kept(testsupport::ReadFileBytes(file));
        EXPECT_EQ(trips, kept.Get("TripCount")) << file;
        EXPECT_EQ(0u, kept.Get("FirstActivation")) << file << ": the play the copy kept was lost";
    }
    EXPECT_FALSE(testsupport::FileExists(files.main + ".bak.later"));
}

// A run under strace that fails a system call as an injected fault would: inject is
// strace's "<call>:error=<E>[:when=<N>]", for every such call on the files named (any file
// when none is).
std::vector<std::string> Injecting(const std::string& call, const std::string& inject,
                                   const std::vector<std::string>& files = {}) {
    std::vector<std::string> words = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=" + call,
                                      "-e", "inject=" + inject};
    for (const std::string& file : files) {
        words.push_back("-P");
        words.push_back(file);
    }
    words.push_back("--");
    return words;
}

// A save that is there but cannot be read (no right to it, an I/O error, no descriptor left)
// is never taken for no record, nor written over: the line names each such file and why,
// and the other file plays and keeps the play; with neither read, the play is a new game,
// said once not to be kept, and the next start that can read plays on from the record.
TEST(PlayNotKeptTest, ASaveThatCannotBeReadIsNeverWrittenOver) {
    const struct Case {
        const char* what;
        bool mainUnread, copyUnread;
        const char* error; // injected into the opens; null: the files are another's (mode 000)
        const char* cause;
    } cases[] = {
        {"both another's", true, true, nullptr, "Permission denied"},
        {"both opens failing with EIO", true, true, "EIO", "Input/output error"},
        {"both opens failing with EMFILE", true, true, "EMFILE", "Too many open files"},
        {"the save's open failing with EIO", true, false, "EIO", "Input/output error"},
        {"the copy another's", false, true, nullptr, "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles files;
        std::vector<std::string> unread;
        if (c.mainUnread) unread.push_back(files.main);
        if (c.copyUnread) unread.push_back(files.bak);
        // The player: as the files' owner, or an ordinary user who is given them.
        const std::vector<std::string> player = c.error ? std::vector<std::string>{} : testsupport::AsOrdinaryUser({});
        std::vector<std::string> prefix = player;
        if (c.error) {
            prefix = Injecting("openat", std::string("openat:error=") + c.error, unread);
        } else {
            testsupport::GiveToOrdinaryUser(files.dir.Path());
            for (const std::string& file : unread) ASSERT_EQ(0, chmod(file.c_str(), 0));
        }
        const testsupport::RunResult r =
            files.Play(prefix, c.error ? Traced() : std::map<std::string, std::string>{});
        ExpectPlayedToItsEnd(r);

        const bool bothUnread = c.mainUnread && c.copyUnread;
        // A copy that cannot be read beside a save that can holds nothing later: replaced.
        const std::string kept = bothUnread       ? "; left as it is"
                                 : c.mainUnread ? "; left as it is, saves go to the copy"
                                                : "; written again from SaveGame.bin";
        std::vector<std::string> said;
        for (const std::string& file : unread)
            said.push_back("BackupFile::Read: Cannot read (" + std::string(c.cause) + ")" + kept + " [" + file + "]");
        EXPECT_EQ(said, LinesWith(r, "BackupFile::")) << r.err;
        EXPECT_EQ(bothUnread ? 1u : 0u,
                  LinesWith(r, "SaveGame::ReadAllData: The saved game cannot be read; this play starts a new game "
                               "and will not be kept [" + files.main + "]")
                      .size())
            << r.err;
        EXPECT_TRUE(LinesWith(r, "No stored record").empty()) << r.err;
        EXPECT_TRUE(LinesWith(r, "SaveGame::WriteAllData").empty()) << r.err;
        EXPECT_TRUE(LinesWith(r, "BackupFile::Write").empty()) << r.err;

        // What could not be read is as it was; the file read kept the play, saved at its end.
        const std::vector<unsigned char> mainAfter = testsupport::ReadFileBytes(files.main);
        const std::vector<unsigned char> bakAfter = testsupport::ReadFileBytes(files.bak);
        if (c.mainUnread) {
            EXPECT_EQ(files.stored, mainAfter);
        }
        if (bothUnread) {
            EXPECT_EQ(files.older, bakAfter);
        }
        if (!bothUnread) {
            const SaveRecord played(c.mainUnread ? bakAfter : mainAfter);
            EXPECT_EQ(c.mainUnread ? 6u : 7u, played.Get("TripCount"));
            EXPECT_EQ(0u, played.Get("FirstActivation")) << "the play was not kept";
            if (c.mainUnread) continue;
            // The copy is the player's again and holds the play's record before its last
            // save: with the save lost, the next start plays on from there.
            EXPECT_EQ(7u, SaveRecord(bakAfter).Get("TripCount")) << "the copy was not replaced";
            ASSERT_TRUE(std::filesystem::remove(files.main));
            const testsupport::RunResult next = files.Play(player);
            ExpectPlayedToItsEnd(next);
            EXPECT_EQ(7u, SaveRecord(testsupport::ReadFileBytes(files.main)).Get("TripCount")) << next.err;
            continue;
        }

        // The next start that can read plays on from the record, and keeps its play.
        for (const std::string& file : unread) ASSERT_EQ(0, chmod(file.c_str(), 0644));
        const testsupport::RunResult next = files.Play(player);
        ExpectPlayedToItsEnd(next);
        EXPECT_TRUE(LinesWith(next, "SaveGame::").empty()) << next.err;
        EXPECT_TRUE(LinesWith(next, "BackupFile::").empty()) << next.err;
        const SaveRecord played(testsupport::ReadFileBytes(files.main));
        EXPECT_EQ(7u, played.Get("TripCount"));
        EXPECT_EQ(0u, played.Get("FirstActivation"));
    }
}

// The copy that kept a play while the save could not be read, from the start or from a
// save during the play, holds the later record: the next start that can read the save
// plays on from the copy, and both files keep that play.
TEST(PlayNotKeptTest, APlayTheCopyKeptIsPlayedOnAtTheNextStart) {
    const struct Case {
        const char* what;
        const char* call;   // the call failing on the save; null: the save is another's (mode 000)
        const char* inject; // strace's fault for it
        const char* line;   // the one line of the save's fault
        std::uint32_t trips; // the play's record: the copy's (read at the start) or the save's
    } cases[] = {
        {"the save another's", nullptr, nullptr,
         "BackupFile::Read: Cannot read (Permission denied); left as it is, saves go to the copy", 6},
        {"the save's first open failing with EIO", "openat", "openat:error=EIO:when=1",
         "BackupFile::Read: Cannot read (Input/output error); left as it is, saves go to the copy", 6},
        {"the save's first read failing with EIO", "read", "read:error=EIO:when=1",
         "BackupFile::Read: Cannot read (Input/output error); left as it is, saves go to the copy", 6},
        {"the save's opens failing after the start's", "openat", "openat:error=EMFILE:when=2+",
         "BackupFile::Write: Cannot read (Too many open files); left as it is, saves go to the copy", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles files;
        std::vector<std::string> player;
        std::vector<std::string> prefix;
        if (c.call) {
            prefix = Injecting(c.call, c.inject, {files.main});
        } else {
            testsupport::GiveToOrdinaryUser(files.dir.Path());
            ASSERT_EQ(0, chmod(files.main.c_str(), 0));
            player = prefix = testsupport::AsOrdinaryUser({});
        }
        const testsupport::RunResult r = files.Play(prefix, c.call ? Traced() : std::map<std::string, std::string>{});
        ExpectPlayedToItsEnd(r);
        EXPECT_EQ(std::vector<std::string>{std::string(c.line) + " [" + files.main + "]"}, LinesWith(r, "BackupFile::"))
            << r.err;
        EXPECT_EQ(files.stored, testsupport::ReadFileBytes(files.main));

        // The save can be read again: the play is played on, and is in both files after.
        ASSERT_EQ(0, chmod(files.main.c_str(), 0644));
        ExpectTheCopysPlayPlayedOn(files, files.Play(player), c.trips);
    }
}

// Words that run a program as prefix runs it, then as the ordinary user.
std::vector<std::string> Then(std::vector<std::string> prefix, const std::vector<std::string>& user) {
    prefix.insert(prefix.end(), user.begin(), user.end());
    return prefix;
}

// The copy is marked as the later file only once it holds the play: a copy that could not
// take the play the save could not (no room for it, a failing card, the host killed as the
// copy or the mark is put in place) is never taken over the save, and the next start that
// can read the save plays on from it. A play no file kept is said not to be kept, once and
// with its cause, whatever the cause; and until a save has put the play in the copy, no
// line says the copy keeps it.
TEST(PlayNotKeptTest, ACopyThatDidNotTakeThePlayIsNeverReadOverTheSave) {
    const struct Case {
        const char* what;
        const char* file;   // the file whose replacements strace fails
        const char* call;   // the call failing on them
        const char* inject; // strace's fault for it
        bool saveFails;     // the save's own opens fail the same way; else it is not the player's (mode 000)
        const char* cause;  // of the one line that the play will not be kept; null: the host is killed
    } cases[] = {
        {"no room for the copy", "SaveGame.bin.bak", "rename", "rename:error=ENOSPC", false, "No space left on device"},
        {"a failing card: every copy's rename", "SaveGame.bin.bak", "rename", "rename:error=EIO", false,
         "Input/output error"},
        {"a failing card: every mark's rename", "SaveGame.bin.bak.later", "rename", "rename:error=EIO", false,
         "Input/output error"},
        {"a failing card: the save's and every copy's open", "SaveGame.bin.bak", "openat", "openat:error=EIO", true,
         "Input/output error"},
        {"a failing card: the save's and every mark's open", "SaveGame.bin.bak.later", "openat", "openat:error=EIO",
         true, "Input/output error"},
        {"the host killed as the copy is put in place", "SaveGame.bin.bak", "rename", "rename:signal=KILL:when=1",
         false, nullptr},
        {"the host killed as the mark is put in place", "SaveGame.bin.bak.later", "rename",
         "rename:signal=KILL:when=1", false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles files;
        testsupport::GiveToOrdinaryUser(files.dir.Path());
        if (!c.saveFails) {
            ASSERT_EQ(0, chmod(files.main.c_str(), 0));
        }
        const std::vector<std::string> player = testsupport::AsOrdinaryUser({});
        const std::vector<std::string> also = c.saveFails ? std::vector<std::string>{files.main}
                                                          : std::vector<std::string>{};
        const testsupport::RunResult r =
            files.Play(Then(InjectingOnTemporaries(files.folder, c.file, c.call, c.inject, also), player), Traced());
        if (c.cause) {
            ExpectPlayedToItsEnd(r);
            EXPECT_EQ(std::vector<std::string>{"PlayerFolder: The game cannot save in this folder (" +
                                               std::string(c.cause) + "); this play will not be kept [" +
                                               files.folder + "]"},
                      LinesWith(r, "PlayerFolder:"))
                << r.err;
            // The read says where saves go; no save put the play anywhere.
            EXPECT_EQ(1u, LinesWith(r, "left as it is, saves go to the copy [" + files.main + "]").size()) << r.err;
            EXPECT_TRUE(LinesWith(r, "keeps the play").empty()) << r.err;
            EXPECT_TRUE(LinesWith(r, "BackupFile::Write").empty()) << r.err;
        }
        EXPECT_EQ(files.stored, testsupport::ReadFileBytes(files.main));

        ASSERT_EQ(0, chmod(files.main.c_str(), 0644));
        const testsupport::RunResult next = files.Play(player);
        ExpectPlayedToItsEnd(next);
        EXPECT_TRUE(LinesWith(next, "BackupFile::").empty()) << next.err;
        // The save's record played on, the copy one save behind it.
        for (const std::string& file : {files.main, files.bak})
            EXPECT_EQ(7u, SaveRecord(testsupport::ReadFileBytes(file)).Get("TripCount"))
                << file << ": the older copy was played over the save";
        EXPECT_EQ(0u, SaveRecord(testsupport::ReadFileBytes(files.main)).Get("FirstActivation"));
        EXPECT_FALSE(testsupport::FileExists(files.main + ".bak.later"));
    }
}

// While the copy is marked as the later file, the mark goes only once the save holds what
// the copy holds: a start that can read the save again but cannot write it (every
// replacement failing) leaves the mark, and the next start plays on from the copy.
TEST(PlayNotKeptTest, TheMarkStaysUntilTheSaveHoldsThePlayTheCopyKept) {
    for (const char* error : {"EIO", "ENOSPC"}) {
        SCOPED_TRACE(testing::Message() << "every replacement failing with " << error);
        PlayerFiles files;
        const std::string mark = files.main + ".bak.later";
        testsupport::GiveToOrdinaryUser(files.dir.Path());
        ASSERT_EQ(0, chmod(files.main.c_str(), 0));
        const std::vector<std::string> player = testsupport::AsOrdinaryUser({});
        ExpectPlayedToItsEnd(files.Play(player));
        ASSERT_TRUE(testsupport::FileExists(mark)) << "the copy did not keep the play";

        ASSERT_EQ(0, chmod(files.main.c_str(), 0644));
        const testsupport::RunResult unwritten =
            files.Play(Then(Injecting("rename", std::string("rename:error=") + error), player), Traced());
        ExpectPlayedToItsEnd(unwritten);
        EXPECT_TRUE(testsupport::FileExists(mark)) << unwritten.err;

        ExpectTheCopysPlayPlayedOn(files, files.Play(player), 6);
    }
}

// A start that can read the save but not write it (every replacement of it failing, as on
// a failing card or a full one) beside the marked copy: each save goes to the copy, which
// keeps the play; the save's fault is said once with that, and never that the play will
// not be kept. Each start that reads the copy over the save says why the save lacks its
// play: it could not be read when the copy took it, then it could not be written.
TEST(PlayNotKeptTest, ASaveTheMarkedCopyKeepsIsSaidWithWhyTheSaveLacksIt) {
    const struct Case {
        const char* error; // strace's fault for the save's replacements
        const char* cause;
    } cases[] = {{"EIO", "Input/output error"}, {"ENOSPC", "No space left on device"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "every replacement of the save failing with " << c.error);
        PlayerFiles files;
        testsupport::GiveToOrdinaryUser(files.dir.Path());
        ASSERT_EQ(0, chmod(files.main.c_str(), 0));
        const std::vector<std::string> player = testsupport::AsOrdinaryUser({});
        ExpectPlayedToItsEnd(files.Play(player));
        ASSERT_TRUE(testsupport::FileExists(files.main + ".bak.later")) << "the copy did not keep the play";

        ASSERT_EQ(0, chmod(files.main.c_str(), 0644));
        const testsupport::RunResult unwritten = files.Play(
            Then(InjectingOnTemporaries(files.folder, "SaveGame.bin", "rename", std::string("rename:error=") + c.error),
                 player),
            Traced());
        ExpectPlayedToItsEnd(unwritten);
        EXPECT_EQ((std::vector<std::string>{
                      "BackupFile::Read: Holds a later play than SaveGame.bin, which could not be read then; the copy "
                      "is read [" + files.bak + "]",
                      "BackupFile::WriteFile: Commit failed (" + std::string(c.cause) + "); the copy keeps the play [" +
                          files.main + "]"}),
                  LinesWith(unwritten, "BackupFile::"))
            << unwritten.err;
        EXPECT_TRUE(LinesWith(unwritten, "PlayerFolder:").empty()) << unwritten.err;
        EXPECT_EQ(files.stored, testsupport::ReadFileBytes(files.main));

        ExpectTheCopysPlayPlayedOn(files, files.Play(player), 6, "written");
    }
}

// A player's folder of its own through three starts: a short first start that leaves the
// save and its copy, the fossils quick win from the activity picker (tests/game/trips,
// seed 3: ten saves and the quick badge), and a short start after it, which reads the
// record the quick win kept. Each start as the ordinary user.
struct QuickWinStarts {
    testsupport::TempDir dir;
    const std::string folder = dir / kFolder;
    const std::string main = folder + "/SaveGame.bin";
    const std::string bak = main + ".bak";
    const std::vector<std::string> player = testsupport::AsOrdinaryUser({});
    testsupport::RunResult first, win, next;

    QuickWinStarts() {
        testsupport::GiveToOrdinaryUser(dir.Path());
        testsupport::LetOrdinaryUserThrough(PlaceholderFolder());
    }
    testsupport::RunResult Start(std::uint32_t frames, bool input, const std::vector<std::string>& prefix,
                                 const std::map<std::string, std::string>& env = {}) const {
        std::vector<std::string> args = prefix;
        std::vector<std::string> more = {"--draw", "captures"};
        if (input) more.insert(more.end(), {"--input", SourceFile("tests/game/trips/fossils_quick_win.input")});
        for (const std::string& word : HostWords(dir / "Players", frames, 3, more)) args.push_back(word);
        return testsupport::RunProgram(args, env, 600000);
    }
    // The three starts; faults (strace's words for the quick win, run before the player's).
    void Play(const std::vector<std::string>& faults = {}) {
        first = Start(300, false, player);
        win = faults.empty() ? Start(2500, true, player) : Start(2500, true, Then(faults, player), Traced());
        next = Start(60, false, player);
    }
};

// strace's words for a quick win's faults, by its files; none for a play without a fault.
using QuickWinFaults = std::function<std::vector<std::string>(const QuickWinStarts&)>;

// The three starts of each case, side by side, each in a folder of its own.
std::vector<std::unique_ptr<QuickWinStarts>> PlayQuickWins(const std::vector<QuickWinFaults>& cases) {
    std::vector<std::future<std::unique_ptr<QuickWinStarts>>> runs;
    for (const QuickWinFaults& faults : cases) {
        runs.push_back(std::async(std::launch::async, [faults] {
            std::unique_ptr<QuickWinStarts> starts(new QuickWinStarts);
            starts->Play(faults ? faults(*starts) : std::vector<std::string>{});
            return starts;
        }));
    }
    std::vector<std::unique_ptr<QuickWinStarts>> played;
    for (auto& run : runs) played.push_back(run.get());
    return played;
}

// A card failing on and off in one start: the copy cannot be read (its open), the read's
// replacement of it fails (its first rename), then the save cannot be read either (every
// later read of it). Every save goes to the copy, and a copy written whole holds the play:
// none is dropped unsaid, and the next start plays on from the record the same play
// leaves without a fault.
TEST(PlayNotKeptTest, ASaveUnreadableBesideACopyTheReadCouldNotReplaceLeavesEverySaveToTheCopy) {
    const std::vector<std::unique_ptr<QuickWinStarts>> played = PlayQuickWins({nullptr, [](const QuickWinStarts& s) {
        return InjectingOnTemporaries(s.folder, "SaveGame.bin.bak", "openat,read,rename",
                                      {"openat:error=EIO:when=2", "read:error=EIO:when=2+", "rename:error=EIO:when=1"},
                                      {s.main, s.bak});
    }});
    const QuickWinStarts& clean = *played[0];
    const QuickWinStarts& f = *played[1];
    for (const QuickWinStarts* s : {&clean, &f}) {
        EXPECT_EQ(0, s->first.exitCode) << s->first.err;
        EXPECT_EQ(0, s->win.exitCode) << s->win.err;
        EXPECT_EQ(0, s->next.exitCode) << s->next.err;
    }
    EXPECT_EQ((std::vector<std::string>{
                  "BackupFile::WriteBackupFile: Commit failed (Input/output error) [" + f.bak + "]",
                  "BackupFile::Read: Cannot read (Input/output error); left as it is, saves go on without a copy [" +
                      f.bak + "]",
                  "BackupFile::Write: Cannot read (Input/output error); left as it is, saves go to the copy [" +
                      f.main + "]",
                  "BackupFile::WriteBackupFile: Written again [" + f.bak + "]"}),
              LinesWith(f.win, "BackupFile::"))
        << f.win.err;
    EXPECT_TRUE(LinesWith(f.win, "PlayerFolder:").empty()) << f.win.err;
    EXPECT_EQ(std::vector<std::string>{"BackupFile::Read: Holds a later play than SaveGame.bin, which could not be "
                                       "read then; the copy is read [" + f.bak + "]"},
              LinesWith(f.next, "BackupFile::"))
        << f.next.err;
    const SaveRecord kept(testsupport::ReadFileBytes(f.main));
    EXPECT_EQ(1u, kept.Get("Badge", 19)) << "the quick win's badge was lost";
    EXPECT_EQ(testsupport::ReadFileBytes(clean.main), testsupport::ReadFileBytes(f.main))
        << "the next start did not play on from the whole play";
}

// A failing card whose renames fail (I/O errors) beside a save it can read: the copy's own
// line is said once a start, not at every save, and said again only once the copy can be
// written again; a save no file keeps is said by the player's folder, once.
TEST(PlayNotKeptTest, AFailingCardsCopyIsSaidOnceAStartAndWhenItIsWrittenAgain) {
    const struct Case {
        const char* what;
        bool everyFile; // every rename of every file fails; else the copy's first three
        bool again;     // the copy is written again in the start
    } cases[] = {
        {"every rename failing", true, false},
        {"the copy's first three renames failing", false, true},
    };
    std::vector<QuickWinFaults> faults;
    for (const Case& c : cases) {
        faults.push_back([c](const QuickWinStarts& s) {
            return c.everyFile ? Injecting("rename", "rename:error=EIO")
                               : InjectingOnTemporaries(s.folder, "SaveGame.bin.bak", "rename",
                                                        "rename:error=EIO:when=1..3");
        });
    }
    const std::vector<std::unique_ptr<QuickWinStarts>> played = PlayQuickWins(faults);
    for (std::size_t i = 0; i < played.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const QuickWinStarts& s = *played[i];
        EXPECT_EQ(0, s.win.exitCode) << s.win.err;
        std::vector<std::string> copy = {"BackupFile::WriteBackupFile: Commit failed (Input/output error) [" + s.bak +
                                         "]"};
        if (c.again) copy.push_back("BackupFile::WriteBackupFile: Written again [" + s.bak + "]");
        EXPECT_EQ(copy, LinesWith(s.win, "[" + s.bak + "]")) << s.win.err;
        const std::vector<std::string> folder =
            c.everyFile ? std::vector<std::string>{"PlayerFolder: The game cannot save in this folder (Input/output "
                                                   "error); this play will not be kept [" + s.folder + "]"}
                        : std::vector<std::string>{};
        EXPECT_EQ(folder, LinesWith(s.win, "PlayerFolder:")) << s.win.err;
        if (c.again) {
            EXPECT_EQ(1u, SaveRecord(testsupport::ReadFileBytes(s.main)).Get("Badge", 19)) << "the play was not kept";
        }
    }
}

// The shell game's five plays from the activity picker in a player's folder of its own,
// from a fresh save (tests/game/trips, seed 7): a save at each scene change, some of them
// of the record the save holds already. prefix runs it (strace).
struct ShellsPlay {
    testsupport::TempDir dir;
    const std::string folder = dir / kFolder;
    const std::string main = folder + "/SaveGame.bin";
    const std::string bak = main + ".bak";
    testsupport::RunResult r;

    void Play(const std::vector<std::string>& prefix) {
        std::vector<std::string> args = prefix;
        const std::vector<std::string> more = {"--draw", "captures", "--input",
                                               SourceFile("tests/game/trips/shells_five_plays.input")};
        for (const std::string& word : HostWords(dir / "Players", 7800, 7, more)) args.push_back(word);
        r = testsupport::RunProgram(args, Traced(), 600000);
    }
};

// strace's words for a run whose opens, writes and renames go to trace, every string in
// hex ("\x2f..."), written in full.
std::vector<std::string> TracingWrites(const std::string& trace) {
    return {"/usr/bin/strace", "-f", "-o", trace, "-s", "1024", "-xx",
            "-e", "trace=openat,write,rename,renameat,renameat2", "--"};
}

// The strings of a call strace wrote in hex, in order.
std::vector<std::string> HexStrings(const std::string& call) {
    std::vector<std::string> strings;
    for (std::size_t open = call.find('"'); open != std::string::npos;) {
        const std::size_t close = call.find('"', open + 1);
        if (close == std::string::npos) break;
        std::string bytes;
        for (std::size_t at = open + 1; at + 4 <= close; at += 4)
            bytes.push_back(static_cast<char>(std::strtol(call.substr(at + 2, 2).c_str(), nullptr, 16)));
        strings.push_back(bytes);
        open = call.find('"', close + 1);
    }
    return strings;
}

// The images a traced run put in the place of file, in order: each written to a temporary
// of the file (".<name>.tmp<pid>-<n>" beside it) and renamed over it.
std::vector<std::string> ImagesPutInPlace(const std::string& trace, const std::string& file) {
    const std::size_t slash = file.rfind('/');
    const std::string temporary = file.substr(0, slash + 1) + "." + file.substr(slash + 1) + ".tmp";
    std::map<std::string, std::string> begun; // by process: a call other calls came into
    std::map<long, std::string> temporaries;  // by descriptor
    std::map<std::string, std::string> images; // by temporary
    std::vector<std::string> placed;
    const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(trace);
    for (const std::string& line : testsupport::Lines(std::string(bytes.begin(), bytes.end()))) {
        // "<process> <call>", the process's number padded to a width.
        const std::size_t space = line.find(' ');
        const std::size_t at = line.find_first_not_of(' ', space);
        if (at == std::string::npos) continue;
        const std::string process = line.substr(0, space);
        std::string call = line.substr(at);
        const std::string unfinished = " <unfinished ...>";
        if (call.size() > unfinished.size() &&
            call.compare(call.size() - unfinished.size(), std::string::npos, unfinished) == 0) {
            begun[process] = call.substr(0, call.size() - unfinished.size());
            continue;
        }
        if (call.compare(0, 5, "<... ") == 0) {
            const std::size_t resumed = call.find(" resumed>");
            if (resumed == std::string::npos) continue;
            call = begun[process] + call.substr(resumed + 9);
            begun.erase(process);
        }
        const std::size_t result = call.rfind(" = ");
        if (result == std::string::npos) continue;
        const long returned = std::strtol(call.c_str() + result + 3, nullptr, 10);
        const std::string name = call.substr(0, call.find('('));
        const std::vector<std::string> strings = HexStrings(call.substr(0, result));
        if (name == "openat" && strings.size() == 1 && returned >= 0) {
            if (strings[0].compare(0, temporary.size(), temporary) == 0) temporaries[returned] = strings[0];
            else temporaries.erase(returned);
        } else if (name == "write" && strings.size() == 1 && returned > 0) {
            const auto written = temporaries.find(std::strtol(call.c_str() + 6, nullptr, 10));
            if (written != temporaries.end()) images[written->second] += strings[0].substr(0, returned);
        } else if (name.compare(0, 6, "rename") == 0 && strings.size() == 2 && returned == 0 && strings[1] == file) {
            placed.push_back(images[strings[0]]);
            images.erase(strings[0]);
        }
    }
    return placed;
}

// The copy alone failing through a whole play, as on a full card or one the copy may not be
// put on (every rename onto it failing), while the save takes every save: the copy's own
// line, once, and never that the play will not be kept, for the save keeps it, and ends as
// the same play without a fault leaves it. And no save puts in place the record that the
// save holds already: a card's wear for nothing.
TEST(PlayNotKeptTest, TheCopyAloneFailingNeverLosesThePlayNorIsTheSavesRecordWrittenAgain) {
    const struct Case {
        const char* error; // strace's fault for every rename onto the copy
        const char* cause;
    } cases[] = {{"ENOSPC", "No space left on device"}, {"EACCES", "Permission denied"}};
    ShellsPlay clean;
    const std::string trace = clean.dir / "writes.trace";
    std::vector<std::unique_ptr<ShellsPlay>> faulty;
    std::vector<std::future<void>> runs;
    runs.push_back(std::async(std::launch::async, [&clean, &trace] { clean.Play(TracingWrites(trace)); }));
    for (const Case& c : cases) {
        faulty.emplace_back(new ShellsPlay);
        ShellsPlay* const s = faulty.back().get();
        runs.push_back(std::async(std::launch::async, [s, c] {
            s->Play(InjectingOnTemporaries(s->folder, "SaveGame.bin.bak", "rename",
                                           std::string("rename:error=") + c.error));
        }));
    }
    for (std::future<void>& run : runs) run.get();

    EXPECT_EQ(0, clean.r.exitCode) << clean.r.err;
    const std::vector<unsigned char> record = testsupport::ReadFileBytes(clean.main);
    const std::vector<std::string> saves = ImagesPutInPlace(trace, clean.main);
    ASSERT_FALSE(saves.empty()) << "no save traced";
    EXPECT_EQ(std::string(record.begin(), record.end()), saves.back()) << "the trace is not the save's";
    std::size_t again = 0;
    for (std::size_t i = 1; i < saves.size(); ++i) again += saves[i] == saves[i - 1] ? 1 : 0;
    EXPECT_EQ(0u, again) << "saves of the record the save held, of " << saves.size();

    for (std::size_t i = 0; i < faulty.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "every rename onto the copy failing with " << c.error);
        const ShellsPlay& s = *faulty[i];
        EXPECT_EQ(0, s.r.exitCode) << s.r.err;
        EXPECT_TRUE(LinesWith(s.r, "PlayerFolder:").empty()) << s.r.err;
        EXPECT_EQ(std::vector<std::string>{"BackupFile::WriteBackupFile: Commit failed (" + std::string(c.cause) +
                                           ") [" + s.bak + "]"},
                  LinesWith(s.r, "BackupFile::"))
            << s.r.err;
        EXPECT_EQ(record, testsupport::ReadFileBytes(s.main)) << "the save is not the play's";
    }
}

// A player folder the player cannot write in, or a folder on the way that cannot be
// entered or made, loses the play: a start says so in one line naming the folder and the
// cause, and nothing else says a word of each save, log record and profile write that
// fails. Whatever is there is left as it is.
TEST(PlayNotKeptTest, AFolderThePlayerCannotWriteInIsSaidOnceAStart) {
    const struct Case {
        const char* what;
        const char* folder;  // the folder whose right is taken away, under the data folder
        mode_t mode;
        bool noPlayerFolder; // the player's folder is not made yet
        const char* line;    // the one line, before the player folder's name; "<data>" for the data folder
    } cases[] = {
        {"the player folder read-only", nullptr, 0555, false,
         "PlayerFolder: The game cannot save in this folder (Permission denied)"},
        {"a folder on the way that cannot be entered", "Players/0", 0600, false,
         "PlayerFolder: The folder <data>/0 cannot be entered (Permission denied)"},
        {"no player folder, and none can be made", "Players/0", 0555, true,
         "PlayerFolder: The folder cannot be made (Permission denied)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerFiles files;
        if (c.noPlayerFolder) std::filesystem::remove_all(files.folder);
        testsupport::GiveToOrdinaryUser(files.dir.Path());
        const std::string taken = c.folder ? files.dir / c.folder : files.folder;
        ASSERT_EQ(0, chmod(taken.c_str(), c.mode));
        const testsupport::RunResult r = files.Play(testsupport::AsOrdinaryUser({}));
        ASSERT_EQ(0, chmod(taken.c_str(), 0755));
        ExpectPlayedToItsEnd(r);

        std::string line = c.line;
        const std::string::size_type data = line.find("<data>");
        if (data != std::string::npos) line.replace(data, 6, files.dir / "Players");
        EXPECT_EQ(std::vector<std::string>{line + "; this play will not be kept [" + files.folder + "]"},
                  LinesWith(r, "PlayerFolder:"))
            << r.err;
        for (const char* quiet : {"BackupFile::", "CLogFile::", "CPlayerProfile:", "SaveGame::WriteAllData",
                                  "SaveGame::SaveGame", "CSystemData::", "Cannot make"})
            EXPECT_TRUE(LinesWith(r, quiet).empty()) << quiet << "\n" << r.err;
        if (!c.noPlayerFolder) {
            EXPECT_EQ(files.stored, testsupport::ReadFileBytes(files.main));
            EXPECT_EQ(files.older, testsupport::ReadFileBytes(files.bak));
        }
    }
}

// A run given no player data keeps nothing: it said so at every save and log record in
// words of its own ("The profile has no data root"), never that the play is not kept. Said
// once, as for any other cause.
TEST(PlayNotKeptTest, ARunGivenNoPlayerDataIsSaidOnceNotToBeKept) {
    const PlayerFiles files;
    std::vector<std::string> args;
    const std::vector<std::string> words = HostWords(files.dir / "Players", 900, 1, {"--input", files.script});
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--data") ++i;
        else args.push_back(words[i]);
    }
    const testsupport::RunResult r = testsupport::RunProgram(args, {}, 600000);
    ExpectPlayedToItsEnd(r);
    EXPECT_EQ(std::vector<std::string>{"PlayerFolder: The device gives the game no folder to save in; this play will "
                                       "not be kept"},
              LinesWith(r, "PlayerFolder:"))
        << r.err;
    for (const char* quiet : {"BackupFile::", "CLogFile::", "SaveGame::", "CSystemData::"})
        EXPECT_TRUE(LinesWith(r, quiet).empty()) << quiet << "\n" << r.err;
}

// A run with no player profile chosen (the device's -1 or 3: a guest's play) kept nothing
// and said nothing, and made an empty folder for the no-player. Said once, as for any other
// cause; no folder is made, and the player's own files are not touched.
TEST(PlayNotKeptTest, APlayWithNoPlayerIsSaidOnceNotToBeKept) {
    for (const char* none : {"-1", "3"}) {
        SCOPED_TRACE(none);
        const PlayerFiles files;
        const testsupport::RunResult r = testsupport::RunProgram(
            HostWords(files.dir / "Players", 900, 1, {"--input", files.script, "--player", none}), {}, 600000);
        ExpectPlayedToItsEnd(r);
        EXPECT_EQ(std::vector<std::string>{"PlayerFolder: No player profile is chosen on the device; this play will "
                                           "not be kept"},
                  LinesWith(r, "PlayerFolder:"))
            << r.err;
        EXPECT_FALSE(testsupport::FileExists(files.dir / "Players/" + none));
        EXPECT_EQ(files.stored, testsupport::ReadFileBytes(files.main));
        EXPECT_EQ(files.older, testsupport::ReadFileBytes(files.bak));
    }
}

// A fault of the folder that passes (a disk with no room for the first file replaced, the
// save's copy at the start, then room again): the save held the play all along, so it is
// the copy's own fault, said once and when the copy is written again, and the play is
// never said not to be kept.
TEST(PlayNotKeptTest, AFolderFaultThatPassesBesideTheSaveIsTheCopysOwn) {
    PlayerFiles files;
    const testsupport::RunResult r = files.Play(Injecting("rename", "rename:error=ENOSPC:when=1"), Traced());
    ExpectPlayedToItsEnd(r);
    EXPECT_TRUE(LinesWith(r, "PlayerFolder:").empty()) << r.err;
    EXPECT_EQ((std::vector<std::string>{"BackupFile::WriteBackupFile: Commit failed (No space left on device) [" +
                                            files.bak + "]",
                                        "BackupFile::WriteBackupFile: Written again [" + files.bak + "]"}),
              LinesWith(r, "BackupFile::"))
        << r.err;
    const SaveRecord kept(testsupport::ReadFileBytes(files.main));
    EXPECT_EQ(7u, kept.Get("TripCount"));
    EXPECT_EQ(0u, kept.Get("FirstActivation")) << "the play was not kept";
}

// A folder or a device node where the save belongs cannot be replaced: the copy keeps every
// play, which the next start reads, and each start says once what stands in the save's place.
TEST(PlayNotKeptTest, WhatStandsInTheSavesPlaceLeavesTheCopyToKeepEveryPlay) {
    for (const testsupport::NotRegular kind : {testsupport::NotRegular::Folder, testsupport::NotRegular::DeviceNode}) {
        SCOPED_TRACE(testsupport::Describe(kind));
        PlayerFiles files;
        std::filesystem::remove(files.main);
        const testsupport::NotRegularFile there(kind, files.main);
        if (!there.Made()) {
            ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << there.Fault();
            continue; // making a device node takes a right this test may not have
        }
        const std::string said = std::string("BackupFile::Read: Not a regular file (") +
                                 (kind == testsupport::NotRegular::Folder ? "a folder" : "a character device") +
                                 "); left as it is, saves go to the copy [" + files.main + "]";
        for (std::uint32_t start = 1; start <= 2; ++start) {
            SCOPED_TRACE(testing::Message() << "start " << start);
            // Each start's record, as a first activation an hour into play: its end saves
            // a first activation no more and the play's time.
            const SaveRecord before =
                SaveRecord(files.older).Set("TripCount", 6 + start).Set("PlayTime", 3600).Set("FirstActivation", 1).Seal();
            files.dir.Write(kFolder + "/SaveGame.bin.bak", before.Bytes());
            const testsupport::RunResult r = files.Play();
            ExpectPlayedToItsEnd(r);
            EXPECT_EQ(std::vector<std::string>{said}, LinesWith(r, "[" + files.main + "]")) << r.err;
            EXPECT_TRUE(LinesWith(r, "BackupFile::Write").empty()) << r.err;
            const SaveRecord kept(testsupport::ReadFileBytes(files.bak));
            EXPECT_EQ(6 + start, kept.Get("TripCount")) << "the start did not play the copy";
            EXPECT_EQ(0u, kept.Get("FirstActivation")) << "the play was not kept";
            EXPECT_NE(3600u, kept.Get("PlayTime")) << "the play was not kept";
            EXPECT_TRUE(there.StillThere());
        }
    }
}

} // namespace
} // namespace apptest
