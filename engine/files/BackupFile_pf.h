#ifndef MW_BACKUPFILE_PF_H
#define MW_BACKUPFILE_PF_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/files/BackupFileHandle.h"

namespace mw {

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
};

} // namespace mw

#endif
