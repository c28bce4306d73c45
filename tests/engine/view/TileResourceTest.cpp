// The tiled-background files: index decoding, tile inflation and refusal of damaged files.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "engine/view/PRect.h"
#include "engine/view/TileResourceFile.h"
#include "tests/support/ByteWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiledBackgroundWriter.h"

using namespace testsupport;

namespace {

// 4 x 3 tiles: a grid of colours with tile (1, 1) repeating tile (0, 0), and the bottom
// row left transparent (stored with size 0).
TiledBackgroundSpec SmallSpec(std::uint16_t pixelFormat = 2) {
    // Tiles are 32 x 32 pixels, so the 4 x 3 grid spans 128 x 96. The first Fill covers x 32 to 63
    // and y 32 to 63, which is tile (1, 1); the second covers the full width from y 64 to 95,
    // which is tile row 2.
    TiledBackgroundSpec spec;
    spec.pixelFormat = pixelFormat;
    spec.picture = MakeTileGridPicture(4, 3);
    spec.picture.Fill(32, 32, 32, 32, TileGridColour(0, 0));
    spec.picture.Fill(0, 64, 128, 32, 0);
    return spec;
}

// Gives each test its own path registry, created after the title path is set and destroyed in
// TearDown. Tests write a .til index and a -tiled.tex data file under Levels, then let a
// TileResourceFile find them by base name.
class TileResourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The title path has to be in place before the registry is created. A test that changes it
        // later must destroy the registry and create it again.
        profile->titlePath = dir / "Title";
        mw::PathRegistry::Create();
    }
    void TearDown() override { mw::PathRegistry::Destroy(); }

    std::string Levels() const { return profile->titlePath + "/Levels"; }
    // Saves both files first because Initialize reads them straight away. Anything a test wants
    // damaged must therefore be changed in the in-memory files before this call; removing a file
    // afterwards has no effect on the tiles.
    void Open(mw::TileResourceFile& f, const TiledBackgroundFiles& files, const std::string& name = "Bg") {
        SaveTiledBackgroundFiles(Levels(), name, files);
        f.Initialize(name.c_str());
    }

    ProfileScope profile;
    TempDir dir;
};

TEST_F(TileResourceTest, DecodesIndexAndInflatesTiles) {
    for (std::uint16_t format : {2, 0}) {
        SCOPED_TRACE(format);
        const TiledBackgroundSpec spec = SmallSpec(format);
        const TiledBackgroundFiles files = WriteTiledBackground(spec);
        mw::TileResourceFile f;
        Open(f, files);
        EXPECT_TRUE(f.IsInitialized());
        EXPECT_EQ(4u, f.GetTilesAcross());
        EXPECT_EQ(3u, f.GetTilesDown());
        EXPECT_EQ(format, f.GetPixelFormat());

        // A tile is 32 x 32 pixels of 2 bytes, so 2048 bytes. The 0xCD filler differs from the
        // zeros of a transparent tile, so a byte that LoadTile left alone would show in the
        // comparison.
        std::vector<unsigned char> tile(2048, 0xCD);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 4; ++x) {
                // The loop includes row 2, whose tiles have stored size 0: LoadTile still returns
                // true for them and fills the buffer with zeros.
                ASSERT_TRUE(f.LoadTile(x, y, tile.data(), 2048));
                EXPECT_EQ(EncodeBackgroundTile(spec.picture, x, y, format), tile) << x << "," << y;
                // A tile's key is its offset in the tile data. That is why tiles sharing one
                // stored stream compare equal by key without their pixels being inflated.
                EXPECT_EQ(files.TileOffset(x, y), f.GetTileKey(x, y));
            }
        }
        // Identical tiles are one key; the transparent row is stored as nothing.
        EXPECT_EQ(f.GetTileKey(0, 0), f.GetTileKey(1, 1));
        EXPECT_NE(f.GetTileKey(0, 0), f.GetTileKey(2, 0));
        EXPECT_EQ(0u, f.FindTileIndexData(2, 2)->compressedSize);
        // Valid columns are 0 to 3 and valid rows 0 to 2. These two lookups step just past each
        // limit and must give null rather than wrap into a neighbouring row.
        EXPECT_EQ(nullptr, f.FindTileIndexData(4, 0));
        EXPECT_EQ(nullptr, f.FindTileIndexData(0, 3));
    }
}

TEST_F(TileResourceTest, ZeroSizeTileGivesZerosWithoutTheTileFile) {
    const TiledBackgroundFiles files = WriteTiledBackground(SmallSpec());
    SaveTiledBackgroundFiles(Levels(), "Bg", files);
    // The file is removed before Initialize, so the index is read normally but there is no tile
    // data behind it.
    std::remove((Levels() + "/Bg-tiled.tex").c_str());
    DebugCapture lines;
    mw::TileResourceFile f;
    f.Initialize("Bg");
    EXPECT_FALSE(f.HasTileData());
    EXPECT_TRUE(lines.Contains("Cannot find [Bg-tiled.tex]"));

    std::vector<unsigned char> tile(2048, 0xCD);
    // Size 0 means there is nothing to read, so this succeeds even with no tile data loaded.
    EXPECT_TRUE(f.LoadTile(0, 2, tile.data(), 2048));
    EXPECT_EQ(std::vector<unsigned char>(2048, 0), tile);
    // A stored tile cannot be read without the file: zeros, and no line per tile.
    lines.Clear();
    // Filled again so that the zeros checked below can only come from the failing call, not from
    // the one before it.
    std::fill(tile.begin(), tile.end(), 0xCD);
    EXPECT_FALSE(f.LoadTile(0, 0, tile.data(), 2048));
    EXPECT_EQ(std::vector<unsigned char>(2048, 0), tile);
    EXPECT_TRUE(lines.Lines().empty());
}

TEST_F(TileResourceTest, MissingIndexLeavesAnEmptyPicture) {
    DebugCapture lines;
    mw::TileResourceFile f;
    f.Initialize("Nowhere");
    // IsInitialized says that Initialize has run, not that a picture was found. A caller has to
    // look at the tile counts, which stay 0 x 0 here and put every tile outside the index.
    EXPECT_TRUE(f.IsInitialized());
    EXPECT_EQ(0u, f.GetTilesAcross());
    EXPECT_EQ(0u, f.GetTilesDown());
    EXPECT_TRUE(lines.Contains("TileResourceFile::Initialize: Cannot find [Nowhere.til]"));
    unsigned char tile[16];
    EXPECT_FALSE(f.LoadTile(0, 0, tile, sizeof tile));
}

// One index image that must be refused: the raw bytes handed to the parser and a fragment that its
// single debug line must contain.
struct IndexCase {
    const char* what;
    std::vector<unsigned char> bytes;
    const char* line;
};

TEST_F(TileResourceTest, MalformedIndexIsRefused) {
    const std::vector<unsigned char> good = WriteTiledBackground(SmallSpec()).til;
    std::vector<IndexCase> cases;
    cases.push_back({"empty", {}, "Header cut short, 0 bytes"});
    cases.push_back({"header cut", std::vector<unsigned char>(good.begin(), good.begin() + 11), "Header cut short"});
    // Each entry is 8 bytes, a 4-byte offset and then a 4-byte stored size, so 4 x 3 tiles need 12
    // x 8 = 96 bytes. Losing just the last byte refuses the whole index, not only the last tile.
    cases.push_back({"last entry cut", std::vector<unsigned char>(good.begin(), good.end() - 1), "4x3 tiles need 96"});
    std::vector<unsigned char> huge = good;
    // The tile counts are 16-bit values at bytes 0 and 2. At 65535 each they ask for 4,294,836,225
    // entries of 8 bytes, a total that no longer fits in 32 bits, so the size check has to be done
    // in a wider type.
    PatchLE16(huge, 0, 0xFFFF);
    PatchLE16(huge, 2, 0xFFFF);
    cases.push_back({"counts beyond the file", huge, "65535x65535 tiles"});
    for (std::uint16_t format : {3, 4, 8}) {
        std::vector<unsigned char> bad = good;
        // The pixel format is the 16-bit value at byte 8. The values tried are both ends of the
        // refused range 3 to 8 and one inside it.
        PatchLE16(bad, 8, format);
        cases.push_back({"byte pixel format", bad, "is not a 16-bit tile format"});
    }
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(c.what);
        DebugCapture lines;
        mw::TileResourceFile f;
        // The parser works on memory alone; the name passed last is used in the debug line, so no
        // Bad.til has to exist.
        EXPECT_FALSE(f.ParseTileIndexData(c.bytes.data(), c.bytes.size(), "Bad.til"));
        EXPECT_EQ(0u, f.GetTilesAcross());
        EXPECT_EQ(0u, f.GetTilesDown());
        EXPECT_EQ(nullptr, f.FindTileIndexData(0, 0));
        // An assertion that stops the test, since the lines below read element 0.
        ASSERT_EQ(1u, lines.Lines().size());
        EXPECT_NE(std::string::npos, lines.Lines()[0].find("TileResourceFile::ParseTileIndexData"));
        EXPECT_NE(std::string::npos, lines.Lines()[0].find(c.line)) << lines.Lines()[0];
        EXPECT_NE(std::string::npos, lines.Lines()[0].find("[Bad.til]"));
    }
    // Formats outside 3 to 8 upload 16 bits per pixel and are kept.
    for (std::uint16_t format : {0, 1, 2, 9, 300}) {
        std::vector<unsigned char> other = good;
        PatchLE16(other, 8, format);
        mw::TileResourceFile f;
        EXPECT_TRUE(f.ParseTileIndexData(other.data(), other.size(), "Other.til")) << format;
    }
}

// One bad index entry for tile (2, 0): the offset and stored size written into it, and what the
// resulting debug line must say.
struct TileFaultCase {
    const char* what;
    std::uint32_t offset;
    std::uint32_t size;
    const char* line;
    const char* lead;  // the line's start, naming the file blamed
    bool asIndexGives; // the index named as well
};

TEST_F(TileResourceTest, DamagedTilesGiveZerosAndALine) {
    TiledBackgroundFiles files = WriteTiledBackground(SmallSpec());

    // Extra stored tiles at the end of the data: not zlib, too large once inflated, short.
    std::vector<unsigned char> junk(300, 0x5A);
    // Each start offset is taken from the data size just before its block is appended, so the
    // order of these statements matters. The entries already in the index stay valid because
    // nothing in front of them moves.
    const std::uint32_t junkAt = static_cast<std::uint32_t>(files.tex.size());
    files.tex.insert(files.tex.end(), junk.begin(), junk.end());
    // Inflates to 4096 bytes, twice what a tile may hold, although its stored size is well within
    // the 2048 limit. Only the inflating step can notice it.
    const std::vector<unsigned char> big = DeflateBytes(std::vector<unsigned char>(4096, 7));
    const std::uint32_t bigAt = static_cast<std::uint32_t>(files.tex.size());
    files.tex.insert(files.tex.end(), big.begin(), big.end());
    const std::vector<unsigned char> shortTile = DeflateBytes(std::vector<unsigned char>(1000, 9));
    const std::uint32_t shortAt = static_cast<std::uint32_t>(files.tex.size());
    files.tex.insert(files.tex.end(), shortTile.begin(), shortTile.end());
    // Taken after the last append, so it is the first offset past the data. The entry at end - 5
    // with size 200 starts inside the data and overruns it by 195 bytes.
    const std::uint32_t end = static_cast<std::uint32_t>(files.tex.size());

    const char* index = "TileResourceFile::LoadTile: Bg.til";
    const char* data = "TileResourceFile::LoadTile: Bg-tiled.tex";
    // The offset 0x90000000 is 2,415,919,104, above the largest signed 32-bit value. It would turn
    // negative if it were held as a signed int, and could then pass a simple comparison with the
    // end.
    const std::vector<TileFaultCase> cases = {
        {"stored size over 2048", 0, 2049, "stored size over 2048 bytes: 2049", index, false},
        {"offset past the end", end, 10, "runs past the end of the tile data at offset", data, true},
        {"size past the end", end - 5, 200, "runs past the end of the tile data", data, true},
        {"offset beyond 2 GiB", 0x90000000u, 10, "runs past the end", data, true},
        {"not a zlib stream", junkAt, 300, "failed to inflate", data, true},
        {"inflates beyond 2048", bigAt, static_cast<std::uint32_t>(big.size()), "failed to inflate", data, true},
        {"inflates short", shortAt, static_cast<std::uint32_t>(shortTile.size()), "inflated to 1000 of 2048 bytes", data,
         false},
    };
    for (const TileFaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Works on a copy so that each case changes one entry of an otherwise sound index.
        TiledBackgroundFiles patched = files;
        PatchLE32(patched.til, patched.EntryOffset(2, 0), c.offset);
        PatchLE32(patched.til, patched.EntryOffset(2, 0) + 4, c.size);
        mw::TileResourceFile f;
        Open(f, patched);
        // Capturing starts after Open, so the count of one line below covers LoadTile alone.
        DebugCapture lines;
        std::vector<unsigned char> tile(2048, 0xCD);
        // A whole stream that is merely too short is the one fault that still returns true: its
        // 1000 bytes are kept and the remaining 1048 are zeros. The other cases return false and
        // leave no partly inflated bytes behind.
        const bool shortInflate = std::strstr(c.line, "inflated to") != nullptr;
        EXPECT_EQ(shortInflate, f.LoadTile(2, 0, tile.data(), 2048));
        std::vector<unsigned char> expected(2048, 0);
        if (shortInflate) std::fill(expected.begin(), expected.begin() + 1000, 9);
        EXPECT_EQ(expected, tile);
        ASSERT_EQ(1u, lines.Lines().size());
        const std::string line = lines.Lines()[0];
        EXPECT_NE(std::string::npos, line.find(std::string("Tile (2,0) ") + c.line)) << line;
        // A size over 2048 is the index's alone; anything read where its numbers led names
        // the tile data, and the index too unless the tile data holds a whole stream.
        EXPECT_EQ(c.lead, line.substr(0, line.find(": Tile")));
        EXPECT_EQ(c.asIndexGives, line.find(" (as Bg.til gives it)") != std::string::npos) << line;
        // The neighbours still load.
        EXPECT_TRUE(f.LoadTile(1, 0, tile.data(), 2048));
    }
}

// One way of damaging a good pair of files in memory before they are saved, with the file that
// must be named and the fault that must be reported.
struct DamagedFileCase {
    const char* what;
    std::function<void(TiledBackgroundFiles&)> damage;
    const char* damaged; // the file every line must name
    const char* fault;
};

// However long the title folder's path, every line about a damaged file names that file
// within the 255 characters a debug line keeps.
TEST_F(TileResourceTest, EveryLineNamesTheDamagedFileWhateverTheFolder) {
    // The folder names come to 70 + 1 + 70 + 1 + 60 = 202 characters before the temporary folder
    // is added. A line that began with the full path would have little room left for the file
    // name.
    const std::string title = dir / (std::string(70, 'a') + "/" + std::string(70, 'b') + "/" + std::string(60, 'c'));
    ASSERT_GT(title.size(), 200u);
    profile->titlePath = title + "/Title";
    // The registry made in SetUp belongs to the old title path, so it is replaced. TearDown later
    // destroys the new one.
    mw::PathRegistry::Destroy();
    mw::PathRegistry::Create();

    // Field 0 is the entry's offset and field 4 its stored size, both for tile (2, 0).
    const auto entry = [](TiledBackgroundFiles& f, std::size_t field, std::uint32_t v) {
        PatchLE32(f.til, f.EntryOffset(2, 0) + field, v);
    };
    const std::vector<DamagedFileCase> cases = {
        {"tile data cut short", [](TiledBackgroundFiles& f) { f.tex.resize(f.tex.size() / 2); }, "Bg-tiled.tex",
         "runs past the end of the tile data"},
        {"a tile's stream flipped",
         [](TiledBackgroundFiles& f) { f.tex[f.TileOffset(2, 0) + f.TileStoredSize(2, 0) / 2] ^= 0x10; },
         "Bg-tiled.tex", "failed to inflate"},
        {"index offset moved into a stream",
         [&](TiledBackgroundFiles& f) { entry(f, 0, f.TileOffset(2, 0) + 1); }, "Bg.til", "failed to inflate"},
        {"index size cut", [&](TiledBackgroundFiles& f) { entry(f, 4, f.TileStoredSize(2, 0) - 3); }, "Bg.til",
         "failed to inflate"},
        {"index size over 2048", [&](TiledBackgroundFiles& f) { entry(f, 4, 0x8000); }, "Bg.til",
         "stored size over 2048 bytes"},
        {"index offset past the data", [&](TiledBackgroundFiles& f) { entry(f, 0, 0x1000000); }, "Bg.til",
         "runs past the end of the tile data"},
        {"index cut short", [](TiledBackgroundFiles& f) { f.til.resize(f.til.size() - 3); }, "Bg.til",
         "tiles need 96 entry bytes"},
        {"index of a byte pixel format", [](TiledBackgroundFiles& f) { PatchLE16(f.til, 8, 4); }, "Bg.til",
         "is not a 16-bit tile format"},
    };
    for (const DamagedFileCase& c : cases) {
        SCOPED_TRACE(c.what);
        TiledBackgroundFiles files = WriteTiledBackground(SmallSpec());
        c.damage(files);
        // Capturing starts before Open here, because a refused index is reported while it is being
        // opened.
        DebugCapture lines;
        mw::TileResourceFile f;
        Open(f, files);
        std::vector<unsigned char> tile(2048);
        // For a refused index both counts are 0 and the loop does nothing; its lines come from
        // Open alone.
        for (std::uint16_t y = 0; y < f.GetTilesDown(); ++y)
            for (std::uint16_t x = 0; x < f.GetTilesAcross(); ++x) f.LoadTile(x, y, tile.data(), 2048);
        // Without this check the loop over the lines would also pass when nothing had been
        // reported.
        EXPECT_TRUE(lines.Contains(c.fault));
        for (const std::string& line : lines.Lines()) EXPECT_NE(std::string::npos, line.find(c.damaged)) << line;
    }
}

TEST_F(TileResourceTest, ShortBufferGetsOnlyItsLength) {
    const TiledBackgroundSpec spec = SmallSpec();
    mw::TileResourceFile f;
    Open(f, WriteTiledBackground(spec));
    // Guard bytes after a 100-byte window must stay untouched (the sanitizer build also
    // watches the heap block).
    std::vector<unsigned char> buffer(164, 0xCD);
    ASSERT_TRUE(f.LoadTile(1, 0, buffer.data(), 100));
    const std::vector<unsigned char> full = EncodeBackgroundTile(spec.picture, 1, 0, 2);
    EXPECT_TRUE(std::equal(buffer.begin(), buffer.begin() + 100, full.begin()));
    EXPECT_EQ(std::vector<unsigned char>(64, 0xCD), std::vector<unsigned char>(buffer.begin() + 100, buffer.end()));
    // A longer buffer gets the tile and zeros after it.
    std::vector<unsigned char> longer(3000, 0xCD);
    // The tile fills the first 2048 bytes, and the other 3000 - 2048 = 952 are cleared.
    ASSERT_TRUE(f.LoadTile(1, 0, longer.data(), 3000));
    EXPECT_TRUE(std::equal(full.begin(), full.end(), longer.begin()));
    EXPECT_EQ(std::vector<unsigned char>(952, 0), std::vector<unsigned char>(longer.begin() + 2048, longer.end()));
}

// The tile data is read whole when opened: tiles come from memory afterwards, whatever
// happens to the file.
TEST_F(TileResourceTest, TileDataIsReadWholeWhenOpened) {
    const TiledBackgroundSpec spec = SmallSpec();
    const TiledBackgroundFiles files = WriteTiledBackground(spec);
    mw::TileResourceFile f;
    Open(f, files);
    EXPECT_EQ(files.tex.size(), f.GetTileDataSize());
    ASSERT_EQ(0, std::remove((Levels() + "/Bg-tiled.tex").c_str()));
    std::vector<unsigned char> tile(2048, 0xCD);
    // Going from right to left shows that a tile can be loaded without the ones before it having
    // been read.
    for (int x = 3; x >= 0; --x) {
        ASSERT_TRUE(f.LoadTile(x, 0, tile.data(), 2048)) << x;
        EXPECT_EQ(EncodeBackgroundTile(spec.picture, x, 0, 2), tile) << x;
    }
}

TEST_F(TileResourceTest, TileOutsideTheIndexIsRefused) {
    mw::TileResourceFile f;
    Open(f, WriteTiledBackground(SmallSpec()));
    DebugCapture lines;
    std::vector<unsigned char> tile(2048, 0xCD);
    EXPECT_FALSE(f.LoadTile(4, 0, tile.data(), 2048));
    // Even a refused tile clears the buffer, so a caller that ignores the result gets a
    // transparent tile instead of old contents.
    EXPECT_EQ(std::vector<unsigned char>(2048, 0), tile);
    EXPECT_TRUE(lines.Contains("Tile (4,0) outside the index"));
    EXPECT_EQ(0u, f.GetTileKey(9, 9));
}

// Strips of one rect outside another, and the overlap test the tile map scrolls with.
struct IntersectCase {
    // The inputs are a and b; a1 and a2 are the parts of a outside b, b1 and b2 the parts of b
    // outside a. The count is shared because both sides get the same number of strips in these
    // cases.
    mw::PRect a, b;
    bool overlaps;
    mw::PRect overlap;
    int count;
    mw::PRect a1, a2, b1, b2;
};

TEST(PRectTest, IntersectFindsOverlapAndOutsideStrips) {
    using mw::PRect;
    // Rects are left, top, right, bottom. In the first diagonal case, a1 is the full-width band of
    // 10 x 5 and a2 the 5 x 5 piece beside the overlap: 50 + 25 plus the overlap's 25 gives the
    // 100 of the whole rect, with nothing covered twice.
    const std::vector<IntersectCase> cases = {
        // Equal rects: nothing outside.
        {PRect(0, 0, 10, 10), PRect(0, 0, 10, 10), true, PRect(0, 0, 10, 10), 0, {}, {}, {}, {}},
        // Diagonal neighbours: an L on each side, the corner in strip 1.
        {PRect(0, 0, 10, 10), PRect(5, 5, 15, 15), true, PRect(5, 5, 10, 10), 2, PRect(0, 0, 10, 5),
         PRect(0, 5, 5, 10), PRect(5, 10, 15, 15), PRect(10, 5, 15, 10)},
        {PRect(5, 0, 15, 10), PRect(0, 5, 10, 15), true, PRect(5, 5, 10, 10), 2, PRect(5, 0, 15, 5),
         PRect(10, 5, 15, 10), PRect(0, 10, 10, 15), PRect(0, 5, 5, 10)},
        // One column to the right: strip 1 is empty, strip 2 is the column.
        {PRect(0, 0, 10, 8), PRect(1, 0, 11, 8), true, PRect(1, 0, 10, 8), 2, PRect(0, 8, 10, 8),
         PRect(0, 0, 1, 8), PRect(1, 8, 11, 8), PRect(10, 0, 11, 8)},
        // One row down: strip 1 is the row, strip 2 is empty.
        {PRect(0, 0, 10, 8), PRect(0, 1, 10, 9), true, PRect(0, 1, 10, 8), 2, PRect(0, 0, 10, 1),
         PRect(10, 1, 10, 8), PRect(0, 8, 10, 9), PRect(10, 1, 10, 8)},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        const IntersectCase& c = cases[i];
        PRect overlap, a1, a2, b1, b2;
        // Starting at -1 makes sure that the count of 0 for equal rects is written by the call.
        int ca = -1, cb = -1;
        EXPECT_EQ(c.overlaps, c.a.Intersect(c.b, overlap, a1, a2, b1, b2, ca, cb));
        EXPECT_EQ(c.overlap, overlap);
        EXPECT_EQ(c.count, ca);
        EXPECT_EQ(c.count, cb);
        // A count of 2 includes empty strips: after a move of one column, strip 1 is (0, 8, 10,
        // 8), with no height. Code that walks the strips must cope with zero width or height.
        if (c.count == 2) {
            EXPECT_EQ(c.a1, a1);
            EXPECT_EQ(c.a2, a2);
            EXPECT_EQ(c.b1, b1);
            EXPECT_EQ(c.b2, b2);
        }
    }

    // Apart: each side's first strip is the whole rect.
    PRect overlap, a1, a2, b1, b2;
    int ca = 0, cb = 0;
    EXPECT_FALSE(PRect(0, 0, 10, 10).Intersect(PRect(20, 20, 30, 30), overlap, a1, a2, b1, b2, ca, cb));
    EXPECT_EQ(1, ca);
    EXPECT_EQ(1, cb);
    EXPECT_EQ(PRect(0, 0, 10, 10), a1);
    EXPECT_EQ(PRect(20, 20, 30, 30), b1);
    // Touching edges do not overlap (right and bottom are exclusive).
    EXPECT_FALSE(PRect(0, 0, 10, 10).Intersect(PRect(10, 0, 20, 10), overlap, a1, a2, b1, b2, ca, cb));

    // A rect inside a larger one: the outer keeps strips above and left of it only.
    PRect s1, s2;
    // Strip 2 starts below strip 1 at y 25 and runs to the outer rect's bottom at 100, not to the
    // inner one's at 75, so the two strips never overlap.
    PRect::FindOutsideRegions(PRect(0, 0, 100, 100), PRect(25, 25, 75, 75), s1, s2);
    EXPECT_EQ(PRect(0, 0, 100, 25), s1);
    EXPECT_EQ(PRect(0, 25, 25, 100), s2);
    PRect::Test();
}

} // namespace
