#include "tools/soak/SoakWorkFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tools/cmdline/CommandLine.h"

namespace soak {

namespace {

namespace fs = std::filesystem;

// The hosts' progress pipe, an entry of the work folder's.
const char* const kProgressPipe = "progress.fifo";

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
    if (name == kProgressPipe) return type == fs::file_type::fifo;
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

// The work folder: the one given, made when missing (the folders made, deepest first, into
// made), or with none given a new one under /tmp. False, said on the standard error, when
// there is none.
bool MakeWorkFolder(const std::string& given, std::string& work, std::vector<std::string>& made) {
    if (given.empty()) {
        char pattern[] = "/tmp/mw_soak.XXXXXX";
        if (!mkdtemp(pattern)) {
            std::perror("mw_soak: work folder");
            return false;
        }
        work = pattern;
        return true;
    }
    // Made before it is locked, since only a folder can be: of two soaks making it
    // at once, one takes the lock and the other is refused.
    work = given;
    made = cmdline::MakeFolder(work);
    std::error_code ec;
    if (!fs::is_directory(work, ec)) {
        std::fprintf(stderr, "mw_soak: --work %s: cannot make the folder\n", work.c_str());
        return false;
    }
    return true;
}

// Each seed plays from a fresh save: a work folder an earlier soak left is cleared of
// what it wrote (its seeds' folders, its pipe, and the placeholder title when one is
// written again), and one that holds anything else is refused, since those are not the
// soak's to remove. Nothing is removed here: what would be goes into remove. A path the
// command line names inside what would be removed is refused too; error says why.
bool EarlierSoak(const std::string& work, bool writesTitle, const std::vector<NamedPath>& named,
                 std::vector<fs::path>& remove, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(work, ec)) return true; // to be made (checked before)
    for (fs::directory_iterator it(work, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        const fs::file_type type = it->symlink_status(ec).type();
        if (ec || !IsSoaksOwn(entry, type)) {
            error = "holds " + entry.filename().string() +
                    ", which is not a soak's: give a new or empty folder, or one a soak left";
            return false;
        }
        // The placeholder title stays unless the manifest writes it again.
        if (entry.filename() == "placeholder" && !writesTitle) continue;
        for (const auto& n : named) {
            if (!n.second->empty() && cmdline::IsWithin(*n.second, entry.string())) {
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
    // Named in order, whatever order the folder lists them in.
    std::sort(remove.begin(), remove.end());
    return true;
}

// Whether this user may write in the work folder and remove every entry an earlier soak
// left there, with all inside it; error names the first folder or entry it may not.
bool MayClear(const std::string& work, const std::vector<fs::path>& remove, std::string& error) {
    const fs::path folder = work;
    if (!MayWriteIn(folder, error)) return false;
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) {
        error = std::string("cannot read the folder: ") + std::strerror(errno);
        return false;
    }
    for (const fs::path& entry : remove)
        if (!MayRemove(folder, info, entry, error)) return false;
    return true;
}

} // namespace

bool TakeWorkFolder(WorkFolder& folder, bool writesTitle, const std::vector<NamedPath>& named,
                    std::vector<fs::path>& earlier) {
    if (!MakeWorkFolder(folder.given, folder.path, folder.made)) return false;
    std::string error;
    // Held until the soak ends, before anything in the folder is looked at: a second
    // soak there would remove this one's files and play in them.
    if (cmdline::HoldFolder(folder.path, "soak", folder.lock, error) != cmdline::Hold::Held) {
        std::fprintf(stderr, "mw_soak: --work %s: %s\n", folder.path.c_str(), error.c_str());
        return false;
    }
    // Judged whole before anything goes: a soak that could not clear or write the folder
    // would be refused with part of the earlier soak already removed.
    if (!folder.given.empty() && (!EarlierSoak(folder.given, writesTitle, named, earlier, error) ||
                                  !MayClear(folder.given, earlier, error))) {
        std::fprintf(stderr, "mw_soak: --work %s: %s\n", folder.given.c_str(), error.c_str());
        return false;
    }
    return true;
}

bool RemoveEarlierSoak(const std::string& work, const std::vector<fs::path>& remove) {
    if (remove.empty()) return true;
    std::string names;
    for (const fs::path& entry : remove) {
        std::error_code ec;
        fs::remove_all(entry, ec);
        if (ec) {
            std::fprintf(stderr, "mw_soak: --work %s: cannot remove the earlier soak's %s: %s\n", work.c_str(),
                         entry.filename().c_str(), ec.message().c_str());
            return false;
        }
        names += " " + entry.filename().string();
    }
    std::printf("mw_soak: removed an earlier soak's files from %s:%s\n", work.c_str(), names.c_str());
    return true;
}

bool MakeProgressPipe(const std::string& work, std::string& fifo) {
    fifo = work + "/" + kProgressPipe;
    unlink(fifo.c_str());
    if (mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror("mw_soak: progress pipe");
        return false;
    }
    return true;
}

void ClearWhenCannotGoOn(const WorkFolder& folder, bool runsPlayed) {
    // A folder given that it made, held and left empty goes as it came (one a second soak
    // holds is that one's).
    if (!folder.given.empty() && folder.lock >= 0) cmdline::RemoveMade(folder.made);
    if (!folder.given.empty() || folder.path.empty()) return;
    // Before a run has played nothing in it is worth a look: a half title is no title.
    if (runsPlayed) {
        std::printf("runs kept in %s\n", folder.path.c_str());
        return;
    }
    std::error_code ec;
    fs::remove_all(folder.path, ec);
    if (ec) std::fprintf(stderr, "mw_soak: %s could not be removed (%s)\n", folder.path.c_str(), ec.message().c_str());
}

void ClearAtTheEnd(const WorkFolder& folder, bool keep) {
    if (folder.given.empty() && !keep) {
        std::error_code ignored;
        fs::remove_all(folder.path, ignored);
    } else {
        std::printf("runs kept in %s\n", folder.path.c_str());
    }
}

} // namespace soak
