// mw_throttle: runs a command in a process group of its own and lets the group run only
// part of each period (SIGSTOP and SIGCONT to the whole group, so the programs it starts
// are slowed too), to show what a test does on a busy machine.
//   mw_throttle [--run <percent>] [--period <ms>] [--verbose] [--] <command> [<arg>...]
// Defaults: 15 % of each 100 ms. The exit status is the command's (128 + n when signal n
// ended it); 125 for a bad command line, 127 when the command cannot be started.
// SIGINT, SIGTERM and SIGHUP are passed on to the group, which then runs unslowed.
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

const int kBadCommandLine = 125;
const int kCannotStart = 127;

volatile sig_atomic_t g_passOn = 0;

void NoteSignal(int signal) { g_passOn = signal; }

std::uint64_t NowNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1000000000u + static_cast<std::uint64_t>(ts.tv_nsec);
}

// Sleeps until the monotonic clock reads ns; false when a signal to pass on came first.
bool SleepUntil(std::uint64_t ns) {
    timespec at;
    at.tv_sec = static_cast<time_t>(ns / 1000000000u);
    at.tv_nsec = static_cast<long>(ns % 1000000000u);
    for (;;) {
        if (g_passOn) return false;
        const int error = clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr);
        if (error == 0) return !g_passOn;
        if (error != EINTR) return !g_passOn;
    }
}

bool ParseNumber(const char* text, long low, long high, long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && value >= low && value <= high;
}

int Usage(const char* why) {
    std::fprintf(stderr, "mw_throttle: %s\nusage: mw_throttle [--run <percent 1-100>] [--period <ms 10-10000>] "
                         "[--verbose] [--] <command> [<arg>...]\n",
                 why);
    return kBadCommandLine;
}

int StatusOf(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
    return kCannotStart;
}

} // namespace

int main(int argc, char** argv) {
    long percent = 15;
    long periodMs = 100;
    bool verbose = false;
    int first = 1;
    for (; first < argc; ++first) {
        const std::string arg = argv[first];
        if (arg == "--") {
            ++first;
            break;
        }
        if (arg.compare(0, 2, "--") != 0) break;
        if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--run" || arg == "--period") {
            if (first + 1 >= argc) return Usage(("missing value for " + arg).c_str());
            long& value = arg == "--run" ? percent : periodMs;
            const bool ok = arg == "--run" ? ParseNumber(argv[first + 1], 1, 100, value)
                                           : ParseNumber(argv[first + 1], 10, 10000, value);
            if (!ok) return Usage(("bad value for " + arg).c_str());
            ++first;
        } else {
            return Usage(("unknown option " + arg).c_str());
        }
    }
    if (first >= argc) return Usage("no command");

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaction(s, &action, nullptr);

    const pid_t child = fork();
    if (child < 0) {
        std::perror("mw_throttle: fork");
        return kCannotStart;
    }
    if (child == 0) {
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGTERM, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        execvp(argv[first], argv + first);
        std::fprintf(stderr, "mw_throttle: cannot start %s: %s\n", argv[first], std::strerror(errno));
        _exit(kCannotStart);
    }
    // Both sides set the group, so no signal goes out before it exists.
    setpgid(child, child);
    const pid_t group = -child;

    const std::uint64_t started = NowNs();
    const std::uint64_t periodNs = static_cast<std::uint64_t>(periodMs) * 1000000u;
    const std::uint64_t runNs = periodNs * static_cast<std::uint64_t>(percent) / 100u;
    unsigned long stops = 0;
    int status = 0;
    bool ended = false;
    while (!ended && percent < 100) {
        const std::uint64_t cycle = NowNs();
        if (!SleepUntil(cycle + runNs)) break;
        if (waitpid(child, &status, WNOHANG) == child) {
            ended = true;
            break;
        }
        if (kill(group, SIGSTOP) != 0) break;
        const bool slept = SleepUntil(cycle + periodNs);
        // Never waited for: a process in vfork, or one a tracer holds, stops only once the
        // rest of the group runs again.
        const pid_t got = waitpid(child, &status, WNOHANG | WUNTRACED);
        if (got == child && WIFSTOPPED(status)) ++stops;
        if (got == child && !WIFSTOPPED(status)) ended = true;
        kill(group, SIGCONT);
        if (!slept) break;
    }
    if (g_passOn) {
        kill(group, SIGCONT);
        kill(group, g_passOn);
    }
    while (!ended) {
        const pid_t got = waitpid(child, &status, 0);
        if (got == child) {
            ended = true;
        } else if (errno != EINTR) {
            break;
        } else if (g_passOn) {
            kill(group, SIGCONT);
            kill(group, g_passOn);
        }
    }
    // Whatever of the group outlives the command is not left stopped.
    kill(group, SIGCONT);
    const int code = StatusOf(status);
    if (verbose) {
        const double seconds = static_cast<double>(NowNs() - started) / 1e9;
        std::fprintf(stderr, "mw_throttle: %s ran %ld %% of each %ld ms: %lu stops in %.1f s, status %d\n",
                     argv[first], percent, periodMs, stops, seconds, code);
    }
    return code;
}
