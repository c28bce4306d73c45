/*
 * Checks the loader on real files: LoadFile() returns a buffer with the file's bytes, which goes
 * back through UnloadFile(), or null with the caller's size untouched. GetFileSize() has no
 * separate failure signal and gives 0 for a missing file, a folder and an empty file alike.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "engine/files/Loader.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TempDir.h"

namespace {

using mw::Loader;

TEST(LoaderTest, LoadsExactlyTheFile) {
    testsupport::TempDir dir;
    // The explicit length is needed because the first byte is zero; without it the string would be
    // empty.
    std::string bytes("\x00\x01zq\xFF\x7F", 6);
    std::string path = dir.Write("six.bin", bytes);
    std::uint32_t size = 99;
    unsigned char* data = Loader::LoadFile(path, &size);
    ASSERT_NE(nullptr, data);
    EXPECT_EQ(6u, size);
    EXPECT_EQ(bytes, std::string(reinterpret_cast<char*>(data), size));
    Loader::UnloadFile(data);
    // The size pointer may be null.
    data = Loader::LoadFile(path, nullptr);
    EXPECT_NE(nullptr, data);
    Loader::UnloadFile(data);
    // Null is accepted, so the result of a failed load can be passed on without a check.
    Loader::UnloadFile(nullptr);
}

TEST(LoaderTest, EmptyFileGivesAnArrayOfSizeZero) {
    testsupport::TempDir dir;
    std::string path = dir.Write("empty.bin", std::string());
    std::uint32_t size = 99;
    unsigned char* data = Loader::LoadFile(path, &size);
    // The non-null pointer is what tells an empty file from a failed load, and it still has to be
    // unloaded.
    EXPECT_NE(nullptr, data);
    EXPECT_EQ(0u, size);
    Loader::UnloadFile(data);
}

TEST(LoaderTest, MissingFileOrFolderGivesNullAndLeavesTheSize) {
    testsupport::TempDir dir;
    dir.MakeDir("folder");
    testsupport::DebugCapture lines;
    std::uint32_t size = 1234;
    EXPECT_EQ(nullptr, Loader::LoadFile(dir / "missing.bin", &size));
    EXPECT_EQ(nullptr, Loader::LoadFile(dir / "folder", &size));
    EXPECT_EQ(nullptr, Loader::LoadFile("", &size));
    // One variable serves all three calls, so a write by any of them would show here.
    EXPECT_EQ(1234u, size);
    EXPECT_TRUE(lines.Contains("Loader::LoadFile: Not a regular file")) << "a folder is refused with a line";
}

// sysfs attributes are regular files that claim a page and hold a few bytes: a real
// short read without any stand-in.
TEST(LoaderTest, ShortReadIsAFailure) {
    const std::string path = "/sys/devices/system/cpu/online";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) GTEST_SKIP() << "no " << path;
    std::uint32_t claimed = 0;
    bool regular = mw::FileSystem::GetRegularFileSize(f, claimed);
    char buf[8192];
    std::size_t real = std::fread(buf, 1, sizeof buf, f);
    std::fclose(f);
    // The case exists only if fewer bytes arrive than the size claims: 4096 claimed and 4 read
    // goes on, 4 claimed and 4 read is skipped.
    if (!regular || real >= claimed) GTEST_SKIP() << path << " reads in full here";

    testsupport::DebugCapture lines;
    std::uint32_t size = 77;
    EXPECT_EQ(nullptr, Loader::LoadFile(path, &size));
    EXPECT_EQ(77u, size);
    EXPECT_TRUE(lines.Contains("Loader::LoadFile: Short read")) << path;
}

TEST(LoaderTest, GetFileSize) {
    testsupport::TempDir dir;
    dir.Write("five.bin", std::string("12345"));
    dir.Write("empty.bin", std::string());
    dir.MakeDir("folder");
    struct Case {
        const char* name;
        std::uint32_t size;
    } cases[] = {{"five.bin", 5}, {"empty.bin", 0}, {"missing.bin", 0}, {"folder", 0}};
    for (const Case& c : cases) EXPECT_EQ(c.size, Loader::GetFileSize(dir / c.name)) << c.name;
}

} // namespace
