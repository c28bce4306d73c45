#ifndef MW_BACKUPFILE_H
#define MW_BACKUPFILE_H

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NoCopy.h"

namespace mw {

// Keeps one fixed-size block of the caller's memory safe on disk: the file at the path
// and a copy at path + ".bak" each hold exactly the block's bytes (a file of any other
// size is ignored). The main file is replaced crash-safely and only when the block has
// changed; reading falls back to the copy and repairs the main file from it.
//
// An owner that can tell a whole image from a damaged one gives an image check. Then a
// whole copy is read in place of a main file that fails it, and an image that fails it
// never replaces a copy that passes it, neither when a read refreshes the copy nor when a
// write moves the old main file there. Without a check every image of the right size is
// whole.
class BackupFile : public NoCopy {
public:
    enum eImage {
        eUnusable = 0, // not the owner's at all: never read
        eDamaged = 1,  // the owner's, but damaged: read only when no whole image is there
        eWhole = 2,
    };
    // Judges an image of exactly the block's size; path names the file it came from.
    typedef std::function<eImage(const unsigned char* image, const std::string& path)> ImageCheck;

    // The block stays the caller's and must outlive this object.
    BackupFile(const std::string& path, std::uint32_t size, void* data);
    virtual ~BackupFile();

    void SetImageCheck(ImageCheck check) { m_Check = std::move(check); }

    // True when the block was filled from the main file or from the copy (a whole one
    // first, the main file first); otherwise the block is left exactly as it was.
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
    // What the check made of the image the last successful Read took.
    eImage ReadImageState() const { return m_ReadState; }
    const std::string& GetPath() const { return m_Path; }
    std::uint32_t GetSize() const { return m_Size; }

private:
    // Reads a whole file of exactly m_Size bytes into image; image is left alone when the
    // file is missing, of another size or short to read.
    bool ReadImage(const std::string& path, std::vector<unsigned char>& image) const;
    eImage Judge(const std::vector<unsigned char>& image, const std::string& path) const;
    // The block from an image just read; the files are put in step with it.
    bool TakeMain(std::vector<unsigned char>& image, eImage state);
    bool TakeCopy(std::vector<unsigned char>& image, eImage state);
    // The copy on disk passes the check while the main file's image (the private copy)
    // fails it: the copy must stay.
    bool CopyOutranksMain() const;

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
    ImageCheck m_Check;
    eImage m_ReadState = eUnusable;
};

} // namespace mw

#endif
