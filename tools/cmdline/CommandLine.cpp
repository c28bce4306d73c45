/*
 * Turns a program's arguments into checked values, and looks after the folders, output files,
 * standard output and stop signals it uses while running. The parsers and path checks report by
 * returning false with a message set, which RefuseCommandLine can print with the usage. Path
 * checks make nothing: MakeFolder creates a folder and its absent parents, HoldFolder then locks
 * it through a descriptor, and RemoveMade takes back the list MakeFolder returned. A lock lasts
 * while its descriptor stays open, so the caller keeps that descriptor for as long as it writes.
 * EndStdout and EndBySignal both flush what is still buffered before the program ends.
 */
#include "tools/cmdline/CommandLine.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/files/PathWalk.h"
#include "platform/system/CSystemData.h"
#include "platform/title/CMetaInfo.h"

namespace cmdline {

// The limit of ten characters keeps strtoull from overflowing: the largest text let through,
// 9999999999, fits 64 bits and is then refused by the 32-bit comparison. Leading zeros count
// towards the ten. value is written only on success.
bool ParseU32(const std::string& text, std::uint32_t& value) {
    // strtoull alone would take signs, blanks and "0x".
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (v > 0xFFFFFFFFull) return false;
    value = static_cast<std::uint32_t>(v);
    return true;
}

// With maxSpan 3, "1-4,9" gives 1, 2, 3, 4, 9, since 4 - 1 is 3, while "1-5" is refused. The limit
// holds for each range, not for the whole list, and repeated numbers are kept. After a false
// return out may hold the items read before the bad one.
bool ParseNumberList(const std::string& text, std::uint32_t maxSpan, std::vector<std::uint32_t>& out) {
    out.clear();
    std::size_t start = 0;
    // The bound includes text.size() so that an empty last item is still seen: for "3," start
    // becomes 2, the item is empty and ParseU32 refuses it. An empty text is refused the same way
    // on the first pass.
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        const std::string item = text.substr(start, end - start);
        const std::size_t dash = item.find('-');
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        if (dash == std::string::npos) {
            if (!ParseU32(item, first)) return false;
            last = first;
        } else if (!ParseU32(item.substr(0, dash), first) || !ParseU32(item.substr(dash + 1), last)) {
            return false;
        }
        // The order matters: once last < first is ruled out, the unsigned subtraction cannot wrap.
        if (last < first || last - first > maxSpan) return false;
        // The loop leaves by equality after the push. A condition v <= last would never turn false
        // for a range ending at 4294967295, where ++v wraps to 0.
        for (std::uint32_t v = first;; ++v) {
            out.push_back(v);
            if (v == last) break;
        }
        start = end + 1;
    }
    return !out.empty();
}

bool MissingValue(const std::string& option, std::string& error) {
    error = "missing value for " + option;
    return false;
}

bool UnknownOption(const std::string& option, std::string& error) {
    error = "unknown option " + option;
    return false;
}

bool BadValue(const std::string& option, const std::string& value, std::string& error) {
    error = "bad value for " + option + ": " + value;
    return false;
}

bool EmptyPath(const std::string& option, const char* what, std::string& error) {
    error = option + " \"\": an empty path names no " + what;
    return false;
}

int RefuseCommandLine(const char* program, const std::string& error, const char* usage, int status) {
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", program, error.c_str());
    std::fputs(usage, stderr);
    return status;
}

bool FlushStdout(std::string& cause) {
    cause.clear();
    // A write that failed while the buffer filled keeps its bytes pending (glibc), so the
    // flush tries them again and fails with the same cause.
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    if (!flushed && errno != 0) cause = std::strerror(errno);
    // fflush leaves the stream's error flag set, so a write that failed earlier still counts as
    // lost output even when this flush succeeds; cause is then empty.
    return flushed && !std::ferror(stdout);
}

bool EndStdout(const char* program) {
    std::string cause;
    if (FlushStdout(cause)) return true;
    std::fprintf(stderr, "%s: cannot write to standard output%s\n", program,
                 cause.empty() ? "" : (" (" + cause + ")").c_str());
    return false;
}

namespace {

// Shared end of both CatchStops overloads. stop is taken by value, so the flags and mask added
// here stay local; the caller has already set the handler and, for the three-argument form,
// SA_SIGINFO, which the |= keeps.
void CatchStopsWith(std::initializer_list<int> signals, struct sigaction stop) {
    stop.sa_flags |= SA_RESTART;
    sigemptyset(&stop.sa_mask);
    // The mask is complete before the first handler is installed, so no signal of the list can
    // interrupt the handler of another.
    for (const int signal : signals) sigaddset(&stop.sa_mask, signal);
    for (const int signal : signals) {
        struct sigaction before;
        // The present disposition is only read here, with a null new action, so an ignored signal
        // is never caught even for a moment.
        if (sigaction(signal, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
        sigaction(signal, &stop, nullptr);
    }
}

} // namespace

void CatchStops(std::initializer_list<int> signals, void (*handler)(int)) {
    struct sigaction stop = {};
    stop.sa_handler = handler;
    CatchStopsWith(signals, stop);
}

void CatchStops(std::initializer_list<int> signals, void (*handler)(int, siginfo_t*, void*)) {
    struct sigaction stop = {};
    stop.sa_sigaction = handler;
    // Without this flag the system would call the handler with the signal number alone, leaving
    // its other two arguments undefined.
    stop.sa_flags = SA_SIGINFO;
    CatchStopsWith(signals, stop);
}

void FailWritesPastTheSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

const char* StopName(int signal) {
    return signal == SIGINT    ? "SIGINT"
           : signal == SIGTERM ? "SIGTERM"
           : signal == SIGHUP  ? "SIGHUP"
           : signal == SIGPIPE ? "SIGPIPE"
                               : "a signal";
}

void EndBySignal(int signal) {
    std::fflush(stdout);
    std::fflush(stderr);
    // The default action must be back before the raise, or the program's own handler would run
    // again instead of ending it. The flushes come first because death by signal does not write
    // out stdio buffers.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal); // unblocked and default, the signal ends it before this
}

namespace {

// Links are followed, so a link to a folder passes and a link to nothing is "no such folder". The
// error_code form keeps a failed lookup from throwing.
bool IsFolder(const char* option, const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        error = std::string(option) + " " + path + ": no such folder";
        return false;
    }
    if (!std::filesystem::is_directory(status)) {
        error = std::string(option) + " " + path + ": not a folder";
        return false;
    }
    return true;
}

} // namespace

bool CheckTitleFolders(const std::string& title, const std::string& sharedAudio, std::string& error) {
    if (!title.empty()) {
        if (!IsFolder("--title", title, error)) return false;
        // A folder without its description is no title (a pack without one is skipped too):
        // the title's parent, its sounds' folder, or a folder never written.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(title + "/" + Wyx::CMetaInfo::kFileName, ec)) {
            error = "--title " + title + ": the folder holds no " + Wyx::CMetaInfo::kFileName +
                    " (the title's package description)";
            return false;
        }
        // One that cannot be read would play as a title without one, its player folder named
        // after the title's folder: the player's saves not found, and a new play begun.
        const std::string description = title + "/" + Wyx::CMetaInfo::kFileName;
        // Opening the file asks the system itself whether this process may read it, which its type
        // alone does not tell; the descriptor is not used further.
        const int fd = open(description.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            error = "--title " + title + ": its " + Wyx::CMetaInfo::kFileName + " cannot be read (" +
                    std::strerror(errno) + ")";
            return false;
        }
        close(fd);
        // The package id names the player folder; one that is no plain name would leave the
        // title playing with nowhere to save.
        const std::string id = TitlePackageId(title);
        if (!CSystemData::IsPlainName(id)) {
            error = "--title " + title + ": its " + Wyx::CMetaInfo::kFileName + " gives the package id \"" + id +
                    "\", which names no player folder";
            return false;
        }
    }
    return sharedAudio.empty() || IsFolder("--shared-audio", sharedAudio, error);
}

bool CheckFolderToMake(const char* option, const std::string& path, std::string& error) {
    if (path.empty()) return true;
    // Judged as the system walks it (platform::WalkFolders): "F/../D" goes through F. From
    // the first part that is not there on, the rest is made.
    std::error_code ec;
    // absolute puts the current folder before a relative path but leaves ".." in place, so the
    // walk still meets the folders that come before it.
    const std::string whole = std::filesystem::absolute(path, ec).string();
    const platform::PathStop stop = platform::WalkFolders(whole);
    const std::string said = std::string(option) + " " + path + ": ";
    switch (stop.kind) {
    case platform::PathStop::Folder:
    case platform::PathStop::Missing:
        return true;
    case platform::PathStop::NotFolder:
        // The message names the obstacle separately only when the walk stopped short of the full
        // path: for /x/F/P with a file F, it says that /x/F is not a folder.
        error = said + (stop.at == whole ? std::string("not a folder") : stop.at + " is not a folder");
        return false;
    case platform::PathStop::Shut:
        error = said + stop.at + " cannot be entered (" + std::strerror(stop.err) + ")";
        return false;
    }
    return false;
}

bool CheckFile(const char* option, const std::string& path, bool executable, std::string& error) {
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        error = std::string(option) + " " + path + ": no such file";
        return false;
    }
    if (!std::filesystem::is_regular_file(status)) {
        error = std::string(option) + " " + path + ": not a file";
        return false;
    }
    // Asked only after the type test, because a folder's execute bit means permission to enter it
    // and would pass here.
    if (executable && access(path.c_str(), X_OK) != 0) {
        error = std::string(option) + " " + path + ": not executable";
        return false;
    }
    return true;
}

// Paths are compared part by part, not as text, so /a/bc is not within /a/b although the string
// begins with it. A path that cannot be resolved counts as not within.
bool IsWithin(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) return false;
    std::error_code ec;
    const std::filesystem::path inside = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
    if (ec) return false;
    auto part = inside.begin();
    for (const std::filesystem::path& step : root) {
        if (step.empty()) break; // "F/": the folder F
        if (part == inside.end() || *part != step) return false;
        ++part;
    }
    return true;
}

std::string TitlePackageId(const std::string& titleFolder) {
    if (titleFolder.empty()) return std::string();
    const Wyx::CMetaInfo description{Glib::ustring(titleFolder)};
    if (description.IsValid()) return description.GetPackageId().raw();
    // The device names the folder of a title without one by the folder itself.
    std::filesystem::path folder = std::filesystem::absolute(titleFolder).lexically_normal();
    // Normalizing "T/" or "." leaves a trailing separator and so an empty last part: /x/T/ has no
    // filename, and its parent path /x/T gives "T".
    if (!folder.has_filename()) folder = folder.parent_path();
    return folder.filename().string();
}

Hold HoldFolder(const std::string& folder, const char* who, int& lock, std::string& error) {
    lock = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (lock < 0) {
        error = std::string("cannot open the folder: ") + std::strerror(errno);
        return Hold::Failed;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) == 0) return Hold::Held;
    // errno is saved before close, which may change it. Setting lock to -1 leaves the caller
    // nothing to close after a refusal.
    const int err = errno;
    close(lock);
    lock = -1;
    if (err == EWOULDBLOCK) {
        error = std::string("another ") + who + " is using this folder";
        return Hold::InUse;
    }
    error = std::string("cannot lock the folder: ") + std::strerror(err);
    return Hold::Failed;
}

Hold OpenFileToFill(const std::string& path, int& fd, int& err) {
    // O_TRUNC is left out on purpose: it would empty the file before the lock shows whether
    // another run is writing it. ftruncate does it below, once that is settled.
    fd = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return Hold::Failed;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return Hold::Held;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        close(fd);
        fd = -1;
        return Hold::InUse;
    }
    if (ftruncate(fd, 0) != 0) {
        err = errno;
        close(fd);
        fd = -1;
        return Hold::Failed;
    }
    return Hold::Held;
}

std::vector<std::string> MakeFolder(const std::string& path) {
    std::vector<std::string> missing;
    std::error_code ec;
    // Climbs from the path to its nearest existing ancestor, or to the root, listing absent
    // folders deepest first. symlink_status does not follow links, so a link to nothing counts as
    // existing and ends the climb.
    for (std::filesystem::path p = std::filesystem::path(path).lexically_normal();
         !p.empty() && p != p.parent_path() && !std::filesystem::exists(std::filesystem::symlink_status(p, ec));
         p = p.parent_path()) {
        // A path ending in "/" starts with an empty last part; skipping it keeps the same folder
        // from being listed twice.
        if (p.filename().empty()) continue;
        missing.push_back(p.string());
    }
    std::vector<std::string> made;
    // Parents must exist before their children, so the list is walked backwards. For /x/a/b with
    // only /x present, it makes /x/a, then /x/a/b, and returns them in the opposite order.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        // create_directory also returns false for a folder that appeared in the meantime, so made
        // lists only what this call created and RemoveMade leaves others' folders alone.
        if (!std::filesystem::create_directory(*it, ec)) break;
        made.insert(made.begin(), *it);
    }
    return made;
}

// Relies on the deepest-first order: each folder must go before its parent can be empty. Once one
// cannot be removed, those above it still contain it, so the loop stops.
void RemoveMade(const std::vector<std::string>& made) {
    for (const std::string& folder : made)
        if (rmdir(folder.c_str()) != 0) return;
}

} // namespace cmdline
