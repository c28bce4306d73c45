// A soak stopped from outside as its user stops it, over the real soak, host and game: held
// still a while (Ctrl-Z, then fg) it plays on with no hang for the time it stood; ended
// (Ctrl-C, SIGTERM) it ends its host, reports what it played and clears as at its end.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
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

using soaktest::ArgumentAfter;
using soaktest::Eventually;
using soaktest::Has;
using soaktest::PlayingHost;
using soaktest::ProcessState;
using soaktest::ReadText;
using soaktest::Started;

// The soak of seed 1 on the placeholder title, with the case's words.
std::vector<std::string> SoakCommand(const std::vector<std::string>& extra) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    std::vector<std::string> args = {MW_SOAK_EXE, "--host", MW_HOST_EXE, "--module", MW_GAME_MODULE, "--title",
                                     folder + "/Title", "--shared-audio", folder + "/Shared", "--seeds", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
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
        std::vector<std::string> extra = {"--frames", "1000000"};
        if (c.given) extra.insert(extra.end(), {"--work", dir / "work"});
        const std::string out = dir / "soak.out";
        Started soak(SoakCommand(extra), out, dir / "soak.err", true);
        pid_t host = 0;
        Eventually([&] { return (host = PlayingHost(soak.Pid())) != 0 || soak.Ended(); }, 600);
        ASSERT_NE(0, host) << ReadText(dir / "soak.err");
        // The folder it plays in, from its host's player data: <work>/seed-1/Players.
        const std::string data = ArgumentAfter(host, "--data");
        const std::string players = "/seed-1/Players";
        ASSERT_TRUE(soaktest::EndsWith(data, players)) << data;
        const std::string work = data.substr(0, data.size() - players.size());
        // What the soak leaves of a folder of its own goes with the case.
        const std::unique_ptr<const std::string, void (*)(const std::string*)> clear(
            c.given || work.compare(0, 13, "/tmp/mw_soak.") != 0 ? nullptr : &work, [](const std::string* folder) {
                std::error_code ignored;
                std::filesystem::remove_all(*folder, ignored);
            });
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

} // namespace

#endif
