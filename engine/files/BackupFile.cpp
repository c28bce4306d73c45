#include "engine/files/BackupFile.h"

#include <cstring>
#include <new>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/BackupFile_pf.h"
#include "engine/files/FileSystem.h"
#include "engine/files/SCOPEDMWFILE.h"

namespace mw {

BackupFile::BackupFile(const std::string& path, std::uint32_t size, void* data)
    : m_pData(data), m_pCache(nullptr), m_Size(size), m_Path(path), m_bWriteOk(false), m_bBackupWriteOk(false),
      m_bPrimaryReadOk(false), m_bBackupReadOk(false), m_bCacheOnDisk(false) {
    // Zeroed, so nothing left over in memory can reach a file.
    m_pCache = new (std::nothrow) unsigned char[m_Size]();
    if (!m_pCache || (!m_pData && m_Size != 0)) {
        AutomationPrintf("BackupFile::BackupFile: No block or no memory for %u bytes [%s]", m_Size, m_Path.c_str());
        delete[] m_pCache;
        m_pCache = nullptr;
    }
}

BackupFile::~BackupFile() { delete[] m_pCache; }

bool BackupFile::IsCacheDirty() const {
    if (!m_pCache) return false;
    return m_Size != 0 && std::memcmp(m_pData, m_pCache, m_Size) != 0;
}

void BackupFile::CacheData() {
    if (m_pCache && m_Size != 0) std::memcpy(m_pCache, m_pData, m_Size);
}

bool BackupFile::ReadImage(const std::string& path) {
    SCOPEDMWFILE file(FileSystem::FileOpen(path, "rb"));
    if (!file.Get()) return false;
    std::uint32_t size = 0;
    if (!FileSystem::GetRegularFileSize(file, size)) {
        AutomationPrintf("BackupFile::Read: Not a regular file [%s]", path.c_str());
        return false;
    }
    if (size != m_Size) {
        AutomationPrintf("BackupFile::Read: File has %u bytes, expected %u [%s]", size, m_Size, path.c_str());
        return false;
    }
    // Read aside first: a short read must not leave a half image in the private copy.
    std::vector<unsigned char> image(m_Size);
    std::uint32_t got = m_Size ? FileSystem::FileRead(image.data(), 1, m_Size, file) : 0;
    if (got != m_Size) {
        AutomationPrintf("BackupFile::Read: Short read, %u of %u bytes [%s]", got, m_Size, path.c_str());
        return false;
    }
    if (m_Size) std::memcpy(m_pCache, image.data(), m_Size);
    return true;
}

void BackupFile::WriteBackupFile() {
    m_bBackupWriteOk = false;
    if (!m_pCache) return;
    std::string path = m_Path + ".bak";
    BackupFileHandle handle = BackupFile_pf::OpenFileForReadWrite(path, "wb");
    if (!handle.stream) {
        AutomationPrintf("BackupFile::WriteBackupFile: Cannot open [%s]", path.c_str());
        return;
    }
    std::uint32_t written = m_Size ? FileSystem::FileWrite(m_pCache, 1, m_Size, handle.stream) : 0;
    bool closed = FileSystem::FileClose(handle.stream) == 0;
    m_bBackupWriteOk = written == m_Size && closed;
    if (!m_bBackupWriteOk) AutomationPrintf("BackupFile::WriteBackupFile: Write failed [%s]", path.c_str());
}

void BackupFile::WriteFile() {
    m_bWriteOk = false;
    if (!m_pCache) return;
    BackupFileHandle handle = BackupFile_pf::AtomicOpen(m_Path, "wb");
    if (!handle.stream) {
        AutomationPrintf("BackupFile::WriteFile: Cannot open [%s]", m_Path.c_str());
        return;
    }
    if (!BackupFile_pf::DoWrite(handle.stream, m_pData, m_Size)) {
        // Not committed: the old main file stays, and the stream is released.
        BackupFile_pf::AtomicAbandon(handle.stream);
        AutomationPrintf("BackupFile::WriteFile: Write failed [%s]", m_Path.c_str());
        return;
    }
    m_bWriteOk = BackupFile_pf::AtomicClose(handle.stream);
    if (!m_bWriteOk) AutomationPrintf("BackupFile::WriteFile: Commit failed [%s]", m_Path.c_str());
}

bool BackupFile::Write() {
    if (!m_pCache) return false;
    if (!IsCacheDirty() && m_bCacheOnDisk) return true;

    m_bPrimaryReadOk = false;
    m_bWriteOk = false;
    m_bBackupWriteOk = false;
    m_bCacheOnDisk = false;
    if (ReadImage(m_Path)) {
        m_bPrimaryReadOk = true;
        m_bCacheOnDisk = true;
        // The copy keeps the image being replaced.
        WriteBackupFile();
    }
    WriteFile();
    if (m_bWriteOk) m_bCacheOnDisk = !IsCacheDirty();
    return m_bWriteOk;
}

bool BackupFile::Read() {
    m_bBackupReadOk = false;
    m_bPrimaryReadOk = false;
    if (!m_pCache) return false;
    m_bCacheOnDisk = false;

    if (ReadImage(m_Path)) {
        m_bPrimaryReadOk = true;
        m_bCacheOnDisk = true;
        if (m_Size) std::memcpy(m_pData, m_pCache, m_Size);
        WriteBackupFile();
        return true;
    }
    if (ReadImage(m_Path + ".bak")) {
        m_bBackupReadOk = true;
        if (m_Size) std::memcpy(m_pData, m_pCache, m_Size);
        // Rebuild the main file from the copy.
        WriteFile();
        m_bCacheOnDisk = m_bWriteOk;
    }
    return m_bPrimaryReadOk || m_bBackupReadOk;
}

} // namespace mw
