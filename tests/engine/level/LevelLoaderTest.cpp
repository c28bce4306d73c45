// The level file's chunk loop: which ids are delivered, where loading stops and what it
// says when it stops at a fault.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/level/LevelLoader.h"
#include "engine/level/LevelLoaderCallback.h"
#include "engine/level/LevelStream.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FunWriter.h"
#include "tests/support/TempDir.h"

using testsupport::FunWriter;

namespace {

const std::uint32_t kUnknownId = 99;

// Reads every chunk body as one word and one u32 (the "name id" of the test format), so
// each delivered id and what its body held can be checked; "Refuse" bodies refuse.
class Recorder {
public:
    // A false return alone does not stop loading: an unknown id returns false too, yet the chunks
    // behind it still arrive. What stops the loader is the fault that Refuse or a failed read
    // leaves in the stream, so a body cut short may return true here.
    bool OnChunk(mw::LevelLoader* loader, std::uint32_t id, std::istringstream& in) {
        EXPECT_EQ(&m_loader, loader);
        // The dispatchers' way with an id they do not know.
        if (id == kUnknownId) {
            // The body's words have to be skipped, or the loader would take "junk" for the next
            // chunk id.
            mw::LevelStream::SkipUnknownChunk(in, id);
            return false;
        }
        std::string word;
        std::uint32_t value = 0;
        in >> word;
        if (word == "Refuse") {
            mw::LevelStream::Refuse(in, "refused by the reader");
            return false;
        }
        if (in >> value) chunks.push_back({id, value});
        return true;
    }
    bool Load(const std::string& path) { return m_loader.Load(path); }
    mw::LevelLoader& Loader() { return m_loader; }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;

private:
    // The loader calls back through the this pointer given here, so a Recorder must stay where it
    // was built: a copy's loader would still deliver into the first one.
    mw::LevelLoader m_loader{this, &mw::LevelLoaderCallback<Recorder, &Recorder::OnChunk>};
};

} // namespace

TEST(LevelLoader, DeliversEveryChunkUntilTheTextEnds) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::pair<std::uint32_t, std::uint32_t>> chunks;
        bool fault;
    };
    // Reading a number that runs into the end of the text sets eof, so a closing "9" may be half
    // an id and is dropped; a space behind it ends the number first, and the chunk is delivered.
    // 3042847670 is above 2147483647, so ids have to be read as unsigned, and 4294967296 is 2^32,
    // one more than fits.
    const Case cases[] = {
        {"empty file", "", {}, false},
        {"only whitespace", " \n\t\r\n", {}, false},
        {"two chunks", "7 a 1\n9 b 2\n", {{7, 1}, {9, 2}}, false},
        {"CRLF line ends", "7 a 1\r\n9 b 2\r\n", {{7, 1}, {9, 2}}, false},
        {"an id above the s32 range", "3042847670 g 5\n", {{3042847670u, 5}}, false},
        {"a last id with nothing after it is not delivered", "7 a 1\n9", {{7, 1}}, false},
        {"a last id followed by a space is delivered (and its missing body stops loading)", "7 a 1\n9 ", {{7, 1}},
         true},
        {"a word where an id is expected stops loading", "7 a 1\nhello 9 b 2\n", {{7, 1}}, true},
        {"a negative id is read modulo 2^32", "-1 a 3\n", {{0xFFFFFFFFu, 3}}, false},
        {"an id too large for 32 bits stops loading", "4294967296 a 3\n", {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir dir;
        testsupport::DebugCapture debug;
        Recorder r;
        // Load returns true once the file could be read; a stop at a fault shows in StoppedAtFault
        // instead.
        EXPECT_TRUE(r.Load(dir.Write("Level.fun", c.text)));
        EXPECT_EQ(c.chunks, r.chunks);
        EXPECT_EQ(c.fault, r.Loader().StoppedAtFault());
        // A sound file loads without a word; a file that stops early, holds nothing or
        // loses its last id says so, naming itself.
        const bool whole = c.text.find_first_not_of(" \t\r\n") != std::string::npos && !c.fault &&
                           std::string(" \t\r\n").find(c.text.back()) != std::string::npos;
        // A text that ends right behind its last id is no fault, yet not whole either: "7 a 1\n9"
        // ends in 9, not in a blank, so a message is expected. The first condition of whole also
        // keeps back() from being called on an empty string.
        EXPECT_EQ(!whole, debug.Contains("Level.fun"));
    }
}

TEST(LevelLoader, AReaderThatRefusesStopsLoadingWithTheFileChunkAndFault) {
    testsupport::TempDir dir;
    testsupport::DebugCapture debug;
    Recorder r;
    // Known ids are used for the first two so that the message can name the kind: Arena is chunk
    // 2, counted from 1. The third chunk is well formed and must still not arrive.
    const std::string text = std::to_string(FunWriter::kWall) + " a 1\n" + std::to_string(FunWriter::kArena) +
                             " Refuse\n" + "5 b 2\n";
    EXPECT_TRUE(r.Load(dir.Write("Park.fun", text)));
    EXPECT_EQ(1u, r.chunks.size());
    EXPECT_TRUE(debug.Contains("Park.fun"));
    EXPECT_TRUE(debug.Contains("chunk 2 (Arena"));
    EXPECT_TRUE(debug.Contains("refused by the reader"));
}

TEST(LevelLoader, AChunkCutShortStopsLoading) {
    testsupport::TempDir dir;
    testsupport::DebugCapture debug;
    Recorder r;
    EXPECT_TRUE(r.Load(dir.Write("Cut.fun", "7 a 1\n8 b")));
    EXPECT_EQ((std::vector<std::pair<std::uint32_t, std::uint32_t>>{{7, 1}}), r.chunks);
    EXPECT_TRUE(r.Loader().StoppedAtFault());
    EXPECT_TRUE(debug.Contains("Cut.fun"));
}

TEST(LevelLoader, AFileThatCannotBeReadDeliversNothing) {
    testsupport::TempDir dir;
    testsupport::DebugCapture debug;
    Recorder r;
    EXPECT_FALSE(r.Load(dir / "Missing.fun"));
    EXPECT_FALSE(r.Load(""));
    EXPECT_TRUE(r.chunks.empty());
    EXPECT_EQ(2u, debug.Lines().size());
}

// Every way a level file can let its scene down says so in a line that names the file.
TEST(LevelLoader, EveryFaultOfAFileIsToldWithItsName) {
    // The delivered field counts what reaches chunks before loading ends. The unknown id is the
    // row where loading goes on: 99 is skipped and 8 still arrives, giving 2. In the cut id, 30428
    // is a readable number but is not used as an id.
    const struct {
        const char* what;
        std::string text;
        const char* fault;
        std::size_t delivered;
    } cases[] = {
        {"empty file", "", "the file holds no chunk", 0},
        {"only blanks", " \r\n\t\n", "the file holds no chunk", 0},
        {"cut inside an id", "7 a 1\n30428", "the text ends inside chunk id 30428 after chunk 1", 1},
        {"a word for an id", "7 a 1\nArena 8 b 2\n", "not a chunk id", 1},
        {"cut inside a chunk", "7 a 1\n8 b", "chunk ends early", 1},
        {"reader refuses", "7 a 1\n8 Refuse\n9 c 3\n", "refused by the reader", 1},
        {"unknown chunk id", "7 a 1\n99 junk\n8 b 2\n", "unknown chunk id 99", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempDir dir;
        const std::string path = dir.Write("Damaged.fun", c.text);
        testsupport::DebugCapture debug;
        Recorder r;
        EXPECT_TRUE(r.Load(path));
        EXPECT_EQ(c.delivered, r.chunks.size());
        const std::vector<std::string> lines = debug.Lines();
        // One line per file, neither silence nor a second message; the assertion also guards
        // lines[0].
        ASSERT_EQ(1u, lines.size());
        EXPECT_NE(std::string::npos, lines[0].find(path)) << lines[0];
        EXPECT_NE(std::string::npos, lines[0].find(c.fault)) << lines[0];
    }
}

TEST(LevelLoader, ChunkIdsAreTheNameHashesOfTheKinds) {
    struct Case {
        const char* name;
        std::uint32_t id;
        std::uint32_t decimal;
    };
    const Case cases[] = {{"Arena", mw::LevelLoader::kArena, 215447628u},
                          {"Global", mw::LevelLoader::kGlobal, 3042847670u},
                          {"AutomaticArena", mw::LevelLoader::kAutomaticArena, 3347187379u},
                          {"Path", mw::LevelLoader::kPath, 2089458130u},
                          {"Wall", mw::LevelLoader::kWall, 2089709429u},
                          {"Ladder", mw::LevelLoader::kLadder, 3225086513u},
                          {"PassThrough", mw::LevelLoader::kPassThrough, 3537831389u},
                          {"StringTable", mw::LevelLoader::kStringTable, 3449638820u}};
    // The decimals pin the values themselves: if HashString and the constants changed together,
    // the first check would still pass and the second would fail.
    for (const Case& c : cases) {
        EXPECT_EQ(mw::HashString(c.name), c.id) << c.name;
        EXPECT_EQ(c.decimal, c.id) << c.name;
        EXPECT_STREQ(c.name, mw::LevelLoader::GetChunkName(c.id));
    }
    EXPECT_EQ(nullptr, mw::LevelLoader::GetChunkName(12345));
}

TEST(LevelStream, CountsAreHeldAgainstTheTextLeft) {
    std::istringstream in("1 2 3 4 5 6");
    // The third argument is the least number of values an entry takes: 3 entries need 6, which the
    // text has, while 4 would need 8. A count of 0 needs nothing and passes.
    EXPECT_TRUE(mw::LevelStream::CheckCount(in, 3, 2, "too many"));
    EXPECT_TRUE(mw::LevelStream::CheckCount(in, 0, 2, "too many"));
    EXPECT_FALSE(mw::LevelStream::CheckCount(in, 4, 2, "too many"));
    EXPECT_TRUE(in.fail());
    EXPECT_STREQ("too many", mw::LevelStream::GetFault(in));
    // A later refusal keeps the first fault.
    mw::LevelStream::Refuse(in, "second");
    EXPECT_STREQ("too many", mw::LevelStream::GetFault(in));
    std::istringstream huge("1");
    // A damaged count this large has to be refused before a reader loops or sizes a container by
    // it.
    EXPECT_FALSE(mw::LevelStream::CheckCount(huge, 0xFFFFFFFFu, 6, "huge"));
}
