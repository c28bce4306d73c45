// mw_throttle, which runs a command slowed to show what a test does on a busy machine:
// the slowing must reach every process the command starts, and the command's status must
// come back, or a slowed run would prove nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/RunProgram.h"

namespace {

using testsupport::RunProgram;
using testsupport::RunResult;

TEST(Throttle, GivesBackTheCommandsStatus) {
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{MW_THROTTLE_EXE, "--", "/bin/sh", "-c", "exit 0"}, 0},
        {{MW_THROTTLE_EXE, "--run", "50", "--period", "20", "/bin/sh", "-c", "sleep 0.1; exit 7"}, 7},
        {{MW_THROTTLE_EXE, "/bin/sh", "-c", "kill -TERM $$"}, 128 + 15},
        // Stops that land while the shell waits in vfork for a command to start.
        {{MW_THROTTLE_EXE, "--run", "50", "--period", "20", "/bin/sh", "-c",
          "i=0; while [ $i -lt 300 ]; do /bin/true; i=$((i+1)); done; exit 3"},
         3},
        {{MW_THROTTLE_EXE, "/no/such/program"}, 127},
        {{MW_THROTTLE_EXE, "--run", "0", "/bin/true"}, 125},
        {{MW_THROTTLE_EXE, "--period", "5", "/bin/true"}, 125},
        {{MW_THROTTLE_EXE}, 125},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        EXPECT_EQ(c.status, RunProgram(c.args).exitCode) << line;
    }
}

// A grandchild of the command waits for the SIGCONT that only follows a stop of the whole
// group; unslowed it would give up after some 30 s with status 1.
TEST(Throttle, StopsAndContinuesTheWholeGroup) {
    const char* const waiter = "trap 'exit 0' CONT; i=0; while [ $i -lt 3000 ]; do sleep 0.01; i=$((i+1)); done; exit 1";
    const RunResult r = RunProgram({MW_THROTTLE_EXE, "--run", "50", "--period", "20", "--verbose", "/bin/sh", "-c",
                                    "/bin/sh -c \"$1\"; exit $?", "command", waiter},
                                   {}, 120000);
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_NE(std::string::npos, r.err.find(" stops in ")) << r.err;
    EXPECT_EQ(std::string::npos, r.err.find(": 0 stops")) << r.err;
}

} // namespace
