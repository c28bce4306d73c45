#include "platform/atomic/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <limits>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/files/RegularFile.h"

namespace {

struct PendingFile {
    std::string target;
    std::string temporary;
    // The temporary itself, so that a sweep knows it by whatever path it was named.
    dev_t device = 0;
    ino_t inode = 0;
};

// Held while a temporary is made and listed, and while a sweep judges one of this
// process's own: a sweep never sees a fresh temporary of ours before it is listed.
std::mutex& PendingMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Streams handed out by fopenAtomic and not yet put in place or abandoned.
std::map<FILE*, PendingFile>& Pending() {
    static std::map<FILE*, PendingFile> s_pending;
    return s_pending;
}

std::string FolderOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// The folder part of path as it was given ("dir/" or nothing), to name files beside it.
std::string LeadOf(const std::string& path) {
    const std::string::size_type slash = path.rfind('/');
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1);
}

// Only replacing writes make sense: "w" followed by any of "b" and "+". The temporary is
// always created exclusive and close-on-exec, so no other flag is needed.
bool IsReplacingMode(const char* mode) {
    if (mode == nullptr || mode[0] != 'w') return false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p != 'b' && *p != '+') return false;
    }
    return true;
}

bool FindPending(FILE* stream, PendingFile& out) {
    std::lock_guard<std::mutex> lock(PendingMutex());
    std::map<FILE*, PendingFile>::const_iterator it = Pending().find(stream);
    if (it == Pending().end()) return false;
    out = it->second;
    return true;
}

void DropPending(FILE* stream) {
    std::lock_guard<std::mutex> lock(PendingMutex());
    Pending().erase(stream);
}

// Called with PendingMutex held.
bool IsPendingHere(const struct stat& file) {
    for (const auto& entry : Pending()) {
        if (entry.second.device == file.st_dev && entry.second.inode == file.st_ino) return true;
    }
    return false;
}

// The temporaries of path are ".<name>.tmp<pid>-<n>" beside it.
std::string TemporaryPrefix(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return "." + base + ".tmp";
}

// A number as fopenAtomic writes one: decimal digits, no sign, no leading zero.
bool ReadDecimal(const std::string& text, unsigned long long most, unsigned long long& value) {
    if (text.empty() || text.size() > 10 || (text[0] == '0' && text.size() > 1)) return false;
    value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned long long>(c - '0');
    }
    return value <= most;
}

// The writer's process id of a temporary name after its prefix ("<pid>-<n>"), or 0 when
// the rest is not exactly of that form: anything else is not ours to judge.
pid_t WriterOf(const std::string& rest) {
    const std::string::size_type dash = rest.find('-');
    if (dash == std::string::npos) return 0;
    unsigned long long writer = 0;
    unsigned long long counter = 0;
    if (!ReadDecimal(rest.substr(0, dash), static_cast<unsigned long long>(std::numeric_limits<pid_t>::max()), writer) ||
        !ReadDecimal(rest.substr(dash + 1), UINT_MAX, counter)) {
        return 0;
    }
    return static_cast<pid_t>(writer);
}

bool HasEnded(pid_t process) { return kill(process, 0) != 0 && errno == ESRCH; }

// Whether a running process other than this one is writing the temporary called name:
// a writer holds its temporary open until it is renamed, and a process that took over a
// dead writer's id does not hold the dead one's. When that cannot be told (another
// user's process, no /proc), it may be writing.
bool IsWriting(pid_t writer, const std::string& name) {
    if (HasEnded(writer)) return false;
    const std::string descriptors = "/proc/" + std::to_string(writer) + "/fd";
    DIR* dir = opendir(descriptors.c_str());
    if (dir == nullptr) return !(errno == ENOENT && HasEnded(writer));
    bool holds = false;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        char target[PATH_MAX];
        const ssize_t size = readlinkat(dirfd(dir), entry->d_name, target, sizeof target);
        if (size <= 0 || static_cast<std::size_t>(size) <= name.size()) continue;
        // By name only: the writer may see the folder by another path. A removed file
        // is named with " (deleted)" after it and so never matches.
        const std::string file(target, static_cast<std::size_t>(size));
        const std::string::size_type at = file.size() - name.size();
        if (file[at - 1] == '/' && file.compare(at, name.size(), name) == 0) {
            holds = true;
            break;
        }
    }
    closedir(dir);
    return holds;
}

void LeaveStray(std::vector<AtomicStray>* left, const std::string& path, const std::string& fault) {
    if (left != nullptr) left->push_back(AtomicStray{path, fault});
}

// Removes one stray by its name in the folder, never by a path that could lead elsewhere.
bool RemoveStray(int folder, const std::string& name, const std::string& path, std::vector<AtomicStray>* left) {
    if (unlinkat(folder, name.c_str(), 0) == 0) return true;
    // Gone already: another sweep was first.
    if (errno != ENOENT) LeaveStray(left, path, std::string("Cannot remove it: ") + std::strerror(errno));
    return false;
}

int ClearTemporaries(const std::string& target, std::vector<AtomicStray>* left) {
    const std::string lead = LeadOf(target);
    const std::string prefix = TemporaryPrefix(target);
    const int folder = open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        // No folder, no strays.
        if (errno != ENOENT && errno != ENOTDIR)
            LeaveStray(left, FolderOf(target), std::string("Cannot look for strays: ") + std::strerror(errno));
        return 0;
    }
    DIR* dir = fdopendir(folder);
    if (dir == nullptr) {
        LeaveStray(left, FolderOf(target), std::string("Cannot look for strays: ") + std::strerror(errno));
        close(folder);
        return 0;
    }
    // Names first, removals after: the listing is not disturbed by them.
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
            WriterOf(name.substr(prefix.size())) > 0) {
            names.push_back(name);
        }
    }
    const pid_t self = getpid();
    int removed = 0;
    for (const std::string& name : names) {
        const pid_t writer = WriterOf(name.substr(prefix.size()));
        const std::string path = lead + name;
        struct stat file;
        if (fstatat(dirfd(dir), name.c_str(), &file, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT) LeaveStray(left, path, std::string("Cannot look at it: ") + std::strerror(errno));
            continue;
        }
        // Never a temporary of ours, whoever made it: not followed, not removed.
        if (!S_ISREG(file.st_mode)) {
            LeaveStray(left, path, "Not a regular file; left alone");
            continue;
        }
        if (writer == self) {
            // An earlier failed step of this process, or of one before it with the same
            // id: ours to clear unless it is a write still in hand.
            std::lock_guard<std::mutex> lock(PendingMutex());
            if (!IsPendingHere(file) && RemoveStray(dirfd(dir), name, path, left)) ++removed;
        } else if (!IsWriting(writer, name) && RemoveStray(dirfd(dir), name, path, left)) {
            ++removed;
        }
    }
    closedir(dir);
    return removed;
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the
// replacement has already happened by then, so that is not a failure of the write.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// What stands at the target, seen without following a link, is for a replacement to take.
// A rename would put the file in place of a device node as of any name; a folder it
// refuses all the same, and is told here in the same words.
bool MayReplaceTarget(const std::string& target) {
    struct stat there;
    if (lstat(target.c_str(), &there) != 0) return true;
    const platform::FileKind kind = platform::KindOf(there.st_mode);
    if (platform::MayReplace(kind)) return true;
    errno = kind == platform::FileKind::Folder ? EISDIR : EPERM;
    return false;
}

} // namespace

FILE* fopenAtomic(const char* path, const char* mode) {
    if (path == nullptr || path[0] == '\0' || !IsReplacingMode(mode)) {
        errno = EINVAL;
        return nullptr;
    }
    const std::string target(path);
    if (target.back() == '/') {
        errno = EISDIR;
        return nullptr;
    }
    static std::atomic<unsigned> s_counter(0);
    const std::string prefix = LeadOf(target) + TemporaryPrefix(target);

    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = prefix + std::to_string(getpid()) + "-" + std::to_string(s_counter++);
        std::lock_guard<std::mutex> lock(PendingMutex());
        // 0666 before the umask, as fopen would create the file.
        int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        struct stat file;
        FILE* stream = fstat(fd, &file) == 0 ? fdopen(fd, mode) : nullptr;
        if (stream == nullptr) {
            const int err = errno;
            close(fd);
            unlink(temporary.c_str());
            errno = err;
            return nullptr;
        }
        PendingFile& pending = Pending()[stream];
        pending.target = target;
        pending.temporary = temporary;
        pending.device = file.st_dev;
        pending.inode = file.st_ino;
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

int fcloseAtomic(FILE* stream) {
    if (stream == nullptr) return EOF;
    PendingFile file;
    if (!FindPending(stream, file)) {
        // Not ours: close it, but nothing was replaced.
        std::fclose(stream);
        return EOF;
    }
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    if (ok) ok = fsync(fileno(stream)) == 0;
    if (ok) ok = MayReplaceTarget(file.target);
    // Put in place while still open and listed: to this process and to any other that
    // clears strays, an open temporary is a write in progress, never a stray.
    if (ok) ok = std::rename(file.temporary.c_str(), file.target.c_str()) == 0;
    const int err = errno;
    if (!ok) unlink(file.temporary.c_str());
    DropPending(stream);
    // Once synced and renamed the file is in place; closing cannot undo that.
    std::fclose(stream);
    if (!ok) {
        errno = err;
        return EOF;
    }
    ClearTemporaries(file.target, nullptr);
    SyncFolder(FolderOf(file.target));
    return 0;
}

void fabandonAtomic(FILE* stream) {
    if (stream == nullptr) return;
    PendingFile file;
    // Removed while still open, as fcloseAtomic renames it.
    const bool ours = FindPending(stream, file);
    if (ours) {
        unlink(file.temporary.c_str());
        DropPending(stream);
    }
    std::fclose(stream);
}

int fremoveAtomic(const char* path) {
    if (path == nullptr || path[0] == '\0') {
        errno = EINVAL;
        return -1;
    }
    if (unlink(path) != 0) return errno == ENOENT ? 0 : -1;
    SyncFolder(FolderOf(path));
    return 0;
}

int fclearAtomic(const char* path, std::vector<AtomicStray>* left) {
    if (path == nullptr || path[0] == '\0' || path[std::strlen(path) - 1] == '/') return 0;
    return ClearTemporaries(path, left);
}
