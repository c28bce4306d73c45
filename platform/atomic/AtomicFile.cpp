#include "platform/atomic/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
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
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string prefix = target.substr(0, target.size() - base.size()) + "." + base + ".tmp";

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
