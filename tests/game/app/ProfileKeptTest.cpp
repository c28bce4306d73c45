// The real title in the host on a profile it cannot read, or one whose write was killed:
// each start gives the profile every badge the save holds, so a fault of the profile is met
// at every badge; it is said once a start, and what a killed write left is cleared at the
// next start, as the save's and the log's are.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/app/GameAppRig.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SaveGameWriter.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

const std::string kFolder = std::string("Players/0/") + kPackageId;
const char* const kProfile = "PlayerProfile.txt";

// The player's folder with a save holding 17 badges, all of which a start gives the profile.
struct PlayerFiles {
    PlayerFiles() {
        testsupport::SaveRecord record = testsupport::BusySaveRecord(3);
        for (unsigned badge = 0; badge < 25; ++badge) record.Set("Badge", badge, badge < 17);
        dir.Write(kFolder + "/SaveGame.bin", record.Seal().Bytes());
    }

    // A short start, with no input; prefix runs it (strace, setpriv).
    testsupport::RunResult Start(const std::vector<std::string>& prefix = {},
                                 const std::map<std::string, std::string>& env = {}) const {
        testsupport::LetOrdinaryUserThrough(PlaceholderFolder());
        std::vector<std::string> args = prefix;
        for (const std::string& word : HostWords(dir / "Players", 30, 1, {"--draw", "captures"})) args.push_back(word);
        return testsupport::RunProgram(args, env, 600000);
    }

    // The names in the player's folder of the profile's temporaries.
    std::vector<std::string> ProfileTemporaries() const {
        const std::string lead = std::string(".") + kProfile + ".tmp";
        std::vector<std::string> found;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.compare(0, lead.size(), lead) == 0) found.push_back(name);
        }
        return found;
    }

    testsupport::TempDir dir;
    const std::string folder = dir / kFolder;
    const std::string profile = folder + "/" + kProfile;
};

// A profile the player cannot read (root's, mode 600, as a start as root under umask 077
// leaves it) is never written over, and a start says so in one line, not at each badge it
// gives.
TEST(ProfileKeptTest, AProfileThePlayerCannotReadIsSaidOnceAStart) {
    PlayerFiles files;
    testsupport::GiveToOrdinaryUser(files.dir.Path());
    const std::string text = "Grade=3\nBadge=1\n";
    files.dir.Write(kFolder + "/" + kProfile, text);
    // Root's under root; for anyone else, their own file with no right to it.
    ASSERT_EQ(0, chmod(files.profile.c_str(), testsupport::RunningAsRoot() ? 0600 : 0));
    const testsupport::RunResult r = files.Start(testsupport::AsOrdinaryUser({}));
    ASSERT_EQ(0, r.exitCode) << r.err;
    EXPECT_EQ(std::vector<std::string>{"CPlayerProfile: Cannot read the profile (Permission denied), it will not be "
                                       "written [" + files.profile + "]"},
              LinesWith(r, "CPlayerProfile:"))
        << r.err;
    ASSERT_EQ(0, chmod(files.profile.c_str(), 0644));
    const std::vector<unsigned char> kept = testsupport::ReadFileBytes(files.profile);
    EXPECT_EQ(text, std::string(kept.begin(), kept.end()));
}

// A start killed while it writes the profile leaves the profile's temporary beside it.
// The profile may never be written again (it holds every badge the save does), so the
// next start clears it without writing the profile.
TEST(ProfileKeptTest, WhatAKilledProfileWriteLeftIsClearedAtTheNextStart) {
    PlayerFiles files;
    // The profile as a start without a fault writes it.
    const testsupport::RunResult clean = files.Start();
    ASSERT_EQ(0, clean.exitCode) << clean.err;
    const std::vector<unsigned char> whole = testsupport::ReadFileBytes(files.profile);
    ASSERT_NE(std::string::npos, std::string(whole.begin(), whole.end()).find("\nBadge=")) << clean.err;
    ASSERT_TRUE(std::filesystem::remove(files.profile));

    // Killed as the profile's first temporary is put in place.
    const testsupport::RunResult killed =
        files.Start(InjectingOnTemporaries(files.folder, kProfile, "rename", "rename:signal=KILL:when=1"), Traced());
    ASSERT_EQ(-1, killed.exitCode) << killed.err;
    ASSERT_EQ(1u, files.ProfileTemporaries().size()) << killed.err;
    ASSERT_FALSE(testsupport::FileExists(files.profile));

    // Put back whole: the next start has no badge to write.
    files.dir.Write(kFolder + "/" + kProfile, whole);
    struct stat before;
    ASSERT_EQ(0, stat(files.profile.c_str(), &before));
    const testsupport::RunResult next = files.Start();
    ASSERT_EQ(0, next.exitCode) << next.err;
    EXPECT_TRUE(files.ProfileTemporaries().empty()) << next.err;
    EXPECT_TRUE(LinesWith(next, "CPlayerProfile").empty()) << next.err;
    struct stat after;
    ASSERT_EQ(0, stat(files.profile.c_str(), &after));
    EXPECT_EQ(before.st_ino, after.st_ino) << "the profile was written";
    EXPECT_EQ(whole, testsupport::ReadFileBytes(files.profile));
}

} // namespace
} // namespace apptest
