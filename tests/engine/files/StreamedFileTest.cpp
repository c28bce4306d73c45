/*
 * Checks how StreamedFile loads a file of chunks, either kept whole in memory or read chunk by
 * chunk into a few cache slots. ChunkedFileWriter builds the bytes, the fixture writes them to a
 * temporary folder, and Load gets the path with a slot count that selects the mode. The tests then
 * follow chunks through LoadChunk, GetLoadedChunk and ReleaseChunk, using pointer equality to see
 * which slot was taken and GetChunkReadCount to see whether the disk was touched. Refused files
 * are recognised by the debug line they leave in a DebugCapture.
 */
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/files/StreamedFile.h"
#include "tests/support/ChunkedFileWriter.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/TempDir.h"

namespace {

using mw::StreamedFile;
using testsupport::ChunkedFileWriter;
using testsupport::PatchU32;
using testsupport::PatternBytes;
using Bytes = std::vector<unsigned char>;

// Chunk sizes grow from 64 bytes for chunk 0 to 73 for chunk 9, so mixing up two chunks changes
// the length as well as the content.
const std::size_t kChunkSize = 64;

// Chunk i holds PatternBytes(i, 64 + i); chunk keys are 0x100 + i.
ChunkedFileWriter TenChunks(bool compressed, std::uint32_t absent = 0xFFFFFFFFu) {
    // The default for absent equals no index from 0 to 9, so by default all ten chunks get data.
    ChunkedFileWriter w;
    w.Compressed(compressed).StaticData(PatternBytes(99, 20));
    for (std::uint32_t i = 0; i < 10; ++i) {
        if (i == absent) w.AddAbsentChunk(0x100 + i);
        else w.AddChunk(0x100 + i, PatternBytes(i, kChunkSize + i));
    }
    return w;
}

// Compares the full expected length, 64 + chunk bytes, and treats a null pointer as a mismatch, so
// a failed load gives a test failure instead of a crash.
bool Holds(const unsigned char* data, std::uint32_t chunk) {
    Bytes expected = PatternBytes(chunk, kChunkSize + chunk);
    return data && std::memcmp(data, expected.data(), expected.size()) == 0;
}

class StreamedFileTest : public ::testing::Test {
protected:
    // The name is the same on each call, so a test writing several files replaces the previous
    // one. The .render ending also matters: BadFilesAreRefused looks for it in the debug lines.
    std::string Write(const Bytes& bytes) { return dir.Write("world.render", bytes); }
    testsupport::TempDir dir;
    // Declared after dir, so it is destroyed first, while the folder holding its file still
    // exists.
    StreamedFile file;
};

TEST_F(StreamedFileTest, WholeFileModeHandsOutChunksWithoutReading) {
    for (bool compressed : {false, true}) {
        ChunkedFileWriter w = TenChunks(compressed, 4);
        // Ten chunks are written, so 10 and 11 sit on and just above the limit at which slots
        // would stop covering the whole table; 9 would already stream.
        std::string path = Write(w.Build());
        // 0 slots, or not fewer slots than chunks, keeps the whole file.
        for (std::uint32_t slots : {0u, 10u, 11u}) {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << ", slots " << slots);
            ASSERT_TRUE(file.Load(path, slots));
            EXPECT_TRUE(file.IsWholeFile());
            EXPECT_EQ(10u, file.GetChunkCount());
            for (std::uint32_t i = 0; i < 10; ++i) {
                if (i == 4) continue;
                const unsigned char* chunk = file.LoadChunk(i);
                EXPECT_TRUE(Holds(chunk, i)) << i; // compressed chunks come unpacked
                EXPECT_EQ(chunk, file.LoadChunk(i));
                // Whole-file mode keeps no count per chunk: one more release than needed still
                // returns true, and GetLoadedChunk gives null although LoadChunk has just returned
                // the data.
                EXPECT_TRUE(file.ReleaseChunk(i));
                EXPECT_TRUE(file.ReleaseChunk(i));
                EXPECT_EQ(nullptr, file.GetLoadedChunk(i));
            }
            EXPECT_EQ(nullptr, file.LoadChunk(4)) << "absent chunk";
            EXPECT_EQ(0u, file.GetChunkReadCount());
            ASSERT_NE(nullptr, file.GetStaticData());
            EXPECT_EQ(PatternBytes(99, 20), Bytes(file.GetStaticData(), file.GetStaticData() + file.GetStaticDataSize()));
        }
    }
}

TEST_F(StreamedFileTest, TwoSlotsReuseTheReleasedSlot) {
    // Two slots for ten chunks selects streaming, where each load takes a slot until its chunk is
    // released.
    ASSERT_TRUE(file.Load(Write(TenChunks(true).Build()), 2));
    EXPECT_FALSE(file.IsWholeFile());
    const unsigned char* five = file.LoadChunk(5);
    const unsigned char* seven = file.LoadChunk(7);
    EXPECT_TRUE(Holds(five, 5));
    EXPECT_TRUE(Holds(seven, 7));
    EXPECT_EQ(2u, file.GetChunkReadCount());

    // A slot whose chunk is still referenced is never taken over, so with 5 and 7 both held the
    // load of 9 fails before any read and the count stays at 2.
    EXPECT_EQ(nullptr, file.LoadChunk(9)) << "every slot in use";
    EXPECT_EQ(2u, file.GetChunkReadCount()) << "nothing read";

    // False means that no reference is left after the call. The slot may now be reused, and
    // GetLoadedChunk stops handing the chunk out at once.
    EXPECT_FALSE(file.ReleaseChunk(7));
    EXPECT_EQ(nullptr, file.GetLoadedChunk(7));
    const unsigned char* nine = file.LoadChunk(9);
    EXPECT_EQ(seven, nine) << "9 goes into the slot that held 7";
    EXPECT_TRUE(Holds(nine, 9));
    EXPECT_EQ(3u, file.GetChunkReadCount());
    EXPECT_EQ(five, file.GetLoadedChunk(5));
    EXPECT_EQ(nullptr, file.LoadChunk(7)) << "7 was pushed out and no slot is free";
}

TEST_F(StreamedFileTest, ChunkLoadedTwiceIsCountedAndKeptAfterRelease) {
    ASSERT_TRUE(file.Load(Write(TenChunks(false).Build()), 2));
    // Both loads share one slot and one read but count as two references, so it takes two releases
    // to free the slot: the first returns true with one left, the second false.
    const unsigned char* a = file.LoadChunk(5);
    const unsigned char* b = file.LoadChunk(5);
    EXPECT_EQ(a, b);
    EXPECT_EQ(1u, file.GetChunkReadCount());
    EXPECT_TRUE(file.ReleaseChunk(5));
    EXPECT_EQ(a, file.GetLoadedChunk(5));
    EXPECT_FALSE(file.ReleaseChunk(5));
    EXPECT_EQ(nullptr, file.GetLoadedChunk(5));
    // A surplus release must not take the count below 0, or the next load would not bring it back
    // to 1 and the slot would look free while in use.
    EXPECT_FALSE(file.ReleaseChunk(5)) << "count stays at 0";
    // Released but still cached: found again without reading.
    EXPECT_EQ(a, file.LoadChunk(5));
    EXPECT_TRUE(Holds(a, 5));
    EXPECT_EQ(1u, file.GetChunkReadCount());
    EXPECT_FALSE(file.ReleaseChunk(6)) << "never cached";
}

TEST_F(StreamedFileTest, FreeSlotChosenIsTheLastOne) {
    // With the last free slot taken each time, chunks 1, 2 and 3 land in slots 2, 1 and 0.
    // Releasing 1 and 3 then leaves slots 2 and 0 free around the held chunk 2.
    ASSERT_TRUE(file.Load(Write(TenChunks(false).Build()), 3));
    // Empty slots are free too: the first load lands in the last slot.
    const unsigned char* one = file.LoadChunk(1);
    file.LoadChunk(2);
    const unsigned char* three = file.LoadChunk(3);
    file.ReleaseChunk(1);
    file.ReleaseChunk(3);
    mw::ChunkCacheEntry* slot = nullptr;
    // On a miss FindChunk returns false but still points slot at the entry the next load will
    // fill, here the one that held chunk 1. The pointer stays valid across LoadChunk, so the new
    // key and index can be read through it.
    EXPECT_FALSE(file.FindChunk(4, slot));
    ASSERT_NE(nullptr, slot);
    EXPECT_EQ(one, slot->buffer);
    EXPECT_EQ(one, file.LoadChunk(4));
    EXPECT_EQ(0x104u, slot->chunkKey);
    EXPECT_EQ(4u, slot->chunkIndex);
    // Chunk 3 survived in its slot.
    EXPECT_TRUE(file.FindChunk(3, slot));
    EXPECT_EQ(three, file.LoadChunk(3));
    // Four reads for chunks 1, 2, 3 and 4; the second load of 3 was served from its slot.
    EXPECT_EQ(4u, file.GetChunkReadCount());
}

TEST_F(StreamedFileTest, StreamedChunksAreUnpackedOrCopied) {
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        ChunkedFileWriter w = TenChunks(compressed, 8);
        // Build runs here, before BuiltSlotSize is asked for the slot size that the built file
        // declares.
        ASSERT_TRUE(file.Load(Write(w.Build()), 4));
        EXPECT_EQ(compressed, file.IsCompressed());
        EXPECT_EQ(w.BuiltSlotSize(), file.GetCacheSlotSize());
        for (std::uint32_t i : {0u, 9u, 3u}) {
            EXPECT_TRUE(Holds(file.LoadChunk(i), i)) << i;
            // Releasing inside the loop keeps the slots free, so the null for chunk 8 below comes
            // from its absence and not from a full cache.
            file.ReleaseChunk(i);
        }
        EXPECT_EQ(nullptr, file.LoadChunk(8)) << "absent chunk";
        EXPECT_EQ(PatternBytes(99, 20), Bytes(file.GetStaticData(), file.GetStaticData() + file.GetStaticDataSize()));
    }
}

TEST_F(StreamedFileTest, MissingFileLeavesTheObjectEmpty) {
    testsupport::DebugCapture lines;
    // A failed Load still keeps the name and the requested slot count. That count alone decides
    // what ReleaseChunk answers afterwards: false with 2 slots, true with 0.
    EXPECT_FALSE(file.Load(dir / "missing.render", 2));
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(nullptr, file.LoadChunk(0));
    EXPECT_EQ(nullptr, file.GetLoadedChunk(0));
    EXPECT_FALSE(file.ReleaseChunk(0)) << "streaming mode";
    EXPECT_EQ(dir / "missing.render", file.GetName());
    EXPECT_TRUE(lines.Contains("StreamedFile::Load: Cannot open"));
    EXPECT_FALSE(file.Load(dir / "missing.render", 0));
    EXPECT_TRUE(file.ReleaseChunk(0)) << "whole-file mode";
}

TEST_F(StreamedFileTest, BadFilesAreRefused) {
    ChunkedFileWriter w = TenChunks(false);
    const Bytes good = w.Build();
    // Offsets are taken after Build, once the writer has laid out the chunks.
    const std::size_t lastChunk = w.ChunkOffset(9);
    ChunkedFileWriter wc = TenChunks(true);
    const Bytes goodCompressed = wc.Build();
    using F = ChunkedFileWriter;
    struct Case {
        const char* what;
        Bytes bytes;
        std::uint32_t slots;
        const char* line;
    };
    // The bytes are taken by value, so each case damages its own copy and good stays intact for
    // the next one.
    auto patched = [](Bytes b, std::size_t at, std::uint32_t v) { PatchU32(b, at, v); return b; };
    Bytes truncatedHead(good.begin(), good.begin() + 100);
    // Leaves 10 of the 73 bytes of chunk 9, so the head and the chunk table are whole and only the
    // last chunk runs out.
    Bytes cutLastChunk(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(lastChunk + 10));
    Bytes corrupt = goodCompressed;
    // Flipping bits inside the packed data leaves all sizes and offsets valid, so only the
    // unpacking can notice the damage.
    corrupt[wc.ChunkOffset(0) + 2] ^= 0x5A;
    corrupt[wc.ChunkOffset(0) + 3] ^= 0xA5;
    // Each case changes as little as possible so that one particular check refuses it. Values near
    // 0xFFFFFFFF test the sums: 0xFFFFFFF8 + 8 is 0 in 32 bits, so a range check done in that
    // width would accept a table far outside the file. The huge slot size needs its reserve raised
    // too, or the reserve check would answer first.
    const Case cases[] = {
        {"empty file", Bytes(), 0, "shorter than its header"},
        {"truncated header", Bytes(good.begin(), good.begin() + 20), 2, "shorter than its header"},
        {"head cut off", truncatedHead, 2, "longer than the file"},
        {"static size past the end", patched(good, F::kStaticSizeField, 0xFFFFFFF0u), 2, "longer than the file"},
        {"head without header", patched(patched(good, F::kStaticOffsetField, 0), F::kStaticSizeField, 10), 2,
         "does not hold the header"},
        {"table past the head", patched(good, F::kTableOffsetField, 0x10000), 2, "Chunk table"},
        {"table offset 0", patched(good, F::kTableOffsetField, 0), 0, "Chunk table"},
        {"huge chunk count", patched(good, F::kChunkCountField, 0xFFFFFFFFu), 2, "Chunk table"},
        {"table overflows 32 bits", patched(good, F::kTableOffsetField, 0xFFFFFFF8u), 0, "Chunk table"},
        {"static data past the end", patched(good, F::kStaticOffsetField, 0xFFFFFF00u), 0, "Static data"},
        {"chunk past the end (whole)", patched(good, w.EntryOffset(3) + 8, 0xFFFFFFF0u), 0, "runs past the end"},
        {"chunk past the end (streamed)", patched(good, w.EntryOffset(3) + 8, 0xFFFFFFF0u), 2, "runs past the end"},
        {"last chunk cut (whole)", cutLastChunk, 0, "runs past the end"},
        {"last chunk cut (streamed)", cutLastChunk, 2, "runs past the end"},
        {"stored size wraps", patched(good, w.EntryOffset(3) + 4, 0xFFFFFFFFu), 0, "runs past the end"},
        {"chunk larger than a slot", patched(good, F::kSlotSizeField, 10), 2, "does not fit a slot"},
        {"reserve below slot size", patched(good, F::kSlotReserveField, 1), 2, "Slot reserve"},
        {"huge slot size", patched(patched(good, F::kSlotSizeField, 0x7FFFFFFFu), F::kSlotReserveField, 0xFFFFFFFFu),
         2, "too large"},
        {"corrupt compressed chunk (whole)", corrupt, 0, "does not unpack"},
        {"slot too small to unpack into (whole)", patched(goodCompressed, F::kSlotSizeField, 8), 0, "does not unpack"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh capture for each case, so a line left by an earlier one cannot satisfy the
        // checks below.
        testsupport::DebugCapture lines;
        EXPECT_FALSE(file.Load(Write(c.bytes), c.slots));
        EXPECT_FALSE(file.IsLoaded());
        EXPECT_EQ(nullptr, file.LoadChunk(0));
        EXPECT_EQ(nullptr, file.GetStaticData());
        EXPECT_TRUE(lines.Contains("StreamedFile::Load")) << "no debug line";
        // On a mismatch the last captured line is printed; the test for an empty list comes first
        // because back() on an empty vector is undefined.
        EXPECT_TRUE(lines.Contains(c.line)) << (lines.Lines().empty() ? std::string() : lines.Lines().back());
        // Each line names the file it refused.
        for (const std::string& line : lines.Lines()) EXPECT_NE(std::string::npos, line.find(".render]")) << line;
    }
    // A folder is not a chunked file.
    testsupport::DebugCapture lines;
    EXPECT_FALSE(file.Load(dir.MakeDir("folder.render"), 0));
    EXPECT_TRUE(lines.Contains("Not a regular file"));
}

TEST_F(StreamedFileTest, DamagedStreamedChunkIsRefusedAndItsSlotFreed) {
    ChunkedFileWriter w = TenChunks(true);
    Bytes bytes = w.Build();
    bytes[w.ChunkOffset(1) + 2] ^= 0x5A;
    bytes[w.ChunkOffset(1) + 3] ^= 0xA5;
    // With a single slot, chunk 1 has to be read over the released chunk 0.
    ASSERT_TRUE(file.Load(Write(bytes), 1));
    const unsigned char* zero = file.LoadChunk(0);
    EXPECT_TRUE(Holds(zero, 0));
    EXPECT_FALSE(file.ReleaseChunk(0));

    testsupport::DebugCapture lines;
    EXPECT_EQ(nullptr, file.LoadChunk(1));
    EXPECT_TRUE(lines.Contains("StreamedFile::LoadChunk: Chunk 1 does not unpack"));
    // The slot was overwritten by the failed load: chunk 0 must be read again, not
    // handed out from the damaged slot.
    mw::ChunkCacheEntry* slot = nullptr;
    EXPECT_FALSE(file.FindChunk(0, slot));
    EXPECT_EQ(nullptr, file.GetLoadedChunk(1));
    EXPECT_TRUE(Holds(file.LoadChunk(0), 0));
    // Chunk 0, the damaged chunk 1 and chunk 0 again: a read counts even when the unpacking fails
    // afterwards.
    EXPECT_EQ(3u, file.GetChunkReadCount());
}

TEST_F(StreamedFileTest, FileCutAfterLoadingGivesShortReads) {
    // Chunks larger than the stream's buffer, so the cut is seen by the reads.
    ChunkedFileWriter w;
    w.StaticData(PatternBytes(99, 20));
    for (std::uint32_t i = 0; i < 10; ++i) w.AddChunk(i, PatternBytes(i, 3000));
    std::string path = Write(w.Build());
    ASSERT_TRUE(file.Load(path, 2));
    // Load has already checked the table against the full length, so only the later reads meet the
    // cut. Five bytes of chunk 6 remain and none of chunk 7.
    std::filesystem::resize_file(path, w.ChunkOffset(6) + 5);
    testsupport::DebugCapture lines;
    const unsigned char* five = file.LoadChunk(5);
    EXPECT_EQ(0, std::memcmp(five, PatternBytes(5, 3000).data(), 3000));
    // Chunk 5 holds one of the two slots. Had either failed load kept the other, the load of chunk
    // 2 below would find none free.
    EXPECT_EQ(nullptr, file.LoadChunk(6));
    EXPECT_EQ(nullptr, file.LoadChunk(7));
    EXPECT_TRUE(lines.Contains("StreamedFile::LoadChunk: Chunk 6 read short, 5 of 3000 bytes"));
    EXPECT_TRUE(lines.Contains("StreamedFile::LoadChunk: Chunk 7 read short, 0 of 3000 bytes"));
    // The failed loads left their slot free for a chunk that can be read.
    const unsigned char* two = file.LoadChunk(2);
    EXPECT_EQ(0, std::memcmp(two, PatternBytes(2, 3000).data(), 3000));
    EXPECT_EQ(five, file.GetLoadedChunk(5));
}

TEST_F(StreamedFileTest, IndexOutsideTheTable) {
    ASSERT_TRUE(file.Load(Write(TenChunks(false).Build()), 2));
    testsupport::DebugCapture lines;
    // 10 is the first index past the table, and 0xFFFFFFFF would wrap to 0 if a check added 1 to
    // it.
    for (std::uint32_t index : {10u, 0xFFFFFFFFu}) {
        EXPECT_EQ(nullptr, file.LoadChunk(index));
        EXPECT_FALSE(file.ReleaseChunk(index));
        EXPECT_EQ(nullptr, file.GetLoadedChunk(index));
    }
    EXPECT_TRUE(lines.Contains("StreamedFile::LoadChunk: Chunk 10 of 10 does not exist"));
    EXPECT_EQ(0u, file.GetChunkReadCount());
}

TEST_F(StreamedFileTest, EmptyFileWithoutChunksOrStaticData) {
    ChunkedFileWriter w;
    ASSERT_TRUE(file.Load(Write(w.Build()), 3));
    EXPECT_TRUE(file.IsWholeFile()) << "3 slots are not fewer than 0 chunks";
    EXPECT_EQ(0u, file.GetChunkCount());
    EXPECT_EQ(0u, file.GetStaticDataSize());
    EXPECT_EQ(nullptr, file.LoadChunk(0));
}

TEST_F(StreamedFileTest, LifecycleNameAndReferences) {
    std::string path = Write(TenChunks(false).Build());
    ASSERT_TRUE(file.Load(path, 2));
    EXPECT_EQ(path, file.GetName());
    EXPECT_EQ(mw::HashString(path.c_str()), file.GetNameHash());
    file.LoadChunk(1);
    // Unload drops the data but keeps the name and slot count.
    file.Unload();
    EXPECT_FALSE(file.IsLoaded());
    EXPECT_EQ(2u, file.GetNumCacheSlots()) << "kept by Unload";
    EXPECT_EQ(path, file.GetName());
    EXPECT_EQ(nullptr, file.LoadChunk(1));
    // Loading again over a loaded file replaces it.
    ASSERT_TRUE(file.Load(path, 3));
    // The second load also goes from streaming to whole-file mode on the same object.
    ASSERT_TRUE(file.Load(path, 0));
    EXPECT_TRUE(Holds(file.LoadChunk(1), 1));

    file.AddRef();
    file.AddRef();
    // True while a reference remains, false when the last one goes. The object is a member of the
    // fixture, so it outlives its count.
    EXPECT_TRUE(file.Release());
    EXPECT_FALSE(file.Release());
}

} // namespace
