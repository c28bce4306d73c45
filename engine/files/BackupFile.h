#ifndef MW_BACKUPFILE_H
#define MW_BACKUPFILE_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/NoCopy.h"

namespace mw {

// Keeps one fixed-size block of the caller's memory safe on disk: the file at the path
// and a copy at path + ".bak" each hold exactly the block's bytes (a file of any other
// size is ignored). The main file is replaced crash-safely and only when the block has
// changed; reading falls back to the copy and repairs the main file from it.
class BackupFile : public NoCopy {
public:
    // The block stays the caller's and must outlive this object.
    BackupFile(const std::string& path, std::uint32_t size, void* data);
    virtual ~BackupFile();

    // True when the block was filled from the main file or from the copy; otherwise the
    // block is left exactly as it was.
    bool Read();
    // Writes when the block differs from what the main file holds; true when the main
    // file holds the block afterwards.
    bool Write();

    // The block differs from the private copy.
    bool IsCacheDirty() const;
    void CacheData();
    void WriteBackupFile();
    void WriteFile();

    bool WriteOk() const { return m_bWriteOk; }
    bool BackupWriteOk() const { return m_bBackupWriteOk; }
    bool PrimaryReadOk() const { return m_bPrimaryReadOk; }
    bool BackupReadOk() const { return m_bBackupReadOk; }
    const std::string& GetPath() const { return m_Path; }
    std::uint32_t GetSize() const { return m_Size; }

private:
    // Reads a whole file of exactly m_Size bytes into the private copy; the copy is left
    // alone when the file is missing, of another size or short to read.
    bool ReadImage(const std::string& path);

    // Every fault goes through here: "BackupFile::<step>: <fault> [<path>]".
    static void Report(const char* step, const std::string& path, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    bool HasCache() const { return m_bHasCache; }

    void* m_pData;
    // The private copy of the block: what was last read or written.
    std::vector<unsigned char> m_Cache;
    bool m_bHasCache = false;
    std::uint32_t m_Size;
    std::string m_Path;
    bool m_bWriteOk = false;
    bool m_bBackupWriteOk = false;
    bool m_bPrimaryReadOk = false;
    bool m_bBackupReadOk = false;
    // The private copy is what the main file holds.
    bool m_bCacheOnDisk = false;
};

} // namespace mw

#endif
