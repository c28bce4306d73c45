// The one way the system opens the files it keeps for the player: a regular file, or a
// link to one, and nothing else, never waiting on what stands there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "platform/files/RegularFile.h"
#include "tests/support/NotRegularFile.h"
#include "tests/support/TempDir.h"

namespace {

using platform::FileKind;
using testsupport::NotRegular;
using testsupport::NotRegularFile;
using testsupport::TempDir;

FileKind KindSeenThrough(NotRegular kind) {
    switch (kind) {
    case NotRegular::Fifo:
    case NotRegular::LinkToFifo: return FileKind::Fifo;
    case NotRegular::Socket: return FileKind::Socket;
    case NotRegular::LinkToDevice:
    case NotRegular::DeviceNode: return FileKind::CharDevice;
    case NotRegular::Folder: return FileKind::Folder;
    }
    return FileKind::Other;
}

// Whatever is not a regular file is refused in words and left as it was, and a fifo is
// never opened, for reading or for writing, as a descriptor or as a stream.
TEST(RegularFileTest, AnythingButARegularFileIsRefusedAndNeverOpened) {
    for (const NotRegular kind : testsupport::kNotRegularKinds) {
        SCOPED_TRACE(testsupport::Describe(kind));
        TempDir dir;
        const std::string path = dir / "SaveGame.bin";
        NotRegularFile there(kind, path);
        if (!there.Made()) {
            ASSERT_EQ(NotRegular::DeviceNode, kind) << there.Fault();
            continue; // making a device node takes a right this test may not have
        }
        const FileKind expected = KindSeenThrough(kind);
        const int wantErrno = expected == FileKind::Folder ? EISDIR : EINVAL;
        for (const int flags : {O_RDONLY, O_RDWR, O_WRONLY | O_CREAT | O_TRUNC}) {
            FileKind found = FileKind::Regular;
            errno = 0;
            const int fd = platform::OpenRegular(path.c_str(), flags, 0666, &found);
            EXPECT_EQ(-1, fd) << "flags " << flags;
            if (fd >= 0) close(fd);
            EXPECT_EQ(wantErrno, errno) << "flags " << flags;
            EXPECT_EQ(expected, found) << "flags " << flags;
        }
        for (const char* mode : {"rb", "r+b", "wb", "ab"}) {
            FileKind found = FileKind::Regular;
            FILE* f = platform::OpenRegularStream(path.c_str(), mode, &found);
            EXPECT_EQ(nullptr, f) << mode;
            if (f) std::fclose(f);
            EXPECT_EQ(expected, found) << mode;
        }
        EXPECT_STREQ(expected == FileKind::Fifo      ? "a fifo"
                     : expected == FileKind::Socket ? "a socket"
                     : expected == FileKind::Folder ? "a folder"
                                                    : "a character device",
                     platform::KindWords(expected));
        EXPECT_EQ(0u, there.Readers()) << "the fifo was opened";
        EXPECT_TRUE(there.StillThere());
    }
}

// A regular file, or a link to one, opens as open and fopen would open it, blocking and
// close-on-exec; nothing there is told apart from what is no regular file.
TEST(RegularFileTest, ARegularFileOrALinkToOneOpensAsUsual) {
    TempDir dir;
    const std::string file = dir.Write("SaveGame.bin", std::string("record"));
    const std::string link = dir / "link.bin";
    ASSERT_EQ(0, symlink(file.c_str(), link.c_str()));
    for (const std::string& path : {file, link}) {
        SCOPED_TRACE(path);
        FileKind found = FileKind::Missing;
        const int fd = platform::OpenRegular(path.c_str(), O_RDONLY, 0, &found);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(FileKind::Regular, found);
        EXPECT_EQ(0, fcntl(fd, F_GETFL) & O_NONBLOCK);
        EXPECT_NE(0, fcntl(fd, F_GETFD) & FD_CLOEXEC);
        char text[16] = {};
        EXPECT_EQ(6, read(fd, text, sizeof text));
        EXPECT_STREQ("record", text);
        close(fd);
    }

    // The stream modes, writing and creating included.
    const std::string made = dir / "made.txt";
    FILE* f = platform::OpenRegularStream(made.c_str(), "wb", nullptr);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(3u, std::fwrite("abc", 1, 3, f));
    std::fclose(f);
    f = platform::OpenRegularStream(made.c_str(), "ab", nullptr);
    ASSERT_NE(nullptr, f);
    EXPECT_EQ(1u, std::fwrite("d", 1, 1, f));
    std::fclose(f);
    f = platform::OpenRegularStream(made.c_str(), "r+b", nullptr);
    ASSERT_NE(nullptr, f);
    char text[8] = {};
    EXPECT_EQ(4u, std::fread(text, 1, sizeof text, f));
    EXPECT_STREQ("abcd", text);
    std::fclose(f);
    errno = 0;
    EXPECT_EQ(nullptr, platform::OpenRegularStream(made.c_str(), "wbx", nullptr));
    EXPECT_EQ(EEXIST, errno);
    EXPECT_EQ(nullptr, platform::OpenRegularStream(made.c_str(), "q", nullptr));
    EXPECT_EQ(EINVAL, errno);

    for (const std::string& name : {std::string("none.bin"), std::string("dangling")}) {
        SCOPED_TRACE(name);
        if (name == "dangling") {
            ASSERT_EQ(0, symlink((dir / "nowhere").c_str(), (dir / name).c_str()));
        }
        FileKind found = FileKind::Regular;
        errno = 0;
        EXPECT_EQ(-1, platform::OpenRegular((dir / name).c_str(), O_RDONLY, 0, &found));
        EXPECT_EQ(ENOENT, errno);
        EXPECT_EQ(FileKind::Missing, found);
    }
}

} // namespace
