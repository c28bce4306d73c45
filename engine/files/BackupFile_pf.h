#ifndef MW_BACKUPFILE_PF_H
#define MW_BACKUPFILE_PF_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/BackupFileHandle.h"

namespace mw {

// What an open for reading found at a name.
enum class BackupFileFound {
    Opened,     // a regular file, open
    Missing,    // nothing there
    NotRegular, // what keeps no bytes (a fifo, a socket), or a link to what is no regular file
    Fixed,      // a folder or a device node: never replaced
    Failed,     // there, but it could not be opened (no right, an I/O error, no descriptor)
};

// A temporary that a killed writer of a backup file left and that had to stay, and why.
struct BackupFileStray {
    std::string path;
    std::string fault;
};

// The device half of backup files: plain streams, the device's crash-safe replacement,
// and a descriptor-level way of writing (open, write, flush to disk, close).
class BackupFile_pf {
public:
    // A stream as fopen's mode gives one, on a regular file only (a link to one is
    // followed): whatever else stands at path (a fifo, a device, a folder) is not opened,
    // nor waited on, and notRegular, when given, says so.
    static BackupFileHandle OpenFileForReadWrite(const std::string& path, const char* mode,
                                                 bool* notRegular = nullptr);
    // The same for reading ("rb"); found says what was there, and words, when no stream
    // came, what stands there ("a folder") or why it could not be opened ("Permission denied").
    static BackupFileHandle OpenForRead(const std::string& path, BackupFileFound& found, std::string& words);
    static BackupFileHandle AtomicOpen(const std::string& path, const char* mode);
    // Puts the new file in place; false when that failed (the old file then stays).
    static bool AtomicClose(FILE* stream);
    // Drops an atomic stream without replacing anything.
    static void AtomicAbandon(FILE* stream);
    // True when exactly size bytes were written.
    static bool DoWrite(FILE* stream, const void* data, std::uint32_t size);
    // A descriptor on path emptied for writing, made when missing; a regular file only.
    static BackupFileHandle OpenFileAtomicWrite(const std::string& path);
    static int FlushContentsToDisk(int fd);
    static int CloseFile(int fd);
    // Removes the temporaries that writers of path which are gone left beside it; each
    // one that has to stay (not a regular file, not removable) is added to left.
    static void ClearStrays(const std::string& path, std::vector<BackupFileStray>& left);
    // Whether anything stands at path (a link is not followed); a name that cannot be
    // looked at counts as there.
    static bool IsThere(const std::string& path);
    // Removes what stands at path, the removal synced to disk; true when nothing is there
    // afterwards, else err says why.
    static bool Remove(const std::string& path, int& err);
    // A write of path that failed with err and left the save kept nowhere, whatever the
    // cause: said once a start for the whole play, and the caller says nothing more.
    static void SayPlayNotKept(const std::string& path, int err);
    // Whether err, from a replacement, is the folder's fault (no right, no room, a
    // read-only disk) rather than the file's.
    static bool IsFolderFault(int err);
};

} // namespace mw

#endif
