// The real title in the host on a player folder that cannot take some of its writes for a
// while (a full disk): the activity log's records and the profile's badges it could not
// take are written once it can, in order, so that the files end as a play without the
// fault leaves them; a play is said to be kept again only when no file of it lacks
// anything, and what is never written is said lost.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/app/GameAppRig.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

namespace apptest {
namespace {

const std::string kFolder = std::string("Players/0/") + kPackageId;

// The park's story trip from a fresh save (tests/game/trips, seed 3): by its frame 14,000
// the log holds nine records (the title's start, an achievement, two questions) and the
// profile the trip's first badge, and the save has been written a few times.
const char* const kScript = "tests/game/trips/park_trip.input";
const std::uint32_t kSeed = 3;
const std::uint32_t kFrames = 14000;

// A run in which the player folder has no room for each replacement of any of its files
// that strace counts in when ("1..8": the first eight).
std::vector<std::string> FullFolder(const std::string& when) {
    return {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=rename",
            "-e", "inject=rename:error=ENOSPC:when=" + when, "--"};
}

// A run in which the player folder has no room for the writes of one of its files, name,
// that strace counts in when ("1..3", "1+": every one), and takes every other file: each
// write makes its temporary beside the file first, and that fails.
std::vector<std::string> FullFolderFor(const std::string& folder, const std::string& name, const std::string& when) {
    return InjectingOnTemporaries(folder, name, "openat", "openat:error=ENOSPC:when=" + when);
}

// One run of the trip in a player folder of its own, and what it said.
struct Trip {
    testsupport::TempDir dir;
    const std::string folder = dir / kFolder;
    testsupport::RunResult r;

    std::string File(const std::string& name) const {
        const std::vector<unsigned char> bytes = testsupport::ReadFileBytes(folder + "/" + name);
        return std::string(bytes.begin(), bytes.end());
    }
    bool Has(const std::string& name) const { return testsupport::FileExists(folder + "/" + name); }
    std::vector<std::string> LinesWith(const std::string& what) const {
        std::vector<std::string> found;
        for (const std::string& line : testsupport::Lines(r.err))
            if (line.find(what) != std::string::npos) found.push_back(line);
        return found;
    }
    std::string NotKept() const {
        return "PlayerFolder: The game cannot save in this folder (No space left on device); this play will not be "
               "kept [" + folder + "]";
    }
    std::string KeptAgain() const {
        return "PlayerFolder: The game can save in this folder again; this play is kept [" + folder + "]";
    }
};

// The host's words for a run in the trip's data folder: frames of it, and the trip's input.
std::vector<std::string> TripWords(const Trip& trip, std::uint32_t frames, bool input) {
    std::vector<std::string> more = {"--draw", "captures"};
    if (input) more.insert(more.end(), {"--input", SourceFile(kScript)});
    return HostWords(trip.dir / "Players", frames, kSeed, more);
}

std::unique_ptr<Trip> Play(const std::function<std::vector<std::string>(const std::string& folder)>& fault) {
    std::unique_ptr<Trip> trip(new Trip);
    std::vector<std::string> args = fault ? fault(trip->folder) : std::vector<std::string>{};
    for (const std::string& word : TripWords(*trip, kFrames, true)) args.push_back(word);
    trip->r = testsupport::RunProgram(args, fault ? Traced() : std::map<std::string, std::string>{}, 900000);
    return trip;
}

// The trip without a fault, played once: what every faulty run's files must end as.
const Trip& CleanTrip() {
    static const std::unique_ptr<const Trip> clean(Play(nullptr));
    return *clean;
}

struct Case {
    const char* what;
    std::function<std::vector<std::string>(const std::string& folder)> fault;
    const char* lost; // the file the folder never takes, if any
};

// Every case played side by side with the trip without a fault, each checked against it.
void PlayCases(const std::vector<Case>& cases,
               const std::function<void(const Case&, const Trip& clean, const Trip&)>& check) {
    std::vector<std::future<std::unique_ptr<Trip>>> runs;
    for (const Case& c : cases) runs.push_back(std::async(std::launch::async, Play, c.fault));
    const Trip& clean = CleanTrip();
    ASSERT_EQ(0, clean.r.exitCode) << clean.r.err;
    ASSERT_EQ(9u, testsupport::Lines(clean.File("ActivityLog.txt")).size()) << clean.File("ActivityLog.txt");
    ASSERT_NE(std::string::npos, clean.File("PlayerProfile.txt").find("\nBadge=")) << clean.File("PlayerProfile.txt");
    ASSERT_TRUE(clean.LinesWith("PlayerFolder:").empty()) << clean.r.err;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        const std::unique_ptr<Trip> trip = runs[i].get();
        ASSERT_EQ(0, trip->r.exitCode) << trip->r.err;
        check(cases[i], clean, *trip);
    }
}

// Room made on the disk while the title plays: every record the log could not take and the
// badge the profile could not are written once there is room, and only then is the play
// said to be kept. The files end byte for byte as a play without the fault leaves them.
TEST(RecordsKeptTest, WhatTheFolderCouldNotTakeIsWrittenOnceItCanAndOnlyThenThePlayIsKept) {
    PlayCases({{"the disk full for the play's first eight replacements of a file",
                [](const std::string&) { return FullFolder("1..8"); }, nullptr},
               {"no room for the log's first three records",
                [](const std::string& folder) { return FullFolderFor(folder, "ActivityLog.txt", "1..3"); }, nullptr},
               {"no room for the profile as the badge is given",
                [](const std::string& folder) { return FullFolderFor(folder, "PlayerProfile.txt", "1"); }, nullptr}},
              [](const Case&, const Trip& clean, const Trip& trip) {
                  EXPECT_EQ((std::vector<std::string>{trip.NotKept(), trip.KeptAgain()}),
                            trip.LinesWith("PlayerFolder:"))
                      << trip.r.err;
                  EXPECT_EQ(clean.File("ActivityLog.txt"), trip.File("ActivityLog.txt"));
                  EXPECT_EQ(clean.File("PlayerProfile.txt"), trip.File("PlayerProfile.txt"));
                  EXPECT_EQ(clean.File("SaveGame.bin"), trip.File("SaveGame.bin"));
                  for (const char* quiet : {"CLogFile", "CPlayerProfile", "BackupFile::", "SaveGame::WriteAllData"})
                      EXPECT_TRUE(trip.LinesWith(quiet).empty()) << quiet << "\n" << trip.r.err;
              });
}

// A disk with room for the save but never for the log, or never for the profile: the play
// is said not to be kept once, and never said to be kept while the save goes on being
// written; the log's records, tried once more with the title's last, are said lost in one
// line naming the log. The other files end as without the fault. The badge the save kept
// reaches the profile at the next start, with room again.
TEST(RecordsKeptTest, WhatTheFolderNeverTakesLeavesThePlayNotKeptAndTheLostRecordsSaid) {
    PlayCases({{"no room for the log",
                [](const std::string& folder) { return FullFolderFor(folder, "ActivityLog.txt", "1+"); },
                "ActivityLog.txt"},
               {"no room for the profile",
                [](const std::string& folder) { return FullFolderFor(folder, "PlayerProfile.txt", "1+"); },
                "PlayerProfile.txt"}},
              [](const Case& c, const Trip& clean, const Trip& trip) {
                  EXPECT_EQ(std::vector<std::string>{trip.NotKept()}, trip.LinesWith("PlayerFolder:")) << trip.r.err;
                  for (const char* name : {"ActivityLog.txt", "PlayerProfile.txt", "SaveGame.bin"}) {
                      if (name == std::string(c.lost)) {
                          EXPECT_FALSE(trip.Has(name)) << name;
                      } else {
                          EXPECT_EQ(clean.File(name), trip.File(name)) << name;
                      }
                  }
                  const std::vector<std::string> lost =
                      c.lost == std::string("ActivityLog.txt")
                          ? std::vector<std::string>{"CLogFile: 9 records of this play could not be written and are "
                                                     "lost [" + trip.folder + "/ActivityLog.txt]"}
                          : std::vector<std::string>{};
                  EXPECT_EQ(lost, trip.LinesWith("CLogFile")) << trip.r.err;
                  EXPECT_TRUE(trip.LinesWith("CPlayerProfile").empty()) << trip.r.err;
                  if (c.lost != std::string("PlayerProfile.txt")) return;
                  const testsupport::RunResult next = testsupport::RunProgram(TripWords(trip, 300, false), {}, 600000);
                  ASSERT_EQ(0, next.exitCode) << next.err;
                  EXPECT_EQ(clean.File("PlayerProfile.txt"), trip.File("PlayerProfile.txt")) << next.err;
              });
}

} // namespace
} // namespace apptest
