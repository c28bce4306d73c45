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

namespace {

// A main file's failure beside a copy that holds the block.
const char* const kCopyKeeps = "the copy keeps the play";

} // namespace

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

BackupFile::Found BackupFile::ReadImage(const std::string& path, std::vector<unsigned char>& image,
                                        std::string* fault) const {
    // Only a regular file is opened: a fifo in the file's place would hold the read for
    // good, and is as unusable as a damaged file.
    BackupFileFound found = BackupFileFound::Missing;
    std::string why;
    SCOPEDMWFILE file(BackupFile_pf::OpenForRead(path, found, why).stream);
    if (found == BackupFileFound::Missing) return Found::None;
    char words[128];
    Found result = Found::NoImage;
    std::uint32_t size = 0;
    // Read aside first: a short read must not leave a half image behind.
    std::vector<unsigned char> bytes;
    if (found == BackupFileFound::Failed) {
        result = Found::Unreadable;
        std::snprintf(words, sizeof words, "Cannot read (%s)", why.c_str());
    } else if (found == BackupFileFound::Fixed) {
        result = Found::Fixed;
        std::snprintf(words, sizeof words, "Not a regular file (%s)", why.c_str());
    } else if (found == BackupFileFound::NotRegular) {
        std::snprintf(words, sizeof words, "Not a regular file");
    } else if (!FileSystem::GetRegularFileSize(file, size)) {
        result = Found::Unreadable;
        std::snprintf(words, sizeof words, "Cannot read (%s)", std::strerror(errno));
    } else if (size != m_Size) {
        std::snprintf(words, sizeof words, "File has %u bytes, expected %u", size, m_Size);
    } else {
        bytes.resize(m_Size);
        const std::uint32_t got = m_Size ? FileSystem::FileRead(bytes.data(), 1, m_Size, file) : 0;
        if (got == m_Size) {
            image.swap(bytes);
            return Found::Image;
        }
        if (FileSystem::FileError(file)) {
            result = Found::Unreadable;
            std::snprintf(words, sizeof words, "Cannot read (%s)", std::strerror(errno));
        } else {
            std::snprintf(words, sizeof words, "Short read, %u of %u bytes", got, m_Size);
        }
    }
    if (fault) *fault = words;
    else Report("Read", path, "%s", words);
    return result;
}

BackupFile::eImage BackupFile::Judge(const std::vector<unsigned char>& image, const std::string& path,
                                     std::string* words) const {
    if (words) words->clear();
    return m_Check ? m_Check(image.data(), path, words) : eWhole;
}

BackupFile::eImage BackupFile::JudgeOnce(const std::vector<unsigned char>& image, const std::string& path) const {
    std::string words;
    const eImage state = Judge(image, path, &words);
    // In the check's own line, once: every save meets the same files again.
    if (!words.empty() && m_SaidOnce.insert(path + "\n" + words).second) Judge(image, path);
    return state;
}

BackupFile::eImage BackupFile::LookAtCopy(std::vector<unsigned char>& copy, std::string& fault, bool& judged,
                                          Found& found) const {
    fault.clear();
    judged = false;
    found = ReadImage(m_Path + ".bak", copy, &fault);
    if (found != Found::Image) return eUnusable;
    judged = true;
    return Judge(copy, m_Path + ".bak", &fault);
}

void BackupFile::SayHeld(const std::string& path, const std::string& fault, bool isMain) const {
    const bool otherKeeps = Keeps();
    // Where saves go, not that they are kept: no save has put the play anywhere yet.
    Report("Read", path, "%s; left as it is%s", fault.c_str(),
           !otherKeeps ? "" : isMain ? ", saves go to the copy" : ", saves go on without a copy");
}

bool BackupFile::CopyOutranksMain(bool& holdsBlock) const {
    holdsBlock = false;
    if (!m_Check) return false;
    const eImage mainState = JudgeOnce(m_Cache, m_Path);
    if (mainState == eWhole) return false;
    const std::string path = m_Path + ".bak";
    std::vector<unsigned char> copy;
    if (ReadImage(path, copy) != Found::Image) return false;
    const eImage copyState = JudgeOnce(copy, path);
    if (copyState <= mainState) return false;
    if (mainState == eUnsealed) Report("Write", m_Path, "The file is unsealed and the copy is whole; the copy is kept");
    else Report("Write", m_Path, "The file fails its check; the copy is kept");
    // The next read takes that copy: when it is the block, the play is kept whatever
    // becomes of the main file.
    holdsBlock = m_Size == 0 || std::memcmp(copy.data(), m_pData, m_Size) == 0;
    return true;
}

bool BackupFile::CopyHoldsBlock() const {
    std::vector<unsigned char> copy;
    std::string fault;
    if (ReadImage(m_Path + ".bak", copy, &fault) != Found::Image) return false;
    return m_Size == 0 || std::memcmp(copy.data(), m_pData, m_Size) == 0;
}

bool BackupFile::Replace(const char* step, const std::string& path, const void* data, std::uint32_t size,
                         Failure& failure) const {
    const auto fail = [&failure](const char* what, int err) {
        failure.what = what;
        failure.err = err;
        return false;
    };
    BackupFileHandle handle = BackupFile_pf::AtomicOpen(path, "wb");
    if (!handle.stream) return fail("Cannot open", errno);
    if (!BackupFile_pf::DoWrite(handle.stream, data, size)) {
        const int err = errno;
        // Not committed: the old file stays, and the stream is released.
        BackupFile_pf::AtomicAbandon(handle.stream);
        return fail("Write failed", err);
    }
    // A folder or a device node in the file's place is not replaced: it fails here.
    if (!BackupFile_pf::AtomicClose(handle.stream)) return fail("Commit failed", errno);
    if (m_Unwritten.erase(path) != 0) Report(step, path, "Written again");
    return true;
}

void BackupFile::ClearStrays(const char* step, bool mark) const {
    std::vector<BackupFileStray> left;
    BackupFile_pf::ClearStrays(m_Path, left);
    BackupFile_pf::ClearStrays(m_Path + ".bak", left);
    if (mark) BackupFile_pf::ClearStrays(MarkPath(), left);
    // One that stays is met again at every save: said once.
    for (const BackupFileStray& stray : left) SayOnce(step, stray.path, stray.fault, "Stray temporary: ");
}

void BackupFile::SayFailure(const char* step, const std::string& path, const Failure& failure, const char* keeper,
                            bool unkept) const {
    // A save lost to any fault is said once for the whole play, not at every save; but not
    // when another file keeps the play all the same, which the file's own line then says.
    // That too is said once, until the file is written again, which is said: a failing card
    // would otherwise say it at every save.
    if (unkept) {
        BackupFile_pf::SayPlayNotKept(path, failure.err);
        return;
    }
    if (!m_Unwritten.insert(path).second) return;
    if (keeper) Report(step, path, "%s (%s); %s", failure.what, std::strerror(failure.err), keeper);
    else Report(step, path, "%s (%s)", failure.what, std::strerror(failure.err));
}

void BackupFile::SettleCopyFault(bool mainHolds) {
    // A folder that has no room or right for the copy may have none for the main file
    // either: then the play's line says it for both, as for the other files of the folder.
    if (m_CopyFault.what && mainHolds) SayFailure("WriteBackupFile", m_Path + ".bak", m_CopyFault, nullptr, false);
    m_CopyFault = Failure();
}

std::string BackupFile::MainName() const {
    const std::size_t slash = m_Path.find_last_of('/');
    return slash == std::string::npos ? m_Path : m_Path.substr(slash + 1);
}

void BackupFile::SayOnce(const char* step, const std::string& path, const std::string& fault, const char* prefix) const {
    if (m_SaidOnce.insert(path + "\n" + prefix + fault).second) Report(step, path, "%s%s", prefix, fault.c_str());
}

void BackupFile::WriteBackupFile(bool unkept) {
    m_bBackupWriteOk = false;
    if (!HasCache()) return;
    const std::string path = m_Path + ".bak";
    // A fault that waited is said unless the copy's line stands already.
    const Failure waiting = m_Unwritten.count(path) == 0 ? m_CopyFault : Failure();
    m_CopyFault = Failure();
    Failure failure;
    // Never written in place: a copy half written is no copy.
    m_bBackupWriteOk = Replace("WriteBackupFile", path, m_Cache.data(), m_Size, failure);
    if (m_bBackupWriteOk) {
        // The folder takes writes: the fault that waited was the copy's alone, and it passed.
        if (waiting.what) {
            SayFailure("WriteBackupFile", path, waiting, nullptr, false);
            m_Unwritten.erase(path);
            Report("WriteBackupFile", path, "Written again");
        }
        return;
    }
    // Beside a main file that keeps the block, a fault of the folder's is the copy's alone
    // only if the main file takes its next write: said then (SettleCopyFault).
    if (!unkept && BackupFile_pf::IsFolderFault(failure.err)) m_CopyFault = failure;
    else SayFailure("WriteBackupFile", path, failure, nullptr, unkept);
}

void BackupFile::WriteFile(const char* keeper, bool unkept) {
    m_bWriteOk = false;
    if (!HasCache()) return;
    Failure failure;
    m_bWriteOk = Replace("WriteFile", m_Path, m_pData, m_Size, failure);
    if (!m_bWriteOk) SayFailure("WriteFile", m_Path, failure, keeper, unkept);
    SettleCopyFault(m_bWriteOk);
}

bool BackupFile::Mark(const char* step, Later why) {
    if (m_bMarked && m_MarkWhy == why) return true;
    const std::string name = MainName();
    // Words for whoever looks in the folder, and for the next read's line; only the mark's
    // being there decides which file is read.
    const std::string words = name + ".bak holds a later play than " + name + ", which could not be " +
                              (why == Later::Unread ? "read" : "written") + ".\n";
    Failure failure;
    if (Replace(step, MarkPath(), words.data(), static_cast<std::uint32_t>(words.size()), failure)) {
        m_bMarked = true;
        m_MarkWhy = why;
        return true;
    }
    // Without the mark the copy's play is not read over the main file: that save is unkept.
    // A mark there already keeps it, whatever its words say.
    SayFailure(step, MarkPath(), failure, nullptr, !m_bMarked);
    return m_bMarked;
}

void BackupFile::LookAtMark() {
    m_bMarked = BackupFile_pf::IsThere(MarkPath());
    m_MarkWhy = Later::Unknown;
    if (!m_bMarked) return;
    // A few words of ours at most; anything else there (no regular file, other words, an
    // older mark's) tells nothing of why.
    BackupFileFound found = BackupFileFound::Missing;
    std::string kind;
    SCOPEDMWFILE file(BackupFile_pf::OpenForRead(MarkPath(), found, kind).stream);
    if (found != BackupFileFound::Opened) return;
    char words[256];
    const std::string said(words, FileSystem::FileRead(words, 1, sizeof words, file));
    if (said.find(", which could not be read.") != std::string::npos) m_MarkWhy = Later::Unread;
    else if (said.find(", which could not be written.") != std::string::npos) m_MarkWhy = Later::Unwritten;
}

bool BackupFile::Unmark(const char* step) {
    if (!m_bMarked) return true;
    int err = 0;
    // Taken away only once the two files hold the same image: a mark that stays is harmless.
    if (!BackupFile_pf::Remove(MarkPath(), err)) {
        if (m_Unwritten.insert(MarkPath()).second)
            Report(step, MarkPath(), "Cannot remove (%s); both files hold the play", std::strerror(err));
        return false;
    }
    m_bMarked = false;
    m_MarkWhy = Later::Unknown;
    if (m_Unwritten.erase(MarkPath()) != 0) Report(step, MarkPath(), "Removed");
    return true;
}

bool BackupFile::Write() {
    if (!HasCache()) return false;
    // Said by the read that found it so: a write says nothing more.
    if (!Keeps()) return false;
    // Known to be in place already: nothing is written.
    if (!IsCacheDirty() && m_bCacheOnDisk) return true;
    // Without a read, only the mark tells whether the copy may be written over.
    if (!m_bReadDone) LookAtMark();
    // Both files' strays, whichever files this write reaches: the copy is not written
    // when it ranks above the main file or there is no main file to move there.
    ClearStrays("Write", false);

    m_bPrimaryReadOk = false;
    m_bWriteOk = false;
    m_bBackupWriteOk = false;
    m_bCacheOnDisk = false;
    // The main file, read whole just now, holds the block already: nothing is replaced.
    bool mainHolds = false;
    // The copy the next read takes over the main file holds the block.
    bool copyHolds = false;
    if (!m_bMainHeld) {
        std::string fault;
        switch (ReadImage(m_Path, m_Cache, &fault)) {
        case Found::Image:
            m_bPrimaryReadOk = true;
            m_bCacheOnDisk = true;
            mainHolds = !IsCacheDirty();
            // The copy keeps the image being replaced, unless the copy ranks above it: one
            // bad file must not cost the last good image. The copy is in place before the
            // main file is replaced, so that both are whole at every moment. A marked copy
            // is later than that image already, and is the one to keep.
            if (!mainHolds && !m_bMarked && !m_bCopyHeld && !CopyOutranksMain(copyHolds)) WriteBackupFile();
            break;
        case Found::Unreadable:
            // Not read now, so not written over: it may hold what this block lacks. A copy
            // this object read or wrote keeps the block instead, for the rest of its life.
            if (!m_bReadDone) {
                Report("Write", m_Path, "%s; not written over", fault.c_str());
                return false;
            }
            m_bMainHeld = true;
            Report("Write", m_Path, "%s; left as it is, saves go to the copy", fault.c_str());
            break;
        case Found::Fixed:
            // Come since the read, or met by a write with no read before it.
            m_bMainHeld = true;
            Report("Write", m_Path, "%s; left as it is, saves go to the copy", fault.c_str());
            break;
        case Found::NoImage:
            // Said by the read that met it, and at no save after.
            SayOnce("Read", m_Path, fault);
            break;
        case Found::None:
            break;
        }
    }
    if (m_bMainHeld) return WriteToCopy();
    if (m_bMarked) return WriteMarked(mainHolds);
    if (mainHolds) {
        // Kept as it is: a main file said to lack the play holds it after all.
        m_bWriteOk = true;
        SettleCopyFault(true);
        return true;
    }
    // Beside a copy that holds the block the save is kept whatever becomes of this write.
    WriteFile(copyHolds ? kCopyKeeps : nullptr, !copyHolds);
    if (!m_bWriteOk) {
        // Left as it was, most likely, but not known: the next save reads it again.
        m_bCacheOnDisk = false;
        return copyHolds;
    }
    CacheData();
    m_bCacheOnDisk = true;
    return true;
}

bool BackupFile::WriteToCopy() {
    // The copy takes the block first and is marked after: a mark never stands beside a
    // copy older than the main file. A copy written and not marked holds a play the next
    // read does not take over the main file, so the block is not kept until it is marked.
    CacheData();
    m_bCacheOnDisk = false;
    // A copy the read left as it is holds nothing later than the main file (a marked copy
    // that cannot be read leaves nothing written at all). With the main file left as it is
    // too, the copy is the one place for the block: it is written over, and once whole it
    // holds the play; a save that fails is said.
    m_bCopyHeld = false;
    WriteBackupFile(true);
    if (!m_bBackupWriteOk || !Mark("Write", Later::Unread)) return false;
    m_bCacheOnDisk = true;
    return true;
}

bool BackupFile::WriteMarked(bool mainHolds) {
    // The copy is the later file while the mark stands. It takes the block first, then the
    // main file does, and only then does the mark go: killed or failing between any two
    // steps, the files keep the mark true and the newest whole image is what a read takes.
    // The private copy is the block now, on disk nowhere until a write below succeeds.
    CacheData();
    m_bCacheOnDisk = false;
    // A main file that holds the block is as late as the copy: the mark may go with nothing
    // written. While it stays, the copy must hold the block too, or it is read instead.
    const bool unmarked = mainHolds && Unmark("Write");
    bool copyWritten = false;
    if (!unmarked && !m_bCopyHeld) {
        // A copy that took the block at a save the main file could not is not written again.
        m_bBackupWriteOk = CopyHoldsBlock();
        if (!m_bBackupWriteOk) {
            WriteBackupFile(true);
            if (!m_bBackupWriteOk) return false;
            copyWritten = true;
        }
    }
    if (mainHolds) {
        m_bWriteOk = true;
        SettleCopyFault(true);
    } else {
        WriteFile(m_bBackupWriteOk ? kCopyKeeps : nullptr, !m_bBackupWriteOk);
    }
    if (!m_bWriteOk) {
        // The copy's play is later now than a main file that was read and not written: the
        // next read's line says so.
        if (copyWritten) Mark("Write", Later::Unwritten);
        return m_bBackupWriteOk;
    }
    m_bCacheOnDisk = true;
    if (!unmarked) Unmark("Write");
    return true;
}

bool BackupFile::TakeMain(std::vector<unsigned char>& image, eImage state) {
    m_Cache.swap(image);
    m_bPrimaryReadOk = true;
    m_bCacheOnDisk = true;
    m_ReadState = state;
    if (m_Size) std::memcpy(m_pData, m_Cache.data(), m_Size);
    // The copy is refreshed from what was just read; the main file is only taken when
    // the copy does not rank above it.
    if (!m_bCopyHeld) WriteBackupFile();
    // A mark left beside a copy no later than this image: the two hold the same now.
    if (m_bBackupWriteOk) Unmark("Read");
    return true;
}

bool BackupFile::TakeCopy(std::vector<unsigned char>& image, eImage state) {
    m_Cache.swap(image);
    m_bBackupReadOk = true;
    m_ReadState = state;
    if (m_Size) std::memcpy(m_pData, m_Cache.data(), m_Size);
    // Rebuild the main file from the copy, unless it is left as it is: the copy then holds
    // what is read.
    if (m_bMainHeld) {
        m_bCacheOnDisk = true;
        return true;
    }
    WriteFile(kCopyKeeps);
    m_bCacheOnDisk = m_bWriteOk;
    // The two hold the same now.
    if (m_bWriteOk) Unmark("Read");
    return true;
}

bool BackupFile::Read() {
    m_bBackupReadOk = false;
    m_bPrimaryReadOk = false;
    m_ReadState = eUnusable;
    m_bMainHeld = false;
    m_bCopyHeld = false;
    m_bNothingKept = false;
    m_bFoundNeither = false;
    if (!HasCache()) return false;
    m_bReadDone = true;
    m_bCacheOnDisk = false;
    m_CopyFault = Failure();
    LookAtMark();
    // A start must not keep what killed saves left: the main file is written only when
    // the record changes, so its next write may be far off.
    ClearStrays("Read", true);

    std::vector<unsigned char> main;
    std::string mainFault;
    const Found mainFound = ReadImage(m_Path, main, &mainFault);
    m_bMainHeld = Held(mainFound);
    if (mainFound == Found::NoImage) SayOnce("Read", m_Path, mainFault);
    const eImage mainState = mainFound == Found::Image ? JudgeOnce(main, m_Path) : eUnusable;

    // The copy is judged without a word: what is said of it depends on what becomes of it.
    const std::string copyPath = m_Path + ".bak";
    std::vector<unsigned char> copy;
    std::string copyFault;
    bool copyJudged = false;
    Found copyFound = Found::None;
    const eImage copyState = LookAtCopy(copy, copyFault, copyJudged, copyFound);
    m_bCopyHeld = Held(copyFound);
    const std::string mainName = MainName();
    if (m_bMarked && copyFound == Found::Unreadable) {
        // The later play is in the copy: the main file's older one is not played and saved
        // over it, and the next read that can read the copy takes it.
        m_bNothingKept = true;
        if (m_bMainHeld) SayHeld(m_Path, mainFault, true);
        Report("Read", copyPath, "%s; left as it is, it holds a later play than %s", copyFault.c_str(),
               mainName.c_str());
        return false;
    }
    if (m_bMarked && copyState != eUnusable && copyState == mainState && copy != main) {
        const char* const why = m_MarkWhy == Later::Unread      ? ", which could not be read then"
                                : m_MarkWhy == Later::Unwritten ? ", which could not be written then"
                                                                : "";
        Report("Read", copyPath, "Holds a later play than %s%s; the copy is read", mainName.c_str(), why);
        return TakeCopy(copy, copyState);
    }
    if (copyState > mainState) {
        // Read in the main file's place, in the words its check gives any file.
        if (copyJudged && !copyFault.empty()) JudgeOnce(copy, copyPath);
        if (mainState == eUnsealed) Report("Read", m_Path, "The file is unsealed and the copy is whole; the copy is read");
        if (m_bMainHeld) SayHeld(m_Path, mainFault, true);
        return TakeCopy(copy, copyState);
    }
    if (mainState == eUnusable) {
        // Neither file is read. What could not be read may be the only record there is:
        // nothing is written until a read can read it.
        m_bNothingKept = mainFound == Found::Unreadable || copyFound == Found::Unreadable;
        m_bFoundNeither = mainFound == Found::None && copyFound == Found::None;
        if (m_bMainHeld) SayHeld(m_Path, mainFault, true);
        if (m_bCopyHeld) SayHeld(copyPath, copyFault, false);
        else if (copyJudged && !copyFault.empty()) JudgeOnce(copy, copyPath);
        else if (!copyFault.empty()) Report("Read", copyPath, "%s", copyFault.c_str());
        return false;
    }
    // The newer image when the two rank the same. A copy that was not whole is replaced
    // by it, and a parent or a tester must hear of that as of a damaged main file. So is
    // one that could not be read: without the mark it holds nothing later.
    const bool replaceCopy = copyFound == Found::Unreadable;
    if (replaceCopy) m_bCopyHeld = false;
    TakeMain(main, mainState);
    if (replaceCopy && !m_bBackupWriteOk) m_bCopyHeld = true;
    if (m_bCopyHeld) {
        SayHeld(copyPath, copyFault, false);
    } else if (!copyFault.empty()) {
        Report("Read", copyPath, "%s; %s %s", copyFault.c_str(),
               m_bBackupWriteOk ? "written again from" : "could not be written again from", mainName.c_str());
    }
    return true;
}

} // namespace mw
