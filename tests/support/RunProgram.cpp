/*
 * Starts child processes and collects their results, with helpers that prepare their environment,
 * command words or text. RunProgram builds the argument and environment arrays, forks, and then
 * reads both output pipes in one poll loop until they close or the time runs out. The child is
 * waited for in either case.
 */
#include "tests/support/RunProgram.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>

extern char** environ;

namespace testsupport {

RunResult RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                     int timeoutMs, const std::function<void(const std::string&)>& onOutput) {
    std::vector<std::string> envText;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        // Inherited entries named in env are left out here, so a name cannot occur twice with two
        // values; the loop below adds the new ones.
        if (env.count(name) == 0) envText.push_back(entry);
    }
    for (const auto& kv : env) {
        if (!kv.second.empty()) envText.push_back(kv.first + "=" + kv.second);
    }
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // These pointers lead into the strings of envText, which must not change from here to execve.
    std::vector<char*> envp;
    for (const std::string& e : envText) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);

    RunResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        // execve does not search PATH, so args[0] has to be a usable path. It returns just on
        // failure, and 127 is then the exit code.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    // The parent gives up its write ends; otherwise the pipes would never report end of file.
    close(outPipe[1]);
    close(errPipe[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            kill(pid, SIGKILL);
            break;
        }
        // Zero (time over) and -1 (a signal, say) both go back to the deadline check.
        if (poll(fds, 2, static_cast<int>(left.count())) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                // poll skips negative descriptors, so a finished pipe no longer wakes the loop.
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                if (i == 0 && onOutput) onOutput(result.out);
            }
        }
    }
    for (pollfd& f : fds) {
        if (f.fd >= 0) close(f.fd);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal, SIGKILL above included, keeps the initial -1.
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::map<std::string, std::string> Traced() {
    const char* options = std::getenv("ASAN_OPTIONS");
    // Options already set stay in front, joined by a colon: "a=1" becomes "a=1:detect_leaks=0".
    const std::string kept = options && *options ? std::string(options) + ":" : std::string();
    return {{"ASAN_OPTIONS", kept + "detect_leaks=0"}};
}

std::vector<std::string> UnderFileSizeLimit(unsigned bytes) {
    return {"/usr/bin/env", "--default-signal=XFSZ", "/usr/bin/prlimit", "--fsize=" + std::to_string(bytes), "--"};
}

int EndedProcessId() {
    const pid_t child = fork();
    // _exit leaves the parent's exit handlers and unflushed stdio buffers alone.
    if (child == 0) _exit(0);
    if (child > 0) waitpid(child, nullptr, 0);
    return child;
}

} // namespace testsupport
