// The files the soak writes for each run, its script and its host's output, on a file system
// that cannot keep them, and a run whose output has no end line: each is a finding naming
// the file and the cause, over the real soak, host and game. The full disk is strace's: the
// calls on one file fail as they do on a disk with no room; the file size limit is a shell's.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "tests/support/PlaceholderTitle.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"
#include "tests/tools/SoakProcesses.h"

#if defined(MW_SOAK_EXE) && defined(MW_HOST_EXE) && defined(MW_GAME_MODULE) && defined(MW_PLACEHOLDER_MANIFEST)

namespace {

using soaktest::Has;
using soaktest::ReadText;

// The soak of seed 1 on the placeholder title in work, with the case's words; prefix runs it
// (strace).
testsupport::RunResult Soak(const std::vector<std::string>& prefix, const std::string& host, const std::string& work,
                            const std::vector<std::string>& extra, const std::map<std::string, std::string>& env = {}) {
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    std::vector<std::string> args = prefix;
    for (const std::string& word :
         {std::string(MW_SOAK_EXE), std::string("--host"), host, std::string("--module"), std::string(MW_GAME_MODULE),
          std::string("--title"), folder + "/Title", std::string("--shared-audio"), folder + "/Shared",
          std::string("--work"), work, std::string("--seeds"), std::string("1")})
        args.push_back(word);
    args.insert(args.end(), extra.begin(), extra.end());
    return testsupport::RunProgram(args, env, 900000);
}

// The soak under strace, failing each call of one kind on one file with error from the
// when'th on ("2+": the second and every later one). Its host, traced too, is given the
// soak's environment: the leak check, which cannot work under a tracer, is off in both.
testsupport::RunResult SoakFailing(const std::string& call, const std::string& error, const std::string& when,
                                   const std::string& file, const std::string& work,
                                   const std::vector<std::string>& extra) {
    const std::vector<std::string> strace = {"/usr/bin/strace", "-f", "-o", "/dev/null", "-e", "trace=" + call,
                                             "-e", "inject=" + call + ":error=" + error + ":when=" + when, "-P", file,
                                             "--"};
    return Soak(strace, MW_HOST_EXE, work, extra, testsupport::Traced());
}

// A script over the real host, made runnable in dir; empty if it cannot be.
std::string HostScript(const testsupport::TempDir& dir, const std::string& body) {
    const std::string host = dir.Write("host.sh", "#!/bin/sh\n" + body);
    return chmod(host.c_str(), 0755) == 0 ? host : std::string();
}

// The host's output goes to the soak whole whatever its file can keep: a file that runs out
// of room after its first write, or that cannot be made, or that meets the file size limit
// (`ulimit -f 10`, 5,120 bytes), is the run's finding with the cause and the bytes it holds,
// and the run's end and lines are still read (the run ended as the host said). With its
// memory read every other frame the host writes some 15 kB, more than the soak takes from
// the pipe in one read (4 kB): the file is written more than once.
TEST(SoakOutputTest, AnOutputTheFileCannotKeepIsAFindingWithItsCause) {
    const struct {
        const char* name;
        const char* call; // null: no strace, the size limit
        const char* error;
        const char* when;
        const char* cause;
        bool made; // the file is there, its first write kept
    } cases[] = {
        {"no room after the first write", "write", "ENOSPC", "2+", "No space left on device", true},
        {"over quota as the file is made", "openat", "EDQUOT", "1+", "Disk quota exceeded", false},
        {"past the file size limit", nullptr, nullptr, nullptr, "File too large", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        const std::string err = work + "/seed-1/run-0.err";
        const std::vector<std::string> extra = {"--frames", "300", "--sample", "2"};
        const testsupport::RunResult r = c.call ? SoakFailing(c.call, c.error, c.when, err, work, extra)
                                                : Soak(testsupport::UnderFileSizeLimit(5120), MW_HOST_EXE, work, extra);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        const std::string kept = ReadText(err);
        EXPECT_EQ(c.made, testsupport::FileExists(err));
        EXPECT_TRUE(Has(r.out, "finding, seed 1 run 0: its output could not be written whole: " + std::string(c.cause) +
                                   " after " + std::to_string(kept.size()) + " bytes [" + err + "]\n"))
            << r.out;
        if (c.made) {
            EXPECT_LT(0u, kept.size()) << "the first write was kept";
        }
        EXPECT_FALSE(Has(kept, "mwhost: 300 updates")) << kept;
        EXPECT_TRUE(Has(r.out, "seed 1 run 0: frames 1-300, frame count reached (script ")) << r.out;
        EXPECT_TRUE(Has(r.out, "\nsanitizer, title and save-file findings: 1\n")) << r.out;
    }
}

// A script the soak cannot write whole would play as a shorter one, or none: the host is not
// started, the run is the finding with the cause, and the seed's play ends there. A script of
// 300 frames passes the file size limit of `ulimit -f 1` (512 bytes).
TEST(SoakOutputTest, AScriptThatCannotBeWrittenWholeStartsNoHost) {
    const struct {
        const char* call; // null: no strace, the size limit
        const char* error;
        const char* cause;
        const char* kept; // bytes
    } cases[] = {
        {"write", "ENOSPC", "No space left on device", "0"},
        {"openat", "EROFS", "Read-only file system", "0"},
        {nullptr, nullptr, "File too large", "512"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call ? c.call : "past the file size limit");
        testsupport::TempDir dir;
        const std::string work = dir / "work";
        const std::string script = work + "/seed-1/run-0.input";
        const std::vector<std::string> extra = {"--frames", "300"};
        const testsupport::RunResult r = c.call ? SoakFailing(c.call, c.error, "1+", script, work, extra)
                                                : Soak(testsupport::UnderFileSizeLimit(512), MW_HOST_EXE, work, extra);
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(Has(r.out, "finding, seed 1 run 0: its script could not be written whole: " + std::string(c.cause) +
                                   " after " + c.kept + " bytes [" + script + "]\n"))
            << r.out;
        EXPECT_TRUE(Has(r.out, "\nseed 1 run 0: no frame played, not started (script " + script + ")\n")) << r.out;
        EXPECT_TRUE(Has(r.out, "\nframes played: 0 in 0 host runs over 1 seeds\n")) << r.out;
        EXPECT_FALSE(testsupport::FileExists(work + "/seed-1/run-0.err")) << "a host played";
    }
}

// A host that ends by itself with status 0 says how it ended; a run whose output has no such
// line did not end as the host ends, or lost its lines, and is a finding.
TEST(SoakOutputTest, ARunWithNoEndLineIsAFinding) {
    const struct {
        const char* name;
        const char* body;
        const char* frames; // the run's, as the soak lists it
    } cases[] = {
        {"a host that says nothing", "exit 0\n", "no frame played"},
        {"a host whose output is thrown away", "exec \"" MW_HOST_EXE "\" \"$@\" 2>/dev/null >/dev/null\n",
         "frames 1-200"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        const std::string host = HostScript(dir, c.body);
        ASSERT_FALSE(host.empty());
        const testsupport::RunResult r = Soak({}, host, dir / "work", {"--frames", "200"});
        EXPECT_EQ(1, r.exitCode) << r.out << r.err;
        EXPECT_TRUE(Has(r.out, "\nfinding, seed 1 run 0: it ended with status 0 but its output has no end line "
                               "(\"mwhost: N updates, ...\")\n"))
            << r.out;
        EXPECT_TRUE(Has(r.out, "\nseed 1 run 0: " + std::string(c.frames) + ", no end line (script ")) << r.out;
    }
}

// The soak reads its host's output until the pipe is empty once the host has ended, not until
// every holder of the pipe has closed it: a child a --host script leaves behind, holding the
// pipe, keeps no soak waiting. (The soak's own output goes to files here: the child holds
// whatever the soak was given, and a pipe of the test's would keep the test waiting.)
TEST(SoakOutputTest, AChildLeftHoldingTheOutputKeepsNoSoakWaiting) {
    testsupport::TempDir dir;
    const std::string child = dir / "child.pid";
    const std::string host = HostScript(dir, "\"" MW_HOST_EXE "\" \"$@\"\nstatus=$?\nsleep 100000 &\necho $! > '" +
                                                 child + "'\nexit $status\n");
    ASSERT_FALSE(host.empty());
    const std::string folder = testsupport::PlaceholderTitleFolder(MW_PLACEHOLDER_MANIFEST);
    soaktest::Started soak({MW_SOAK_EXE, "--host", host, "--module", MW_GAME_MODULE, "--title", folder + "/Title",
                            "--shared-audio", folder + "/Shared", "--work", dir / "work", "--seeds", "1", "--frames",
                            "200"},
                           dir / "soak.out", dir / "soak.err");
    const int status = soak.Wait(900);
    const int left = std::atoi(ReadText(child).c_str());
    if (left > 0) kill(left, SIGKILL);
    const std::string out = ReadText(dir / "soak.out");
    EXPECT_EQ(0, status) << out << ReadText(dir / "soak.err");
    EXPECT_TRUE(Has(out, "\nseed 1 run 0: frames 1-200, frame count reached\n")) << out;
    EXPECT_TRUE(Has(ReadText(dir / "work/seed-1/run-0.err"), "mwhost: 200 updates, frame count reached\n"));
}

} // namespace

#endif
