#include "engine/files/BackupFile.h"

#include <cerrno>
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

bool BackupFile::ReadImage(const std::string& path, std::vector<unsigned char>& image, std::string* fault) const {
    // Only a regular file is opened: a fifo in the file's place would hold the read for
    // good, and is as unusable as a damaged file.
    bool notRegular = false;
    SCOPEDMWFILE file(BackupFile_pf::OpenFileForReadWrite(path, "rb", &notRegular).stream);
    if (!file.Get() && !notRegular) return false;
    char words[96];
    std::uint32_t size = 0;
    std::uint32_t got = 0;
    // Read aside first: a short read must not leave a half image behind.
    std::vector<unsigned char> bytes;
    if (notRegular || !FileSystem::GetRegularFileSize(file, size)) {
        std::snprintf(words, sizeof words, "Not a regular file");
    } else if (size != m_Size) {
        std::snprintf(words, sizeof words, "File has %u bytes, expected %u", size, m_Size);
    } else {
        bytes.resize(m_Size);
        got = m_Size ? FileSystem::FileRead(bytes.data(), 1, m_Size, file) : 0;
        if (got == m_Size) {
            image.swap(bytes);
            return true;
        }
        std::snprintf(words, sizeof words, "Short read, %u of %u bytes", got, m_Size);
    }
    if (fault) *fault = words;
    else Report("Read", path, "%s", words);
    return false;
}

BackupFile::eImage BackupFile::Judge(const std::vector<unsigned char>& image, const std::string& path,
                                     std::string* words) const {
    if (words) words->clear();
    return m_Check ? m_Check(image.data(), path, words) : eWhole;
}

BackupFile::eImage BackupFile::LookAtCopy(std::vector<unsigned char>& copy, std::string& fault, bool& judged) const {
    fault.clear();
    judged = false;
    if (!ReadImage(m_Path + ".bak", copy, &fault)) return eUnusable;
    judged = true;
    return Judge(copy, m_Path + ".bak", &fault);
}

bool BackupFile::CopyOutranksMain() const {
    if (!m_Check) return false;
    const eImage mainState = Judge(m_Cache, m_Path);
    if (mainState == eWhole) return false;
    const std::string path = m_Path + ".bak";
    std::vector<unsigned char> copy;
    if (!ReadImage(path, copy)) return false;
    const eImage copyState = Judge(copy, path);
    if (copyState <= mainState) return false;
    if (mainState == eUnsealed) Report("Write", m_Path, "The file is unsealed and the copy is whole; the copy is kept");
    else Report("Write", m_Path, "The file fails its check; the copy is kept");
    return true;
}

bool BackupFile::Replace(const char* step, const std::string& path, const void* data) const {
    BackupFileHandle handle = BackupFile_pf::AtomicOpen(path, "wb");
    if (!handle.stream) {
        Report(step, path, "Cannot open (%s)", std::strerror(errno));
        return false;
    }
    if (!BackupFile_pf::DoWrite(handle.stream, data, m_Size)) {
        const int err = errno;
        // Not committed: the old file stays, and the stream is released.
        BackupFile_pf::AtomicAbandon(handle.stream);
        Report(step, path, "Write failed (%s)", std::strerror(err));
        return false;
    }
    if (BackupFile_pf::AtomicClose(handle.stream)) return true;
    // A folder or a device node in the file's place is not replaced, and says so here.
    Report(step, path, "Commit failed (%s)", std::strerror(errno));
    return false;
}

void BackupFile::ClearStrays(const char* step) const {
    std::vector<BackupFileStray> left;
    BackupFile_pf::ClearStrays(m_Path, left);
    BackupFile_pf::ClearStrays(m_Path + ".bak", left);
    for (const BackupFileStray& stray : left) Report(step, stray.path, "Stray temporary: %s", stray.fault.c_str());
}

void BackupFile::WriteBackupFile() {
    m_bBackupWriteOk = false;
    if (!HasCache()) return;
    // Never written in place: a copy half written is no copy.
    m_bBackupWriteOk = Replace("WriteBackupFile", m_Path + ".bak", m_Cache.data());
}

void BackupFile::WriteFile() {
    m_bWriteOk = false;
    if (!HasCache()) return;
    m_bWriteOk = Replace("WriteFile", m_Path, m_pData);
}

bool BackupFile::Write() {
    if (!HasCache()) return false;
    if (!IsCacheDirty() && m_bCacheOnDisk) return true;
    // Both files' strays, whichever files this write reaches: the copy is not written
    // when it ranks above the main file or there is no main file to move there.
    ClearStrays("Write");

    m_bPrimaryReadOk = false;
    m_bWriteOk = false;
    m_bBackupWriteOk = false;
    m_bCacheOnDisk = false;
    if (ReadImage(m_Path, m_Cache)) {
        m_bPrimaryReadOk = true;
        m_bCacheOnDisk = true;
        // The copy keeps the image being replaced, unless the copy ranks above it: one bad
        // file must not cost the last good image. The copy is in place before the main
        // file is replaced, so that both are whole at every moment.
        if (!CopyOutranksMain()) WriteBackupFile();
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
    // The copy is refreshed from what was just read; the main file is only taken when
    // the copy does not rank above it.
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
    // A start must not keep what killed saves left: the main file is written only when
    // the record changes, so its next write may be far off.
    ClearStrays("Read");

    std::vector<unsigned char> main;
    const eImage mainState = ReadImage(m_Path, main) ? Judge(main, m_Path) : eUnusable;

    // The copy is judged without a word: what is said of it depends on what becomes of it.
    const std::string copyPath = m_Path + ".bak";
    std::vector<unsigned char> copy;
    std::string copyFault;
    bool copyJudged = false;
    const eImage copyState = LookAtCopy(copy, copyFault, copyJudged);
    if (copyState > mainState) {
        // Read in the main file's place, in the words its check gives any file.
        if (copyJudged && !copyFault.empty()) Judge(copy, copyPath);
        if (mainState == eUnsealed) Report("Read", m_Path, "The file is unsealed and the copy is whole; the copy is read");
        return TakeCopy(copy, copyState);
    }
    if (mainState == eUnusable) {
        // Neither file is read, and neither is written: the copy stays as it is.
        if (copyJudged && !copyFault.empty()) Judge(copy, copyPath);
        else if (!copyFault.empty()) Report("Read", copyPath, "%s", copyFault.c_str());
        return false;
    }
    // The newer image when the two rank the same. A copy that was not whole is replaced
    // by it, and a parent or a tester must hear of that as of a damaged main file.
    TakeMain(main, mainState);
    if (!copyFault.empty()) {
        const std::size_t slash = m_Path.find_last_of('/');
        const std::string mainName = slash == std::string::npos ? m_Path : m_Path.substr(slash + 1);
        Report("Read", copyPath, "%s; %s %s", copyFault.c_str(),
               m_bBackupWriteOk ? "written again from" : "could not be written again from", mainName.c_str());
    }
    return true;
}

} // namespace mw
