#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <linux/fs.h>
#include <random>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/BackupFile.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/SteppedChild.h"
#include "tests/support/TempDir.h"

namespace {

using mw::BackupFile;
using Bytes = std::vector<unsigned char>;
using testsupport::FileExists;
using testsupport::ReadFileBytes;

const std::uint32_t kSize = 600; // the save record's size

Bytes Image(unsigned char value, std::size_t size = kSize) { return Bytes(size, value); }

// Changes a block in place: the backup file keeps a pointer to its memory.
void Fill(Bytes& block, unsigned char value) { std::fill(block.begin(), block.end(), value); }

std::size_t CountEntries(const std::string& folder) {
    std::size_t n = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        (void)entry;
        ++n;
    }
    return n;
}

std::size_t OpenDescriptors() { return CountEntries("/proc/self/fd"); }

// A debug line holding what and naming the file, as "... [file]".
bool Said(const testsupport::DebugCapture& lines, const std::string& what, const std::string& file) {
    for (const std::string& line : lines.Lines())
        if (line.find(what) != std::string::npos && line.find("[" + file + "]") != std::string::npos) return true;
    return false;
}

class BackupFileTest : public ::testing::Test {
protected:
    std::string Main() const { return dir / "SaveGame.bin"; }
    std::string Bak() const { return Main() + ".bak"; }
    testsupport::TempDir dir;
    Bytes block = Image(0xEE);
};

TEST_F(BackupFileTest, ReadScenarios) {
    struct Case {
        const char* what;
        const Bytes* main;  // null: no file
        const Bytes* bak;
        bool result;
        unsigned char blockAfter;    // 0xEE: left as the caller had it
        unsigned char mainAfter;     // 0: as before
        unsigned char bakAfter;
        bool primary;
    };
    const Bytes a = Image(0xA1), b = Image(0xB2), shortImage = Image(0xC3, kSize - 1),
                longImage = Image(0xD4, kSize + 1), empty;
    const Case cases[] = {
        {"main good, no copy", &a, nullptr, true, 0xA1, 0, 0xA1, true},
        {"main good, copy refreshed", &a, &b, true, 0xA1, 0, 0xA1, true},
        {"main short, copy good", &shortImage, &b, true, 0xB2, 0xB2, 0, false},
        {"main one byte long, copy good", &longImage, &b, true, 0xB2, 0xB2, 0, false},
        {"main empty, copy good", &empty, &b, true, 0xB2, 0xB2, 0, false},
        {"main missing, copy good", nullptr, &b, true, 0xB2, 0xB2, 0, false},
        {"both bad", &shortImage, &longImage, false, 0xEE, 0, 0, false},
        {"main bad, no copy", &longImage, nullptr, false, 0xEE, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Main());
        std::filesystem::remove(Bak());
        if (c.main) dir.Write("SaveGame.bin", *c.main);
        if (c.bak) dir.Write("SaveGame.bin.bak", *c.bak);
        Fill(block, 0xEE);
        BackupFile file(Main(), kSize, block.data());
        EXPECT_EQ(c.result, file.Read());
        EXPECT_EQ(Image(c.blockAfter), block);
        EXPECT_EQ(c.primary, file.PrimaryReadOk());
        EXPECT_EQ(c.result && !c.primary, file.BackupReadOk());
        EXPECT_EQ(c.mainAfter ? Image(c.mainAfter) : (c.main ? *c.main : Bytes()), ReadFileBytes(Main()));
        EXPECT_EQ(c.bakAfter ? Image(c.bakAfter) : (c.bak ? *c.bak : Bytes()), ReadFileBytes(Bak()));
    }
}

// An owner's check: byte 0 of an image says what it is ('W' whole, 'N' unsealed, 'D'
// damaged, anything else not the owner's); the other bytes tell the images apart. Asked
// for its words, it names the fault of a damaged image and of one not the owner's.
BackupFile::eImage StateOf(const unsigned char* image, const std::string&, std::string* words) {
    switch (image[0]) {
    case 'W': return BackupFile::eWhole;
    case 'N': return BackupFile::eUnsealed;
    case 'D':
        if (words) *words = "Fails the check";
        return BackupFile::eDamaged;
    default:
        if (words) *words = "Not the owner's";
        return BackupFile::eUnusable;
    }
}

Bytes Judged(char state, unsigned char tag) {
    Bytes image = Image(tag);
    image[0] = static_cast<unsigned char>(state);
    return image;
}

// With a check, a whole image is read before an unsealed one, an unsealed one before a
// damaged one, the main file before the copy of the same rank, and an image the owner
// does not know never; what was read is put on both files, so a main file never replaces
// a copy that ranks above it.
TEST_F(BackupFileTest, WithACheckReadTakesTheBestImage) {
    struct Case {
        char main, bak; // 'W', 'N', 'D', 'U' as the check judges; '-' no file; 'S' one byte short
        char taken;     // 'M' main, 'B' copy, '-' nothing
        BackupFile::eImage state;
        char mainAfter, bakAfter; // 'M', 'B', '-' (no file)
    };
    const Case cases[] = {
        {'W', 'W', 'M', BackupFile::eWhole, 'M', 'M'},   {'W', 'D', 'M', BackupFile::eWhole, 'M', 'M'},
        {'D', 'W', 'B', BackupFile::eWhole, 'B', 'B'},   {'U', 'W', 'B', BackupFile::eWhole, 'B', 'B'},
        {'S', 'W', 'B', BackupFile::eWhole, 'B', 'B'},   {'D', 'D', 'M', BackupFile::eDamaged, 'M', 'M'},
        {'D', 'U', 'M', BackupFile::eDamaged, 'M', 'M'}, {'D', '-', 'M', BackupFile::eDamaged, 'M', 'M'},
        {'U', 'D', 'B', BackupFile::eDamaged, 'B', 'B'}, {'-', 'D', 'B', BackupFile::eDamaged, 'B', 'B'},
        {'U', 'U', '-', BackupFile::eUnusable, 'M', 'B'}, {'U', '-', '-', BackupFile::eUnusable, 'M', '-'},
        {'N', 'W', 'B', BackupFile::eWhole, 'B', 'B'},   {'W', 'N', 'M', BackupFile::eWhole, 'M', 'M'},
        {'N', 'N', 'M', BackupFile::eUnsealed, 'M', 'M'}, {'N', 'D', 'M', BackupFile::eUnsealed, 'M', 'M'},
        {'N', '-', 'M', BackupFile::eUnsealed, 'M', 'M'}, {'D', 'N', 'B', BackupFile::eUnsealed, 'B', 'B'},
        {'U', 'N', 'B', BackupFile::eUnsealed, 'B', 'B'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", copy " << c.bak);
        std::filesystem::remove(Main());
        std::filesystem::remove(Bak());
        Bytes main = Judged(c.main, 0xA1), bak = Judged(c.bak, 0xB2);
        if (c.main == 'S') main.pop_back();
        if (c.main != '-') dir.Write("SaveGame.bin", main);
        if (c.bak != '-') dir.Write("SaveGame.bin.bak", bak);
        const auto bytesOf = [&](char which) { return which == 'M' ? main : which == 'B' ? bak : Bytes(); };
        Fill(block, 0xEE);
        BackupFile file(Main(), kSize, block.data());
        file.SetImageCheck(StateOf);
        testsupport::DebugCapture lines;
        EXPECT_EQ(c.taken != '-', file.Read());
        EXPECT_EQ(c.main == 'N' && c.taken == 'B',
                  lines.Contains("BackupFile::Read: The file is unsealed and the copy is whole; the copy is read [" +
                                 Main() + "]"));
        EXPECT_EQ(c.taken == '-' ? Image(0xEE) : bytesOf(c.taken), block);
        EXPECT_EQ(c.taken == 'M', file.PrimaryReadOk());
        EXPECT_EQ(c.taken == 'B', file.BackupReadOk());
        EXPECT_EQ(c.state, file.ReadImageState());
        EXPECT_EQ(bytesOf(c.mainAfter), ReadFileBytes(Main()));
        EXPECT_EQ(bytesOf(c.bakAfter), ReadFileBytes(Bak()));
    }
}

// A read that takes the main file writes the copy again from it; a copy that was there and
// not whole gets one line naming it, its fault and what became of it. An unsealed copy is
// an old one, not a damaged one, and a copy read in the main file's place is no copy
// written again.
TEST_F(BackupFileTest, ACopyNotWholeThatAReadWritesAgainIsNamedWithItsFault) {
    struct Case {
        char main, bak; // as the check judges; '-' no file; 'S' one byte short; 'F' a folder
        const char* line; // ending in " [<copy>]"; null: nothing said of the copy
    } cases[] = {
        {'W', 'D', "BackupFile::Read: Fails the check; written again from SaveGame.bin"},
        {'W', 'U', "BackupFile::Read: Not the owner's; written again from SaveGame.bin"},
        {'W', 'S', "BackupFile::Read: File has 599 bytes, expected 600; written again from SaveGame.bin"},
        {'D', 'D', "BackupFile::Read: Fails the check; written again from SaveGame.bin"},
        {'N', 'U', "BackupFile::Read: Not the owner's; written again from SaveGame.bin"},
        // A folder is no copy to write again: it stays, and the main file goes on alone.
        {'W', 'F', "BackupFile::Read: Not a regular file (a folder); left as it is, saves go on without a copy"},
        {'W', 'N', nullptr}, {'W', 'W', nullptr}, {'W', '-', nullptr}, {'U', 'D', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", copy " << c.bak);
        std::filesystem::remove(Main());
        std::filesystem::remove_all(Bak());
        const Bytes main = Judged(c.main, 0xA1);
        Bytes bak = Judged(c.bak == 'S' ? 'D' : c.bak, 0xB2);
        if (c.bak == 'S') bak.pop_back();
        dir.Write("SaveGame.bin", main);
        if (c.bak == 'F') std::filesystem::create_directory(Bak());
        else if (c.bak != '-') dir.Write("SaveGame.bin.bak", bak);
        BackupFile file(Main(), kSize, block.data());
        file.SetImageCheck(StateOf);
        testsupport::DebugCapture lines;
        ASSERT_TRUE(file.Read());
        EXPECT_EQ(c.line != nullptr && c.bak != 'F', lines.Contains("written again"))
            << testing::PrintToString(lines.Lines());
        if (c.line) {
            EXPECT_TRUE(lines.Contains(std::string(c.line) + " [" + Bak() + "]")) << testing::PrintToString(lines.Lines());
        }
        if (c.main == 'U') continue; // the copy was read, and put in the main file's place
        EXPECT_EQ(main, ReadFileBytes(Main())) << "the main file read is left as it was";
        if (c.bak != 'F') {
            EXPECT_EQ(main, ReadFileBytes(Bak()));
        }
    }
}

// A write moves the main file's image to the copy unless the copy ranks above it.
TEST_F(BackupFileTest, WithACheckWriteNeverMovesAFailingImageOverAWholeCopy) {
    const char* const fails = "BackupFile::Write: The file fails its check; the copy is kept";
    const char* const unsealed = "BackupFile::Write: The file is unsealed and the copy is whole; the copy is kept";
    struct Case {
        char main, bak;
        const char* kept; // the copy stays as it was, with this line; null: replaced
    } cases[] = {
        {'W', 'W', nullptr}, {'W', 'D', nullptr}, {'D', 'D', nullptr}, {'D', '-', nullptr}, {'U', 'U', nullptr},
        {'D', 'W', fails},   {'U', 'W', fails},   {'D', 'N', fails},   {'N', 'W', unsealed},
        {'N', 'N', nullptr}, {'N', 'D', nullptr}, {'W', 'N', nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", copy " << c.bak);
        std::filesystem::remove(Bak());
        const Bytes main = Judged(c.main, 0xA1), bak = Judged(c.bak, 0xB2);
        dir.Write("SaveGame.bin", main);
        if (c.bak != '-') dir.Write("SaveGame.bin.bak", bak);
        block = Judged('W', 0xC3);
        BackupFile file(Main(), kSize, block.data());
        file.SetImageCheck(StateOf);
        testsupport::DebugCapture lines;
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(block, ReadFileBytes(Main()));
        EXPECT_EQ(c.kept ? bak : main, ReadFileBytes(Bak()));
        EXPECT_EQ(c.kept != nullptr, lines.Contains("the copy is kept"));
        EXPECT_TRUE(c.kept == nullptr || lines.Contains(std::string(c.kept) + " [" + Main() + "]")) << c.kept;
    }
}

TEST_F(BackupFileTest, NeitherFileExists) {
    BackupFile file(Main(), kSize, block.data());
    EXPECT_FALSE(file.Read());
    EXPECT_EQ(Image(0xEE), block);
    EXPECT_FALSE(FileExists(Main()));
    EXPECT_FALSE(FileExists(Bak()));
}

// What is no regular file at either name is never opened (a fifo's open would wait for
// good): it is read as a damaged file is, named in a line, and the whole file beside it is
// read and written in its place where a replacement may take the name (a fifo, a socket,
// a link). A folder or a device node stays, said once as the read meets it, and the other
// file keeps every save after: the copy in the main file's place, which is what the next
// read takes, or the main file without a copy.
TEST_F(BackupFileTest, WhatIsNoRegularFileIsReadAsUnusableAndNeverOpened) {
    const Bytes whole = Image(0xA1), changed = Image(0xC3), later = Image(0xD4);
    for (const bool atMain : {true, false}) {
        for (const testsupport::NotRegular kind : testsupport::kNotRegularKinds) {
            SCOPED_TRACE(testing::Message() << testsupport::Describe(kind) << " at " << (atMain ? "the main file" : "the copy"));
            for (const std::string& name : {Main(), Bak(), Main() + ".fifo", Bak() + ".fifo"})
                std::filesystem::remove_all(name);
            const std::string there = atMain ? Main() : Bak();
            dir.Write(atMain ? "SaveGame.bin.bak" : "SaveGame.bin", whole);
            testsupport::NotRegularFile made(kind, there);
            if (!made.Made()) {
                ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << made.Fault();
                continue; // making a device node takes a right this test may not have
            }
            const bool folder = kind == testsupport::NotRegular::Folder;
            const bool replaced = !folder && kind != testsupport::NotRegular::DeviceNode;
            const std::string stays = std::string("BackupFile::Read: Not a regular file (") +
                                      (folder ? "a folder" : "a character device") + "); left as it is, " +
                                      (atMain ? "saves go to the copy" : "saves go on without a copy");
            Fill(block, 0xEE);
            BackupFile file(Main(), kSize, block.data());
            testsupport::DebugCapture lines;
            ASSERT_TRUE(file.Read());
            EXPECT_EQ(whole, block);
            EXPECT_EQ(!atMain, file.PrimaryReadOk());
            if (replaced) {
                EXPECT_TRUE(Said(lines, atMain ? std::string("BackupFile::Read: Not a regular file")
                                               : "BackupFile::Read: Not a regular file; written again from SaveGame.bin",
                                 there));
                EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(there)));
                EXPECT_EQ(whole, ReadFileBytes(there));
            } else {
                EXPECT_TRUE(Said(lines, stays, there)) << testing::PrintToString(lines.Lines());
                EXPECT_TRUE(made.StillThere());
            }

            // Two saves after it: each is kept, in the file that can keep it, with no line.
            lines.Clear();
            const std::string keeper = !replaced && atMain ? Bak() : Main();
            for (const Bytes* save : {&changed, &later}) {
                std::copy(save->begin(), save->end(), block.begin());
                EXPECT_TRUE(file.Write());
                EXPECT_EQ(*save, ReadFileBytes(keeper));
            }
            EXPECT_TRUE(lines.Lines().empty()) << testing::PrintToString(lines.Lines());
            if (replaced || atMain) {
                // The copy keeps the image a save replaced, or every save itself.
                EXPECT_EQ(replaced ? changed : later, ReadFileBytes(Bak()));
            }
            if (!replaced) {
                EXPECT_TRUE(made.StillThere());
                // The next read takes what the saves kept.
                Fill(block, 0xEE);
                BackupFile next(Main(), kSize, block.data());
                ASSERT_TRUE(next.Read());
                EXPECT_EQ(later, block);
            }
            EXPECT_EQ(0u, made.Readers()) << "the fifo was opened";
        }
    }
}

// A folder that comes at the main file's name during the play, beside a copy the read left
// as it is (a folder too): no file can keep a save, and that is said once, never dropped
// without a word.
TEST_F(BackupFileTest, NoFileLeftToKeepASaveIsSaidOnce) {
    dir.Write("SaveGame.bin", Image(0xA1));
    std::filesystem::create_directory(Bak());
    BackupFile file(Main(), kSize, block.data());
    ASSERT_TRUE(file.Read());
    std::filesystem::remove(Main());
    std::filesystem::create_directory(Main());
    testsupport::DebugCapture lines;
    for (unsigned char save : {0xC3, 0xC4}) {
        Fill(block, save);
        EXPECT_FALSE(file.Write());
    }
    EXPECT_EQ((std::vector<std::string>{"BackupFile::Write: Not a regular file (a folder); left as it is, saves go to "
                                        "the copy [" + Main() + "]",
                                        "PlayerFolder: The game cannot save in this folder (Is a directory); this "
                                        "play will not be kept [" + dir.Path() + "]"}),
              lines.Lines());
    EXPECT_TRUE(std::filesystem::is_directory(Main()));
    EXPECT_TRUE(std::filesystem::is_directory(Bak()));
}

// A name that is there but cannot be opened (here a link that leads to itself, which no
// open gets past, as no right to a file or an I/O error stops it) is never written over:
// the other file keeps the saves, or, when neither was read, nothing is written until a
// read can read it. A write that meets one unread says so and writes nothing.
TEST_F(BackupFileTest, WhatCannotBeReadIsNeverWrittenOver) {
    const Bytes whole = Image(0xA1), changed = Image(0xC3);
    const char* const loop = "Cannot read (Too many levels of symbolic links)";
    const struct Case {
        char main, copy;      // 'W' whole, 'L' a link to itself, '-' nothing
        const char* mainLine; // after the fault, naming the main file; null: none
        const char* copyLine;
        char keeper; // 'M' main, 'B' copy, '-' nothing written
    } cases[] = {
        {'L', 'W', "; left as it is, saves go to the copy", nullptr, 'B'},
        // Without the mark the copy holds nothing later than the main file: replaced.
        {'W', 'L', nullptr, "; written again from SaveGame.bin", 'M'},
        {'L', 'L', "; left as it is", "; left as it is", '-'},
        // Nothing read: the record may be the one that could not be.
        {'L', '-', "; left as it is", nullptr, '-'},
        {'-', 'L', nullptr, "; left as it is", '-'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "main " << c.main << ", copy " << c.copy);
        // With the mark a copy keeping the play leaves.
        for (const std::string& name : {Main(), Bak(), Main() + ".bak.later"}) std::filesystem::remove(name);
        for (const bool isMain : {true, false}) {
            const std::string name = isMain ? Main() : Bak();
            const char state = isMain ? c.main : c.copy;
            if (state == 'L') std::filesystem::create_symlink(name, name);
            if (state == 'W') dir.Write(isMain ? "SaveGame.bin" : "SaveGame.bin.bak", whole);
        }
        Fill(block, 0xEE);
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        EXPECT_EQ(c.keeper != '-', file.Read());
        EXPECT_EQ(c.keeper != '-', file.Keeps());
        const std::string fault = std::string("BackupFile::Read: ") + loop;
        EXPECT_EQ(c.mainLine != nullptr, Said(lines, fault + (c.mainLine ? c.mainLine : ""), Main()))
            << testing::PrintToString(lines.Lines());
        EXPECT_EQ(c.copyLine != nullptr, Said(lines, fault + (c.copyLine ? c.copyLine : ""), Bak()))
            << testing::PrintToString(lines.Lines());

        lines.Clear();
        Fill(block, 0xC3);
        EXPECT_EQ(c.keeper != '-', file.Write());
        EXPECT_TRUE(lines.Lines().empty()) << "said at the read: " << lines.Lines().front();
        for (const bool isMain : {true, false}) {
            const std::string name = isMain ? Main() : Bak();
            const char state = isMain ? c.main : c.copy;
            if (state == 'L' && !isMain && c.keeper == 'M') {
                EXPECT_EQ(whole, ReadFileBytes(name)) << name << " was not replaced";
            } else if (state == 'L') {
                EXPECT_TRUE(std::filesystem::is_symlink(name)) << name << " was written over";
            } else if (c.keeper == (isMain ? 'M' : 'B')) {
                EXPECT_EQ(changed, ReadFileBytes(name)) << name;
            } else if (state == 'W') {
                EXPECT_EQ(whole, ReadFileBytes(name)) << name;
            } else {
                EXPECT_FALSE(FileExists(name)) << name;
            }
        }
    }

    // A write with no read before it looks at the main file itself.
    for (const std::string& name : {Main(), Bak()}) std::filesystem::remove(name);
    std::filesystem::create_symlink(Main(), Main());
    BackupFile file(Main(), kSize, block.data());
    testsupport::DebugCapture lines;
    EXPECT_FALSE(file.Write());
    EXPECT_TRUE(Said(lines, std::string("BackupFile::Write: ") + loop + "; not written over", Main()));
    EXPECT_TRUE(std::filesystem::is_symlink(Main()));
    EXPECT_FALSE(FileExists(Bak()));
}

// The copy that kept the block while the main file could not be read (from the read on,
// or from a write after it) holds the later image: marked so, it is read over the older
// main file once that can be read again, and while it cannot itself be read nothing is
// played over it.
TEST_F(BackupFileTest, TheCopyThatKeptTheBlockIsReadOverTheOlderMainFile) {
    const Bytes older = Image(0xA0), main = Image(0xA1), later = Image(0xC3), latest = Image(0xC4);
    const std::string mark = Main() + ".bak.later";
    const std::string fault = "Cannot read (Too many levels of symbolic links)";
    for (const bool fromTheRead : {true, false}) {
        SCOPED_TRACE(fromTheRead ? "not read from the read on" : "not read from a write on");
        for (const std::string& name : {Main(), Bak(), mark}) std::filesystem::remove(name);
        dir.Write("SaveGame.bin", main);
        dir.Write("SaveGame.bin.bak", older);
        if (fromTheRead) {
            std::filesystem::remove(Main());
            std::filesystem::create_symlink(Main(), Main());
        }
        {
            BackupFile file(Main(), kSize, block.data());
            testsupport::DebugCapture lines;
            ASSERT_TRUE(file.Read());
            EXPECT_EQ(fromTheRead ? older : main, block);
            if (!fromTheRead) {
                std::filesystem::remove(Main());
                std::filesystem::create_symlink(Main(), Main());
            }
            lines.Clear();
            Fill(block, 0xC3);
            EXPECT_TRUE(file.Write());
            Fill(block, 0xC4);
            EXPECT_TRUE(file.Write());
            // Said once, by the write that met it (or by the read, above).
            const std::vector<std::string> said =
                fromTheRead ? std::vector<std::string>{}
                            : std::vector<std::string>{"BackupFile::Write: " + fault +
                                                       "; left as it is, saves go to the copy [" + Main() + "]"};
            EXPECT_EQ(said, lines.Lines());
            EXPECT_EQ(latest, ReadFileBytes(Bak()));
            EXPECT_TRUE(FileExists(mark));
        }

        // The main file back, an older image than the copy's; the copy cannot be read now.
        std::filesystem::remove(Main());
        dir.Write("SaveGame.bin", main);
        std::filesystem::rename(Bak(), dir / "kept");
        std::filesystem::create_symlink(Bak(), Bak());
        {
            BackupFile file(Main(), kSize, block.data());
            testsupport::DebugCapture lines;
            Fill(block, 0xEE);
            EXPECT_FALSE(file.Read());
            EXPECT_FALSE(file.Keeps());
            EXPECT_TRUE(Said(lines, fault + "; left as it is, it holds a later play than SaveGame.bin", Bak()))
                << testing::PrintToString(lines.Lines());
            Fill(block, 0xC5);
            EXPECT_FALSE(file.Write());
            EXPECT_EQ(main, ReadFileBytes(Main()));
            EXPECT_TRUE(std::filesystem::is_symlink(Bak()));
        }

        // Both back: the copy's later image is played on, and both files hold it.
        std::filesystem::remove(Bak());
        std::filesystem::rename(dir / "kept", Bak());
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        ASSERT_TRUE(file.Read());
        EXPECT_TRUE(file.BackupReadOk());
        EXPECT_EQ(latest, block);
        EXPECT_TRUE(Said(lines, "Holds a later play than SaveGame.bin, which could not be read then; the copy is read",
                         Bak()))
            << testing::PrintToString(lines.Lines());
        EXPECT_EQ(latest, ReadFileBytes(Main()));
        EXPECT_FALSE(FileExists(mark));
        // And the main file is the later one again from the next write on.
        Fill(block, 0xC6);
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(Image(0xC6), ReadFileBytes(Main()));
        EXPECT_EQ(latest, ReadFileBytes(Bak()));
    }
}

// While it lives, a file of more than 100 bytes cannot be written, for real (the file size
// limit): the block's images fail in the write or when committed, and the mark's few words
// fit. A disk with room for a small file and none for an image.
class NoRoomForAnImage {
public:
    NoRoomForAnImage() {
        getrlimit(RLIMIT_FSIZE, &m_Saved);
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_Saved;
        small.rlim_cur = 100;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~NoRoomForAnImage() {
        setrlimit(RLIMIT_FSIZE, &m_Saved);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    NoRoomForAnImage(const NoRoomForAnImage&) = delete;
    NoRoomForAnImage& operator=(const NoRoomForAnImage&) = delete;

private:
    struct rlimit m_Saved;
    void (*m_OldHandler)(int);
};

// The main file put aside where a read cannot read it (a link to itself), and back.
void PutMainAside(const std::string& main) {
    std::filesystem::remove(main);
    std::filesystem::create_symlink(main, main);
}

// The mark stands only beside a copy at least as late as the main file, whichever write
// fails: a copy that cannot take the play the main file cannot is never marked, and while
// the mark stands it goes only once the main file holds what the copy holds. The next read
// that can read both plays on from the newest image a write kept.
TEST_F(BackupFileTest, AMarkStandsOnlyBesideACopyAtLeastAsLateAsTheMainFile) {
    const Bytes older = Image(0xA0), main = Image(0xA1), later = Image(0xC3), latest = Image(0xC4);
    const std::string mark = Main() + ".bak.later";
    // A mark of other words than the writer's tells nothing of why.
    const std::string laterLine = "Holds a later play than SaveGame.bin; the copy is read";

    // The copy cannot take the play the main file cannot: a play kept nowhere, said once
    // with its cause, though no fault of the folder's.
    dir.Write("SaveGame.bin.bak", older);
    PutMainAside(Main());
    {
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        ASSERT_TRUE(file.Read());
        EXPECT_EQ(older, block);
        NoRoomForAnImage full;
        Fill(block, 0xC3);
        EXPECT_FALSE(file.Write());
        Fill(block, 0xC4);
        EXPECT_FALSE(file.Write());
        EXPECT_FALSE(FileExists(mark)) << "a mark stands beside a copy older than the main file";
        EXPECT_EQ(older, ReadFileBytes(Bak()));
        std::vector<std::string> unkept;
        for (const std::string& line : lines.Lines())
            if (line.find("will not be kept") != std::string::npos) unkept.push_back(line);
        EXPECT_EQ(std::vector<std::string>{"PlayerFolder: The game cannot save in this folder (File too large); this "
                                           "play will not be kept [" + dir.Path() + "]"},
                  unkept)
            << testing::PrintToString(lines.Lines());
    }
    std::filesystem::remove(Main());
    dir.Write("SaveGame.bin", main);
    {
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        ASSERT_TRUE(file.Read());
        EXPECT_EQ(main, block) << "an older copy was played over the main file";
        EXPECT_FALSE(Said(lines, "Holds a later play", Bak())) << testing::PrintToString(lines.Lines());
        EXPECT_EQ(main, ReadFileBytes(Bak()));
    }

    // The main file cannot take the play the marked copy holds.
    dir.Write("SaveGame.bin.bak", later);
    dir.Write("SaveGame.bin.bak.later", "marked\n");
    {
        BackupFile file(Main(), kSize, block.data());
        {
            NoRoomForAnImage full;
            ASSERT_TRUE(file.Read());
            EXPECT_EQ(later, block);
            Fill(block, 0xC4);
            EXPECT_FALSE(file.Write());
            EXPECT_FALSE(file.Write());
        }
        EXPECT_TRUE(FileExists(mark)) << "the mark went while the main file held an older image";
        EXPECT_EQ(main, ReadFileBytes(Main()));
        EXPECT_EQ(later, ReadFileBytes(Bak()));
    }
    {
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        Fill(block, 0xEE);
        ASSERT_TRUE(file.Read());
        EXPECT_EQ(later, block);
        EXPECT_TRUE(Said(lines, laterLine, Bak())) << testing::PrintToString(lines.Lines());
        // With room again, the next write puts the play in both and takes the mark away.
        Fill(block, 0xC4);
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(latest, ReadFileBytes(Main()));
        EXPECT_FALSE(FileExists(mark));
    }
}

// A mark that cannot be removed (here a folder, which no unlink takes, as a failing card
// refuses one) stands where both files hold the play: said once, not at every save, and
// said again when it goes.
TEST_F(BackupFileTest, AMarkThatCannotBeRemovedIsSaidOnceUntilItGoes) {
    const std::string mark = Main() + ".bak.later";
    dir.Write("SaveGame.bin", Image(0xA1));
    dir.Write("SaveGame.bin.bak", Image(0xA1));
    dir.Write("SaveGame.bin.bak.later/held", "a folder no unlink removes\n");
    BackupFile file(Main(), kSize, block.data());
    testsupport::DebugCapture lines;
    ASSERT_TRUE(file.Read());
    for (unsigned char save : {0xC3, 0xC4, 0xC5}) {
        Fill(block, save);
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(block, ReadFileBytes(Main()));
        EXPECT_EQ(block, ReadFileBytes(Bak()));
    }
    std::filesystem::remove_all(mark);
    Fill(block, 0xC6);
    EXPECT_TRUE(file.Write());
    EXPECT_EQ((std::vector<std::string>{"BackupFile::Read: Cannot remove (Is a directory); both files hold the play [" +
                                            mark + "]",
                                        "BackupFile::Write: Removed [" + mark + "]"}),
              lines.Lines());
}

// The main file cannot take the block beside the copy a read took over it (the main file
// fails the check): the copy keeps the play, which the main file's line says once, and no
// save is said not to be kept while the copy holds it.
TEST_F(BackupFileTest, AMainFileThatCannotBeWrittenBesideTheCopyReadOverItLeavesThePlayToTheCopy) {
    dir.Write("SaveGame.bin", Judged('D', 0xA1));
    dir.Write("SaveGame.bin.bak", Judged('W', 0xB2));
    BackupFile file(Main(), kSize, block.data());
    file.SetImageCheck(StateOf);
    testsupport::DebugCapture lines;
    {
        NoRoomForAnImage full;
        ASSERT_TRUE(file.Read());
        EXPECT_TRUE(file.BackupReadOk());
        EXPECT_TRUE(file.Write());
        EXPECT_TRUE(file.Write());
    }
    EXPECT_EQ(Judged('D', 0xA1), ReadFileBytes(Main()));
    EXPECT_EQ(Judged('W', 0xB2), ReadFileBytes(Bak()));
    std::vector<std::string> unkept, written;
    for (const std::string& line : lines.Lines()) {
        if (line.find("will not be kept") != std::string::npos) unkept.push_back(line);
        if (line.find("BackupFile::WriteFile") != std::string::npos) written.push_back(line);
    }
    EXPECT_TRUE(unkept.empty()) << testing::PrintToString(lines.Lines());
    EXPECT_EQ(std::vector<std::string>{"BackupFile::WriteFile: Commit failed (File too large); the copy keeps the "
                                       "play [" + Main() + "]"},
              written);
}

// A writer killed at any step of the writes that go through the mark (those that leave the
// play to the copy while the main file cannot be read, and those while the mark stands)
// leaves the next read the newest image one of its writes kept, or the one under way.
TEST_F(BackupFileTest, AWriteThroughTheMarkKilledAtAnyStepLeavesTheNewestKeptImage) {
    const Bytes older = Image(0xA0), main = Image(0xA1), later = Image(0xC3);
    const Bytes written[] = {Image(0x11), Image(0x12)};
    const std::string mark = Main() + ".bak.later";
    const struct Case {
        const char* what;
        bool markedAtStart; // else the main file cannot be read while the child plays
        const Bytes* kept;  // the newest image kept before the child's first write
    } cases[] = {
        {"the copy keeps the play the main file cannot", false, &main},
        {"the main file written while the mark stands", true, &later},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto start = [&] {
            for (const std::string& name : {Main(), Bak(), mark}) std::filesystem::remove(name);
            if (c.markedAtStart) {
                dir.Write("SaveGame.bin", main);
                dir.Write("SaveGame.bin.bak", later);
                dir.Write("SaveGame.bin.bak.later", "marked\n");
            } else {
                PutMainAside(Main());
                dir.Write("SaveGame.bin.bak", older);
            }
        };
        // Each write the child finished goes down the pipe once it returns.
        int done[2] = {-1, -1};
        const auto child = [&] {
            close(done[0]);
            BackupFile file(Main(), kSize, block.data());
            if (c.markedAtStart) {
                // The start cannot write the main file again from the copy: the mark stays.
                NoRoomForAnImage full;
                if (!file.Read()) _exit(2);
            } else if (!file.Read()) {
                _exit(2);
            }
            testsupport::StepsStartHere();
            for (unsigned k = 1; k <= 2; ++k) {
                std::copy(written[k - 1].begin(), written[k - 1].end(), block.begin());
                if (!file.Write()) _exit(3);
                if (write(done[1], &k, sizeof k) != sizeof k) _exit(4);
            }
        };
        const auto run = [&](const std::function<bool(testsupport::FolderChanges&)>& killAt, unsigned& finished) {
            start();
            EXPECT_EQ(0, pipe(done));
            testsupport::FolderChanges folder(dir.Path());
            const testsupport::SteppedRun r = testsupport::RunSteppedChild(child, [&](unsigned) { return killAt(folder); });
            close(done[1]);
            finished = 0;
            for (unsigned k = 0; read(done[0], &k, sizeof k) == sizeof k;) finished = k;
            close(done[0]);
            return std::make_pair(r, folder.Count());
        };
        unsigned finished = 0;
        const auto watched = run(
            [](testsupport::FolderChanges& folder) {
                folder.Look();
                return false;
            },
            finished);
        ASSERT_EQ("", watched.first.fault);
        ASSERT_EQ(0, watched.first.exitCode) << "a write failed";
        ASSERT_EQ(2u, finished);
        const unsigned changes = watched.second;

        for (unsigned change = 1; change <= changes; ++change) {
            SCOPED_TRACE(testing::Message() << "killed at change " << change << " of " << changes);
            const auto killed = run([&](testsupport::FolderChanges& folder) { return folder.Look() && folder.Count() == change; },
                                    finished);
            ASSERT_TRUE(killed.first.killed) << killed.first.fault;
            if (!c.markedAtStart) {
                std::filesystem::remove(Main());
                dir.Write("SaveGame.bin", main);
            }
            Fill(block, 0xEE);
            BackupFile file(Main(), kSize, block.data());
            ASSERT_TRUE(file.Read());
            const Bytes& newest = finished == 0 ? *c.kept : written[finished - 1];
            const bool underWay = finished < 2 && block == written[finished];
            EXPECT_TRUE(block == newest || underWay)
                << "read " << int(block[0]) << " after " << finished << " finished writes";
        }
    }
}

TEST_F(BackupFileTest, UnchangedBlockAfterReadWritesNothingAndSucceeds) {
    dir.Write("SaveGame.bin", Image(0xA1));
    BackupFile file(Main(), kSize, block.data());
    ASSERT_TRUE(file.Read());
    std::filesystem::remove(Main());
    std::filesystem::remove(Bak());
    EXPECT_FALSE(file.IsCacheDirty());
    EXPECT_TRUE(file.Write()) << "a clean block is safe on disk";
    EXPECT_FALSE(FileExists(Main())) << "no file was touched";
    EXPECT_FALSE(FileExists(Bak()));
}

TEST_F(BackupFileTest, ChangingWriteKeepsThePreviousImageInTheCopy) {
    dir.Write("SaveGame.bin", Image(0xA1));
    BackupFile file(Main(), kSize, block.data());
    ASSERT_TRUE(file.Read());
    Fill(block, 0xB2);
    EXPECT_TRUE(file.Write());
    EXPECT_TRUE(file.PrimaryReadOk());
    EXPECT_TRUE(file.BackupWriteOk());
    EXPECT_EQ(Image(0xB2), ReadFileBytes(Main()));
    EXPECT_EQ(Image(0xA1), ReadFileBytes(Bak()));
    // The main file holds the block: the next Write writes nothing, and the copy keeps the
    // previous image.
    EXPECT_FALSE(file.IsCacheDirty());
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(Image(0xA1), ReadFileBytes(Bak()));
    // Then there is nothing left to do.
    std::filesystem::remove(Bak());
    EXPECT_TRUE(file.Write());
    EXPECT_FALSE(FileExists(Bak()));
}

TEST_F(BackupFileTest, BlockChangedBackIsStillWritten) {
    dir.Write("SaveGame.bin", Image(0xA1));
    BackupFile file(Main(), kSize, block.data());
    ASSERT_TRUE(file.Read());
    Fill(block, 0xB2);
    ASSERT_TRUE(file.Write());
    // Equal to what the read found again, but the main file holds 0xB2.
    Fill(block, 0xA1);
    EXPECT_TRUE(file.IsCacheDirty());
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(Image(0xA1), ReadFileBytes(Main()));
}

TEST_F(BackupFileTest, FirstWriteWithoutReadCreatesTheFileEvenForAZeroBlock) {
    // The private copy starts zeroed; a zero block must still reach the disk.
    Fill(block, 0);
    BackupFile file(Main(), kSize, block.data());
    EXPECT_FALSE(file.IsCacheDirty());
    EXPECT_TRUE(file.Write());
    EXPECT_EQ(Image(0), ReadFileBytes(Main()));
    EXPECT_FALSE(file.PrimaryReadOk());
    EXPECT_FALSE(FileExists(Bak()));
}

TEST_F(BackupFileTest, OversizedMainIsNeverReadNorCopied) {
    dir.Write("SaveGame.bin", Image(0xD4, kSize + 1));
    BackupFile file(Main(), kSize, block.data());
    testsupport::DebugCapture lines;
    EXPECT_FALSE(file.Read());
    EXPECT_TRUE(lines.Contains("BackupFile::Read: File has 601 bytes, expected 600"));
    EXPECT_EQ(Image(0xEE), block);
    EXPECT_TRUE(file.Write());
    EXPECT_FALSE(file.PrimaryReadOk());
    EXPECT_FALSE(FileExists(Bak()));
    EXPECT_EQ(Image(0xEE), ReadFileBytes(Main()));
}

TEST_F(BackupFileTest, FailedWriteKeepsTheOldFileAndReleasesTheStream) {
    // The file size limit makes the writes fail for real: a block larger than the
    // stream's buffer fails in the write, a small one when it is committed.
    struct Case {
        const char* what;
        std::uint32_t size;
    } cases[] = {{"write fails", 256 * 1024}, {"commit fails", kSize}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Main());
        std::filesystem::remove(Bak());
        Bytes old = Image(0xA1, c.size);
        dir.Write("SaveGame.bin", old);
        Bytes big = old;
        BackupFile file(Main(), c.size, big.data());
        ASSERT_TRUE(file.Read());
        std::fill(big.begin(), big.end(), 0xB2);

        std::size_t entries = CountEntries(dir.Path());
        std::size_t fds = OpenDescriptors();
        bool ok = false;
        {
            NoRoomForAnImage full;
            ok = file.Write();
        }

        EXPECT_FALSE(ok);
        EXPECT_FALSE(file.WriteOk());
        EXPECT_FALSE(file.BackupWriteOk());
        EXPECT_EQ(old, ReadFileBytes(Main()));
        EXPECT_EQ(old, ReadFileBytes(Bak())) << "the copy stays whole too";
        EXPECT_EQ(entries, CountEntries(dir.Path())) << "no temporary left behind";
        EXPECT_EQ(fds, OpenDescriptors()) << "no stream left open";
        // Still dirty: the next Write tries again and succeeds.
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(Image(0xB2, c.size), ReadFileBytes(Main()));
    }
}

TEST_F(BackupFileTest, FailedOpenReportsFailure) {
    BackupFile file(dir / "no-such-folder/SaveGame.bin", kSize, block.data());
    EXPECT_FALSE(file.Read());
    EXPECT_FALSE(file.Write());
    EXPECT_FALSE(file.WriteOk());
}

// A child writes changing images over and over and is killed at a random moment;
// whatever the moment, the next start reads one complete image.
TEST_F(BackupFileTest, KillDuringWriteLeavesACompleteImage) {
    {
        Bytes first = Image(1);
        BackupFile initial(Main(), kSize, first.data());
        ASSERT_TRUE(initial.Write());
    }
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> delayUs(0, 3000);
    const int kKills = 100;
    for (int round = 0; round < kKills; ++round) {
        int ready[2];
        ASSERT_EQ(0, pipe(ready));
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            Bytes image = Image(1);
            BackupFile writer(Main(), kSize, image.data());
            writer.Read();
            char go = 1;
            if (write(ready[1], &go, 1) != 1) _exit(2);
            for (unsigned value = 2;; ++value) {
                std::fill(image.begin(), image.end(), static_cast<unsigned char>(1 + value % 250));
                writer.Write();
            }
        }
        close(ready[1]);
        char go = 0;
        ASSERT_EQ(1, read(ready[0], &go, 1));
        close(ready[0]);
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(WIFSIGNALED(status));

        Bytes main = ReadFileBytes(Main());
        ASSERT_EQ(kSize, main.size()) << "round " << round;
        EXPECT_TRUE(std::all_of(main.begin(), main.end(), [&](unsigned char v) { return v == main[0]; }))
            << "torn main file in round " << round;
        Bytes after = Image(0xEE);
        BackupFile reader(Main(), kSize, after.data());
        ASSERT_TRUE(reader.Read()) << "round " << round;
        EXPECT_NE(0xEE, after[0]);
        EXPECT_TRUE(std::all_of(after.begin(), after.end(), [&](unsigned char v) { return v == after[0]; }))
            << "round " << round;
    }
}

// The name a writer's temporary of file has beside it.
std::string TemporaryOf(const std::string& file, pid_t writer, unsigned counter) {
    return "." + file + ".tmp" + std::to_string(writer) + "-" + std::to_string(counter);
}

std::set<std::string> NamesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Reading, whatever it finds, and writing, whichever files it writes, first clear what
// killed writers of either file left: those of a writer that has ended and those this
// process left in an earlier failed step. The main file is not written for it.
TEST_F(BackupFileTest, ReadAndWriteClearEitherFilesStrays) {
    enum Step { eRead, eWrite };
    const struct Case {
        const char* what;
        bool main, bak; // on disk before
        Step step;
    } cases[] = {
        {"read, both files", true, true, eRead},
        {"read, only the copy", false, true, eRead},
        {"read, neither file", false, false, eRead},
        {"write with no main file, so no copy", false, false, eWrite},
        {"write of both files", true, true, eWrite},
    };
    const pid_t gone = testsupport::EndedProcessId();
    ASSERT_GT(gone, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(dir.Path());
        std::filesystem::create_directories(dir.Path());
        if (c.main) dir.Write("SaveGame.bin", Image(0xA1));
        if (c.bak) dir.Write("SaveGame.bin.bak", Image(0xB2));
        // Afterwards: a read puts the main file back from the copy, a write writes it.
        std::set<std::string> files;
        if (c.main || c.bak || c.step == eWrite) files.insert("SaveGame.bin");
        if (c.bak) files.insert("SaveGame.bin.bak");
        for (const char* file : {"SaveGame.bin", "SaveGame.bin.bak"}) {
            dir.Write(TemporaryOf(file, gone, 0), Image(0xC3, 100));
            dir.Write(TemporaryOf(file, getpid(), 77777), Image(0xD4, 100));
        }
        Fill(block, 0xEE);
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        if (c.step == eRead) {
            EXPECT_EQ(c.main || c.bak, file.Read());
        } else {
            EXPECT_TRUE(file.Write());
        }
        EXPECT_EQ(files, NamesIn(dir.Path()));
        EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();
        if (c.step == eRead && c.main) {
            EXPECT_EQ(Image(0xA1), ReadFileBytes(Main())) << "the main file was rewritten";
        }
    }
}

// Makes a folder refuse removals while it lives: taking away write access stops a user,
// and root, whom that does not stop, is stopped by the folder's append-only flag.
class RemovalsRefused {
public:
    explicit RemovalsRefused(const std::string& folder) : m_Folder(folder), m_Probe(folder + "/probe") {
        if (std::FILE* probe = std::fopen(m_Probe.c_str(), "wb")) std::fclose(probe);
        chmod(m_Folder.c_str(), 0555);
        if (geteuid() == 0) m_AppendOnly = SetAppendOnly(true);
        m_Works = unlink(m_Probe.c_str()) != 0;
    }
    ~RemovalsRefused() {
        if (m_AppendOnly) SetAppendOnly(false);
        chmod(m_Folder.c_str(), 0755);
        unlink(m_Probe.c_str());
    }
    bool Works() const { return m_Works; }

private:
    bool SetAppendOnly(bool on) const {
        const int fd = open(m_Folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_APPEND_FL) : (flags & ~FS_APPEND_FL);
        done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return done;
    }

    std::string m_Folder;
    std::string m_Probe;
    bool m_AppendOnly = false;
    bool m_Works = false;
};

// A name of the temporaries' form that is no regular file is never followed nor removed:
// the first read or write that meets it says so in a line naming it (every save said it
// again), and the record is read and written all the same.
TEST_F(BackupFileTest, NamesOfStraysThatAreNoRegularFilesAreReportedAndKept) {
    const pid_t gone = testsupport::EndedProcessId();
    ASSERT_GT(gone, 0);
    dir.Write("SaveGame.bin", Image(0xA1));
    testsupport::TempDir outside;
    const std::string elsewhere = outside.Write("precious.bin", Image(0x55, 10));
    const std::string folder = dir.MakeDir(TemporaryOf("SaveGame.bin", gone, 1));
    const std::string link = dir / TemporaryOf("SaveGame.bin.bak", gone, 2);
    ASSERT_EQ(0, symlink(elsewhere.c_str(), link.c_str()));
    const char* const notRegular = "Stray temporary: Not a regular file; left alone";
    {
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        EXPECT_TRUE(file.Read());
        EXPECT_TRUE(Said(lines, std::string("BackupFile::Read: ") + notRegular, folder));
        EXPECT_TRUE(Said(lines, std::string("BackupFile::Read: ") + notRegular, link));
        lines.Clear();
        Fill(block, 0xB2);
        EXPECT_TRUE(file.Write());
        EXPECT_TRUE(file.Write());
        EXPECT_EQ(std::vector<std::string>{}, lines.Lines());
        EXPECT_EQ(Image(0xB2), ReadFileBytes(Main()));
    }
    {
        // A write first meets them.
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        EXPECT_TRUE(file.Write());
        EXPECT_TRUE(file.Write());
        EXPECT_TRUE(Said(lines, std::string("BackupFile::Write: ") + notRegular, folder));
        EXPECT_TRUE(Said(lines, std::string("BackupFile::Write: ") + notRegular, link));
        EXPECT_EQ(2u, lines.Lines().size());
    }
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::symlink_status(folder)));
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(link)));
    EXPECT_EQ(Image(0x55, 10), ReadFileBytes(elsewhere));
}

// A stray that cannot be removed gets a line naming it and stays, and the record is read
// all the same; the next read that can remove it does, with what the refused one left.
TEST_F(BackupFileTest, AStrayThatCannotBeRemovedIsReportedAndClearedLater) {
    const pid_t gone = testsupport::EndedProcessId();
    ASSERT_GT(gone, 0);
    dir.Write("SaveGame.bin", Image(0xB2));
    const std::string stray = dir.Write(TemporaryOf("SaveGame.bin", gone, 3), Image(0xC3, 100));
    {
        RemovalsRefused refused(dir.Path());
        if (!refused.Works()) GTEST_SKIP() << "this folder cannot be made to refuse removals";
        Fill(block, 0xEE);
        BackupFile file(Main(), kSize, block.data());
        testsupport::DebugCapture lines;
        EXPECT_TRUE(file.Read());
        EXPECT_EQ(Image(0xB2), block);
        EXPECT_TRUE(Said(lines, "BackupFile::Read: Stray temporary: Cannot remove it: ", stray));
        EXPECT_TRUE(FileExists(stray));
    }
    // Once it can go, it goes, with whatever the refused read left of its own.
    BackupFile file(Main(), kSize, block.data());
    testsupport::DebugCapture lines;
    EXPECT_TRUE(file.Read());
    EXPECT_TRUE(lines.Lines().empty()) << lines.Lines().front();
    EXPECT_EQ((std::set<std::string>{"SaveGame.bin", "SaveGame.bin.bak"}), NamesIn(dir.Path()));
}

} // namespace
