#ifndef TESTS_SUPPORT_RUNPROGRAM_H
#define TESTS_SUPPORT_RUNPROGRAM_H

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int exitCode = -1; // -1 when killed or timed out
    std::string out;
    std::string err;
};

// Runs a program (args[0] is its path) and gathers what it writes. env entries override
// the inherited environment (an empty value removes the variable). Killed after
// timeoutMs. onOutput, when given, sees the standard output gathered so far after each
// read.
RunResult RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env = {},
                     int timeoutMs = 60000, const std::function<void(const std::string&)>& onOutput = nullptr);

// The environment of a program run under strace (a tracer, which the sanitizer build's leak
// check cannot work under): the leak check is left out, the build's other checks stay.
std::map<std::string, std::string> Traced();

// The words that start a program (its own words follow) under a file size limit of bytes,
// as `ulimit -f` sets one, with SIGXFSZ at its default whatever this process was given
// (a shell cannot reset a signal ignored when it started): a write past the limit ends a
// program that does not see to it.
std::vector<std::string> UnderFileSizeLimit(unsigned bytes);

// A process id that no process has now: a child's that has ended and been waited for
// (-1 when no child could be made).
int EndedProcessId();

// The text's lines, without their newlines.
std::vector<std::string> Lines(const std::string& text);

} // namespace testsupport

#endif
