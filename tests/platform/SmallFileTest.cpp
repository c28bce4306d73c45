// The one reader of the services' small text files (profile, package description, word
// lists, input scripts).
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/text/PlainText.h"
#include "tests/support/TempDir.h"

namespace {

using platform::ReadSmallFile;
using platform::SmallFileResult;
using testsupport::TempDir;

// Byte i depends on i alone, so a test can rebuild the contents it expects from the size. The
// letters repeat every 26 bytes: index 25 is 'z', 26 is 'a' again, and a chunk lost or read twice
// shows unless its length is a multiple of 26.
std::vector<unsigned char> Bytes(std::size_t n) {
    std::vector<unsigned char> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<unsigned char>('a' + i % 26);
    return bytes;
}

TEST(SmallFileTest, ReadsUpToTheLimitAndTellsWhatElseItFound) {
    TempDir dir;
    dir.Write("empty", std::vector<unsigned char>());
    dir.Write("at-limit", Bytes(100));
    dir.Write("past-limit", Bytes(101));
    // Read under two limits, 299999 and 300000, so that the limit is shown to be inclusive for a
    // big file as well as for the 100-byte one.
    dir.Write("large", Bytes(300000));
    ASSERT_EQ(0, mkdir((dir / "folder").c_str(), 0700));
    // A pipe with no writer: a blocking open would never return.
    ASSERT_EQ(0, mkfifo((dir / "pipe").c_str(), 0600));

    // The size is what the text must hold after the call, 0 for every result but Read. An error of
    // 0 means that errno is not checked for that case.
    const struct {
        const char* name;
        std::size_t limit;
        SmallFileResult result;
        std::size_t size;
        int error;
    } cases[] = {
        {"empty", 100, SmallFileResult::Read, 0, 0},
        {"at-limit", 100, SmallFileResult::Read, 100, 0},
        {"past-limit", 100, SmallFileResult::TooBig, 0, 0},
        {"large", 299999, SmallFileResult::TooBig, 0, 0},
        {"large", 300000, SmallFileResult::Read, 300000, 0},
        {"missing", 100, SmallFileResult::Missing, 0, 0},
        {"folder", 100, SmallFileResult::Failed, 0, EISDIR},
        {"pipe", 100, SmallFileResult::Failed, 0, EISDIR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " limit " + std::to_string(c.limit));
        // Starts non-empty so that the size check of 0 proves the reader clears the text when the
        // file is empty, missing, too big or refused.
        std::string text = "left over";
        errno = 0;
        EXPECT_EQ(c.result, ReadSmallFile(dir / c.name, c.limit, text));
        EXPECT_EQ(c.size, text.size());
        if (c.result == SmallFileResult::Read) {
            const std::vector<unsigned char> bytes = Bytes(c.size);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), text);
        }
        if (c.error != 0) {
            EXPECT_EQ(c.error, errno);
        }
    }
}

TEST(SmallFileTest, ReadsFilesThatHoldMoreThanTheirStatedSize) {
    // The system's own files state a size of 0 and hold text all the same.
    struct stat st;
    ASSERT_EQ(0, stat("/proc/self/status", &st));
    // Without a stated size of 0 the reads below would prove nothing about a reader that trusts
    // the size.
    ASSERT_EQ(0, st.st_size);
    std::string text;
    EXPECT_EQ(SmallFileResult::Read, ReadSmallFile("/proc/self/status", 100000, text));
    EXPECT_EQ(0u, text.find("Name:"));
    // The stated size of 0 is within the limit of 10, so only the bytes really read can give
    // TooBig. The text still holds the read before, which has to be gone afterwards.
    EXPECT_EQ(SmallFileResult::TooBig, ReadSmallFile("/proc/self/status", 10, text));
    EXPECT_TRUE(text.empty());
}

} // namespace
