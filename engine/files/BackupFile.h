#ifndef MW_BACKUPFILE_H
#define MW_BACKUPFILE_H

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/NoCopy.h"

namespace mw {

// Keeps one fixed-size block of the caller's memory safe on disk: the file at the path
// and a copy at path + ".bak" each hold exactly the block's bytes (a file of any other
// size is ignored). Both files are replaced crash-safely, the main file only when the
// block differs from what it is known to hold (what this object last read whole from it
// or wrote there): an image the main file holds is never written again, nor moved to the
// copy. Reading falls back to the copy and repairs the main file from it.
//
// A write first moves the old main image to the copy, then puts the block in the main
// file, each through a temporary file that is synced and renamed over its target: a
// process killed at any moment leaves a whole main file and a whole copy. What a killed
// writer leaves besides is its temporary: Read, and a Write that writes, first remove the
// temporaries of either file whose writer is gone (a write in progress in another process
// keeps its own), whether or not either file is written after; a stray that has to stay
// gets a line naming it. Read clears the mark's (below) too.
//
// An owner that can tell a whole image from a damaged one gives an image check, which
// ranks each image (eImage, best last). Then the better of the two files is read, the
// main file when they rank the same, and an image never replaces a copy that ranks above
// it, neither when a read refreshes the copy nor when a write moves the old main file
// there. Without a check every image of the right size is whole.
//
// A read that takes the main file writes the copy again from it. A copy that was there
// and not whole (of another size, unusable or damaged by the check; an unsealed one is
// only old) gets one line naming it, the fault and what was done:
// "BackupFile::Read: <fault>; written again from <main file's name> [<path>.bak]".
//
// Only a regular file, or a link to one, is opened: anything else at either name (a fifo,
// whose open would wait for good, a socket, a device, a folder) is "Not a regular file",
// unusable as a damaged image is. A replacement takes its name where it keeps no bytes (a
// fifo, a socket) or is a link.
//
// Nothing that could not be read and may hold a later image is written over, nor is what
// no replacement can take the place of: a file that is there but cannot be opened or read
// (no right to it, an I/O error, no descriptor left) is left as it is for the whole of the
// object's life from the read that met it (but for the copy below), and so is a folder or
// a device node at either name. The other file then keeps the block: the copy in the main
// file's place (which is what the next read takes), the main file without a copy. A read
// that meets such a file says so in one line naming it, the fault and where saves go
// ("<fault>; left as it is, saves go to the copy"); any write that keeps the block
// nowhere is said once for the play, whatever its cause (BackupFile_pf::SayPlayNotKept),
// and only then: a play is never said to be lost while a file holds it.
// A write that fails while the block is kept all the same (the copy beside a main file
// that holds the block, the main file beside a copy that holds it: "...; the copy keeps
// the play") has a line of its own, said once for each file until that file is written
// again, which is said too ("Written again"); so is a mark (below) that cannot be removed,
// until it is ("Removed"). The copy failing for a fault of the folder's (no room, no right)
// waits for the main file: said as the copy's own once the main file holds the block, and
// left to the play's line when the main file cannot take it either.
// When neither file could be read and one of them could not be opened or read,
// or neither can be written, nothing is written at all (Keeps() is false): what was not
// read may be the only record there is, and the next read that can read it takes it. A
// main file that a write after the read cannot read is left as it is from then on, said
// once, and the copy keeps the rest of the block's changes, a copy the read could neither
// read nor replace too (without the mark it holds nothing later).
//
// The copy keeping the block in the main file's place holds a later image than the main
// file, which a read could not tell from the older copy a write leaves. So once the copy
// is written so, a mark is put beside it, "<path>.bak.later": while it is there the copy
// is taken over a main file of the same rank that differs from it, and a copy that cannot
// be read leaves the block unread and unwritten (as when neither file can be read). Its
// words say why the main file lacks the copy's play, for the line of the read that takes
// the copy: it could not be read, or (once a save the copy took could not be put in the
// main file after it) it could not be written. The
// mark stands only where the copy is at least as late as the main file, and goes only
// once the main file holds what the copy holds: a write while it stands puts the block in
// the copy, then in the main file, then takes the mark away, and a read that writes the
// main file again from the copy takes it away after. So, killed or failing between any two
// steps, no mark means the main file is at least as late as the copy. Without the mark a
// copy that cannot be read is replaced from a main file a read took (by a rename: its
// bytes are never opened), and the block is in two files again.
class BackupFile : public NoCopy {
public:
    enum eImage {
        eUnusable = 0, // not the owner's at all: never read
        eDamaged = 1,  // the owner's, but damaged: read only when nothing better is there
        // Nothing found wrong, but without the seal a whole image carries (written before
        // the owner sealed its images): read only when no whole image is there.
        eUnsealed = 2,
        eWhole = 3,
    };
    // Judges an image of exactly the block's size; path names the file it came from.
    // Without words the check says what it finds wrong in a line of its own naming path;
    // with words it says nothing and leaves there the words of a fault (empty for none),
    // for a line that also tells what became of the file.
    typedef std::function<eImage(const unsigned char* image, const std::string& path, std::string* words)> ImageCheck;

    // The block stays the caller's and must outlive this object.
    BackupFile(const std::string& path, std::uint32_t size, void* data);
    virtual ~BackupFile();

    void SetImageCheck(ImageCheck check) { m_Check = std::move(check); }

    // True when the block was filled from the main file or from the copy (the better
    // ranked one, the main file first); otherwise the block is left exactly as it was.
    bool Read();
    // Writes when the block differs from what the main file holds; true when a file keeps
    // the block afterwards (the main file, or the copy when the main file cannot take it).
    bool Write();

    // The block differs from the private copy.
    bool IsCacheDirty() const;
    void CacheData();
    // The private copy to the ".bak" copy, crash-safely. With unkept, a failure leaves
    // the block unkept, and is said for the whole play whatever its cause; without, it is
    // the copy's own (a fault of the folder's waits for the main file's next write).
    void WriteBackupFile(bool unkept = false);
    // The block to the main file, crash-safely. A failure has the file's own line, with
    // keeper's words of what keeps the block all the same when given; with unkept, as for
    // the copy.
    void WriteFile(const char* keeper = nullptr, bool unkept = false);

    bool WriteOk() const { return m_bWriteOk; }
    bool BackupWriteOk() const { return m_bBackupWriteOk; }
    // Whether writes may keep the block in either file; false after a read that met a file
    // it could not read and read neither, or found neither name replaceable.
    bool Keeps() const { return !m_bNothingKept && !(m_bMainHeld && m_bCopyHeld); }
    bool PrimaryReadOk() const { return m_bPrimaryReadOk; }
    bool BackupReadOk() const { return m_bBackupReadOk; }
    // What the check made of the image the last successful Read took.
    eImage ReadImageState() const { return m_ReadState; }
    // Whether the last Read found neither file there at all (a record never saved, rather
    // than one it could not use).
    bool FoundNeither() const { return m_bFoundNeither; }
    const std::string& GetPath() const { return m_Path; }
    std::uint32_t GetSize() const { return m_Size; }

private:
    // What a read of one of the two names found.
    enum class Found {
        None,       // nothing there
        Image,      // a regular file of the block's size, read whole
        NoImage,    // there, but no image: another size, short, or what keeps no bytes
        Unreadable, // there, but it could not be opened or read
        Fixed,      // a folder or a device node
    };
    static bool Held(Found found) { return found == Found::Unreadable || found == Found::Fixed; }

    // Reads a whole file of exactly m_Size bytes into image; image is left alone unless the
    // result is Image. Why a file that is there gives no image goes in a line, or into
    // fault when one is given (a missing file has none).
    Found ReadImage(const std::string& path, std::vector<unsigned char>& image, std::string* fault = nullptr) const;
    eImage Judge(const std::vector<unsigned char>& image, const std::string& path, std::string* words = nullptr) const;
    // The same, the check's line said once for this object for each file and fault.
    eImage JudgeOnce(const std::vector<unsigned char>& image, const std::string& path) const;
    // The copy read and judged without a line; fault gets why it is not whole (empty when
    // it is, when it is only unsealed, or when there is none), and judged is set when the
    // copy was read, so that a fault is the check's rather than the read's.
    eImage LookAtCopy(std::vector<unsigned char>& copy, std::string& fault, bool& judged, Found& found) const;
    // The line of a file left as it is (Held), saying what keeps the block instead.
    void SayHeld(const std::string& path, const std::string& fault, bool isMain) const;
    // The block from an image just read; the files are put in step with it.
    bool TakeMain(std::vector<unsigned char>& image, eImage state);
    bool TakeCopy(std::vector<unsigned char>& image, eImage state);
    // The copy on disk ranks above the main file's image (the private copy): the copy
    // must stay, and the line says why. holdsBlock: that copy is the block's image.
    bool CopyOutranksMain(bool& holdsBlock) const;
    // The copy on disk, read whole now, is the block's image.
    bool CopyHoldsBlock() const;
    // Why a replacement failed: what failed ("Commit failed"; null when nothing did) and errno.
    struct Failure {
        const char* what = nullptr;
        int err = 0;
    };
    // Replaces the file at path with size bytes of data through a synced temporary that
    // is renamed over it; true when it is in place, else failure says why, for the caller
    // to say (what a failure means depends on what keeps the block). A file whose own line
    // was said is said to be written again; step names the caller.
    bool Replace(const char* step, const std::string& path, const void* data, std::uint32_t size,
                 Failure& failure) const;
    // A failed write's line. unkept: the write leaves the block kept nowhere, which the
    // player's folder says once for the play, whatever the cause. Otherwise the file's own
    // line, with keeper's words (what keeps the block all the same) when given.
    void SayFailure(const char* step, const std::string& path, const Failure& failure, const char* keeper,
                    bool unkept) const;
    // The copy's fault of the folder's that waited for the main file's write: the copy's
    // own line when the main file holds the block now; else the play's line stands for it.
    void SettleCopyFault(bool mainHolds);
    // A write that keeps the block in the copy, the main file being left as it is.
    bool WriteToCopy();
    // A write while the mark stands: the copy, the main file, then the mark taken away.
    // mainHolds: the main file was just read holding the block.
    bool WriteMarked(bool mainHolds);
    // Why the marked copy is later than the main file, as the mark's words say.
    enum class Later {
        Unknown,   // no words of ours, or none that could be read
        Unread,    // the main file could not be read
        Unwritten, // a save the copy took could not be put in the main file
    };
    // The mark that the copy holds the later image: its path, putting it there once the
    // copy holds it, with why (true when it is there, whether or not its words could be
    // put right), and taking it away (true when gone).
    std::string MarkPath() const { return m_Path + ".bak.later"; }
    bool Mark(const char* step, Later why);
    bool Unmark(const char* step);
    // Whether the mark is there, and why, as its words say.
    void LookAtMark();
    // The main file's name without its folder, as the lines and the mark's words give it.
    std::string MainName() const;
    // Removes the temporaries that killed writers of either file left, and with mark those
    // of the mark (a read's: the mark is written seldom, and its own replacement clears
    // them too); step names the caller in the line about each that has to stay, said once.
    void ClearStrays(const char* step, bool mark) const;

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
    // The private copy is known to be what keeps the block: the main file (or the marked
    // copy in its place) holds it, as this object last read it whole or wrote it; never
    // after a write that failed.
    bool m_bCacheOnDisk = false;
    ImageCheck m_Check;
    eImage m_ReadState = eUnusable;
    // Left as they are from the read that met them, or the write that found a folder or a
    // device node at the main file's name.
    bool m_bMainHeld = false;
    bool m_bCopyHeld = false;
    // The last read took neither file while one could not be read: nothing is written.
    bool m_bNothingKept = false;
    // The mark is there: the copy holds an image at least as late as the main file's.
    bool m_bMarked = false;
    Later m_MarkWhy = Later::Unknown;
    // The copy's last write failed for a fault of the folder's, not said yet.
    Failure m_CopyFault;
    // A read was made: what the copy holds is known.
    bool m_bReadDone = false;
    bool m_bFoundNeither = false;
    // The files whose own fault line was said, until each is written again (the mark: until
    // it is removed).
    mutable std::set<std::string> m_Unwritten;
    // Faults met again and again that are said once: the temporaries that had to stay and
    // a main file of no image, each with why.
    mutable std::set<std::string> m_SaidOnce;
    // The line of such a fault, unless said already.
    void SayOnce(const char* step, const std::string& path, const std::string& fault, const char* prefix = "") const;
};

} // namespace mw

#endif
