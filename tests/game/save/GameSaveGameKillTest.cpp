#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <set>

#include <gtest/gtest.h>

#include "tests/game/save/SaveGameFixture.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/SteppedChild.h"

namespace {

using testsupport::SaveRecord;

// Write number k of the writer below: three fields tell it apart from every other.
SaveRecord Generation(std::uint32_t k) {
    return testsupport::BusySaveRecord(3).Set("PlayTime", k).Set("TripCount", k).Set("ModCount", 7 * k);
}

void Become(game::GameSaveGame& save, std::uint32_t k) {
    save.SetData_PlayTime(k);
    save.GetData().TripCount = k;
    save.SetData_ModCount(7 * k);
}

class GameSaveGameKillTest : public savetest::SaveGameFixture {
protected:
    // Which sealed generation the bytes are; -1 for anything else (torn, empty, missing).
    static int GenerationIn(const std::vector<unsigned char>& bytes) {
        for (std::uint32_t k = 0; k < 5; ++k)
            if (bytes == Generation(k).Seal().Bytes()) return static_cast<int>(k);
        return -1;
    }
    std::set<std::string> NamesInFolder() const {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(Folder()))
            names.insert(entry.path().filename().string());
        return names;
    }
};

// A start and two saves watched at every step, down to each system call, keep a whole
// main file and a whole backup. Killed at each step that changed the folder, they leave
// the next start the last completed save or the one under way, with nothing said about
// damage; that start's read already clears whatever the killed one left behind.
TEST_F(GameSaveGameKillTest, ASaveKilledAtAnyStepLeavesAWholeRecordAndAWholeBackup) {
    // On disk at the start: generation 1, its backup 0. The child reads 1 (which refreshes
    // the backup), saves 2 and then 3, each of which first moves the one before to the
    // backup.
    const auto start = [this] {
        std::filesystem::remove_all(Folder());
        WriteMain(Generation(1).Seal().Bytes());
        WriteBak(Generation(0).Seal().Bytes());
    };
    const auto child = [] {
        testsupport::StepsStartHere();
        game::GameSaveGame save;
        if (!save.ReadAllData() || save.GetData_PlayTime() != 1) _exit(2);
        Become(save, 2);
        if (!save.WriteAllData()) _exit(3);
        Become(save, 3);
        if (!save.WriteAllData()) _exit(4);
    };
    const auto found = [this] {
        return std::make_pair(GenerationIn(MainBytes()), GenerationIn(testsupport::ReadFileBytes(Bak())));
    };
    const std::set<std::pair<int, int>> expected = {{1, 0}, {1, 1}, {2, 1}, {2, 2}, {3, 2}};

    start();
    std::set<std::pair<int, int>> seen;
    testsupport::FolderChanges watchedFolder(Folder());
    const testsupport::SteppedRun watched = testsupport::RunSteppedChild(child, [&](unsigned) {
        seen.insert(found());
        watchedFolder.Look();
        return false;
    });
    const unsigned changes = watchedFolder.Count();
    ASSERT_EQ("", watched.fault);
    ASSERT_EQ(0, watched.exitCode);
    EXPECT_EQ(expected, seen) << "main file and backup at each step, by generation (-1: not a whole record)";
    EXPECT_EQ(3, GenerationIn(MainBytes()));

    for (unsigned change = 1; change <= changes; ++change) {
        SCOPED_TRACE(testing::Message() << "killed at change " << change << " of " << changes);
        start();
        testsupport::FolderChanges folder(Folder());
        const testsupport::SteppedRun run = testsupport::RunSteppedChild(child, [&](unsigned) {
            return folder.Look() && folder.Count() == change;
        });
        ASSERT_TRUE(run.killed) << run.fault;
        const std::pair<int, int> onDisk = found();
        ASSERT_EQ(1u, expected.count(onDisk)) << "main file holds generation " << onDisk.first << ", backup "
                                              << onDisk.second;

        testsupport::DebugCapture lines;
        auto save = Make();
        ASSERT_TRUE(save->ReadAllData());
        EXPECT_EQ(Generation(onDisk.first).Bytes(), savetest::RecordOf(save->GetData()).Bytes());
        EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();
        EXPECT_EQ((std::set<std::string>{"SaveGame.bin", "SaveGame.bin.bak"}), NamesInFolder())
            << "the read left a killed writer's temporary";
        Become(*save, 4);
        ASSERT_TRUE(save->WriteAllData());
        EXPECT_EQ((std::set<std::string>{"SaveGame.bin", "SaveGame.bin.bak"}), NamesInFolder());
    }
}

// A writer killed at any moment leaves on disk, for the next start, either the record it
// last finished writing or the one it was writing: never a mix, never a new game.
TEST_F(GameSaveGameKillTest, AKilledWriterLeavesTheOldOrTheNewRecord) {
    std::mt19937 random(20261212);
    std::uniform_int_distribution<int> delayUs(0, 20000);
    const int kRounds = 30;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteMain(Generation(0).Seal().Bytes());
        int ready[2];
        int done[2];
        ASSERT_EQ(0, pipe(ready));
        ASSERT_EQ(0, pipe(done));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            close(done[0]);
            game::GameSaveGame save;
            if (!save.ReadAllData() || save.GetData_PlayTime() != 0) _exit(2);
            const char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (std::uint32_t k = 1; k < 1000000; ++k) {
                Become(save, k);
                if (!save.WriteAllData()) _exit(3);
                // Reported only once the write is complete.
                if (write(done[1], &k, sizeof k) != sizeof k) _exit(2);
            }
            _exit(0);
        }
        close(ready[1]);
        close(done[1]);
        char go = 0;
        ASSERT_EQ(1, read(ready[0], &go, 1));
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself: " << status;

        std::uint32_t finished = 0;
        std::uint32_t k = 0;
        while (read(done[0], &k, sizeof k) == sizeof k) finished = k;
        close(done[0]);

        auto save = Make();
        ASSERT_TRUE(save->ReadAllData()) << "the stored record was lost";
        const std::uint32_t found = save->GetData_PlayTime();
        ASSERT_TRUE(found == finished || found == finished + 1) << "found " << found << " after " << finished;
        EXPECT_EQ(Generation(found).Bytes(), savetest::RecordOf(save->GetData()).Bytes());
        EXPECT_EQ(Generation(found).Seal().Bytes(), MainBytes());
    }
}

} // namespace
