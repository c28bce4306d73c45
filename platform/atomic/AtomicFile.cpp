#include "platform/atomic/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

struct PendingFile {
    std::string target;
    std::string temporary;
};

std::mutex& PendingMutex() {
    static std::mutex s_mutex;
    return s_mutex;
}

// Streams handed out by fopenAtomic and not yet closed or abandoned.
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

// Only replacing writes make sense: "w" followed by any of "b" and "+". The temporary is
// always created exclusive and close-on-exec, so no other flag is needed.
bool IsReplacingMode(const char* mode) {
    if (mode == nullptr || mode[0] != 'w') return false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p != 'b' && *p != '+') return false;
    }
    return true;
}

bool TakePending(FILE* stream, PendingFile& out) {
    std::lock_guard<std::mutex> lock(PendingMutex());
    std::map<FILE*, PendingFile>::iterator it = Pending().find(stream);
    if (it == Pending().end()) return false;
    out = it->second;
    Pending().erase(it);
    return true;
}

// The temporaries of path are ".<name>.tmp<pid>-<n>" beside it.
std::string TemporaryPrefix(const std::string& target) {
    const std::string::size_type slash = target.rfind('/');
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return "." + base + ".tmp";
}

// The writer's process id of a temporary name after its prefix ("<pid>-<n>"), or 0 when
// the rest is not of that form.
pid_t WriterOf(const std::string& rest) {
    const std::string::size_type dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size() || dash > 9) return 0;
    for (std::string::size_type i = 0; i < rest.size(); ++i) {
        if (i != dash && (rest[i] < '0' || rest[i] > '9')) return 0;
    }
    return static_cast<pid_t>(std::stol(rest.substr(0, dash)));
}

bool IsPendingHere(const std::string& temporary) {
    std::lock_guard<std::mutex> lock(PendingMutex());
    for (const auto& entry : Pending()) {
        if (entry.second.temporary == temporary) return true;
    }
    return false;
}

// Temporaries that a killed writer of the same file left behind: the write in hand has
// just replaced the file, so nothing will ever finish them. Those of a process that still
// runs, and this process's own open ones, are somebody's write in progress.
void RemoveStaleTemporaries(const std::string& target) {
    const std::string folder = FolderOf(target);
    const std::string::size_type slash = target.rfind('/');
    // Names as fopenAtomic made them, so that this process's open ones are recognised.
    const std::string lead = target.substr(0, slash == std::string::npos ? 0 : slash + 1);
    const std::string prefix = TemporaryPrefix(target);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    const pid_t self = getpid();
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const pid_t writer = WriterOf(name.substr(prefix.size()));
        if (writer <= 0) continue;
        const std::string path = lead + name;
        if (writer == self) {
            if (IsPendingHere(path)) continue;
        } else if (kill(writer, 0) == 0 || errno == EPERM) {
            continue;
        }
        unlink(path.c_str());
    }
    closedir(dir);
}

// Makes the rename itself durable. Some file systems refuse to sync a folder; the
// replacement has already happened by then, so that is not a failure of the write.
void SyncFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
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
    const std::string::size_type slash = target.rfind('/');
    const std::string prefix = target.substr(0, slash == std::string::npos ? 0 : slash + 1) + TemporaryPrefix(target);

    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string temporary = prefix + std::to_string(getpid()) + "-" + std::to_string(s_counter++);
        // 0666 before the umask, as fopen would create the file.
        int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return nullptr;
        }
        FILE* stream = fdopen(fd, mode);
        if (stream == nullptr) {
            const int err = errno;
            close(fd);
            unlink(temporary.c_str());
            errno = err;
            return nullptr;
        }
        std::lock_guard<std::mutex> lock(PendingMutex());
        Pending()[stream] = PendingFile{target, temporary};
        return stream;
    }
    errno = EEXIST;
    return nullptr;
}

int fcloseAtomic(FILE* stream) {
    if (stream == nullptr) return EOF;
    PendingFile file;
    if (!TakePending(stream, file)) {
        // Not ours: close it, but nothing was replaced.
        std::fclose(stream);
        return EOF;
    }
    bool ok = std::fflush(stream) == 0 && !std::ferror(stream);
    if (ok) ok = fsync(fileno(stream)) == 0;
    if (std::fclose(stream) != 0) ok = false;
    if (ok) ok = std::rename(file.temporary.c_str(), file.target.c_str()) == 0;
    if (!ok) {
        const int err = errno;
        unlink(file.temporary.c_str());
        errno = err;
        return EOF;
    }
    RemoveStaleTemporaries(file.target);
    SyncFolder(FolderOf(file.target));
    return 0;
}

void fabandonAtomic(FILE* stream) {
    if (stream == nullptr) return;
    PendingFile file;
    const bool ours = TakePending(stream, file);
    std::fclose(stream);
    if (ours) unlink(file.temporary.c_str());
}
