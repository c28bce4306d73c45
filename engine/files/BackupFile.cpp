#include "engine/files/BackupFile.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/BackupFile_pf.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SCOPEDMWFILE.h"

namespace mw {

void BackupFile::Report(const char* step, const std::string& path, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseFileV((std::string("BackupFile::") + step).c_str(), path.c_str(), format, args);
    va_end(args);
}

BackupFile::BackupFile(const std::string& path, std::uint32_t size, void* data)
    : m_pData(data), m_Size(size), m_Path(path) {
    if (!m_pData && m_Size != 0) {
        Report("BackupFile", m_Path, "No block or no memory for %u bytes", m_Size);
        return;
    }
    // Zeroed, so nothing left over in memory can reach a file.
    try {
        m_Cache.assign(m_Size, 0);
        m_bHasCache = true;
    } catch (const std::bad_alloc&) {
        Report("BackupFile", m_Path, "No block or no memory for %u bytes", m_Size);
    }
}

BackupFile::~BackupFile() {}

bool BackupFile::IsCacheDirty() const {
    if (!HasCache()) return false;
    return m_Size != 0 && std::memcmp(m_pData, m_Cache.data(), m_Size) != 0;
}

void BackupFile::CacheData() {
    if (HasCache() && m_Size != 0) std::memcpy(m_Cache.data(), m_pData, m_Size);
}

bool BackupFile::ReadImage(const std::string& path, std::vector<unsigned char>& image) const {
    SCOPEDMWFILE file(FileSystem::FileOpen(path, "rb"));
    if (!file.Get()) return false;
    std::uint32_t size = 0;
    if (!FileSystem::GetRegularFileSize(file, size)) {
        Report("Read", path, "Not a regular file");
        return false;
    }
    if (size != m_Size) {
        Report("Read", path, "File has %u bytes, expected %u", size, m_Size);
        return false;
    }
    // Read aside first: a short read must not leave a half image behind.
    std::vector<unsigned char> bytes(m_Size);
    std::uint32_t got = m_Size ? FileSystem::FileRead(bytes.data(), 1, m_Size, file) : 0;
    if (got != m_Size) {
        Report("Read", path, "Short read, %u of %u bytes", got, m_Size);
        return false;
    }
    image.swap(bytes);
    return true;
}

BackupFile::eImage BackupFile::Judge(const std::vector<unsigned char>& image, const std::string& path) const {
    return m_Check ? m_Check(image.data(), path) : eWhole;
}

bool BackupFile::CopyOutranksMain() const {
    if (!m_Check || Judge(m_Cache, m_Path) == eWhole) return false;
    const std::string path = m_Path + ".bak";
    std::vector<unsigned char> copy;
    return ReadImage(path, copy) && Judge(copy, path) == eWhole;
}

void BackupFile::WriteBackupFile() {
    m_bBackupWriteOk = false;
    if (!HasCache()) return;
    std::string path = m_Path + ".bak";
    BackupFileHandle handle = BackupFile_pf::OpenFileForReadWrite(path, "wb");
    if (!handle.stream) {
        Report("WriteBackupFile", path, "Cannot open");
        return;
    }
    std::uint32_t written = m_Size ? FileSystem::FileWrite(m_Cache.data(), 1, m_Size, handle.stream) : 0;
    bool closed = FileSystem::FileClose(handle.stream) == 0;
    m_bBackupWriteOk = written == m_Size && closed;
    if (!m_bBackupWriteOk) Report("WriteBackupFile", path, "Write failed");
}

void BackupFile::WriteFile() {
    m_bWriteOk = false;
    if (!HasCache()) return;
    BackupFileHandle handle = BackupFile_pf::AtomicOpen(m_Path, "wb");
    if (!handle.stream) {
        Report("WriteFile", m_Path, "Cannot open");
        return;
    }
    if (!BackupFile_pf::DoWrite(handle.stream, m_pData, m_Size)) {
        // Not committed: the old main file stays, and the stream is released.
        BackupFile_pf::AtomicAbandon(handle.stream);
        Report("WriteFile", m_Path, "Write failed");
        return;
    }
    m_bWriteOk = BackupFile_pf::AtomicClose(handle.stream);
    if (!m_bWriteOk) Report("WriteFile", m_Path, "Commit failed");
}

bool BackupFile::Write() {
    if (!HasCache()) return false;
    if (!IsCacheDirty() && m_bCacheOnDisk) return true;

    m_bPrimaryReadOk = false;
    m_bWriteOk = false;
    m_bBackupWriteOk = false;
    m_bCacheOnDisk = false;
    if (ReadImage(m_Path, m_Cache)) {
        m_bPrimaryReadOk = true;
        m_bCacheOnDisk = true;
        // The copy keeps the image being replaced, unless that image fails the check and
        // the copy passes it: one bad file must not cost the last good image.
        if (CopyOutranksMain()) Report("Write", m_Path, "The file fails its check; the copy is kept");
        else WriteBackupFile();
    }
    WriteFile();
    if (m_bWriteOk) m_bCacheOnDisk = !IsCacheDirty();
    return m_bWriteOk;
}

bool BackupFile::TakeMain(std::vector<unsigned char>& image, eImage state) {
    m_Cache.swap(image);
    m_bPrimaryReadOk = true;
    m_bCacheOnDisk = true;
    m_ReadState = state;
    if (m_Size) std::memcpy(m_pData, m_Cache.data(), m_Size);
    // The copy is refreshed from what was just read; a damaged main file is only taken
    // when the copy is not whole either.
    WriteBackupFile();
    return true;
}

bool BackupFile::TakeCopy(std::vector<unsigned char>& image, eImage state) {
    m_Cache.swap(image);
    m_bBackupReadOk = true;
    m_ReadState = state;
    if (m_Size) std::memcpy(m_pData, m_Cache.data(), m_Size);
    // Rebuild the main file from the copy.
    WriteFile();
    m_bCacheOnDisk = m_bWriteOk;
    return true;
}

bool BackupFile::Read() {
    m_bBackupReadOk = false;
    m_bPrimaryReadOk = false;
    m_ReadState = eUnusable;
    if (!HasCache()) return false;
    m_bCacheOnDisk = false;

    std::vector<unsigned char> main;
    const eImage mainState = ReadImage(m_Path, main) ? Judge(main, m_Path) : eUnusable;
    if (mainState == eWhole) return TakeMain(main, mainState);

    const std::string copyPath = m_Path + ".bak";
    std::vector<unsigned char> copy;
    const eImage copyState = ReadImage(copyPath, copy) ? Judge(copy, copyPath) : eUnusable;
    if (copyState == eWhole) return TakeCopy(copy, copyState);
    // Nothing whole: a damaged image for the owner to repair, the newer one first.
    if (mainState == eDamaged) return TakeMain(main, mainState);
    if (copyState == eDamaged) return TakeCopy(copy, copyState);
    return false;
}

} // namespace mw
