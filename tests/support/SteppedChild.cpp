#include "tests/support/SteppedChild.h"

#include <signal.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/TempDir.h"

namespace testsupport {

namespace {

// Exit codes of a child that never got to its body's end.
const int kCannotTrace = 121;
const int kThrew = 122;

// Waits for the child's next stop: its signal, or 0 once it has ended (run then says how).
int NextStop(pid_t child, SteppedRun& run) {
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        run.fault = "lost the child";
        return 0;
    }
    if (WIFSTOPPED(status)) return WSTOPSIG(status);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    if (run.exitCode == kCannotTrace) run.fault = "the child cannot be traced (ptrace refused)";
    if (run.exitCode == kThrew) run.fault = "the child's body threw";
    return 0;
}

// Fills step for the stop the child stands at. A return carries no call number of its
// own: it is the call last entered.
void Describe(pid_t child, unsigned number, ChildStep& step) {
    step.number = number;
    __ptrace_syscall_info info;
    std::memset(&info, 0, sizeof info);
    const long got = ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info);
    if (got <= 0 || info.op == PTRACE_SYSCALL_INFO_NONE) {
        step.entering = !step.entering;
        step.call = -1;
        return;
    }
    step.entering = info.op == PTRACE_SYSCALL_INFO_ENTRY;
    if (!step.entering) return;
    step.call = static_cast<long>(info.entry.nr);
    for (int i = 0; i < 6; ++i) step.args[i] = info.entry.args[i];
}

void Kill(pid_t child) {
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}

} // namespace

void StepsStartHere() { raise(SIGSTOP); }

std::string FolderState(const std::string& folder, const std::string& namePart) {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (name.find(namePart) != std::string::npos) names.insert(name);
    }
    std::string state;
    for (const std::string& name : names) {
        const std::vector<unsigned char> bytes = ReadFileBytes(folder + "/" + name);
        state += name + " " + std::to_string(bytes.size()) + ":" + std::string(bytes.begin(), bytes.end()) + "\n";
    }
    return state;
}

FolderChanges::FolderChanges(std::string folder, std::string namePart)
    : m_Folder(std::move(folder)), m_NamePart(std::move(namePart)), m_Last(FolderState(m_Folder, m_NamePart)) {}

bool FolderChanges::Look() {
    std::string now = FolderState(m_Folder, m_NamePart);
    if (now == m_Last) return false;
    m_Last = std::move(now);
    ++m_Count;
    return true;
}

SteppedRun RunSteppedChild(const std::function<void()>& body, const std::function<bool(unsigned step)>& onStep) {
    return RunSteppedChild(body, [&onStep](const ChildStep& step) { return onStep(step.number); });
}

std::string ChildFileOf(const ChildStep& step, int fd) {
    char target[4096];
    const std::string link = "/proc/" + std::to_string(step.child) + "/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target);
    return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

SteppedRun RunSteppedChild(const std::function<void()>& body, const std::function<bool(const ChildStep&)>& onStep) {
    SteppedRun run;
    // Nothing buffered is written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) {
        run.fault = "fork failed";
        return run;
    }
    if (child == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(kCannotTrace);
        try {
            body();
        } catch (...) {
            _exit(kThrew);
        }
        _exit(0);
    }

    // Free running up to the start of the steps; signals on the way are passed on.
    int stop = 0;
    while ((stop = NextStop(child, run)) != SIGSTOP) {
        if (stop == 0) return run;
        ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<long>(stop)));
    }
    // System-call stops are told from signals by their mark; the child dies with the test.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, reinterpret_cast<void*>(PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL));
    long pass = 0; // the SIGSTOP that started the steps is swallowed
    ChildStep step;
    step.child = child;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(pass)) != 0) {
            run.fault = "cannot step the child";
            Kill(child);
            return run;
        }
        pass = 0;
        stop = NextStop(child, run);
        if (stop == 0) return run;
        if (stop != (SIGTRAP | 0x80)) {
            pass = stop;
            continue;
        }
        ++run.steps;
        Describe(child, run.steps, step);
        if (onStep(step)) {
            Kill(child);
            run.killed = true;
            return run;
        }
    }
}

} // namespace testsupport
