// mw_soak: plays the game in the headless host with random input for a number of frames
// per seed and reports crashes, sanitizer findings, save-file faults, the scenes reached and
// the host's resident memory over the run. Usage: tools/soak/README.md.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/RandomSource.h"
#include "game/save/GameFlowStep.h"
#include "game/save/GameSaveGameData.h"
#include "game/scenes/GameSceneData.h"
#include "game/scenes/SceneIds.h"
#include "tools/cmdline/CommandLine.h"
#include "tools/soak/SoakFindings.h"
#include "tools/soak/SoakMemory.h"
#include "tools/soak/SoakSave.h"
#include "tools/soak/SoakScript.h"
#include "tools/titlegen/Manifest.h"
#include "tools/titlegen/TitleWriter.h"

namespace {

// Every scene id the game registers: all its ids but grow-n-match, which has no class.
bool IsGameScene(std::uint32_t id) {
    return id >= game::SceneId::kFirstGameScene && id < game::SceneId::kCount && id != game::SceneId::eGrowNMatch;
}

// A run with no frame for this long is a hang (a sanitizer build's slowest frame is well
// under a second); --hang-after sets another.
constexpr std::uint32_t kHangSeconds = 300;
// The hang clock's tick: the soak looks at its host's progress this often. A look that comes
// later than kLongestTick after the one before counts as kLongestTick: the soak itself was
// stopped (Ctrl-Z, SIGSTOP) or not given the processor, and that time is no host's hang.
constexpr auto kTick = std::chrono::milliseconds(20);
constexpr auto kLongestTick = std::chrono::seconds(1);
// Finding lines listed per run; the rest are counted and left in the run's output.
constexpr std::size_t kListedFindings = 5;
// The player the host plays as: its data folder holds the save the soak judges.
constexpr std::int32_t kPlayer = 0;

struct Options {
    std::string host;
    std::string module;
    std::string title;
    std::string sharedAudio;
    std::string manifest;
    std::string work;
    std::uint32_t frames = 108000;
    std::vector<std::uint32_t> seeds = {1};
    std::uint32_t sampleEvery = 1000;
    std::uint32_t warmUp = 9000;
    std::set<std::uint32_t> expectScenes;
    bool drawAll = false;
    std::uint32_t restartEvery = 0; // 0: only when the title ends
    bool storySteps = false;
    std::uint32_t hangSeconds = kHangSeconds;
    bool help = false;
};

// One host process: the frames it ran and what it left behind.
struct Run {
    std::uint32_t seed = 0;
    std::uint32_t index = 0;
    std::uint32_t firstFrame = 0; // of the seed's whole play, before this run
    std::uint32_t frames = 0;     // frames this run reached
    int status = 0;
    std::string ending;           // how it ended
    bool crashed = false;
    bool started = false;         // a host process was made for it (none without its whole script)
    bool stopped = false;         // ended by the soak's own stop (Ctrl-C, SIGTERM, SIGHUP)
    bool freshData = false;       // no save file when it started
    std::string outputFault;      // why its output file does not hold the whole output
    std::string readFault;        // why the host's output could not be read to its end
    std::string saveFault;        // what the game's judge found wrong with the save it left
    std::vector<std::string> findings;
    std::uint32_t unlistedFindings = 0;
    soak::RunMemory memory;
    std::string scriptPath;
    std::string errPath;
};

using cmdline::ParseU32;

// "3", "1,5,9" or "1-4".
bool ParseList(const std::string& text, std::vector<std::uint32_t>& out) {
    return cmdline::ParseNumberList(text, 10000u, out);
}

const char* const kUsage =
    "usage: mw_soak --host <mwhost> --module <title.so> (--manifest <file> | --title <folder>\n"
    "               --shared-audio <folder>) [--frames N] [--seeds 1,2 | 1-4] [--work <folder>]\n"
    "               [--sample N] [--warm-up N] [--expect-scenes 29,30] [--draw all]\n"
    "               [--restart-every N] [--story-steps on] [--hang-after S]\n";

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help") {
            o.help = true;
            return true;
        }
        // The value is the next word. Whether there is one is asked once the option is known,
        // so that an unknown one given last is told as unknown (a known one given last meets
        // an empty value first, and the parse fails all the same).
        const bool last = i + 1 >= argc;
        const std::string value = last ? std::string() : argv[i + 1];
        bool ok = true;
        std::vector<std::uint32_t> list;
        // An empty path names nothing; taken, it would read as the option not given.
        const bool empty = value.empty() && !last;
        if (option == "--host" || option == "--module" || option == "--manifest") {
            if (empty) return cmdline::EmptyPath(option, "file", error);
            std::string& path = option == "--host" ? o.host : option == "--module" ? o.module : o.manifest;
            path = value;
        } else if (option == "--title" || option == "--shared-audio" || option == "--work") {
            if (empty) return cmdline::EmptyPath(option, "folder", error);
            std::string& path = option == "--title" ? o.title : option == "--shared-audio" ? o.sharedAudio : o.work;
            path = value;
        } else if (option == "--frames") ok = ParseU32(value, o.frames) && o.frames > 0;
        else if (option == "--seeds") ok = ParseList(value, o.seeds);
        else if (option == "--sample") ok = ParseU32(value, o.sampleEvery) && o.sampleEvery > 0;
        else if (option == "--warm-up") ok = ParseU32(value, o.warmUp);
        else if (option == "--expect-scenes") {
            ok = ParseList(value, list);
            o.expectScenes.insert(list.begin(), list.end());
        } else if (option == "--restart-every") {
            ok = ParseU32(value, o.restartEvery);
        } else if (option == "--hang-after") {
            ok = ParseU32(value, o.hangSeconds) && o.hangSeconds > 0;
        } else if (option == "--story-steps") {
            ok = value == "on" || value == "off";
            o.storySteps = value == "on";
        } else if (option == "--draw") {
            ok = value == "all" || value == "captures";
            o.drawAll = value == "all";
        } else {
            return cmdline::UnknownOption(option, error);
        }
        if (last) return cmdline::MissingValue(option, error);
        ++i;
        if (!ok) return cmdline::BadValue(option, value, error);
    }
    if (o.host.empty() || o.module.empty()) error = "--host and --module are required";
    else if (o.manifest.empty() && o.title.empty()) error = "--manifest or --title is required";
    else if (!o.manifest.empty() && !(o.title.empty() && o.sharedAudio.empty()))
        error = "--manifest writes the title and its sounds: give it without --title and --shared-audio";
    else if (o.manifest.empty() && o.sharedAudio.empty()) error = "--title needs --shared-audio";
    return error.empty();
}

// Why a run's file or output is not whole: the cause, and the bytes that got through.
std::string FaultAfter(const std::string& cause, std::size_t bytes) {
    return cause + " after " + std::to_string(bytes) + " bytes";
}

// A file of the run's (its script, its output) written with plain calls, so that the cause
// of a failed write is known. It stops at the first write that fails: the file then holds
// all that came before and nothing after, since a hole in the middle would mislead its
// reader, and its fault names the cause and the bytes it holds.
class RunFile {
public:
    explicit RunFile(const std::string& path)
        : m_fd(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)) {
        if (m_fd < 0) Fail(std::strerror(errno));
    }
    ~RunFile() { Close(); }
    RunFile(const RunFile&) = delete;
    RunFile& operator=(const RunFile&) = delete;

    void Append(const char* bytes, std::size_t size) {
        while (m_fd >= 0 && size > 0) {
            const ssize_t n = write(m_fd, bytes, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                Fail(n < 0 ? std::strerror(errno) : "a write took no byte");
                return;
            }
            // A short write goes on with the rest: the next write meets the cause, if any.
            m_kept += static_cast<std::size_t>(n);
            bytes += n;
            size -= static_cast<std::size_t>(n);
        }
    }
    void Append(const std::string& text) { Append(text.data(), text.size()); }

    // Closes the file; empty when it holds every byte it was given, else why not.
    const std::string& Close() {
        if (m_fd >= 0) {
            const int fd = m_fd;
            m_fd = -1;
            if (close(fd) != 0) Fail(std::strerror(errno));
        }
        return m_fault;
    }

private:
    void Fail(const std::string& cause) {
        if (m_fd >= 0) close(m_fd);
        m_fd = -1;
        m_fault = FaultAfter(cause, m_kept);
    }

    int m_fd;
    std::size_t m_kept = 0;
    std::string m_fault;
};

bool Exists(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

namespace fs = std::filesystem;

// "run-12.input": prefix, digits, suffix.
bool IsNumbered(const std::string& name, const std::string& prefix, const std::string& suffix) {
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    return digits.find_first_not_of("0123456789") == std::string::npos;
}

// Whether known takes every entry of the folder (its name and type, links not followed);
// false for a folder that cannot be read.
bool HoldsOnly(const fs::path& folder, const std::function<bool(const std::string&, fs::file_type)>& known) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec || !known(it->path().filename().string(), type)) return false;
    }
    return !ec;
}

// An entry of the work folder as the soak leaves it: a seed's folder (the host's player data,
// each run's script and output), the placeholder title it wrote, its progress pipe.
bool IsSoaksOwn(const fs::path& entry, fs::file_type type) {
    const std::string name = entry.filename().string();
    if (name == "progress.fifo") return type == fs::file_type::fifo;
    if (type != fs::file_type::directory) return false;
    if (IsNumbered(name, "seed-", "")) {
        return HoldsOnly(entry, [](const std::string& n, fs::file_type t) {
            if (n == "Players") return t == fs::file_type::directory;
            return t == fs::file_type::regular && (IsNumbered(n, "run-", ".input") || IsNumbered(n, "run-", ".err"));
        });
    }
    if (name == "placeholder") {
        return HoldsOnly(entry, [](const std::string& n, fs::file_type t) {
            return t == fs::file_type::directory && (n == "Title" || n == "Shared" || n == "Packs");
        });
    }
    return false;
}

// Whether path is folder or lies inside it, links and ".." resolved.
bool IsWithin(const std::string& path, const fs::path& folder) {
    std::error_code ec;
    const std::string inner = fs::weakly_canonical(path, ec).string();
    const std::string outer = fs::weakly_canonical(folder, ec).string();
    return inner == outer || (inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0 &&
                              inner[outer.size()] == '/');
}

// Whether this user may list, enter and write in the folder, and so empty it; error names
// the folder when not. faccessat answers for the rights this process acts with, and for a
// read-only file system.
bool MayWriteIn(const fs::path& folder, std::string& error) {
    if (faccessat(AT_FDCWD, folder.c_str(), R_OK | W_OK | X_OK, AT_EACCESS) == 0) return true;
    const int cause = errno;
    const bool reads = faccessat(AT_FDCWD, folder.c_str(), R_OK | X_OK, AT_EACCESS) == 0;
    error = std::string(reads ? "cannot write in " : "cannot read ") + folder.string() + " (" + std::strerror(cause) +
            ")";
    return false;
}

// Whether this user may remove the entry from the folder, and everything inside it: every
// folder on the way must be one it may empty, and a folder with the sticky bit lets only
// the owners of the entry or of the folder remove it (root aside). Nothing is touched.
bool MayRemove(const fs::path& folder, const struct stat& folderInfo, const fs::path& entry, std::string& error) {
    struct stat info;
    if (lstat(entry.c_str(), &info) != 0) return true; // gone already: nothing to remove
    const uid_t user = geteuid();
    if ((folderInfo.st_mode & S_ISVTX) != 0 && user != 0 && info.st_uid != user && folderInfo.st_uid != user) {
        error = "cannot remove " + entry.string() + " from " + folder.string() + " (" + std::strerror(EPERM) + ")";
        return false;
    }
    if (!S_ISDIR(info.st_mode)) return true;
    if (!MayWriteIn(entry, error)) return false;
    std::error_code ec;
    for (fs::directory_iterator it(entry, ec), end; !ec && it != end; it.increment(ec))
        if (!MayRemove(entry, info, it->path(), error)) return false;
    if (ec) error = "cannot read " + entry.string() + " (" + ec.message() + ")";
    return !ec;
}

// The stop asked of the soak (SIGINT, SIGTERM, SIGHUP), 0 while none is: the run going on
// ends, its host with it, and the figures so far are reported. The first stop signal is the
// one the soak reports and ends by; every one received is kept, since a second can come
// before the host's end is judged (a hangup, then Ctrl-C) and the host may die of either.
volatile sig_atomic_t g_stopSignal = 0;
volatile sig_atomic_t g_stopsReceived = 0; // a bit for each

// The handler runs with the other stop signals held, so no second one comes between its
// two steps.
extern "C" void OnStopSignal(int signal) {
    if (g_stopSignal == 0) g_stopSignal = signal;
    g_stopsReceived = g_stopsReceived | (1 << signal);
}

// Whether the soak received signal to stop: a host that died of it was stopped, never crashed.
bool ReceivedStop(int signal) { return signal > 0 && signal < 31 && (g_stopsReceived & (1 << signal)) != 0; }

const char* SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : "a signal";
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

class Soak {
public:
    explicit Soak(const Options& options) : m_o(options) {}

    int Main() {
        if (!Prepare()) return 2;
        for (std::uint32_t seed : m_o.seeds) {
            if (g_stopSignal != 0) break;
            if (!PlaySeed(seed)) {
                unlink(m_fifo.c_str());
                return 2;
            }
        }
        return Report();
    }

private:
    bool Prepare() {
        // Everything that can refuse the command line does before the work folder is made.
        titlegen::Manifest manifest;
        std::string error;
        if (!m_o.manifest.empty() && !titlegen::ReadManifestFile(m_o.manifest, manifest, error)) {
            std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
            return false;
        }
        if (m_o.work.empty()) {
            char pattern[] = "/tmp/mw_soak.XXXXXX";
            if (!mkdtemp(pattern)) {
                std::perror("mw_soak: work folder");
                return false;
            }
            m_work = pattern;
        } else {
            // Made before it is locked, since only a folder can be: of two soaks making it
            // at once, one takes the lock and the other is refused below.
            m_work = m_o.work;
            std::error_code ec;
            fs::create_directories(m_work, ec);
            if (!fs::is_directory(m_work, ec)) {
                std::fprintf(stderr, "mw_soak: --work %s: cannot make the folder\n", m_work.c_str());
                return false;
            }
        }
        // Held until the soak ends, before anything in the folder is looked at: a second
        // soak there would remove this one's files and play in them.
        if (!HoldWorkFolder(error)) {
            std::fprintf(stderr, "mw_soak: --work %s: %s\n", m_work.c_str(), error.c_str());
            return false;
        }
        std::vector<fs::path> earlier;
        if (!m_o.work.empty() && !EarlierSoak(earlier, error)) {
            std::fprintf(stderr, "mw_soak: --work %s: %s\n", m_o.work.c_str(), error.c_str());
            return false;
        }
        // Judged whole before anything goes: a soak that could not clear or write the folder
        // would be refused with part of the earlier soak already removed.
        if (!m_o.work.empty() && !MayClear(earlier, error)) {
            std::fprintf(stderr, "mw_soak: --work %s: %s\n", m_o.work.c_str(), error.c_str());
            return false;
        }
        // Said at once, and on its way to a file too: a soak stopped by any means, kill -9
        // included, leaves the folder named in its output.
        std::printf("mw_soak: %u frames for each of %zu seeds, work folder %s\n", m_o.frames, m_o.seeds.size(),
                    m_work.c_str());
        std::fflush(stdout);
        if (!RemoveEarlierSoak(earlier)) return false;
        m_title = m_o.title;
        m_shared = m_o.sharedAudio;
        if (!m_o.manifest.empty()) {
            m_title = m_work + "/placeholder/Title";
            m_shared = m_work + "/placeholder/Shared";
            switch (WritePlaceholderTitle(manifest, error)) {
            case Written::Whole:
                break;
            case Written::Failed:
                std::fprintf(stderr, "mw_soak: placeholder title: %s\n", error.c_str());
                return false;
            case Written::Stopped: {
                // Half a title is no title: what was written goes, and the report follows.
                std::error_code ignored;
                fs::remove_all(m_work + "/placeholder", ignored);
                return true;
            }
            }
        }
        m_packageId = cmdline::TitlePackageId(m_title);
        m_fifo = m_work + "/progress.fifo";
        unlink(m_fifo.c_str());
        if (mkfifo(m_fifo.c_str(), 0600) != 0) {
            std::perror("mw_soak: progress pipe");
            return false;
        }
        return true;
    }

    enum class Written { Whole, Failed, Stopped };

    // Writes the placeholder title in a process of its own, so that a stop (Ctrl-C, SIGTERM,
    // SIGHUP) ends the writing at once rather than after the whole title, which takes
    // seconds. The writer's fault comes back through a pipe; the writer ends with the soak,
    // however the soak ends.
    Written WritePlaceholderTitle(const titlegen::Manifest& manifest, std::string& error) const {
        if (g_stopSignal != 0) return Written::Stopped;
        int ends[2];
        if (pipe2(ends, O_CLOEXEC) != 0) {
            error = std::string("cannot start its writer: ") + std::strerror(errno);
            return Written::Failed;
        }
        const pid_t soak = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            error = std::string("cannot start its writer: ") + std::strerror(errno);
            close(ends[0]);
            close(ends[1]);
            return Written::Failed;
        }
        if (pid == 0) {
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != soak) _exit(127);
            close(ends[0]);
            std::vector<std::string> files;
            std::string fault;
            const bool whole = titlegen::WriteTitle(manifest, {m_title, m_shared}, files, fault);
            for (std::size_t at = 0; at < fault.size();) {
                const ssize_t n = write(ends[1], fault.data() + at, fault.size() - at);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                at += static_cast<std::size_t>(n);
            }
            _exit(whole ? 0 : 1);
        }
        close(ends[1]);
        fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
        std::string fault;
        const auto take = [&] {
            char buffer[512];
            for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);)
                if (n > 0) fault.append(buffer, static_cast<std::size_t>(n));
        };
        int status = 0;
        for (;;) {
            take();
            if (waitpid(pid, &status, WNOHANG) == pid) break;
            if (g_stopSignal != 0) {
                kill(pid, SIGKILL);
                while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
                }
                close(ends[0]);
                return Written::Stopped;
            }
            std::this_thread::sleep_for(kTick);
        }
        take();
        close(ends[0]);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Written::Whole;
        if (!fault.empty()) error = fault;
        else if (WIFSIGNALED(status)) error = std::string("its writer was killed by signal ") + strsignal(WTERMSIG(status));
        else error = "its writer ended with status " + std::to_string(WEXITSTATUS(status));
        return Written::Failed;
    }

    // The work folder's lock: the kernel's lock on the folder itself, which it drops at any
    // end of the soak (a kill -9 too) and which leaves no file to look foreign in the
    // folder. Not passed to the host, so that no host left behind holds it.
    bool HoldWorkFolder(std::string& error) {
        m_lock = open(m_work.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (m_lock < 0) {
            error = std::string("cannot open the folder: ") + std::strerror(errno);
            return false;
        }
        if (flock(m_lock, LOCK_EX | LOCK_NB) == 0) return true;
        error = errno == EWOULDBLOCK ? std::string("another soak is using this folder")
                                     : std::string("cannot lock the folder: ") + std::strerror(errno);
        return false;
    }

    // Each seed plays from a fresh save: a work folder an earlier soak left is cleared of
    // what it wrote (its seeds' folders, its pipe, and the placeholder title when one is
    // written again), and one that holds anything else is refused, since those are not the
    // soak's to remove. Nothing is removed here; a path the command line names inside what
    // would be removed is refused too.
    bool EarlierSoak(std::vector<fs::path>& remove, std::string& error) const {
        std::error_code ec;
        if (!fs::is_directory(m_o.work, ec)) return true; // to be made (checked before)
        for (fs::directory_iterator it(m_o.work, ec), end; !ec && it != end; it.increment(ec)) {
            const fs::path entry = it->path();
            const fs::file_type type = it->symlink_status(ec).type();
            if (ec || !IsSoaksOwn(entry, type)) {
                error = "holds " + entry.filename().string() +
                        ", which is not a soak's: give a new or empty folder, or one a soak left";
                return false;
            }
            // The placeholder title stays unless the manifest writes it again.
            if (entry.filename() == "placeholder" && m_o.manifest.empty()) continue;
            const std::pair<const char*, const std::string*> named[] = {
                {"--host", &m_o.host},   {"--module", &m_o.module},          {"--title", &m_o.title},
                {"--shared-audio", &m_o.sharedAudio}, {"--manifest", &m_o.manifest}};
            for (const auto& n : named) {
                if (!n.second->empty() && IsWithin(*n.second, entry)) {
                    error = "the earlier soak's " + entry.filename().string() + ", which a new soak removes, holds " +
                            n.first + " " + *n.second;
                    return false;
                }
            }
            remove.push_back(entry);
        }
        if (ec) {
            error = "cannot read the folder: " + ec.message();
            return false;
        }
        return true;
    }

    // Whether this user may write in the work folder and remove every entry an earlier soak
    // left there, with all inside it; error names the first folder or entry it may not.
    bool MayClear(const std::vector<fs::path>& remove, std::string& error) const {
        const fs::path work = m_o.work;
        if (!MayWriteIn(work, error)) return false;
        struct stat info;
        if (stat(work.c_str(), &info) != 0) {
            error = std::string("cannot read the folder: ") + std::strerror(errno);
            return false;
        }
        for (const fs::path& entry : remove)
            if (!MayRemove(work, info, entry, error)) return false;
        return true;
    }

    bool RemoveEarlierSoak(const std::vector<fs::path>& remove) const {
        if (remove.empty()) return true;
        std::string names;
        for (const fs::path& entry : remove) {
            std::error_code ec;
            fs::remove_all(entry, ec);
            if (ec) {
                std::fprintf(stderr, "mw_soak: --work %s: cannot remove the earlier soak's %s: %s\n", m_o.work.c_str(),
                             entry.filename().c_str(), ec.message().c_str());
                return false;
            }
            names += " " + entry.filename().string();
        }
        std::printf("mw_soak: removed an earlier soak's files from %s:%s\n", m_o.work.c_str(), names.c_str());
        return true;
    }

    // The seed's play: the host restarted on the same player data each time the title
    // ends (home in the main menu) until the frames are played. False when the title would
    // keep no save the soak can judge.
    bool PlaySeed(std::uint32_t seed) {
        const std::string folder = m_work + "/seed-" + std::to_string(seed);
        mkdir(folder.c_str(), 0755);
        // Where the host's title keeps its save: the player data folder of the title's own
        // package id, by the host's rule.
        const std::string save = soak::SaveFilePath(folder + "/Players", kPlayer, m_packageId);
        if (save.empty()) {
            std::fprintf(stderr, "mw_soak: the title's package id \"%s\" names no player data folder: it keeps no save\n",
                         m_packageId.c_str());
            return false;
        }
        mw::RandomSource::Seed(seed);
        std::uint32_t played = 0;
        for (std::uint32_t index = 0; played < m_o.frames && g_stopSignal == 0; ++index) {
            Run run;
            run.seed = seed;
            run.index = index;
            run.firstFrame = played;
            run.scriptPath = folder + "/run-" + std::to_string(index) + ".input";
            run.errPath = folder + "/run-" + std::to_string(index) + ".err";
            std::uint32_t frames = m_o.frames - played;
            if (m_o.restartEvery > 0 && frames > m_o.restartEvery) frames = m_o.restartEvery;
            if (m_o.storySteps && index > 0) PutTripsMidway(save, m_runs.back());
            run.memory.seed = seed;
            run.memory.index = index;
            run.freshData = !Exists(save);
            // A script cut short would play as a shorter one with no word of it: no host plays it.
            RunFile script(run.scriptPath);
            script.Append(soak::MakeSoakScript(frames, 480, 272));
            const std::string scriptFault = script.Close();
            if (!scriptFault.empty()) {
                run.ending = "not started";
                AddFinding(run, "its script could not be written whole: " + scriptFault + " [" + run.scriptPath + "]");
            } else {
                // A later run starts later in the day, as a child coming back would.
                std::string output;
                RunHost(run, folder + "/Players", seed + index * 3600u, frames, output);
                ReadOutput(run, output);
                // A run the soak's stop cut short left what it had when it was killed: no finding.
                if (!run.stopped && run.started) JudgeSaveLeft(save, run);
            }
            played += run.frames;
            const bool bad = run.crashed || !run.findings.empty();
            const std::string files =
                " (script " + run.scriptPath + (run.started ? ", output " + run.errPath : std::string()) + ")";
            // A run cut before its first frame (stopped or dead as its host started) played none.
            const std::string span = run.frames == 0 ? std::string("no frame played")
                                                       : "frames " + std::to_string(run.firstFrame + 1) + "-" +
                                                             std::to_string(run.firstFrame + run.frames);
            std::printf("seed %u run %u: %s, %s%s\n", seed, index, span.c_str(), run.ending.c_str(),
                        bad ? files.c_str() : "");
            std::fflush(stdout);
            m_runs.push_back(run);
            // The host cannot start or died (no retry loop), or the soak is stopped.
            if (!run.started || run.frames == 0 || run.crashed || run.stopped) break;
        }
        return true;
    }

    // The save and its copy as the run left them, by the game's own judge: damage the run
    // left in either is its finding, whether or not a later run meets it (the game says so
    // then too, in the later run's lines). A host that died before its first save left no
    // file to judge, and its death is the finding.
    void JudgeSaveLeft(const std::string& save, Run& run) {
        if (soak::JudgeSaveFiles(save, run.saveFault)) return;
        if (!run.crashed || Exists(save)) AddFinding(run, "the save it left is not whole: " + run.saveFault);
    }

    // Each theme's first-level trip resumes at a step drawn from its path: the theme menu
    // then leads random play into any scene of the story, not only a path's first one. A
    // save the last run left that is not whole takes none (that run has its finding), and
    // goes to the next run as it was left.
    void PutTripsMidway(const std::string& save, Run& last) {
        std::uint32_t steps[game::GameSaveGameData::kThemes];
        for (std::uint32_t theme = 0; theme < game::GameSaveGameData::kThemes; ++theme) {
            const std::uint32_t first = game::GameFlowStep::kThemeFirstStep[theme];
            const std::uint32_t end = game::GameFlowStep::kThemeLastStep[theme];
            steps[theme] = first + mw::RandomSource::Draw(end - first + 1);
        }
        if (!last.saveFault.empty()) {
            std::printf("the next run resumes no trip midway: %s\n", last.saveFault.c_str());
            return;
        }
        std::string error;
        if (!soak::PutTripsAtSteps(save, steps, error)) {
            std::printf("the next run resumes no trip midway: %s\n", error.c_str());
            AddFinding(last, "the save it left takes no story step: " + error);
            return;
        }
        for (std::uint32_t theme = 0; theme < game::GameSaveGameData::kThemes; ++theme)
            std::printf("the next run resumes theme %u level 1 at step %u (scene %u)\n", theme, steps[theme],
                        game::GameSceneData::StepScene(steps[theme]));
    }

    static void AddFinding(Run& run, const std::string& line) {
        if (run.findings.size() < kListedFindings) run.findings.push_back(line);
        else ++run.unlistedFindings;
    }

    // Plays one run: the host started on the run's script, watched until it ends. Its output
    // (standard output and error, one pipe) is taken as it comes into output, and copied into
    // the run's output file as the host would have written it.
    void RunHost(Run& run, const std::string& data, std::uint32_t clock, std::uint32_t frames, std::string& output) {
        std::vector<std::string> args = {m_o.host,     "--module",     m_o.module,  "--title",
                                         m_title,      "--shared-audio", m_shared,  "--data",
                                         data,         "--player",     std::to_string(kPlayer),
                                         "--headless", "--frames",     std::to_string(frames),
                                         "--input",    run.scriptPath, "--seed",    std::to_string(clock),
                                         "--frame-hashes", m_fifo, "--scene-memory",
                                         "--memory-every", std::to_string(m_o.sampleEvery)};
        if (!m_o.drawAll) {
            args.push_back("--draw");
            args.push_back("captures");
        }
        // The host writes into a pipe, not into the run's output file: every line it says
        // reaches the soak even when the file system cannot keep it, and the soak, which
        // writes the file, knows when it could not.
        int pipeEnds[2];
        if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
            NotStarted(run, std::strerror(errno));
            return;
        }
        // Only the soak's end waits for nothing: the host's writes wait for room as they would
        // on a file.
        const int hostOutput = pipeEnds[0];
        fcntl(hostOutput, F_SETFL, fcntl(hostOutput, F_GETFL) | O_NONBLOCK);
        // Opened first without waiting: the host opens its end once it starts.
        const int progress = open(m_fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const pid_t soak = getpid();
        const pid_t pid = fork();
        if (pid < 0) {
            const int cause = errno;
            close(pipeEnds[0]);
            close(pipeEnds[1]);
            close(progress);
            NotStarted(run, std::strerror(cause));
            return;
        }
        if (pid == 0) {
            // The host ends with the soak, however the soak ends: one left playing would
            // write into the folder the next soak takes. A soak already gone starts none.
            if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != soak) _exit(127);
            dup2(pipeEnds[1], 2);
            dup2(pipeEnds[1], 1);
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
        run.started = true;
        close(pipeEnds[1]);
        RunFile file(run.errPath);
        std::string pending;
        int status = 0;
        bool done = false;
        char buffer[4096];
        // The time the host has gone without a frame while it and the soak ran: the time
        // either was stopped (Ctrl-Z and fg, SIGSTOP and SIGCONT) is no hang.
        auto stalled = std::chrono::steady_clock::duration::zero();
        auto lastLook = std::chrono::steady_clock::now();
        std::uint32_t lastFrames = 0;
        bool hung = false;
        while (!done) {
            done = waitpid(pid, &status, WNOHANG) == pid;
            // Each line of the pipe is a frame the host finished, written as it ends: the
            // frames a run played, a run the soak stopped too, and progress to tell a hang by;
            // never a time to read its memory at, which it reads itself. Read before a hang
            // is judged: frames that came while the soak was stopped count.
            for (ssize_t n; (n = read(progress, buffer, sizeof buffer)) > 0;) {
                pending.append(buffer, static_cast<std::size_t>(n));
                std::size_t start = 0;
                for (std::size_t eol; (eol = pending.find('\n', start)) != std::string::npos; start = eol + 1)
                    run.frames = static_cast<std::uint32_t>(std::strtoul(pending.c_str() + start, nullptr, 10));
                pending.erase(0, start);
            }
            // After the host's end too: what it wrote before it ended is all in the pipe. Read
            // until the pipe is empty, never until it is closed, which a child a --host script
            // left may never do.
            TakeOutput(hostOutput, output, file, run.readFault);
            if (done) break;
            const auto now = std::chrono::steady_clock::now();
            const auto tick = std::min<std::chrono::steady_clock::duration>(now - lastLook, kLongestTick);
            lastLook = now;
            if (g_stopSignal != 0 && !run.stopped) {
                // Stopped by its user: the host ends with the soak, and its end is no crash
                // (a Ctrl-C reaches the host too).
                run.stopped = true;
                kill(pid, SIGKILL);
            } else if (run.frames != lastFrames) {
                lastFrames = run.frames;
                stalled = std::chrono::steady_clock::duration::zero();
            } else if (!hung && !run.stopped && !IsHeld(pid)) {
                stalled += tick;
                if (stalled > std::chrono::seconds(m_o.hangSeconds)) {
                    // No frame finished for the limit's time of play: a hang, reported as one.
                    hung = true;
                    kill(pid, SIGKILL);
                }
            }
            std::this_thread::sleep_for(kTick);
        }
        close(progress);
        close(hostOutput);
        run.outputFault = file.Close();
        run.status = status;
        // A Ctrl-C, SIGTERM or SIGHUP sent to the soak's process group (a terminal closing
        // sends SIGHUP to all of it) ends the host as it reaches the soak: the kill was the
        // stop's, no crash.
        if (WIFSIGNALED(status) && ReceivedStop(WTERMSIG(status))) run.stopped = true;
        if (run.stopped) {
            run.ending = std::string("stopped by ") + SignalName(g_stopSignal);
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

    // A run whose host could not be started (no pipe or process to be had): it plays
    // nothing, and the seed's play ends there as it does when the host cannot start.
    static void NotStarted(Run& run, const std::string& cause) {
        run.ending = "not started";
        AddFinding(run, "its host could not be started: " + cause);
    }

    // Takes what the host has written so far without waiting for more, into the text and the
    // run's output file, until the pipe is empty or closed. A read that fails stops the
    // reading for the run, its cause kept.
    static void TakeOutput(int pipe, std::string& text, RunFile& file, std::string& readFault) {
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

    // The host's output, as the soak took it from the pipe: its lines give the run's memory,
    // scenes, findings and end. What the soak knows of the run itself (its output cut short,
    // its end line missing) comes first among the run's findings, so that it is listed
    // whatever the host said.
    void ReadOutput(Run& run, const std::string& output) {
        run.memory.frames = run.frames;
        std::vector<std::string> said;
        bool endLine = false;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);) {
            soak::SceneMemorySample sample;
            if (soak::ReadSceneMemoryLine(line, sample)) {
                run.memory.scenes.push_back(sample);
                continue;
            }
            std::uint32_t frame = 0;
            long rssKb = -1;
            if (soak::ReadFrameMemoryLine(line, frame, rssKb)) {
                run.memory.rss.push_back({frame, rssKb});
                continue;
            }
            const std::size_t at = line.find(" entered at frame ");
            if (line.compare(0, 6, "scene ") == 0 && at != std::string::npos) {
                const std::uint32_t id = static_cast<std::uint32_t>(std::atoi(line.c_str() + 6));
                if (m_firstReached.count(id) == 0)
                    m_firstReached[id] = "seed " + std::to_string(run.seed) + " frame " +
                                         std::to_string(run.firstFrame + std::atol(line.c_str() + at + 18));
                ++m_entries[id];
            }
            if (soak::IsFinding(line, run.freshData)) said.push_back(line);
            if (line.compare(0, 8, "mwhost: ") == 0 && line.find(" updates, ") != std::string::npos) {
                endLine = true;
                if (!run.crashed && !run.stopped) run.ending = line.substr(line.find(" updates, ") + 10);
            }
        }
        if (!run.outputFault.empty())
            AddFinding(run, "its output could not be written whole: " + run.outputFault + " [" + run.errPath + "]");
        // A host that ends by itself writes an end line: a run with status 0 and none did not
        // end as the host ends, or lost part of its output.
        const std::string cut =
            run.readFault.empty() ? std::string() : "its output could not be read whole: " + run.readFault;
        if (!endLine && run.started && !run.crashed && !run.stopped)
            AddFinding(run, "it ended with status 0 but its output has no end line (\"mwhost: N updates, ...\")" +
                                (cut.empty() ? std::string() : ": " + cut));
        else if (!cut.empty())
            AddFinding(run, cut);
        for (const std::string& line : said) AddFinding(run, line);
        if (run.ending.empty()) run.ending = "no end line";
    }

    int Report() {
        std::uint32_t crashes = 0;
        std::uint32_t findings = 0;
        std::printf("\n== figures\n");
        const int stop = g_stopSignal;
        if (stop != 0)
            std::printf("stopped by %s: the figures are of the frames played until then\n", SignalName(stop));
        for (const Run& run : m_runs) {
            crashes += run.crashed ? 1 : 0;
            findings += static_cast<std::uint32_t>(run.findings.size()) + run.unlistedFindings;
            for (const std::string& f : run.findings)
                std::printf("finding, seed %u run %u: %s\n", run.seed, run.index, f.c_str());
            if (run.unlistedFindings > 0)
                std::printf("finding, seed %u run %u: %u more in %s\n", run.seed, run.index, run.unlistedFindings,
                            run.errPath.c_str());
        }
        std::uint32_t frames = 0;
        std::uint32_t hostRuns = 0;
        // Only runs that played: a host cut before its first frame played nothing.
        for (const Run& run : m_runs) {
            frames += run.frames;
            hostRuns += run.frames > 0 ? 1 : 0;
        }
        std::printf("frames played: %u in %u host runs over %zu seeds\n", frames, hostRuns, m_o.seeds.size());
        std::printf("crashes: %u\nsanitizer, title and save-file findings: %u\n", crashes, findings);
        std::printf("scenes reached (entries, first):");
        for (const auto& e : m_entries) std::printf(" %u(%u, %s)", e.first, e.second, m_firstReached[e.first].c_str());
        std::printf("\nscenes not reached:");
        for (std::uint32_t id = 0; id < game::SceneId::kCount; ++id)
            if (IsGameScene(id) && m_entries.count(id) == 0) std::printf(" %u", id);
        std::printf("\n");
        std::vector<soak::RunMemory> memory;
        for (const Run& run : m_runs) memory.push_back(run.memory);
        std::fputs(soak::MemoryReport(memory, m_o.warmUp).c_str(), stdout);
        bool missing = false;
        // A soak stopped early has not played what was to reach them.
        for (std::uint32_t id : m_o.expectScenes) {
            if (stop == 0 && m_entries.count(id) == 0) {
                std::printf("expected scene %u was not reached\n", id);
                missing = true;
            }
        }
        if (!m_fifo.empty()) unlink(m_fifo.c_str());
        const bool failed = crashes + findings > 0 || missing;
        // A folder of its own is kept when something is to be looked at, at a stop too; it is
        // then the last line said.
        if (m_o.work.empty() && !failed) {
            std::error_code ignored;
            std::filesystem::remove_all(m_work, ignored);
        } else {
            std::printf("runs kept in %s\n", m_work.c_str());
        }
        return failed ? 1 : 0;
    }

    const Options& m_o;
    std::string m_work;
    std::string m_title;
    std::string m_shared;
    std::string m_packageId;
    std::string m_fifo;
    int m_lock = -1; // the work folder's lock, held open until the soak ends
    std::vector<Run> m_runs;
    std::map<std::uint32_t, std::uint32_t> m_entries;
    std::map<std::uint32_t, std::string> m_firstReached;
};

} // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc, argv, options, error)) return cmdline::RefuseCommandLine("mw_soak", error, kUsage, 2);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // A title that is not there would play with every asset missing, run after run; a host
    // or module that is not there would fail every run, its reason only in the run's output.
    if (!cmdline::CheckFile("--host", options.host, true, error) ||
        !cmdline::CheckFile("--module", options.module, false, error) ||
        (options.manifest.empty() && !cmdline::CheckTitleFolders(options.title, options.sharedAudio, error)) ||
        !cmdline::CheckFolderToMake("--work", options.work, error)) {
        std::fprintf(stderr, "mw_soak: %s\n", error.c_str());
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    // Ctrl-C, SIGTERM and SIGHUP (its terminal closed) end the run going on and its host,
    // and the soak reports what it played and clears as at its end; it then ends by the
    // same signal, as a program that did not catch it would (status 130, 143 or 129 in the
    // shell), so that a script running soaks stops too. One ignored when the soak started
    // stays ignored, for the soak and the hosts it starts: nohup's hangup, and the Ctrl-C of
    // a script whose background job it is, are not for it.
    struct sigaction stop = {};
    stop.sa_handler = OnStopSignal;
    stop.sa_flags = SA_RESTART;
    sigemptyset(&stop.sa_mask);
    const int stopSignals[] = {SIGINT, SIGTERM, SIGHUP};
    for (const int signal : stopSignals) sigaddset(&stop.sa_mask, signal);
    for (const int signal : stopSignals) {
        struct sigaction before;
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &stop, nullptr);
    }
    const int status = Soak(options).Main();
    const int stopped = g_stopSignal;
    if (stopped == 0) return status;
    std::fflush(stdout);
    std::fflush(stderr);
    signal(stopped, SIG_DFL);
    raise(stopped);
    return 128 + stopped;
}
