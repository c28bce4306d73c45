// The title started on a damaged save file with a whole copy beside it.
#include <sys/syscall.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/save/GameSaveGame.h"
#include "game/scenes/SceneIds.h"
#include "tests/game/app/GameAppRig.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/SteppedChild.h"

namespace apptest {
namespace {

using testsupport::SaveRecord;

// A debug line holding what and naming the file, as "... [file]".
bool Said(const testsupport::DebugCapture& lines, const std::string& what, const std::string& file) {
    for (const std::string& line : lines.Lines())
        if (line.find(what) != std::string::npos && line.find("[" + file + "]") != std::string::npos) return true;
    return false;
}

// The title plays the copy, and leaving, which saves, keeps that copy as the backup: the
// damage costs the progress since the copy, never the copy.
TEST(DamagedSaveTest, TheTitlePlaysTheWholeCopyAndLeavingKeepsIt) {
    const struct Case {
        const char* what;
        bool sealed; // written with a checksum; false: as records were before they had one
        std::function<void(SaveRecord&)> damage;
        const char* line; // names the main file
    } cases[] = {
        {"FallbackSceneId 2048", false, [](SaveRecord& r) { r.Set("FallbackSceneId", 0x800); },
         "SaveGame::ReadAllData: Damaged record (1 value out of range)"},
        {"a scene count 128 higher", true, [](SaveRecord& r) { r.Flip(160 + 2 * 11, 7); },
         "SaveGame::ReadAllData: Damaged record: checksum"},
        // The badges, the checksum and the fields up to it: zeros everywhere are in range.
        {"bytes 304 to 343 zeroed", true, [](SaveRecord& r) { r.Zero(304, 40); },
         "BackupFile::Read: The file is unsealed and the copy is whole; the copy is read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameAppRig rig(2, 3);
        SaveRecord good = testsupport::BusySaveRecord(3);
        SaveRecord newer = SaveRecord(good).Set("TripCount", 8).Set("Badge", 1, 1);
        if (c.sealed) {
            good.Seal();
            newer.Seal();
        }
        c.damage(newer);
        const std::string folder = std::string("Players/2/") + kPackageId;
        const std::string bak = rig.data.Write(folder + "/SaveGame.bin.bak", good.Bytes());
        const std::string main = rig.data.Write(folder + "/SaveGame.bin", newer.Bytes());

        rig.Enter();
        rig.Frame();
        EXPECT_TRUE(Said(rig.debug, c.line, main));
        EXPECT_TRUE(Said(rig.debug, "SaveGame::ReadAllData: Using the backup copy", bak));
        ASSERT_NE(nullptr, game::GameSaveGame::s_pSaveGame);
        EXPECT_EQ(7u, game::GameSaveGame::s_pSaveGame->GetData().TripCount);
        EXPECT_EQ(0u, game::GameSaveGame::s_pSaveGame->GetData_Badge(1));
        rig.Exit();

        // The good record; one saved without a checksum gets it at the first save, which
        // leaving's second save moves to the copy.
        EXPECT_EQ(SaveRecord(good).Seal().Bytes(), testsupport::ReadFileBytes(bak));
        const SavedRecord saved = ReadSave();
        EXPECT_TRUE(saved.exists);
        EXPECT_EQ(0u, saved.firstActivation);
        EXPECT_EQ((std::vector<std::uint32_t>{0, 3, 6, 9, 12, 15, 18, 21, 24}), saved.badges);
    }
}

// A whole save file with a damaged backup beside it: the title plays the save file, writes
// the backup again from it and says so in one line naming the backup, its damage in the
// words the save file's own damage gets, and what was done. The save file is not touched.
TEST(DamagedSaveTest, ADamagedBackupBesideAWholeSaveIsWrittenAgainWithALine) {
    const struct Case {
        const char* what;
        std::function<void(SaveRecord&)> damage;
        const char* fault;
    } cases[] = {
        {"a bit of byte 420", [](SaveRecord& r) { r.Flip(420, 1); }, "Damaged record: checksum 0x"},
        {"a step out of range, sealed", [](SaveRecord& r) { r.Set("ThemeLevelStep", 0, 99).Seal(); },
         "Damaged record (1 value out of range): ThemeLevelStep[0] out of range (99)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameAppRig rig(2, 3);
        const SaveRecord stored = SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 7).Seal();
        SaveRecord older = SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 6).Seal();
        c.damage(older);
        const std::string folder = std::string("Players/2/") + kPackageId;
        const std::string main = rig.data.Write(folder + "/SaveGame.bin", stored.Bytes());
        const std::string bak = rig.data.Write(folder + "/SaveGame.bin.bak", older.Bytes());

        rig.Enter();
        rig.Frame();
        std::vector<std::string> said;
        for (const std::string& line : rig.debug.Lines())
            if (line.find("[" + bak + "]") != std::string::npos) said.push_back(line);
        ASSERT_EQ(1u, said.size()) << testing::PrintToString(rig.debug.Lines());
        EXPECT_EQ(0u, said[0].find(std::string("BackupFile::Read: ") + c.fault)) << said[0];
        EXPECT_NE(std::string::npos, said[0].find("; written again from SaveGame.bin [")) << said[0];
        EXPECT_FALSE(rig.debug.Contains("[" + main + "]")) << "nothing is wrong with the save file";
        ASSERT_NE(nullptr, game::GameSaveGame::s_pSaveGame);
        EXPECT_EQ(7u, game::GameSaveGame::s_pSaveGame->GetData().TripCount);
        EXPECT_EQ(stored.Bytes(), testsupport::ReadFileBytes(main));
        EXPECT_EQ(stored.Bytes(), testsupport::ReadFileBytes(bak)) << "the backup is the save file again, whole";
        rig.Exit();
    }
}

// The activity log ends every record with its newline: one whose last line was cut short
// is said to be, by name, and the record the title adds starts on a line of its own.
TEST(DamagedSaveTest, AnActivityLogCutShortIsNamedAndItsLastLineEnded) {
    GameAppRig rig(2, 3);
    const std::string log =
        rig.data.Write(std::string("Players/2/") + kPackageId + "/ActivityLog.txt", std::string("TitleExit\t1\nTitleSta"));
    rig.Enter();
    rig.Frame();
    EXPECT_TRUE(Said(rig.debug, "CLogFile::Append: Last line cut short (no newline); ended before the new record", log));
    const std::vector<std::string> lines = rig.LogLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ("TitleExit\t1", lines[0]);
    EXPECT_EQ("TitleSta", lines[1]);
    EXPECT_EQ(0u, lines[2].find("TitleStart\t")) << lines[2];
    rig.Exit();
    EXPECT_EQ(1u, rig.debug.Count("Last line cut short")) << "said once: the log is whole again";
}

// A save file as a start would find it: a sealed record of 600 bytes whose checksum holds.
bool Sealed(const std::vector<unsigned char>& bytes) {
    if (bytes.size() != testsupport::kSaveRecordSize) return false;
    const SaveRecord record(bytes);
    return record.Checksum() != 0 && SaveRecord(record).Seal().Checksum() == record.Checksum();
}

// The title's last save watched at every step, down to each system call: the save file
// and its backup are whole at each. Killed at each step that changed them (the backup
// written, then the record), the title leaves the next start the record it read or the
// one it was writing, and that start says nothing about damage.
TEST(DamagedSaveTest, TheTitleKilledWhileItSavesLeavesAWholeRecordAndAWholeBackup) {
    const SaveRecord older = SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 6).Seal();
    const SaveRecord stored = SaveRecord(older).Set("TripCount", 7).Set("FirstActivation", 1).Seal();
    // The files of a rig's player, and the title run on it in a child.
    const auto start = [&](GameAppRig& rig) {
        const std::string folder = std::string("Players/2/") + kPackageId;
        rig.data.Write(folder + "/SaveGame.bin", stored.Bytes());
        rig.data.Write(folder + "/SaveGame.bin.bak", older.Bytes());
    };
    const auto title = [](GameAppRig& rig) {
        return [&rig] {
            rig.Enter();
            rig.Frame();
            testsupport::StepsStartHere();
            rig.Exit();
        };
    };
    const auto file = [](GameAppRig& rig, const char* name) {
        return testsupport::ReadFileBytes(rig.PlayerFolder() + "/" + name);
    };

    unsigned changes = 0;
    {
        GameAppRig rig(2, 3);
        start(rig);
        std::vector<unsigned> torn;
        testsupport::FolderChanges folder(rig.PlayerFolder(), "SaveGame.bin");
        const testsupport::SteppedRun watched = testsupport::RunSteppedChild(title(rig), [&](unsigned step) {
            if (!Sealed(file(rig, "SaveGame.bin")) || !Sealed(file(rig, "SaveGame.bin.bak"))) torn.push_back(step);
            folder.Look();
            return false;
        });
        changes = folder.Count();
        ASSERT_EQ("", watched.fault);
        ASSERT_EQ(0, watched.exitCode);
        EXPECT_TRUE(torn.empty()) << "no whole record and whole backup at " << torn.size() << " of " << watched.steps
                                  << " steps, from step " << torn.front();
        ASSERT_EQ(0u, SaveRecord(file(rig, "SaveGame.bin")).Get("FirstActivation")) << "the title saved at its end";
    }

    for (unsigned change = 1; change <= changes; ++change) {
        SCOPED_TRACE(testing::Message() << "killed at change " << change << " of " << changes);
        GameAppRig rig(2, 3);
        start(rig);
        testsupport::FolderChanges folder(rig.PlayerFolder(), "SaveGame.bin");
        const testsupport::SteppedRun run = testsupport::RunSteppedChild(title(rig), [&](unsigned) {
            return folder.Look() && folder.Count() == change;
        });
        ASSERT_TRUE(run.killed) << run.fault;
        const std::vector<unsigned char> left = file(rig, "SaveGame.bin");
        ASSERT_TRUE(Sealed(left));
        ASSERT_TRUE(Sealed(file(rig, "SaveGame.bin.bak")));

        // The next start, on what the killed one left.
        rig.Enter();
        rig.Frame();
        ASSERT_NE(nullptr, game::GameSaveGame::s_pSaveGame);
        EXPECT_EQ(SaveRecord(left).Get("FirstActivation"), game::GameSaveGame::s_pSaveGame->GetData_FirstActivation());
        EXPECT_EQ(7u, game::GameSaveGame::s_pSaveGame->GetData().TripCount);
        EXPECT_FALSE(rig.debug.Contains("SaveGame::")) << rig.debug.Lines().front();
        EXPECT_FALSE(rig.debug.Contains("BackupFile::"));
        rig.Exit();
    }
}

// The names in the player's folder that are temporaries of the save file or of its copy.
std::vector<std::string> SaveTemporaries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(".SaveGame.bin.tmp", 0) == 0 || name.rfind(".SaveGame.bin.bak.tmp", 0) == 0) names.push_back(name);
    }
    return names;
}

// The title killed while its last save writes a file's temporary, or syncs it, leaves
// that temporary behind. The next start, which reads the record and has nothing new to
// put in the save file, clears it all the same: killed saves must not pile up.
TEST(DamagedSaveTest, TheNextStartClearsTheTemporaryAKilledSaveLeft) {
    const SaveRecord older = SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 6).Seal();
    const SaveRecord stored = SaveRecord(older).Set("TripCount", 7).Set("FirstActivation", 1).Seal();
    const struct Case {
        const char* what;
        long call;
        const char* temporary; // the start of the temporary's name
    } cases[] = {
        {"writing the save file's temporary", SYS_write, ".SaveGame.bin.tmp"},
        {"syncing the save file's temporary", SYS_fsync, ".SaveGame.bin.tmp"},
        {"writing the copy's temporary", SYS_write, ".SaveGame.bin.bak.tmp"},
        {"syncing the copy's temporary", SYS_fsync, ".SaveGame.bin.bak.tmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameAppRig rig(2, 3);
        const std::string folder = std::string("Players/2/") + kPackageId;
        const std::string main = rig.data.Write(folder + "/SaveGame.bin", stored.Bytes());
        const std::string bak = rig.data.Write(folder + "/SaveGame.bin.bak", older.Bytes());
        const std::string mark = "/" + std::string(c.temporary);
        const testsupport::SteppedRun run = testsupport::RunSteppedChild(
            [&rig] {
                rig.Enter();
                rig.Frame();
                testsupport::StepsStartHere();
                rig.Exit();
            },
            [&](const testsupport::ChildStep& step) {
                return step.entering && step.call == c.call &&
                       testsupport::ChildFileOf(step, static_cast<int>(step.args[0])).find(mark) != std::string::npos;
            });
        ASSERT_TRUE(run.killed) << run.fault;
        const std::vector<std::string> left = SaveTemporaries(rig.PlayerFolder());
        ASSERT_EQ(1u, left.size());
        ASSERT_EQ(0u, left.front().rfind(c.temporary, 0)) << left.front();
        const std::vector<unsigned char> record = testsupport::ReadFileBytes(main);

        rig.Enter();
        rig.Frame();
        EXPECT_TRUE(SaveTemporaries(rig.PlayerFolder()).empty()) << SaveTemporaries(rig.PlayerFolder()).front();
        EXPECT_EQ(record, testsupport::ReadFileBytes(main)) << "the start changed the record";
        EXPECT_FALSE(rig.debug.Contains("BackupFile::"));
        rig.Exit();
        EXPECT_TRUE(Sealed(testsupport::ReadFileBytes(main)));
        EXPECT_TRUE(Sealed(testsupport::ReadFileBytes(bak)));
    }
}

// A fifo at a player file's name, the real title started on it in the host: the start
// never waits on the fifo (its open would, for good, with no writer), a line names the
// file, and the title plays on to the main menu and its own end, having read the whole
// record there is and put a regular file in the fifo's place.
TEST(DamagedSaveTest, AFifoAtAPlayerFilesNameIsNamedAndTheStartGoesOn) {
    const SaveRecord older = SaveRecord(testsupport::BusySaveRecord(3)).Set("TripCount", 6).Seal();
    const SaveRecord stored = SaveRecord(older).Set("TripCount", 7).Seal();
    const struct Case {
        const char* name;
        const char* line; // names the fifo
        const char* also; // a second line, naming the save file's copy; null: none
        std::uint32_t played; // the trips of the record the title played and saved
    } cases[] = {
        {"SaveGame.bin.bak", "BackupFile::Read: Not a regular file; written again from SaveGame.bin", nullptr, 7},
        {"SaveGame.bin", "BackupFile::Read: Not a regular file", "SaveGame::ReadAllData: Using the backup copy", 6},
        {"ActivityLog.txt", "CLogFile::Append: Not a regular file (a fifo); a new log is written in its place",
         nullptr, 7},
    };
    // A hang guard only: the run is released and fails should the fifo be opened.
    const int kRunLimitMs = 600000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string folder = std::string("Players/0/") + kPackageId;
        const std::string main = dir.Write(folder + "/SaveGame.bin", stored.Bytes());
        const std::string bak = dir.Write(folder + "/SaveGame.bin.bak", older.Bytes());
        const std::string fifo = dir / (folder + "/" + c.name);
        std::filesystem::remove(fifo);
        const testsupport::NotRegularFile there(testsupport::NotRegular::Fifo, fifo);
        ASSERT_TRUE(there.Made()) << there.Fault();
        const std::string script = dir.Write("home.txt", "# home in the main menu\n480 press home\n482 release home\n");
        const testsupport::RunResult r = testsupport::RunProgram(
            {MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", PlaceholderFolder() + "/Title", "--shared-audio",
             PlaceholderFolder() + "/Shared", "--data", dir / "Players", "--headless", "--frames", "900", "--seed", "1",
             "--input", script},
            {}, kRunLimitMs);
        EXPECT_EQ(0u, there.Readers()) << "the start opened the fifo and waited on it";
        ASSERT_EQ(0, r.exitCode) << r.err;
        const auto said = [&r](const std::string& what, const std::string& file) {
            for (const std::string& line : testsupport::Lines(r.err))
                if (line.find(what) == 0 && line.find("[" + file + "]") != std::string::npos) return true;
            return false;
        };
        EXPECT_TRUE(said(c.line, fifo)) << r.err;
        if (c.also) {
            EXPECT_TRUE(said(c.also, bak)) << r.err;
        }
        EXPECT_NE(std::string::npos,
                  r.err.find("scene " + std::to_string(game::SceneId::eMainMenu) + " entered at frame"))
            << r.err;
        EXPECT_NE(std::string::npos, r.err.find("the title popped itself")) << r.err;

        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(fifo)));
        const std::vector<unsigned char> saved = testsupport::ReadFileBytes(main);
        ASSERT_TRUE(Sealed(saved));
        EXPECT_EQ(c.played, SaveRecord(saved).Get("TripCount"));
        EXPECT_TRUE(Sealed(testsupport::ReadFileBytes(bak)));
        const std::vector<unsigned char> log = testsupport::ReadFileBytes(dir / (folder + "/ActivityLog.txt"));
        EXPECT_EQ(0u, std::string(log.begin(), log.end()).find("TitleStart\t"));
    }
}

} // namespace
} // namespace apptest
