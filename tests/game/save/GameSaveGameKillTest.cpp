#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include <gtest/gtest.h>

#include "tests/game/save/SaveGameFixture.h"

namespace {

using testsupport::SaveRecord;

// Write number k of the writer below: three fields tell it apart from every other.
SaveRecord Generation(std::uint32_t k) {
    return testsupport::BusySaveRecord(3).Set("PlayTime", k).Set("TripCount", k).Set("ModCount", 7 * k);
}

class GameSaveGameKillTest : public savetest::SaveGameFixture {};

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
                save.SetData_PlayTime(k);
                save.GetData().TripCount = k;
                save.SetData_ModCount(7 * k);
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
