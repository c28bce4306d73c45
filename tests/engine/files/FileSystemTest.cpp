/*
 * Checks the file helpers against real files in a temporary folder: existence, the size of an open
 * file and the build time text. The timestamp tests share a fixture that points the profile's
 * title path at that folder, where the module is looked up, and sets the time zone to UTC so that
 * the expected texts do not depend on the machine.
 */
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <sys/time.h>

#include <gtest/gtest.h>

#include "engine/files/FileSystem.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"

namespace {

using mw::FileSystem;

TEST(FileSystemTest, FileExistsForFilesAndFolders) {
    testsupport::TempDir dir;
    dir.Write("a.bin", std::string("x"));
    dir.MakeDir("sub");
    EXPECT_TRUE(FileSystem::FileExists((dir / "a.bin").c_str()));
    EXPECT_TRUE(FileSystem::FileExists((dir / "sub").c_str()));
    EXPECT_FALSE(FileSystem::FileExists((dir / "missing").c_str()));
    EXPECT_FALSE(FileSystem::FileExists(nullptr));
}

TEST(FileSystemTest, RegularFileSizeOnlyForRegularFiles) {
    testsupport::TempDir dir;
    dir.Write("three.bin", std::string("abc"));
    dir.MakeDir("sub");
    std::uint32_t size = 0;
    FILE* f = FileSystem::FileOpen(dir / "three.bin", "rb");
    ASSERT_NE(nullptr, f);
    EXPECT_TRUE(FileSystem::GetRegularFileSize(f, size));
    EXPECT_EQ(3u, size);
    FileSystem::FileClose(f);
    f = FileSystem::FileOpen(dir / "sub", "rb");
    // Whether a folder can be opened for reading depends on the platform, so the size is checked
    // only if a stream came back.
    if (f) {
        EXPECT_FALSE(FileSystem::GetRegularFileSize(f, size));
        FileSystem::FileClose(f);
    }
    EXPECT_FALSE(FileSystem::GetRegularFileSize(nullptr, size));
}

class BuildTimestampTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // Kept apart from the text, because an unset TZ and an empty one must be restored
        // differently.
        m_hadTz = tz != nullptr;
        if (tz) m_oldTz = tz;
        setenv("TZ", "UTC", 1);
        tzset();
        profile->titlePath = dir.Path();
    }
    void TearDown() override {
        if (m_hadTz) setenv("TZ", m_oldTz.c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    void Touch(std::time_t when) {
        std::string module = dir.Write("App.so", std::string("module"));
        struct timeval times[2] = {{when, 0}, {when, 0}};
        // Must follow the write, which stamps the file with the current time.
        ASSERT_EQ(0, utimes(module.c_str(), times));
    }

    testsupport::ProfileScope profile;
    testsupport::TempDir dir;
    bool m_hadTz = false;
    std::string m_oldTz;
};

TEST_F(BuildTimestampTest, FormatsTheModuleTime) {
    struct Case {
        std::time_t when;
        const char* text;
    } cases[] = {
        {1796962813, "Dec 11 2026 04:20:13"}, // 2026-12-11 04:20:13 UTC
        {1796180400, "Dec 2 2026 03:00:00"},  // the day is not padded
    };
    for (const Case& c : cases) {
        Touch(c.when);
        char buffer[64] = "junk";
        FileSystem::GetBuildTimestamp(buffer, sizeof buffer);
        EXPECT_STREQ(c.text, buffer);
    }
    // The module still has the last case's time. Seven bytes hold the six characters of "Dec 2 "
    // and the terminator.
    char small[7];
    FileSystem::GetBuildTimestamp(small, sizeof small);
    EXPECT_STREQ("Dec 2 ", small);
}

TEST_F(BuildTimestampTest, MissingModuleGivesEmptyText) {
    char buffer[32] = "junk";
    FileSystem::GetBuildTimestamp(buffer, sizeof buffer);
    EXPECT_STREQ("", buffer);
    char untouched = 'u';
    // With size 0 there is no room even for a terminator, so nothing may be written.
    FileSystem::GetBuildTimestamp(&untouched, 0);
    EXPECT_EQ('u', untouched);
}

} // namespace
