#include "platform/files/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

void Tell(FileKind* found, FileKind kind) {
    if (found != nullptr) *found = kind;
}

int Refuse(FileKind* found, FileKind kind) {
    Tell(found, kind);
    errno = kind == FileKind::Folder ? EISDIR : EINVAL;
    return -1;
}

// fopen's mode as open's flags; false for a mode fopen would not take.
bool FlagsOf(const char* mode, int& flags) {
    if (mode == nullptr) return false;
    switch (mode[0]) {
    case 'r': flags = 0; break;
    case 'w': flags = O_CREAT | O_TRUNC; break;
    case 'a': flags = O_CREAT | O_APPEND; break;
    default: return false;
    }
    bool update = false;
    for (const char* p = mode + 1; *p; ++p) {
        if (*p == '+') update = true;
        else if (*p == 'x') flags |= O_EXCL;
        else if (*p != 'b' && *p != 'e') return false;
    }
    flags |= update ? O_RDWR : (mode[0] == 'r' ? O_RDONLY : O_WRONLY);
    return true;
}

} // namespace

FileKind KindOf(mode_t mode) {
    if (S_ISREG(mode)) return FileKind::Regular;
    if (S_ISLNK(mode)) return FileKind::Link;
    if (S_ISDIR(mode)) return FileKind::Folder;
    if (S_ISFIFO(mode)) return FileKind::Fifo;
    if (S_ISSOCK(mode)) return FileKind::Socket;
    if (S_ISCHR(mode)) return FileKind::CharDevice;
    if (S_ISBLK(mode)) return FileKind::BlockDevice;
    return FileKind::Other;
}

const char* KindWords(FileKind kind) {
    switch (kind) {
    case FileKind::Missing: return "nothing";
    case FileKind::Regular: return "a regular file";
    case FileKind::Link: return "a link";
    case FileKind::Folder: return "a folder";
    case FileKind::Fifo: return "a fifo";
    case FileKind::Socket: return "a socket";
    case FileKind::CharDevice: return "a character device";
    case FileKind::BlockDevice: return "a block device";
    case FileKind::Other: break;
    }
    return "not a file";
}

bool HoldsNothing(FileKind kind) { return kind == FileKind::Fifo || kind == FileKind::Socket; }

bool MayReplace(FileKind kind) {
    return kind == FileKind::Missing || kind == FileKind::Regular || kind == FileKind::Link || HoldsNothing(kind);
}

int OpenRegular(const char* path, int flags, mode_t mode, FileKind* found) {
    Tell(found, FileKind::Missing);
    if (path == nullptr) {
        errno = EINVAL;
        return -1;
    }
    // Judged first, so that what is no regular file is not even opened: opening a device
    // may act on it. A name that cannot be looked at is left to the open to explain.
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) return Refuse(found, KindOf(st.st_mode));
    // Without waiting: what stands there may have changed since, and a fifo's open waits
    // for the other end. It changes nothing for a regular file.
    const int fd = open(path, flags | O_NONBLOCK | O_CLOEXEC, mode);
    if (fd < 0) return -1;
    if (fstat(fd, &st) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        close(fd);
        return Refuse(found, KindOf(st.st_mode));
    }
    // Reads and writes of the file wait as they always do.
    const int status = fcntl(fd, F_GETFL);
    if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        const int err = errno;
        close(fd);
        errno = err;
        return -1;
    }
    Tell(found, FileKind::Regular);
    return fd;
}

FILE* OpenRegularStream(const char* path, const char* mode, FileKind* found) {
    Tell(found, FileKind::Missing);
    int flags = 0;
    if (!FlagsOf(mode, flags)) {
        errno = EINVAL;
        return nullptr;
    }
    const int fd = OpenRegular(path, flags, 0666, found);
    if (fd < 0) return nullptr;
    // fdopen takes the mode without what only the open needed.
    const char stream[3] = {mode[0], (flags & O_ACCMODE) == O_RDWR ? '+' : '\0', '\0'};
    FILE* f = fdopen(fd, stream);
    if (f == nullptr) {
        const int err = errno;
        close(fd);
        errno = err;
        Tell(found, FileKind::Missing);
    }
    return f;
}

} // namespace platform
