// A soak stopped from outside as its user stops it, over the real soak, host and game: held
// still a while (Ctrl-Z, then fg) it plays on with no hang for the time it stood; ended
// (Ctrl-C, SIGTERM, SIGHUP, two of them at once, before any frame) it ends its host, reports
// what it played and clears as at its end; a stop signal its starter had it ignore, it
// ignores; a report it cannot write (a full disk, a reader gone) ends it in words.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/tools/SoakProcesses.h"

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

using soaktest::ChildNamed;
using soaktest::Eventually;
using soaktest::Has;
using soaktest::OwnFolderRemoved;
using soaktest::PlayingHost;
using soaktest::ProcessState;
using soaktest::ReadText;
using soaktest::PlayedFrame;
using soaktest::Started;
using soaktest::WorkFolderOf;

// The soak of seed 1 on the placeholder title, with the case's words.
std::vector<std::string> SoakCommand(const std::vector<std::string>& extra) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    std::vector<std::string> args = {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title",
                                     folder + "/Title", "--shared-audio", folder + "/Shared", "--seeds", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

// Waits until the soak plays: its host found, and its first run past frame 10 (the soak given
// --sample 10), so that a stop then has frames to report. Its host, or 0 when the soak never
// got there; work gets its work folder as soon as the host names it.
pid_t WaitUntilPlaying(Started& soak, std::string& work) {
    pid_t host = 0;
    Eventually([&] { return (host = PlayingHost(soak.Pid())) != 0 || soak.Ended(); }, 600);
    if (host == 0) return 0;
    work = WorkFolderOf(host);
    return !work.empty() && PlayedFrame(work, 10, 600) ? host : 0;
}

// Time the soak or its host stood stopped is no hang: a soak whose process group is stopped
// for longer than its hang limit (Ctrl-Z, then fg), and one whose host alone is, each play on
// to every frame with no crash. The limit is the test's own (--hang-after), far above what
// the host takes between frames; the two stand stopped over the same seconds.
TEST(SoakStopTest, TimeStoppedIsNoHang) {
    const int limit = 30;
    const struct {
        const char* name;
        bool group; // the soak's whole process group; else its host alone
    } cases[] = {
        {"the soak and its host", true},
        {"the host alone", false},
    };
    testsupport::TempDir dir;
    std::vector<std::unique_ptr<Started>> soaks;
    std::vector<pid_t> hosts;
    for (std::size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const std::string name = std::to_string(i);
        soaks.push_back(std::make_unique<Started>(
            SoakCommand({"--work", dir / ("work-" + name), "--frames", "3000", "--hang-after", std::to_string(limit)}),
            dir / (name + ".out"), dir / (name + ".err"), true));
        hosts.push_back(0);
    }
    for (std::size_t i = 0; i < soaks.size(); ++i) {
        Eventually([&] { return (hosts[i] = PlayingHost(soaks[i]->Pid())) != 0 || soaks[i]->Ended(); }, 600);
        ASSERT_NE(0, hosts[i]) << ReadText(dir / (std::to_string(i) + ".err"));
    }
    for (std::size_t i = 0; i < soaks.size(); ++i)
        ASSERT_EQ(0, kill(cases[i].group ? -soaks[i]->Group() : hosts[i], SIGSTOP));
    for (std::size_t i = 0; i < soaks.size(); ++i) {
        ASSERT_TRUE(Eventually(
            [&] {
                return ProcessState(hosts[i]) == 'T' && (!cases[i].group || ProcessState(soaks[i]->Pid()) == 'T');
            },
            60));
    }
    std::this_thread::sleep_for(std::chrono::seconds(limit + 2));
    // A host taken for hung is gone by now.
    for (std::size_t i = 0; i < soaks.size(); ++i) kill(cases[i].group ? -soaks[i]->Group() : hosts[i], SIGCONT);

    for (std::size_t i = 0; i < soaks.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const int status = soaks[i]->Wait(600);
        const std::string report = ReadText(dir / (std::to_string(i) + ".out"));
        EXPECT_EQ(0, status) << report;
        EXPECT_TRUE(Has(report, "seed 1 run 0: frames 1-3000, frame count reached\n")) << report;
        EXPECT_TRUE(Has(report, "frames played: 3000 in 1 host runs over 1 seeds\ncrashes: 0\n")) << report;
    }
}

// A soak ended by Ctrl-C (SIGINT to its process group, its host's too), SIGTERM or its
// terminal closing (SIGHUP to its process group) ends its host, reports the frames it played
// with the stop, counts no crash for the host the stop ended, and clears as at its end: a
// folder of its own is removed (or, with a finding to look at, named last), one given is
// kept and named last. It then ends by the signal, as the shell expects. Its output names
// its work folder from the start, stdout a file too: killed outright, when nothing can run,
// it leaves the folder named.
TEST(SoakStopTest, AStoppedSoakReportsWhatItPlayedAndClearsAsAtItsEnd) {
    const struct {
        const char* name;
        int signal;
        bool group;  // sent to the soak's process group, the host in it
        bool given;  // --work given
    } cases[] = {
        {"Ctrl-C", SIGINT, true, false},
        {"SIGTERM to the soak", SIGTERM, false, false},
        {"SIGTERM to its group, its work folder given", SIGTERM, true, true},
        {"its terminal closed (SIGHUP to its group)", SIGHUP, true, false},
        {"kill -9", SIGKILL, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        std::vector<std::string> extra = {"--frames", "1000000", "--sample", "10"};
        if (c.given) extra.insert(extra.end(), {"--work", dir / "work"});
        const std::string out = dir / "soak.out";
        Started soak(SoakCommand(extra), out, dir / "soak.err", true);
        std::string work;
        const pid_t host = WaitUntilPlaying(soak, work);
        const OwnFolderRemoved clear(c.given ? std::string() : work);
        ASSERT_NE(0, host) << ReadText(dir / "soak.err") << ReadText(work + "/seed-1/run-0.err");
        const std::string named = "mw_soak: 1000000 frames for each of 1 seeds, work folder " + work + "\n";
        EXPECT_EQ(named, ReadText(out)) << "the line naming the work folder was not written at once";

        ASSERT_EQ(0, kill(c.group ? -soak.Group() : soak.Pid(), c.signal));
        const int status = soak.WaitStatus(600);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        EXPECT_TRUE(Eventually([&] { return ProcessState(host) == 0 || ProcessState(host) == 'Z'; }, 60))
            << "the host played on";
        const std::string report = ReadText(out);
        EXPECT_EQ(0u, report.find(named)) << report;
        const std::vector<std::string> lines = testsupport::Lines(report);
        if (c.signal == SIGKILL) {
            // Nothing ran: the folder stays, named in the output's first line.
            EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.input"));
        } else {
            const std::string stop = c.signal == SIGINT ? "SIGINT" : c.signal == SIGHUP ? "SIGHUP" : "SIGTERM";
            EXPECT_TRUE(Has(report, "\nseed 1 run 0: frames 1-")) << report;
            EXPECT_TRUE(Has(report, ", stopped by " + stop + "\n\n== figures\nstopped by " + stop +
                                        ": the figures are of the frames played until then\n"))
                << report;
            EXPECT_TRUE(Has(report, " in 1 host runs over 1 seeds\ncrashes: 0\n")) << report;
            if (c.given || !Has(report, "\nsanitizer, title and save-file findings: 0\n")) {
                EXPECT_EQ("runs kept in " + work, lines.empty() ? std::string() : lines.back()) << report;
                EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.input"));
                EXPECT_FALSE(testsupport::FileExists(work + "/progress.fifo"));
            } else {
                EXPECT_FALSE(testsupport::FileExists(work)) << "the soak's own folder was left";
            }
        }
    }
}

// A stop signal ignored when the soak started stays ignored, for it and its hosts: started
// under nohup (SIGHUP ignored) its terminal's closing, and started as a script's background
// job (SIGINT and SIGQUIT ignored, as a shell without job control starts one) a Ctrl-C at
// the script, each reaching its whole process group, leave it playing to its end.
TEST(SoakStopTest, AStopSignalIgnoredAtItsStartStaysIgnored) {
    const struct {
        const char* name;
        std::vector<int> ignored;
        int signal; // sent to its process group once it plays
    } cases[] = {
        {"under nohup, its terminal closed", {SIGHUP}, SIGHUP},
        {"a script's background job, Ctrl-C at the script", {SIGINT, SIGQUIT}, SIGINT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string out = dir / "soak.out";
        Started soak(SoakCommand({"--frames", "1500", "--sample", "10"}), out, dir / "soak.err", true, c.ignored);
        std::string work;
        const pid_t host = WaitUntilPlaying(soak, work);
        const OwnFolderRemoved clear(work);
        ASSERT_NE(0, host) << ReadText(dir / "soak.err") << ReadText(work + "/seed-1/run-0.err");
        ASSERT_EQ(0, kill(-soak.Group(), c.signal));

        EXPECT_EQ(0, soak.Wait(600)) << ReadText(out);
        const std::string report = ReadText(out);
        EXPECT_TRUE(Has(report, "\nseed 1 run 0: frames 1-1500, frame count reached\n")) << report;
        EXPECT_TRUE(Has(report, "\nframes played: 1500 in 1 host runs over 1 seeds\ncrashes: 0\n")) << report;
        EXPECT_FALSE(Has(report, "stopped by")) << report;
    }
}

// Two stop signals at once (a hangup, then Ctrl-C) are one stop: the host dies of the first
// before the soak has judged its end, and the second comes before that judgement. The soak
// is held still between the two (SIGSTOP), so that both reach it while its host is dead and
// not yet judged, the window the two otherwise meet only now and then. A host that died of
// any stop signal the soak received is stopped, never crashed, and the soak ends by the stop
// it reports.
TEST(SoakStopTest, TwoStopSignalsAtOnceAreOneStop) {
    const struct {
        int first;  // what the host dies of
        int second; // reaching the soak with the first, before it judges the host's end
    } cases[] = {{SIGHUP, SIGINT}, {SIGINT, SIGHUP}, {SIGHUP, SIGTERM}, {SIGTERM, SIGINT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << strsignal(c.first) << ", then " << strsignal(c.second));
        testsupport::TempDir dir;
        const std::string out = dir / "soak.out";
        Started soak(SoakCommand({"--frames", "1000000", "--sample", "10"}), out, dir / "soak.err", true);
        std::string work;
        const pid_t host = WaitUntilPlaying(soak, work);
        const OwnFolderRemoved clear(work);
        ASSERT_NE(0, host) << ReadText(dir / "soak.err") << ReadText(work + "/seed-1/run-0.err");

        ASSERT_EQ(0, kill(soak.Pid(), SIGSTOP));
        ASSERT_TRUE(Eventually([&] { return ProcessState(soak.Pid()) == 'T'; }, 60));
        ASSERT_EQ(0, kill(-soak.Group(), c.first));
        ASSERT_TRUE(Eventually([&] { return ProcessState(host) == 'Z'; }, 60)) << "the host did not die of the signal";
        ASSERT_EQ(0, kill(-soak.Group(), c.second));
        ASSERT_EQ(0, kill(soak.Pid(), SIGCONT));

        const int status = soak.WaitStatus(600);
        const std::string report = ReadText(out);
        ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status << "\n" << report;
        const int ended = WTERMSIG(status);
        EXPECT_TRUE(ended == c.first || ended == c.second) << strsignal(ended);
        const std::string stop = ended == SIGINT ? "SIGINT" : ended == SIGHUP ? "SIGHUP" : "SIGTERM";
        EXPECT_TRUE(Has(report, ", stopped by " + stop + "\n\n== figures\nstopped by " + stop + ": ")) << report;
        EXPECT_TRUE(Has(report, " in 1 host runs over 1 seeds\ncrashes: 0\n")) << report;
        EXPECT_FALSE(Has(report, "killed by signal")) << report;
    }
}

// A stop before the run's first frame: while --manifest's title is being written (which
// takes seconds) the writing ends at once, and the half-written title goes; as the host
// starts (here a host that never plays), the run is said to have played no frame and is no
// host run. Either way the report and the clearing are those of any stop.
TEST(SoakStopTest, AStopBeforeTheFirstFrameWaitsForNothingAndCountsNoRun) {
    const std::string title = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    // The files of the whole title, as the soak's writer writes them.
    const std::size_t whole = soaktest::FilesIn(title);
    ASSERT_GT(whole, 100u);

    {
        SCOPED_TRACE("while the title is written");
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        const std::string out = dir / "soak.out";
        Started soak({MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--manifest",
                      MW_PLACEHOLDER_MANIFEST, "--work", work, "--seeds", "1", "--frames", "1000"},
                     out, dir / "soak.err", true);
        ASSERT_TRUE(Eventually([&] { return soaktest::FilesIn(work + "/placeholder") > 0 || soak.Ended(); }, 600));
        ASSERT_EQ(0, kill(-soak.Group(), SIGINT));
        // Had the soak waited for the whole title, the folder would hold it all on the way.
        std::size_t most = 0;
        while (!soak.Ended()) {
            most = std::max(most, soaktest::FilesIn(work + "/placeholder"));
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        const int status = soak.WaitStatus(600);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
        EXPECT_LT(most, whole) << "the stop waited for the whole title";
        EXPECT_FALSE(testsupport::FileExists(work + "/placeholder")) << "the half-written title stayed";
        const std::string report = ReadText(out);
        EXPECT_TRUE(Has(report, "\n== figures\nstopped by SIGINT: the figures are of the frames played until then\n"
                                "frames played: 0 in 0 host runs over 1 seeds\ncrashes: 0\n"))
            << report;
        EXPECT_FALSE(Has(report, "seed 1 run")) << report;
        EXPECT_EQ("runs kept in " + work, testsupport::Lines(report).back()) << report;
    }
    {
        SCOPED_TRACE("as its host starts");
        testsupport::TempDir dir;
        const std::string host = dir.Write("host.sh", "#!/bin/sh\nexec sleep 600\n");
        ASSERT_EQ(0, chmod(host.c_str(), 0755));
        std::vector<std::string> args = SoakCommand({"--frames", "1000", "--work", dir / "work"});
        args[2] = host;
        const std::string out = dir / "soak.out";
        Started soak(args, out, dir / "soak.err", true);
        ASSERT_TRUE(Eventually([&] { return ChildNamed(soak.Pid(), "sleep") != 0 || soak.Ended(); }, 600));
        ASSERT_EQ(0, kill(-soak.Group(), SIGINT));
        const int status = soak.WaitStatus(600);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
        const std::string report = ReadText(out);
        EXPECT_TRUE(Has(report, "\nseed 1 run 0: no frame played, stopped by SIGINT\n")) << report;
        EXPECT_TRUE(Has(report, "\nframes played: 0 in 0 host runs over 1 seeds\ncrashes: 0\n")) << report;
    }
}

// A report that cannot be written ends the soak in words, never with a success: on
// /dev/full, before the soak removes an earlier soak's files or plays (status 2); into a pipe
// whose reader goes after the first line, by SIGPIPE once the run going on has ended and the
// soak has cleared, as a program piped into `head` ends; and with SIGPIPE ignored at its start
// (it stays ignored), after that run too, with the cause and the folder that keeps the runs'
// files, which are then all there is of them (status 2).
TEST(SoakStopTest, AReportThatCannotBeWrittenEndsTheSoakInWords) {
    {
        SCOPED_TRACE("on /dev/full");
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        dir.Write("work/seed-7/run-0.input", std::string("an earlier soak's\n"));
        const std::string before = soaktest::TreeState(work);
        Started soak(SoakCommand({"--frames", "1000000", "--work", work}), "/dev/full", dir / "soak.err");
        EXPECT_EQ(2, soak.Wait(600));
        EXPECT_EQ("mw_soak: cannot write the report to standard output (No space left on device)\n",
                  ReadText(dir / "soak.err"));
        EXPECT_EQ(before, soaktest::TreeState(work)) << "the soak went on without its report";
        // A folder given that the soak made goes again, empty, as one of its own does.
        const std::string made = dir / "new/work";
        Started again(SoakCommand({"--frames", "1000000", "--work", made}), "/dev/full", dir / "again.err");
        EXPECT_EQ(2, again.Wait(600));
        EXPECT_FALSE(testsupport::FileExists(dir / "new")) << "the folder it made stayed";
    }
    const struct {
        const char* name;
        std::vector<int> ignored;
    } cases[] = {{"a pipe whose reader goes", {}}, {"the same, SIGPIPE ignored at its start", {SIGPIPE}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string out = dir / "soak.out";
        ASSERT_EQ(0, mkfifo(out.c_str(), 0600));
        Started soak(SoakCommand({"--frames", "1000000", "--restart-every", "300"}), out, dir / "soak.err", true,
                     c.ignored);
        std::string first;
        {
            const int reader = open(out.c_str(), O_RDONLY);
            ASSERT_GE(reader, 0);
            char byte;
            while (first.empty() || first.back() != '\n') {
                if (read(reader, &byte, 1) != 1) break;
                first += byte;
            }
            close(reader);
        }
        const std::string named = "work folder ";
        ASSERT_NE(std::string::npos, first.find(named)) << first;
        const std::string work = first.substr(first.find(named) + named.size(), first.size() - 1 - first.find(named) -
                                                                                      named.size());
        const OwnFolderRemoved clear(work);
        const int status = soak.WaitStatus(600);
        const std::string err = ReadText(dir / "soak.err");
        EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-1.input")) << "a run played after the loss";
        if (c.ignored.empty()) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << "status " << status << "\n" << err;
            EXPECT_EQ("", err);
            EXPECT_FALSE(testsupport::FileExists(work)) << "the soak's own folder was left";
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 2) << "status " << status << "\n" << err;
            EXPECT_EQ("mw_soak: cannot write the report to standard output (Broken pipe); runs kept in " + work + "\n",
                      err);
            EXPECT_TRUE(testsupport::FileExists(work + "/seed-1/run-0.err"));
        }
    }
}

} // namespace

#endif
