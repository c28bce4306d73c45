#include "tools/soak/SoakRun.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "tools/cmdline/CommandLine.h"
#include "tools/cmdline/WriteWhole.h"
#include "tools/soak/SoakStop.h"

namespace soak {

namespace {

// Finding lines listed per run; the rest are counted and left in the run's output.
constexpr std::size_t kListedFindings = 5;

// Why a run's file or output is not whole: the cause, and the bytes that got through.
std::string FaultAfter(const std::string& cause, std::size_t bytes) {
    return cause + " after " + std::to_string(bytes) + " bytes";
}

// Whether the process is stopped (Ctrl-Z, SIGSTOP) or held by a debugger: frames that do
// not come then are no hang. Its state is the letter after the name in /proc/<pid>/stat.
bool IsHeld(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[512];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) return false;
    const std::string stat(text, static_cast<std::size_t>(n));
    const std::size_t name = stat.rfind(')');
    return name != std::string::npos && name + 2 < stat.size() && (stat[name + 2] == 'T' || stat[name + 2] == 't');
}

// A run whose host could not be started (no pipe or process to be had): it plays
// nothing, and the seed's play ends there as it does when the host cannot start.
void NotStarted(Run& run, const std::string& cause) {
    run.ending = "not started";
    AddFinding(run, "its host could not be started: " + cause);
}

// Takes what the host has written so far without waiting for more, into the text and the
// run's output file, until the pipe is empty or closed. A read that fails stops the
// reading for the run, its cause kept.
void TakeOutput(int pipe, std::string& text, RunFile& file, std::string& readFault) {
    char buffer[4096];
    while (readFault.empty()) {
        const ssize_t n = read(pipe, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            readFault = FaultAfter(std::strerror(errno), text.size());
        if (n <= 0) return;
        text.append(buffer, static_cast<std::size_t>(n));
        file.Append(buffer, static_cast<std::size_t>(n));
    }
}

// The host's command line for one run (host/README.md).
std::vector<std::string> HostWords(const HostSetup& setup, const Run& run, const std::string& data,
                                   std::uint32_t clock, std::uint32_t frames) {
    std::vector<std::string> args = {setup.host,   "--module",     setup.module,      "--title",
                                     setup.title,  "--shared-audio", setup.sharedAudio, "--data",
                                     data,         "--player",     std::to_string(kPlayer),
                                     "--headless", "--frames",     std::to_string(frames),
                                     "--input",    run.scriptPath, "--seed",          std::to_string(clock),
                                     "--frame-hashes", setup.progressPipe, "--scene-memory",
                                     "--memory-every", std::to_string(setup.memoryEvery)};
    if (!setup.drawAll) {
        args.push_back("--draw");
        args.push_back("captures");
    }
    return args;
}

// A run's host as it plays: its process, and the soak's ends of its output pipe and of the
// progress pipe.
struct Host {
    pid_t pid = -1;
    int output = -1;
    int progress = -1;
};

// The host's side of the fork: its output into the pipe, its environment, then the host.
[[noreturn]] void ExecHost(std::vector<std::string>& args, pid_t soak, int outputEnd, int progress) {
    if (!EndWithTheSoak(soak)) _exit(127);
    dup2(outputEnd, 2);
    dup2(outputEnd, 1);
    close(progress);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    setenv("LP_NUM_THREADS", "0", 0);
    // The sanitizer build's host needs the test kit's option (tests/support/README.md).
    const char* asan = getenv("ASAN_OPTIONS");
    const std::string merged = std::string(asan && *asan ? std::string(asan) + ":" : "") +
                               "intercept_tls_get_addr=0";
    setenv("ASAN_OPTIONS", merged.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::perror("mw_soak: cannot start the host");
    _exit(127);
}

// Starts the host on its words; false, the run not started, when no pipe or process is to
// be had.
bool StartHost(std::vector<std::string> args, const std::string& progressPipe, Run& run, Host& host) {
    // The host writes into a pipe, not into the run's output file: every line it says
    // reaches the soak even when the file system cannot keep it, and the soak, which
    // writes the file, knows when it could not.
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        NotStarted(run, std::strerror(errno));
        return false;
    }
    // Only the soak's end waits for nothing: the host's writes wait for room as they would
    // on a file.
    const int hostOutput = pipeEnds[0];
    fcntl(hostOutput, F_SETFL, fcntl(hostOutput, F_GETFL) | O_NONBLOCK);
    // Opened first without waiting: the host opens its end once it starts.
    const int progress = open(progressPipe.c_str(), O_RDONLY | O_NONBLOCK);
    const pid_t soak = getpid();
    const pid_t pid = fork();
    if (pid < 0) {
        const int cause = errno;
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        close(progress);
        NotStarted(run, std::strerror(cause));
        return false;
    }
    if (pid == 0) ExecHost(args, soak, pipeEnds[1], progress);
    close(pipeEnds[1]);
    host.pid = pid;
    host.output = hostOutput;
    host.progress = progress;
    return true;
}

// Takes the frames the host has finished from its progress pipe, one count a line: frames
// comes to the last whole line's, and a line not yet whole waits in pending.
void ReadProgress(int progress, std::string& pending, std::uint32_t& frames) {
    char buffer[4096];
    for (ssize_t n; (n = read(progress, buffer, sizeof buffer)) > 0;) {
        pending.append(buffer, static_cast<std::size_t>(n));
        std::size_t start = 0;
        for (std::size_t eol; (eol = pending.find('\n', start)) != std::string::npos; start = eol + 1)
            frames = static_cast<std::uint32_t>(std::strtoul(pending.c_str() + start, nullptr, 10));
        pending.erase(0, start);
    }
}

// Watches the host until it ends, its output taken as it comes, and kills it at the soak's
// stop or when it hangs. Its status is the host's end; true when it hung.
bool WatchHost(const Host& host, std::uint32_t hangSeconds, Run& run, std::string& output, RunFile& file,
               int& status) {
    std::string pending;
    // The time the host has gone without a frame while it and the soak ran: the time
    // either was stopped (Ctrl-Z and fg, SIGSTOP and SIGCONT) is no hang.
    auto stalled = std::chrono::steady_clock::duration::zero();
    auto lastLook = std::chrono::steady_clock::now();
    std::uint32_t lastFrames = 0;
    bool hung = false;
    for (;;) {
        const bool done = waitpid(host.pid, &status, WNOHANG) == host.pid;
        // Each line of the pipe is a frame the host finished, written as it ends: the
        // frames a run played, a run the soak stopped too, and progress to tell a hang by;
        // never a time to read its memory at, which it reads itself. Read before a hang
        // is judged: frames that came while the soak was stopped count.
        ReadProgress(host.progress, pending, run.frames);
        // After the host's end too: what it wrote before it ended is all in the pipe. Read
        // until the pipe is empty, never until it is closed, which a child a --host script
        // left may never do.
        TakeOutput(host.output, output, file, run.readFault);
        if (done) return hung;
        const auto now = std::chrono::steady_clock::now();
        const auto tick = std::min<std::chrono::steady_clock::duration>(now - lastLook, kLongestTick);
        lastLook = now;
        if (StopSignal() != 0 && !run.stopped) {
            // Stopped by its user: the host ends with the soak, and its end is no crash
            // (a Ctrl-C reaches the host too).
            run.stopped = true;
            kill(host.pid, SIGKILL);
        } else if (run.frames != lastFrames) {
            lastFrames = run.frames;
            stalled = std::chrono::steady_clock::duration::zero();
        } else if (!hung && !run.stopped && !IsHeld(host.pid)) {
            stalled += tick;
            if (stalled > std::chrono::seconds(hangSeconds)) {
                // No frame finished for the limit's time of play: a hang, reported as one.
                hung = true;
                kill(host.pid, SIGKILL);
            }
        }
        std::this_thread::sleep_for(kTick);
    }
}

// The run's ending, by how its host ended: stopped, hung, killed or failed; one that ended
// well takes its ending from its end line.
void JudgeEnd(Run& run, int status, bool hung) {
    // A Ctrl-C, SIGTERM or SIGHUP sent to the soak's process group (a terminal closing
    // sends SIGHUP to all of it) ends the host as it reaches the soak: the kill was the
    // stop's, no crash.
    if (WIFSIGNALED(status) && ReceivedStop(WTERMSIG(status))) run.stopped = true;
    if (run.stopped) {
        run.ending = std::string("stopped by ") + cmdline::StopName(StopSignal());
    } else if (hung) {
        run.crashed = true;
        run.ending = "hung after frame " + std::to_string(run.frames);
    } else if (WIFSIGNALED(status)) {
        run.crashed = true;
        run.ending = std::string("killed by signal ") + strsignal(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
        run.crashed = true;
        run.ending = "exit status " + std::to_string(WEXITSTATUS(status));
    }
}

} // namespace

void AddFinding(Run& run, const std::string& line) {
    if (run.findings.size() < kListedFindings) run.findings.push_back(line);
    else ++run.unlistedFindings;
}

RunFile::RunFile(const std::string& path) : m_fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
    if (m_fd < 0) Fail(std::strerror(errno));
}

void RunFile::Append(const char* bytes, std::size_t size) {
    if (m_fd < 0) return;
    std::size_t written = 0;
    int err = 0;
    const bool whole = cmdline::WriteWhole(m_fd, bytes, size, err, &written);
    m_kept += written;
    if (!whole) Fail(std::strerror(err));
}

const std::string& RunFile::Close() {
    if (m_fd >= 0) {
        const int fd = m_fd;
        m_fd = -1;
        if (close(fd) != 0) Fail(std::strerror(errno));
    }
    return m_fault;
}

void RunFile::Fail(const std::string& cause) {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_fault = FaultAfter(cause, m_kept);
}

void RunHost(Run& run, const HostSetup& setup, const std::string& data, std::uint32_t clock, std::uint32_t frames,
             std::string& output) {
    Host host;
    if (!StartHost(HostWords(setup, run, data, clock, frames), setup.progressPipe, run, host)) return;
    run.started = true;
    RunFile file(run.errPath);
    int status = 0;
    const bool hung = WatchHost(host, setup.hangSeconds, run, output, file, status);
    close(host.progress);
    close(host.output);
    run.outputFault = file.Close();
    run.status = status;
    JudgeEnd(run, status, hung);
}

} // namespace soak
