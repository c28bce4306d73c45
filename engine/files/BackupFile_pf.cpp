/*
 * Carries out the file operations behind a crash-safe saved block by passing them to the
 * platform's regular-file, atomic-replacement and player-folder calls. No state is kept here:
 * results travel in the returned handle, the out parameters and, after some failures, errno. A
 * replacement runs from AtomicOpen through DoWrite to either AtomicClose, which puts the new file
 * in place, or AtomicAbandon, which drops it. The descriptor route needs its flush before its
 * close.
 */
#include "engine/files/BackupFile_pf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/atomic/AtomicFile.h"
#include "platform/files/PlayerFolder.h"
#include "platform/files/RegularFile.h"

namespace mw {

BackupFileHandle BackupFile_pf::OpenFileForReadWrite(const std::string& path, const char* mode, bool* notRegular) {
    BackupFileHandle handle;
    platform::FileKind found = platform::FileKind::Missing;
    handle.stream = platform::OpenRegularStream(path.c_str(), mode, &found);
    // False does not mean the open worked: a missing file and one that could not be opened both
    // give false, so the stream has to be tested too.
    if (notRegular) *notRegular = !handle.stream && found != platform::FileKind::Missing;
    return handle;
}

BackupFileHandle BackupFile_pf::OpenForRead(const std::string& path, BackupFileFound& found, std::string& words) {
    BackupFileHandle handle;
    words.clear();
    platform::FileKind kind = platform::FileKind::Missing;
    handle.stream = platform::OpenRegularStream(path.c_str(), "rb", &kind);
    if (handle.stream) {
        found = BackupFileFound::Opened;
    } else if (kind == platform::FileKind::Missing) {
        // A folder on the way that is no folder holds nothing at the name either.
        const int err = errno;
        const bool missing = err == ENOENT || err == ENOTDIR;
        // EACCES, for example, becomes Failed with its words, while ENOENT becomes Missing with
        // words left empty.
        found = missing ? BackupFileFound::Missing : BackupFileFound::Failed;
        if (!missing) words = std::strerror(err);
    } else {
        words = platform::KindWords(kind);
        // A replacement takes the name itself, never what a link there names.
        struct stat st;
        const bool named = lstat(path.c_str(), &st) == 0;
        // A link to a folder is judged as a link here, though words describe the folder; a name
        // lstat cannot look at counts as NotRegular.
        found = !named || platform::MayReplace(platform::KindOf(st.st_mode)) ? BackupFileFound::NotRegular
                                                                              : BackupFileFound::Fixed;
    }
    return handle;
}

BackupFileHandle BackupFile_pf::AtomicOpen(const std::string& path, const char* mode) {
    BackupFileHandle handle;
    handle.stream = fopenAtomic(path.c_str(), mode);
    return handle;
}

bool BackupFile_pf::AtomicClose(FILE* stream) { return fcloseAtomic(stream) == 0; }

void BackupFile_pf::AtomicAbandon(FILE* stream) { fabandonAtomic(stream); }

bool BackupFile_pf::DoWrite(FILE* stream, const void* data, std::uint32_t size) {
    // With an element size of 1 fwrite returns bytes, so a short write compares unequal. The
    // stream may still buffer them, so a full disk can show only at the close.
    return std::fwrite(data, 1, size, stream) == size;
}

BackupFileHandle BackupFile_pf::OpenFileAtomicWrite(const std::string& path) {
    BackupFileHandle handle;
    // Data files: read-write for everyone the umask allows, never executable.
    handle.fd = platform::OpenRegular(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666, nullptr);
    return handle;
}

int BackupFile_pf::FlushContentsToDisk(int fd) { return fsync(fd); }

int BackupFile_pf::CloseFile(int fd) { return close(fd); }

void BackupFile_pf::ClearStrays(const std::string& path, std::vector<BackupFileStray>& left) {
    std::vector<AtomicStray> strays;
    // Faults come back through strays, and left is only appended to, so one list can gather
    // several paths.
    fclearAtomic(path.c_str(), &strays);
    for (const AtomicStray& stray : strays) left.push_back(BackupFileStray{stray.path, stray.fault});
}

bool BackupFile_pf::IsThere(const std::string& path) {
    struct stat st;
    // A dangling link counts as there, because lstat looks at the link itself.
    if (lstat(path.c_str(), &st) == 0) return true;
    return errno != ENOENT && errno != ENOTDIR;
}

bool BackupFile_pf::Remove(const std::string& path, int& err) {
    // Made lasting before any write that counts on it: a mark back after a power cut would
    // put an older copy over the main file.
    err = fremoveAtomic(path.c_str()) == 0 ? 0 : errno;
    return err == 0;
}

void BackupFile_pf::SayPlayNotKept(const std::string& path, int err) { platform::SaySaveNotKept(path, err); }

bool BackupFile_pf::IsFolderFault(int err) { return platform::IsFolderFault(err); }

} // namespace mw
