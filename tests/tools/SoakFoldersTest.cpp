// The soak's command line over the real soak, host and game: what names nothing is refused
// before anything is made, a work folder is reused only as the soak's own and by one soak
// at a time, the save the soak judges is the one the host's title keeps, and a title the
// soak cannot write leaves nothing of itself.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/MetaInfoWriter.h"
#include "tests/support/OrdinaryUser.h"
#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/tools/SoakProcesses.h"

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

using soaktest::Has;
using soaktest::ReadText;

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Names given to the soak that name nothing (an empty path, a folder for a file, a file for
// a folder, a manifest of no asset, a program that is not there) and a title given twice
// over: each is one line naming the option and the path, status 2, and the work folder
// is never made.
TEST(SoakFoldersTest, WhatNamesNothingIsRefusedBeforeAnythingIsMade) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const std::string title = folder + "/Title", shared = folder + "/Shared";
    const std::string manifestFolder = std::filesystem::path(MW_PLACEHOLDER_MANIFEST).parent_path().string();
    testsupport::TempDir dir;
    const std::string file = dir.Write("file.txt", std::string("not a folder\n"));
    const std::string empty = dir.Write("empty.manifest", std::string());
    const std::string comments = dir.Write("comments.manifest", std::string("# nothing yet\n\n"));
    const std::string script = dir.Write("host.sh", std::string("#!/bin/sh\nexit 0\n"));
    const std::vector<std::string> both = {"--title", title, "--shared-audio", shared};
    const struct {
        const char* name;
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {"a folder for the manifest", {"--manifest", manifestFolder},
         "placeholder title: " + manifestFolder + ": a folder, not a manifest"},
        {"an empty manifest", {"--manifest", empty}, "placeholder title: " + empty + ": holds no asset"},
        {"a manifest of comments", {"--manifest", comments}, "placeholder title: " + comments + ": holds no asset"},
        {"a manifest and a title", {"--manifest", MW_PLACEHOLDER_MANIFEST, "--title", title},
         "--manifest writes the title and its sounds: give it without --title and --shared-audio"},
        {"a manifest and sounds", {"--manifest", MW_PLACEHOLDER_MANIFEST, "--shared-audio", shared},
         "--manifest writes the title and its sounds: give it without --title and --shared-audio"},
        {"no host", {"--title", title, "--shared-audio", shared, "--host", dir / "none/mwhost"},
         "--host " + dir / "none/mwhost" + ": no such file"},
        {"a folder for the host", {"--title", title, "--shared-audio", shared, "--host", dir.Path()},
         "--host " + dir.Path() + ": not a file"},
        {"a host that cannot run", {"--title", title, "--shared-audio", shared, "--host", script},
         "--host " + script + ": not executable"},
        {"no module", {"--title", title, "--shared-audio", shared, "--module", dir / "none/title.so"},
         "--module " + dir / "none/title.so" + ": no such file"},
        {"a folder for the module", {"--title", title, "--shared-audio", shared, "--module", dir.Path()},
         "--module " + dir.Path() + ": not a file"},
        {"an empty title", {"--title", "", "--shared-audio", shared}, "--title \"\": an empty path names no folder"},
        {"empty sounds", {"--title", title, "--shared-audio", ""}, "--shared-audio \"\": an empty path names no folder"},
        {"an empty manifest path", {"--manifest", ""}, "--manifest \"\": an empty path names no file"},
        {"an empty host", {"--host", "", "--title", title, "--shared-audio", shared},
         "--host \"\": an empty path names no file"},
        {"an empty work folder path", {"--title", title, "--shared-audio", shared, "--work", ""},
         "--work \"\": an empty path names no folder"},
        {"a file for the work folder", {"--title", title, "--shared-audio", shared, "--work", file},
         "--work " + file + ": not a folder"},
        {"a work folder under a file", {"--title", title, "--shared-audio", shared, "--work", file + "/W"},
         "--work " + file + "/W: " + file + " is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = dir / "work";
        // Later options win: a case's --host, --module or --work stands in for these.
        std::vector<std::string> args = {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--work", work,
                                         "--frames", "30"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const testsupport::RunResult r = testsupport::RunProgram(args);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: " + c.message, FirstLine(r.err)) << r.err;
        EXPECT_EQ("", r.out);
        EXPECT_FALSE(testsupport::FileExists(work)) << "the work folder was made";
        EXPECT_EQ("not a folder\n", ReadText(file));
    }
}

using soaktest::Eventually;
using soaktest::HoldsOpen;
using soaktest::ProcessesNaming;
using soaktest::ProcessState;
using soaktest::Started;
using soaktest::TreeState;

class SoakWorkTest : public ::testing::Test {
protected:
    testsupport::RunResult Soak(const std::string& work, const std::vector<std::string>& extra,
                                const std::string& title = std::string()) {
        const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
        std::vector<std::string> args = {MW_SOAK_EXE, "--host",  MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title",
                                         title.empty() ? folder + "/Title" : title,      "--shared-audio",
                                         folder + "/Shared", "--work", work, "--seeds",  "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        return testsupport::RunProgram(args, {}, 600000);
    }

    testsupport::TempDir m_dir;
};

// The same soak run again in its work folder plays each seed from a fresh save, as the
// first did: the same save at the end, a new game at the start, and none of the first
// run's files left beside the new ones.
TEST_F(SoakWorkTest, ASoakRunAgainInItsWorkFolderPlaysFromAFreshSave) {
    const std::string work = m_dir / "work";
    const std::string save = work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin";
    const std::vector<std::string> command = {"--frames", "300", "--restart-every", "100"};
    const testsupport::RunResult first = Soak(work, command);
    ASSERT_EQ(0, first.exitCode) << first.out << first.err;
    const std::vector<unsigned char> firstSave = testsupport::ReadFileBytes(save);
    ASSERT_FALSE(firstSave.empty());
    const std::string note = m_dir.Write("outside/notes.txt", std::string("mine\n"));
    // Seeds of a longer soak before, named in order whatever order the folder lists them in.
    m_dir.MakeDir("work/seed-3");
    m_dir.MakeDir("work/seed-2");

    const testsupport::RunResult again = Soak(work, command);
    ASSERT_EQ(0, again.exitCode) << again.out << again.err;
    EXPECT_TRUE(Has(again.out, "mw_soak: removed an earlier soak's files from " + work + ": seed-1 seed-2 seed-3\n"))
        << again.out;
    EXPECT_EQ(firstSave, testsupport::ReadFileBytes(save)) << "the second soak played on from the first one's save";
    EXPECT_TRUE(Has(ReadText(work + "/seed-1/run-0.err"), "SaveGame::ReadAllData: No stored record; a new game"));

    // A shorter soak leaves only its own runs.
    const testsupport::RunResult shorter = Soak(work, {"--frames", "100"});
    ASSERT_EQ(0, shorter.exitCode) << shorter.out << shorter.err;
    EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.err"));
    EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-1.input")) << "the earlier soak's run stayed";
    EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-1.err"));
    EXPECT_EQ("mine\n", ReadText(note));
}

// A work folder that holds anything a soak does not write is refused, in one line naming
// what it holds, and left exactly as it was: the soak removes only its own files. So is
// an earlier soak's folder that holds a path the command line names.
TEST_F(SoakWorkTest, AWorkFolderHoldingOtherFilesIsRefusedAndLeftAsItWas) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const struct {
        const char* name;
        std::vector<std::string> files; // written into the work folder, beside an earlier soak's seed-1
        std::string holds;              // the entry named
        bool titleInside;               // the title is given from inside the earlier soak's seed-1
    } cases[] = {
        {"a file of the user's", {"notes.txt"}, "notes.txt", false},
        {"a file of the user's in a seed's folder", {"seed-1/notes.txt"}, "seed-1", false},
        {"a folder like a seed's", {"seed-x/run-0.err"}, "seed-x", false},
        {"a run's file beside the seeds", {"run-0.err"}, "run-0.err", false},
        {"the title inside the earlier soak's files", {}, "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        ASSERT_EQ(0, Soak(work, {"--frames", "30"}).exitCode);
        for (const std::string& f : c.files) dir.Write("work/" + f, std::string("kept\n"));
        std::string title;
        std::string message = "--work " + work + ": holds " + c.holds +
                              ", which is not a soak's: give a new or empty folder, or one a soak left";
        if (c.titleInside) {
            title = testsupport::TitleWithout(folder + "/Title", work + "/seed-1/Players/Title", {});
            message = "--work " + work + ": the earlier soak's seed-1, which a new soak removes, holds --title " + title;
        }
        const std::vector<unsigned char> save =
            testsupport::ReadFileBytes(work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin");
        ASSERT_FALSE(save.empty());

        const testsupport::RunResult r = Soak(work, {"--frames", "30"}, title);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: " + message + "\n", r.err);
        EXPECT_EQ("", r.out);
        for (const std::string& f : c.files) EXPECT_EQ("kept\n", ReadText(work + "/" + f)) << f;
        EXPECT_EQ(save, testsupport::ReadFileBytes(work + "/seed-1/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin"));
        EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.input"));
    }
}

// A work folder the soak's user cannot clear or write in is refused before anything in it
// is removed or made, in one line naming the folder that stops it, and left exactly as it
// was: an earlier soak's folder made read-only, one in a folder of root's, one with a folder
// deep inside that cannot be written, and an empty folder that cannot be written. Played by
// an ordinary user, whom the rights stop; the earlier soak is that user's own.
TEST_F(SoakWorkTest, AWorkFolderTheSoakCannotClearIsRefusedBeforeAnythingIsRemoved) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    testsupport::LetOrdinaryUserThrough(folder);
    const struct {
        const char* name;
        bool earlier;     // an earlier soak of two seeds left its files there
        const char* shut; // made 0555, under the work folder ("": the work folder itself)
        bool roots;       // the work folder given to root instead, what it holds the user's
    } cases[] = {
        {"an earlier soak's folder made read-only", true, "", false},
        {"an earlier soak's folder in a folder of root's", true, "", true},
        {"a folder deep in an earlier soak's that cannot be written", true, "seed-2/Players/0/LP-PKG-FIELDTRIP-000000",
         false},
        {"an empty folder that cannot be written", false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only root can give a folder to root.
        if (c.roots && !testsupport::RunningAsRoot()) continue;
        testsupport::TempDir dir;
        const std::string work = dir.MakeDir("work");
        testsupport::GiveToOrdinaryUser(work);
        const std::vector<std::string> command = testsupport::AsOrdinaryUser(
            {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title",
             "--shared-audio", folder + "/Shared", "--work", work, "--seeds", "1-2", "--frames", "30"});
        if (c.earlier) {
            const testsupport::RunResult first = testsupport::RunProgram(command, {}, 600000);
            ASSERT_EQ(0, first.exitCode) << first.out << first.err;
            ASSERT_TRUE(testsupport::FileExists(work + "/seed-2/Players/0/LP-PKG-FIELDTRIP-000000/SaveGame.bin"));
        }
        const std::string shut = *c.shut ? work + "/" + c.shut : work;
        if (c.roots) ASSERT_EQ(0, chown(work.c_str(), 0, 0));
        else ASSERT_EQ(0, chmod(shut.c_str(), 0555));
        const std::string before = TreeState(work);

        const testsupport::RunResult r = testsupport::RunProgram(command, {}, 600000);
        EXPECT_EQ(2, r.exitCode);
        EXPECT_EQ("mw_soak: --work " + work + ": cannot write in " + shut + " (Permission denied)\n", r.err);
        EXPECT_EQ("", r.out);
        EXPECT_EQ(before, TreeState(work)) << "the refused soak changed the folder";
        chmod(shut.c_str(), 0755);
    }
}

// A soak holds its work folder while it runs: a second one there, the same but for its host, is
// refused in one line and touches nothing, and the first plays on to a whole report. The
// first is held before its first host starts, by a host that waits for the test's word.
TEST_F(SoakWorkTest, ASecondSoakOnAFolderInUseIsRefusedAndTouchesNothing) {
    const std::string work = m_dir / "work", started = m_dir / "started", go = m_dir / "go";
    // Gives up when its soak is gone, so that it is never left waiting.
    const std::string held = m_dir.Write(
        "held-host.sh", "#!/bin/sh\n: > '" + started + "'\nwhile [ ! -e '" + go +
                            "' ] && kill -0 $PPID 2>/dev/null; do sleep 0.05; done\n[ -e '" + go +
                            "' ] || exit 3\nexec '" MW_HOST_EXE "' \"$@\"\n");
    ASSERT_EQ(0, chmod(held.c_str(), 0755));
    const auto command = [&](const std::string& host) {
        return std::vector<std::string>{MW_SOAK_EXE, "--host",   host,     "--module", MW_GAME_MODULE, "--manifest",
                                        MW_PLACEHOLDER_MANIFEST, "--work", work,     "--seeds",  "1-2", "--frames",
                                        "300"};
    };
    Started first(command(held), m_dir / "first.out", m_dir / "first.err");
    ASSERT_TRUE(Eventually([&] { return testsupport::FileExists(started); }, 600)) << ReadText(m_dir / "first.err");
    const std::string before = TreeState(work);
    ASSERT_TRUE(Has(before, work + "/placeholder/Title/meta.inf ")) << before;
    ASSERT_TRUE(Has(before, work + "/progress.fifo ")) << before;

    // With the host itself, so that a second soak let in plays rather than waits.
    const testsupport::RunResult second = testsupport::RunProgram(command(MW_HOST_EXE), {}, 600000);
    EXPECT_EQ(2, second.exitCode);
    EXPECT_EQ("mw_soak: --work " + work + ": another soak is using this folder\n", second.err);
    EXPECT_EQ("", second.out);
    EXPECT_EQ(before, TreeState(work)) << "the second soak touched the first one's folder";

    m_dir.Write("go", std::string());
    EXPECT_EQ(0, first.Wait(600)) << ReadText(m_dir / "first.out");
    const std::string report = ReadText(m_dir / "first.out");
    EXPECT_TRUE(Has(report, "frames played: 600 in ")) << report;
    EXPECT_TRUE(Has(report, "sanitizer, title and save-file findings: 0\n")) << report;
    EXPECT_FALSE(Has(report, "removed an earlier soak's files")) << report;
}

// A soak killed outright takes its host with it: the host, held still at the kill, never
// plays on (nothing more is written in the seed's folder) and is gone, and the next soak
// takes the folder and plays from a new game.
TEST_F(SoakWorkTest, AKilledSoaksHostEndsWithItAndTheNextSoakTakesTheFolder) {
    const std::string work = m_dir / "work";
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    std::string atKill;
    {
        // Minutes of play, far more than the test waits for (one run's script stays within
        // what the host reads).
        Started soak({MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title", folder + "/Title",
                      "--shared-audio", folder + "/Shared", "--work", work, "--seeds", "1", "--frames", "1000000"},
                     m_dir / "soak.out", m_dir / "soak.err");
        // A host playing: past its start, it holds the soak's progress pipe open.
        std::vector<pid_t> hosts;
        const std::string fifo = std::filesystem::weakly_canonical(work + "/progress.fifo").string();
        ASSERT_TRUE(Eventually(
            [&] {
                hosts = ProcessesNaming(work + "/seed-1/");
                return hosts.size() == 1 && HoldsOpen(hosts[0], fifo);
            },
            600))
            << ReadText(m_dir / "soak.err");
        // Stopped, so that what it has written stays as it is unless it plays on.
        ASSERT_EQ(0, kill(hosts[0], SIGSTOP));
        ASSERT_TRUE(Eventually([&] { return ProcessState(hosts[0]) == 'T'; }, 60));
        atKill = TreeState(work + "/seed-1");
        soak.Kill();
        // A host left behind would play on from here.
        kill(hosts[0], SIGCONT);
    }
    EXPECT_TRUE(Eventually([&] { return ProcessesNaming(work + "/").empty(); }, 120))
        << "a host played on after its soak was killed";
    for (pid_t left : ProcessesNaming(work + "/")) kill(left, SIGKILL);
    EXPECT_EQ(atKill, TreeState(work + "/seed-1")) << "the host wrote on after its soak was killed";

    const testsupport::RunResult next = Soak(work, {"--frames", "100"});
    EXPECT_EQ(0, next.exitCode) << next.out << next.err;
    EXPECT_TRUE(Has(next.out, "mw_soak: removed an earlier soak's files from " + work + ": ")) << next.out;
    EXPECT_TRUE(Has(ReadText(work + "/seed-1/run-0.err"), "SaveGame::ReadAllData: No stored record; a new game"));
}

// A whole title whose description gives another package id, or none (the folder's own
// name stands in), keeps its save in its own player folder, where the host puts it: the
// soak judges that save and puts its story steps there, and finds nothing.
TEST_F(SoakWorkTest, TheSaveJudgedIsTheOneTheTitleKeeps) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    const struct {
        const char* name;
        std::string description; // meta.inf's text
        std::string folderName;
        std::string packageId;
    } cases[] = {
        {"another package id",
         testsupport::MetaInfoWriter().PackageId("LP-PKG-OTHER-000001").ShortName("Other").Text(), "Other",
         "LP-PKG-OTHER-000001"},
        {"no package id", "", "Renamed", "Renamed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string title = testsupport::TitleWithout(folder + "/Title", dir / c.folderName, {"meta.inf"});
        dir.Write(c.folderName + "/meta.inf", c.description);
        const std::string work = dir / "work";
        const testsupport::RunResult r =
            Soak(work, {"--seeds", "1-2", "--frames", "300", "--restart-every", "150", "--story-steps", "on"}, title);
        EXPECT_EQ(0, r.exitCode) << r.out << r.err;
        EXPECT_FALSE(Has(r.out, "finding, ")) << r.out;
        EXPECT_TRUE(Has(r.out, "the next run resumes theme 0 level 1 at step ")) << r.out;
        EXPECT_FALSE(Has(r.out, "the next run resumes no trip midway")) << r.out;
        for (const char* seed : {"seed-1", "seed-2"}) {
            const std::string players = work + "/" + seed + "/Players/0/";
            EXPECT_TRUE(testsupport::FileExists(players + c.packageId + "/SaveGame.bin")) << seed;
            EXPECT_FALSE(testsupport::FileExists(players + "LP-PKG-FIELDTRIP-000000")) << seed;
        }
    }
}

// Whether a tracer has the process.
bool BeingTraced(pid_t pid) {
    const std::string status = soaktest::ReadProcFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("TracerPid:\t");
    return at != std::string::npos && status.compare(at + 11, 2, "0\n") != 0;
}

// What a soak said, and its exit status (-1 when it died of a signal or hung).
struct SoakEnd {
    bool traced = false; // the fault is in place: strace took it up, or the size limit
    int status = -1;
    std::string out, err;
};

// The soak on the placeholder manifest in the work folder given (empty: a folder of its own),
// as the ordinary user, with strace's inject on the writes to its title's files:
// "write:error=ENOSPC:when=30" fails its writer's 30th write of them. Only those count, since
// a sanitizer build writes into pipes of its own as it checks memory; and a folder of the
// soak's own is named only once made. So strace takes the soak up then: its first line, which
// names the folder, goes into a pipe left full, where it stands still, before its title is
// written, until strace has it. With no inject the soak runs under the file size limit of
// `ulimit -f 10` (5,120 bytes), which the title's larger files pass, and no strace.
SoakEnd SoakWithTitleFault(const testsupport::TempDir& dir, const std::string& given, const std::string& inject) {
    SoakEnd end;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return end;
    fcntl(ends[1], F_SETFL, O_NONBLOCK);
    std::size_t filled = 0;
    const std::string filler(4096, '#');
    for (const std::size_t size : {filler.size(), std::size_t{1}})
        for (ssize_t n; (n = write(ends[1], filler.data(), size)) > 0;) filled += static_cast<std::size_t>(n);
    fcntl(ends[1], F_SETFL, 0);
    std::vector<std::string> soak = {"/usr/bin/env", "ASAN_OPTIONS=" + testsupport::Traced().at("ASAN_OPTIONS"),
                                     MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--manifest",
                                     MW_PLACEHOLDER_MANIFEST, "--seeds", "1", "--frames", "30"};
    if (!given.empty()) soak.insert(soak.end(), {"--work", given});
    if (inject.empty()) {
        std::vector<std::string> limited = testsupport::UnderFileSizeLimit(5120);
        limited.insert(limited.end(), soak.begin(), soak.end());
        soak = limited;
    }
    const std::string out = "/dev/fd/" + std::to_string(ends[1]);
    soaktest::Started started(testsupport::AsOrdinaryUser(soak), out, dir / "soak.err");
    close(ends[1]);

    // The work folder, which the soak holds open (its lock) before it says anything.
    std::string work;
    Eventually(
        [&] {
            for (const std::string& file : soaktest::OpenFiles(started.Pid()))
                if (given.empty() ? file.compare(0, 13, "/tmp/mw_soak.") == 0 : file == given) work = file;
            return !work.empty() || started.Ended();
        },
        600);
    // The limit is in place from the start, with no tracer.
    std::unique_ptr<soaktest::Started> tracer;
    if (inject.empty()) {
        end.traced = !work.empty();
    } else {
        std::vector<std::string> strace = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=write",
                                           "-e", "inject=" + inject};
        for (const std::string& file : testsupport::PlaceholderTitleFiles(MW_PLACEHOLDER_MANIFEST))
            strace.insert(strace.end(), {"-P", work + "/placeholder/" + file});
        strace.insert(strace.end(), {"-p", std::to_string(started.Pid())});
        tracer = std::make_unique<soaktest::Started>(strace, dir / "strace.out", dir / "strace.err");
        end.traced = !work.empty() &&
                     Eventually([&] { return BeingTraced(started.Pid()) || tracer->Ended(); }, 60) && !tracer->Ended();
    }

    // The pipe emptied, to its end: the soak goes on and says the rest.
    std::string said;
    const auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(600);
    for (pollfd ready = {ends[0], POLLIN, 0}; std::chrono::steady_clock::now() < guard;) {
        if (poll(&ready, 1, 1000) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(ends[0], buffer, sizeof buffer);
        if (n == 0 || (n < 0 && errno != EINTR)) break;
        if (n > 0) said.append(buffer, static_cast<std::size_t>(n));
    }
    close(ends[0]);
    end.out = said.substr(std::min(filled, said.size()));
    end.status = started.Wait(600);
    if (tracer) tracer->Wait(60);
    end.err = ReadText(dir / "soak.err");
    return end;
}

// A title the soak cannot write whole (a full disk, a failing card: strace fails one of its
// writer's writes, the first a writer on such a disk meets; a file past the size limit; or
// its writer killed) ends the soak with status 2 in one line with the cause, and leaves
// nothing of the title: a work folder given stays as it was, and a folder of the soak's own,
// named in its first line, is gone. Played by the ordinary user.
TEST(SoakFoldersTest, ATitleThatCannotBeWrittenLeavesNothingOfIt) {
    const struct {
        const char* name;
        const char* injected; // strace's fault for the writer; "": the size limit
        bool given;           // --work given
        const char* cause;    // null: the writer is killed
    } cases[] = {
        {"a full folder given", "write:error=ENOSPC:when=30", true, "No space left on device"},
        {"a full folder of its own", "write:error=ENOSPC:when=30", false, "No space left on device"},
        {"a failing card, the folder given", "write:error=EIO:when=400", true, "Input/output error"},
        {"a failing card, a folder of its own", "write:error=EIO:when=400", false, "Input/output error"},
        {"past the file size limit, a folder of its own", "", false, "File too large"},
        {"its writer killed, a folder of its own", "write:signal=KILL:when=30", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string given = dir.MakeDir("work");
        testsupport::GiveToOrdinaryUser(given);
        const SoakEnd r = SoakWithTitleFault(dir, c.given ? given : std::string(), c.injected);

        const std::string named = "mw_soak: 30 frames for each of 1 seeds, work folder ";
        ASSERT_EQ(0u, r.out.find(named)) << r.out << r.err;
        const std::string work = FirstLine(r.out).substr(named.size());
        const soaktest::OwnFolderRemoved clear(c.given ? std::string() : work);
        ASSERT_TRUE(r.traced) << ReadText(dir / "strace.err");
        EXPECT_EQ(named + work + "\n", r.out);
        EXPECT_EQ(2, r.status) << r.err;
        const std::vector<std::string> lines = testsupport::Lines(r.err);
        ASSERT_EQ(1u, lines.size()) << r.err;
        if (c.cause) {
            // mw_soak: placeholder title: <manifest>:N, <kind> <name>: cannot write <file> (<cause>)
            const std::string named = "mw_soak: placeholder title: ";
            EXPECT_EQ(0u, lines[0].find(named)) << r.err;
            EXPECT_TRUE(soaktest::StartsAtAListedEntry(
                lines[0].substr(named.size()), std::filesystem::path(MW_PLACEHOLDER_MANIFEST).parent_path().string()))
                << r.err;
            EXPECT_TRUE(Has(lines[0], ": cannot write ")) << r.err;
            EXPECT_TRUE(soaktest::EndsWith(lines[0], " (" + std::string(c.cause) + ")")) << r.err;
        } else {
            EXPECT_EQ("mw_soak: placeholder title: its writer was killed by signal Killed", lines[0]);
        }
        if (c.given) {
            EXPECT_EQ(given, work);
            EXPECT_TRUE(std::filesystem::is_empty(given)) << "the half title stayed";
        } else {
            EXPECT_FALSE(testsupport::FileExists(work)) << "the soak's own folder stayed";
        }
    }
}

} // namespace

#endif
