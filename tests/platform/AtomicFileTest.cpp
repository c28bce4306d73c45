#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic/AtomicFile.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

using testsupport::ReadFileBytes;
using testsupport::TempDir;

namespace {

std::set<std::string> FolderNames(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::vector<unsigned char> Text(const std::string& s) {
    return std::vector<unsigned char>(s.begin(), s.end());
}

bool WriteAll(FILE* f, const std::vector<unsigned char>& bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
}

} // namespace

TEST(AtomicFile, OldFileStaysUntilCloseThenNewOneReplacesIt) {
    TempDir dir;
    const std::string path = dir.Write("SaveGame.bin", std::string("old contents"));
    FILE* f = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(WriteAll(f, Text("new")));
    std::fflush(f);
    EXPECT_EQ(Text("old contents"), ReadFileBytes(path));
    EXPECT_EQ(2u, FolderNames(dir.Path()).size()) << "the temporary sits beside the file";
    EXPECT_EQ(0, fcloseAtomic(f));
    EXPECT_EQ(Text("new"), ReadFileBytes(path));
    EXPECT_EQ(std::set<std::string>{"SaveGame.bin"}, FolderNames(dir.Path()));
}

TEST(AtomicFile, CreatesAFileThatDidNotExist) {
    TempDir dir;
    const std::string path = dir / "fresh.bin";
    FILE* f = fopenAtomic(path.c_str(), "w+b");
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(WriteAll(f, Text("abc")));
    EXPECT_FALSE(testsupport::FileExists(path));
    EXPECT_EQ(0, fcloseAtomic(f));
    EXPECT_EQ(Text("abc"), ReadFileBytes(path));
}

TEST(AtomicFile, AbandonedWriteLeavesTheOldFileAndNoTemporary) {
    TempDir dir;
    const std::string path = dir.Write("a.bin", std::string("keep me"));
    FILE* f = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    WriteAll(f, Text("half a wri"));
    fabandonAtomic(f);
    EXPECT_EQ(Text("keep me"), ReadFileBytes(path));
    EXPECT_EQ(std::set<std::string>{"a.bin"}, FolderNames(dir.Path()));
}

TEST(AtomicFile, RefusesWhatItCannotReplace) {
    TempDir dir;
    const std::string existing = dir.Write("a.bin", std::string("x"));
    struct Case {
        std::string path;
        const char* mode;
    };
    const Case cases[] = {
        {existing, "rb"},
        {existing, "ab"},
        {existing, "r+b"},
        {existing, nullptr},
        {"", "wb"},
        {dir / "no/such/folder/a.bin", "wb"},
        {dir.Path() + "/", "wb"},
    };
    for (const Case& c : cases) {
        FILE* f = fopenAtomic(c.path.c_str(), c.mode);
        EXPECT_EQ(nullptr, f) << c.path << " " << (c.mode ? c.mode : "(null)");
        if (f) fabandonAtomic(f);
    }
    EXPECT_EQ(nullptr, fopenAtomic(nullptr, "wb"));
    EXPECT_EQ(Text("x"), ReadFileBytes(existing));
    EXPECT_EQ(std::set<std::string>{"a.bin"}, FolderNames(dir.Path()));
}

TEST(AtomicFile, FailedReplacementReportsFailureAndCleansUp) {
    TempDir dir;
    // A folder in the way: the rename cannot put a file there.
    const std::string blocked = dir.MakeDir("blocked");
    dir.Write("blocked/inside.txt", std::string("i"));
    FILE* f = fopenAtomic(blocked.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    WriteAll(f, Text("data"));
    EXPECT_EQ(EOF, fcloseAtomic(f));
    EXPECT_EQ(std::set<std::string>{"blocked"}, FolderNames(dir.Path()));
    EXPECT_EQ(Text("i"), ReadFileBytes(blocked + "/inside.txt"));

    EXPECT_EQ(EOF, fcloseAtomic(nullptr));
    // A stream it did not open is closed, but nothing was replaced.
    FILE* plain = std::fopen((dir / "plain.txt").c_str(), "wb");
    ASSERT_NE(nullptr, plain);
    EXPECT_EQ(EOF, fcloseAtomic(plain));
}

// A replacement takes the name of what keeps no bytes (a fifo, a socket) and of a link,
// never what the link names; a folder and a device node stay, and the replacement fails
// with nothing of it left behind.
TEST(AtomicFile, ReplacesWhatKeepsNoBytesAndNeverAFolderOrADeviceNode) {
    for (const testsupport::NotRegular kind : testsupport::kNotRegularKinds) {
        SCOPED_TRACE(testsupport::Describe(kind));
        TempDir dir;
        const std::string path = dir / "SaveGame.bin";
        testsupport::NotRegularFile there(kind, path);
        if (!there.Made()) {
            ASSERT_EQ(testsupport::NotRegular::DeviceNode, kind) << there.Fault();
            continue; // making a device node takes a right this test may not have
        }
        const std::set<std::string> before = FolderNames(dir.Path());
        const bool stays = kind == testsupport::NotRegular::Folder || kind == testsupport::NotRegular::DeviceNode;
        FILE* f = fopenAtomic(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(WriteAll(f, Text("new")));
        errno = 0;
        if (stays) {
            EXPECT_EQ(EOF, fcloseAtomic(f));
            EXPECT_EQ(kind == testsupport::NotRegular::Folder ? EISDIR : EPERM, errno);
            EXPECT_TRUE(there.StillThere());
        } else {
            EXPECT_EQ(0, fcloseAtomic(f));
            EXPECT_EQ(Text("new"), ReadFileBytes(path));
            EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        }
        EXPECT_EQ(before, FolderNames(dir.Path())) << "a temporary was left, or a linked file went";
        EXPECT_EQ(0u, there.Readers());
    }
}

TEST(AtomicFile, SeveralWritesAtOnceEachLandWhole) {
    TempDir dir;
    const std::string a = dir / "a.bin";
    const std::string b = dir / "b.bin";
    FILE* fa = fopenAtomic(a.c_str(), "wb");
    FILE* fb = fopenAtomic(b.c_str(), "wb");
    FILE* fa2 = fopenAtomic(a.c_str(), "wb");
    ASSERT_TRUE(fa && fb && fa2);
    WriteAll(fa, Text("first a"));
    WriteAll(fb, Text("b"));
    WriteAll(fa2, Text("second a"));
    EXPECT_EQ(0, fcloseAtomic(fa));
    EXPECT_EQ(0, fcloseAtomic(fb));
    EXPECT_EQ(0, fcloseAtomic(fa2));
    EXPECT_EQ(Text("second a"), ReadFileBytes(a));
    EXPECT_EQ(Text("b"), ReadFileBytes(b));
    EXPECT_EQ((std::set<std::string>{"a.bin", "b.bin"}), FolderNames(dir.Path()));
}

namespace {

// Version k of the file: a header {k, size} and a body that depends on k, of a size
// that changes with k, so that any mix or cut of two versions is detected.
std::vector<unsigned char> Version(std::uint32_t k) {
    const std::uint32_t size = 48 * 1024 + (k % 7) * 4093;
    testsupport::ByteWriter w;
    w.U32(k).U32(size);
    for (std::uint32_t i = 8; i < size; ++i) w.U8(static_cast<std::uint8_t>(k * 131u + i * 7u + (i >> 9)));
    return w.Bytes();
}

// The version the file holds complete, or -1 when it holds anything else.
long long WholeVersion(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 8) return -1;
    const std::uint32_t k = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<std::uint32_t>(bytes[3]) << 24);
    return Version(k) == bytes ? static_cast<long long>(k) : -1;
}

// Child: writes version after version in small pieces until it is killed, writing one
// byte to done after each replacement so the parent can also kill between versions.
[[noreturn]] void WriteForever(const std::string& path, std::uint32_t first, int done) {
    for (std::uint32_t k = first;; ++k) {
        const std::vector<unsigned char> bytes = Version(k);
        FILE* f = fopenAtomic(path.c_str(), "wb");
        if (f == nullptr) _exit(2);
        for (std::size_t at = 0; at < bytes.size(); at += 1024) {
            const std::size_t n = std::min<std::size_t>(1024, bytes.size() - at);
            if (std::fwrite(bytes.data() + at, 1, n, f) != n) _exit(3);
            std::fflush(f);
        }
        if (fcloseAtomic(f) != 0) _exit(4);
        const char one = 1;
        if (write(done, &one, 1) != 1) _exit(5);
    }
}

std::size_t CountTemporaries(const std::string& folder) {
    std::size_t n = 0;
    for (const std::string& name : FolderNames(folder)) n += name.rfind(".SaveGame.bin.tmp", 0) == 0;
    return n;
}

bool HasTemporaryOf(const std::string& folder, pid_t writer) {
    const std::string prefix = ".SaveGame.bin.tmp" + std::to_string(writer) + "-";
    for (const std::string& name : FolderNames(folder)) {
        if (name.rfind(prefix, 0) == 0) return true;
    }
    return false;
}

// A child that runs until it is killed: with a temporary of target open (a write in
// progress) when target is given, else doing nothing (a process that took over an id).
pid_t RunningChild(const std::string& target) {
    int ready[2];
    if (pipe(ready) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        FILE* f = target.empty() ? nullptr : fopenAtomic(target.c_str(), "wb");
        if (!target.empty() && (!f || !WriteAll(f, Text("in flight")) || std::fflush(f) != 0)) _exit(2);
        const char one = 1;
        if (write(ready[1], &one, 1) != 1) _exit(3);
        for (;;) pause();
    }
    close(ready[1]);
    char byte = 0;
    const bool started = child > 0 && read(ready[0], &byte, 1) == 1;
    close(ready[0]);
    if (child > 0 && !started) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return started ? child : -1;
}

void EndChild(pid_t child) {
    if (child <= 0) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

std::string TemporaryName(const std::string& file, pid_t writer, const std::string& counter) {
    return "." + file + ".tmp" + std::to_string(writer) + "-" + counter;
}

} // namespace

TEST(AtomicFile, KilledWriterLeavesEitherTheOldOrTheNewFileWhole) {
    TempDir dir;
    const std::string path = dir / "SaveGame.bin";
    {
        FILE* f = fopenAtomic(path.c_str(), "wb");
        ASSERT_NE(nullptr, f);
        ASSERT_TRUE(WriteAll(f, Version(0)));
        ASSERT_EQ(0, fcloseAtomic(f));
    }
    std::mt19937 random(12345);
    long long seen = 0;
    int advanced = 0;
    int killedMidWrite = 0;
    const int kKills = 150;
    for (int round = 0; round < kKills; ++round) {
        int done[2];
        ASSERT_EQ(0, pipe(done));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(done[0]);
            WriteForever(path, static_cast<std::uint32_t>(seen + 1), done[1]);
        }
        close(done[1]);
        // Every other round lets at least one version land first, however slow the build.
        if (round % 2 == 1) {
            char byte;
            ASSERT_EQ(1, read(done[0], &byte, 1)) << "the writer did not finish a version";
        }
        usleep(static_cast<useconds_t>(random() % 3000));
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        close(done[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;

        const long long now = WholeVersion(ReadFileBytes(path));
        ASSERT_GE(now, seen) << "round " << round << ": the file is torn or went back";
        if (now > seen) ++advanced;
        if (HasTemporaryOf(dir.Path(), child)) ++killedMidWrite;
        seen = now;
    }
    // Both outcomes must have happened for the test to mean anything.
    EXPECT_GT(advanced, 0);
    EXPECT_GT(killedMidWrite, 0);
    // The next write of the file clears what the killed writers left.
    FILE* f = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    ASSERT_TRUE(WriteAll(f, Version(static_cast<std::uint32_t>(seen + 1))));
    ASSERT_EQ(0, fcloseAtomic(f));
    EXPECT_EQ(0u, CountTemporaries(dir.Path()));
}

// Only the strays of the file written, and only those of writers that are gone, are
// removed: the file itself, its backup, other files' temporaries, a write still open in
// this process or in a running one, and names of another form all stay.
TEST(AtomicFile, ReplacingAFileRemovesOnlyItsDeadWritersTemporaries) {
    TempDir dir;
    const std::string path = dir / "SaveGame.bin";
    auto writeVersion = [](const std::string& target, std::uint32_t k) {
        FILE* f = fopenAtomic(target.c_str(), "wb");
        return f && WriteAll(f, Version(k)) && fcloseAtomic(f) == 0;
    };
    ASSERT_TRUE(writeVersion(path, 1));
    ASSERT_TRUE(writeVersion(dir / "SaveGame.bin.bak", 1));

    // A writer of each file killed with its temporary open, and one still running.
    auto writerOf = [](const std::string& target, bool killed) {
        const pid_t child = RunningChild(target);
        if (killed) EndChild(child);
        return child;
    };
    const pid_t deadWriter = writerOf(path, true);
    const pid_t deadBackupWriter = writerOf(dir / "SaveGame.bin.bak", true);
    const pid_t runningWriter = writerOf(path, false);
    ASSERT_GT(deadWriter, 0);
    ASSERT_GT(deadBackupWriter, 0);
    ASSERT_GT(runningWriter, 0);
    dir.Write(".SaveGame.bin.tmpnotes", Text("not a temporary"));
    dir.Write(".SaveGame.bin.tmp123", Text("no counter"));
    FILE* open = fopenAtomic(path.c_str(), "wb");
    ASSERT_NE(nullptr, open);
    const std::set<std::string> before = FolderNames(dir.Path());
    ASSERT_TRUE(HasTemporaryOf(dir.Path(), deadWriter));

    ASSERT_TRUE(writeVersion(path, 2));
    std::set<std::string> expected = before;
    for (const std::string& name : before) {
        if (name.rfind(".SaveGame.bin.tmp" + std::to_string(deadWriter) + "-", 0) == 0) expected.erase(name);
    }
    EXPECT_EQ(before.size() - 1, expected.size());
    EXPECT_EQ(expected, FolderNames(dir.Path()));
    EXPECT_EQ(2, WholeVersion(ReadFileBytes(path)));
    EXPECT_EQ(1, WholeVersion(ReadFileBytes(dir / "SaveGame.bin.bak")));

    // The write still open here lands as usual.
    ASSERT_TRUE(WriteAll(open, Version(3)));
    EXPECT_EQ(0, fcloseAtomic(open));
    EXPECT_EQ(3, WholeVersion(ReadFileBytes(path)));
    EndChild(runningWriter);
}

// The strays of a file are removed when their writer is gone and only then, whatever
// asks: the file named and no other, nothing of another name, nothing that is not a
// regular file (never followed), and never a write in progress, here or elsewhere.
TEST(AtomicFile, ClearingRemovesTheStraysOfWritersThatAreGoneAndNothingElse) {
    TempDir dir;
    TempDir outside;
    const std::string main = dir.Write("SaveGame.bin", Text("record"));
    const std::string bak = dir.Write("SaveGame.bin.bak", Text("copy"));
    const std::string elsewhere = outside.Write("precious.bin", Text("not in the folder"));
    const pid_t gone = testsupport::EndedProcessId();
    const pid_t self = getpid();
    const pid_t inFlight = RunningChild(main);     // a second writer of the file, mid-write
    const pid_t idTakenOver = RunningChild("");    // runs, but wrote none of this
    ASSERT_GT(gone, 0);
    ASSERT_GT(inFlight, 0);
    ASSERT_GT(idTakenOver, 0);
    ASSERT_TRUE(HasTemporaryOf(dir.Path(), inFlight));
    FILE* ours = fopenAtomic(main.c_str(), "wb"); // this process's write in hand
    ASSERT_NE(nullptr, ours);
    ASSERT_TRUE(WriteAll(ours, Text("landing")));

    enum Kind { eFile, eFolder, eLinkOut, eLinkDangling, ePipe };
    enum Goes { eStays, eMain, eBak };  // stays, or removed by clearing that file
    const struct Case {
        const char* what;
        std::string name;
        Kind kind;
        Goes goes;
        bool reported;
    } cases[] = {
        {"a writer that ended", TemporaryName("SaveGame.bin", gone, "0"), eFile, eMain, false},
        {"a writer that ended, high counter", TemporaryName("SaveGame.bin", gone, "4294967295"), eFile, eMain, false},
        {"the copy's, a writer that ended", TemporaryName("SaveGame.bin.bak", gone, "3"), eFile, eBak, false},
        {"its id taken over by a process that runs", TemporaryName("SaveGame.bin", idTakenOver, "0"), eFile, eMain,
         false},
        {"the copy's, its id taken over", TemporaryName("SaveGame.bin.bak", idTakenOver, "1"), eFile, eBak, false},
        {"this process's, from an earlier failed step", TemporaryName("SaveGame.bin", self, "99999"), eFile, eMain,
         false},
        {"the copy's, this process's earlier", TemporaryName("SaveGame.bin.bak", self, "99999"), eFile, eBak, false},
        {"not a number", ".SaveGame.bin.tmpXYZ", eFile, eStays, false},
        {"no counter", ".SaveGame.bin.tmp" + std::to_string(gone), eFile, eStays, false},
        {"empty counter", ".SaveGame.bin.tmp" + std::to_string(gone) + "-", eFile, eStays, false},
        {"no writer", ".SaveGame.bin.tmp-1", eFile, eStays, false},
        {"a leading zero", ".SaveGame.bin.tmp0" + std::to_string(gone) + "-1", eFile, eStays, false},
        {"a counter with a leading zero", TemporaryName("SaveGame.bin", gone, "01"), eFile, eStays, false},
        {"a counter past 32 bits", TemporaryName("SaveGame.bin", gone, "4294967296"), eFile, eStays, false},
        {"a writer id of eleven digits", ".SaveGame.bin.tmp99999999999-1", eFile, eStays, false},
        {"a writer id past any process", ".SaveGame.bin.tmp2147483648-1", eFile, eStays, false},
        {"writer zero", ".SaveGame.bin.tmp0-1", eFile, eStays, false},
        {"a suffix", TemporaryName("SaveGame.bin", gone, "1") + ".old", eFile, eStays, false},
        {"a sign", ".SaveGame.bin.tmp+" + std::to_string(gone) + "-1", eFile, eStays, false},
        {"no leading dot", TemporaryName("SaveGame.bin", gone, "2").substr(1), eFile, eStays, false},
        {"another file's", TemporaryName("SaveGame.binX", gone, "2"), eFile, eStays, false},
        {"a folder", TemporaryName("SaveGame.bin", gone, "5"), eFolder, eStays, true},
        {"a link out of the folder", TemporaryName("SaveGame.bin", gone, "6"), eLinkOut, eStays, true},
        {"the copy's, a link out of the folder", TemporaryName("SaveGame.bin.bak", gone, "6"), eLinkOut, eStays, true},
        {"a link to nothing", TemporaryName("SaveGame.bin", gone, "7"), eLinkDangling, eStays, true},
        {"a pipe", TemporaryName("SaveGame.bin", gone, "8"), ePipe, eStays, true},
    };
    for (const Case& c : cases) {
        const std::string path = dir / c.name;
        switch (c.kind) {
        case eFile: dir.Write(c.name, Text(c.what)); break;
        case eFolder: dir.Write(c.name + "/inside.bin", Text("kept")); break;
        case eLinkOut: ASSERT_EQ(0, symlink(elsewhere.c_str(), path.c_str())) << c.what; break;
        case eLinkDangling: ASSERT_EQ(0, symlink((outside / "nothing").c_str(), path.c_str())) << c.what; break;
        case ePipe: ASSERT_EQ(0, mkfifo(path.c_str(), 0600)) << c.what; break;
        }
    }
    const std::set<std::string> before = FolderNames(dir.Path());

    for (const Goes clearing : {eMain, eBak}) {
        const std::string& file = clearing == eMain ? main : bak;
        SCOPED_TRACE(file);
        std::vector<AtomicStray> left;
        std::set<std::string> expected = FolderNames(dir.Path());
        std::set<std::string> reported;
        int removals = 0;
        for (const Case& c : cases) {
            if (c.goes == clearing) {
                expected.erase(c.name);
                ++removals;
            }
            const bool itsName = c.name.rfind(clearing == eMain ? ".SaveGame.bin.tmp" : ".SaveGame.bin.bak.tmp", 0) == 0;
            if (c.reported && itsName) reported.insert(dir / c.name);
        }
        EXPECT_EQ(removals, fclearAtomic(file.c_str(), &left));
        EXPECT_EQ(expected, FolderNames(dir.Path()));
        std::set<std::string> said;
        for (const AtomicStray& stray : left) {
            said.insert(stray.path);
            EXPECT_EQ("Not a regular file; left alone", stray.fault) << stray.path;
        }
        EXPECT_EQ(reported, said);
    }
    for (const Case& c : cases) {
        EXPECT_EQ(c.goes == eStays, before.count(c.name) == 1 && FolderNames(dir.Path()).count(c.name) == 1) << c.what;
    }
    EXPECT_EQ(Text("record"), ReadFileBytes(main));
    EXPECT_EQ(Text("copy"), ReadFileBytes(bak));
    EXPECT_EQ(Text("not in the folder"), ReadFileBytes(elsewhere));
    EXPECT_EQ(Text("kept"), ReadFileBytes(dir / (TemporaryName("SaveGame.bin", gone, "5") + "/inside.bin")));
    EXPECT_TRUE(HasTemporaryOf(dir.Path(), inFlight)) << "a write in progress elsewhere was taken for a stray";

    // The writes in progress land as usual; the other writer's temporary is a stray once
    // it is killed.
    EXPECT_EQ(0, fcloseAtomic(ours));
    EXPECT_EQ(Text("landing"), ReadFileBytes(main));
    EndChild(inFlight);
    EndChild(idTakenOver);
    EXPECT_EQ(1, fclearAtomic(main.c_str(), nullptr));
    EXPECT_FALSE(HasTemporaryOf(dir.Path(), inFlight));

    // Nothing to clear, or no folder at all: nothing happens and nothing is said.
    TempDir empty;
    std::vector<AtomicStray> left;
    EXPECT_EQ(0, fclearAtomic((empty / "SaveGame.bin").c_str(), &left));
    EXPECT_EQ(0, fclearAtomic((empty / "no/such/folder/SaveGame.bin").c_str(), &left));
    EXPECT_EQ(0, fclearAtomic("", &left));
    EXPECT_EQ(0, fclearAtomic(nullptr, &left));
    EXPECT_TRUE(left.empty());
}
