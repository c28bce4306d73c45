// mwhost: the desktop stand-in for the tablet's application host.
#include <signal.h>
#include <sys/stat.h>
#include <time.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/HostOptions.h"
#include "host/HostRunner.h"
#include "host/SceneMemory.h"
#include "tools/cmdline/CommandLine.h"

namespace {

// The stop asked (Ctrl-C, SIGTERM, SIGHUP, SIGPIPE), 0 while none is; and who sent it, and
// when. Only the handler reads and writes the last two, each run of it holding the others.
volatile sig_atomic_t g_stop = 0;
pid_t g_stopSender = 0;
struct timespec g_stopAt = {};

// A stop its sender sends twice within this time is one stop.
constexpr long long kOneStopNanoseconds = 1000000000;

// The process that sent a signal, or 0 when the kernel raised it (a terminal's Ctrl-C or
// hangup, a write to a pipe no one reads).
pid_t Sender(const siginfo_t* info) {
    const bool sent = info && (info->si_code == SI_USER || info->si_code == SI_QUEUE || info->si_code == SI_TKILL);
    return sent ? info->si_pid : 0;
}

extern "C" void OnStop(int signal, siginfo_t* info, void*) {
    struct timespec now = {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const pid_t sender = Sender(info);
    if (g_stop == 0) {
        g_stopSender = sender;
        g_stopAt = now;
        g_stop = signal;
        return;
    }
    // A pipe whose reader left raises one at every write to it: one stop.
    if (signal == SIGPIPE) return;
    // So is one sender's stop sent twice at once: timeout(1) signals the host, then its whole
    // process group, the host among it.
    const long long since = (now.tv_sec - g_stopAt.tv_sec) * 1000000000LL + (now.tv_nsec - g_stopAt.tv_nsec);
    if (signal == g_stop && sender != 0 && sender == g_stopSender && since < kOneStopNanoseconds) return;
    // A second stop (Ctrl-C pressed again, a signal from elsewhere) ends the host at once: the
    // first waits for the frame going on, which a write to a pipe no one reads can hold for
    // ever.
    std::signal(signal, SIG_DFL);
    raise(signal);
}

// Whether two paths name one file that is there (by any name: a link too).
bool SameFile(const std::string& a, const std::string& b) {
    struct stat first, second;
    return !a.empty() && !b.empty() && stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// Whether a path lies inside a folder (cmdline::IsWithin: the --data folder is not made
// yet here); or, for a file there with more than one name, whether one of its names is in
// the folder.
bool InFolder(const std::string& path, const std::string& folder) {
    if (cmdline::IsWithin(path, folder)) return true;
    struct stat file;
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode) || file.st_nlink < 2) return false;
    const auto options = std::filesystem::directory_options::skip_permission_denied;
    std::error_code ec;
    for (std::filesystem::recursive_directory_iterator it(folder, options, ec), end; !ec && it != end; it.increment(ec)) {
        struct stat there;
        if (lstat(it->path().c_str(), &there) == 0 && there.st_dev == file.st_dev && there.st_ino == file.st_ino)
            return true;
    }
    return false;
}

// The frame whose capture the run writes at path, or 0.
std::uint32_t CaptureAt(const std::string& path, const host::HostOptions& options) {
    if (options.captureFrames.empty() || path.empty()) return 0;
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, ec);
    if (ec || file.parent_path() != std::filesystem::weakly_canonical(options.captureDir, ec) || ec) return 0;
    for (const std::uint32_t frame : options.captureFrames) {
        char name[32];
        std::snprintf(name, sizeof name, "frame_%04u.png", frame);
        if (file.filename() == name) return frame;
    }
    return 0;
}

// Why the frame hashes cannot go to their file, or "" when they can: the file is emptied as
// the run starts, before anything is read; one the run reads would be lost (the script read
// as empty, the module emptied under the host), one among the players' saves would stand
// for a save, and a capture would be put in its place.
std::string HashesRefusal(const host::HostOptions& options) {
    const std::string& hashes = options.frameHashesPath;
    if (SameFile(hashes, options.inputScriptPath)) return "the --input script itself, which the run would write over";
    if (SameFile(hashes, options.modulePath)) return "the --module itself, which the run would write over";
    if (InFolder(hashes, options.titlePath)) return "inside the --title folder, which the run only reads";
    if (InFolder(hashes, options.sharedAudioPath)) return "inside the --shared-audio folder, which the run only reads";
    for (const std::string& pack : options.contentPacks)
        if (InFolder(hashes, pack)) return "inside the --content-pack folder " + pack + ", which the run only reads";
    if (InFolder(hashes, options.dataPath)) return "inside the --data folder, which holds the players' saves";
    if (const std::uint32_t frame = CaptureAt(hashes, options))
        return "the capture of frame " + std::to_string(frame) + ", which the run writes in its place";
    return "";
}

} // namespace

int main(int argc, char** argv) {
    cmdline::FailWritesPastTheSizeLimit();
    host::HostOptions options;
    std::string error;
    if (!options.Parse(argc, argv, error)) {
        return cmdline::RefuseCommandLine("mwhost", error, host::HostOptions::Usage(), host::HostRunner::kSetupFailed);
    }
    if (options.help) {
        std::fputs(host::HostOptions::Usage(), stdout);
        return cmdline::EndStdout("mwhost") ? 0 : host::HostRunner::kSetupFailed;
    }
    // Before anything is opened or written: a folder that is not the title would play
    // with every asset missing and leave a player folder and a save behind; player data
    // that cannot be a folder would play and save nothing.
    if (!cmdline::CheckTitleFolders(options.titlePath, options.sharedAudioPath, error) ||
        !cmdline::CheckFolderToMake("--data", options.dataPath, error)) {
        std::fprintf(stderr, "mwhost: %s\n", error.c_str());
        return host::HostRunner::kSetupFailed;
    }
    const std::string hashesRefusal = HashesRefusal(options);
    if (!hashesRefusal.empty()) {
        std::fprintf(stderr, "mwhost: --frame-hashes %s: %s\n", options.frameHashesPath.c_str(), hashesRefusal.c_str());
        return host::HostRunner::kSetupFailed;
    }
    // Held for the whole run, before anything is written (the frame hashes too): a second
    // host on these player folders would save over this one's play, each saying it kept it.
    // A folder that cannot be made, opened or locked is played on unheld: the title says
    // what it cannot save there.
    std::vector<std::string> made;
    int dataLock = -1;
    if (!options.dataPath.empty()) {
        made = cmdline::MakeFolder(options.dataPath);
        if (cmdline::HoldFolder(options.dataPath, "host or soak", dataLock, error) == cmdline::Hold::InUse) {
            std::fprintf(stderr, "mwhost: --data %s: %s\n", options.dataPath.c_str(), error.c_str());
            cmdline::RemoveMade(made);
            return host::HostRunner::kSetupFailed;
        }
    }
    // Held while the run writes its captures there: a second host given the folder would
    // write its frames over this one's, each saying it wrote its own. The --data folder is
    // held already (a second lock of this host's would refuse it).
    int captureLock = -1;
    if (!options.captureFrames.empty() && !SameFile(options.captureDir, options.dataPath) &&
        cmdline::HoldFolder(options.captureDir, "host or soak", captureLock, error) == cmdline::Hold::InUse) {
        std::fprintf(stderr, "mwhost: --capture-dir %s: %s\n", options.captureDir.c_str(), error.c_str());
        cmdline::RemoveMade(made);
        return host::HostRunner::kSetupFailed;
    }
    std::unique_ptr<host::SceneMemory> sceneMemory;
    if (options.sceneMemory) sceneMemory = std::make_unique<host::SceneMemory>();
    // A stop ends the frame going on, then the title (which keeps its play), then the host
    // by the same signal, as a program that does not catch it ends, so that a script
    // running it stops too: Ctrl-C, SIGTERM, a hangup, and a pipe whose reader left (the
    // frame hashes' or the output's, `| head`). One ignored when the host started stays
    // ignored (nohup, a script's background job).
    cmdline::CatchStops({SIGINT, SIGTERM, SIGHUP, SIGPIPE}, OnStop);
    host::HostRunner runner(options, &g_stop);
    const int status = runner.Run();
    // Made only to be held: left empty (a run that could not start, a title that kept
    // nothing), it goes.
    cmdline::RemoveMade(made);
    if (g_stop != 0) cmdline::EndBySignal(g_stop);
    return status;
}
