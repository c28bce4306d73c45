#ifndef TOOLS_WRITERS_CHUNKEDFILEWRITER_H
#define TOOLS_WRITERS_CHUNKEDFILEWRITER_H

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// Writes chunked streamed files: a 44-byte header, the chunk table right after it, the
// static data, then the chunks (zlib-compressed when asked). The static data offset
// always points after the table, so the head (offset + size) holds header and table.
// Build() records where everything went, so tests can damage a file on purpose.
class ChunkedFileWriter {
public:
    static const std::size_t kCompressionField = 8;
    static const std::size_t kChunkCountField = 12;
    static const std::size_t kTableOffsetField = 16;
    static const std::size_t kSlotReserveField = 20;
    static const std::size_t kSlotSizeField = 24;
    static const std::size_t kStaticSizeField = 28;
    static const std::size_t kStaticOffsetField = 32;
    static const std::size_t kHeaderSize = 44;
    static const std::size_t kEntrySize = 12;

    ChunkedFileWriter& Compressed(bool on) { m_compressed = on; return *this; }
    ChunkedFileWriter& AddChunk(std::uint32_t key, const std::vector<unsigned char>& data);
    ChunkedFileWriter& AddAbsentChunk(std::uint32_t key);
    ChunkedFileWriter& StaticData(const std::vector<unsigned char>& data) { m_static = data; return *this; }
    // Defaults: the largest chunk, stored or unpacked; the reserve equals the slot size.
    ChunkedFileWriter& SlotSize(std::uint32_t size) { m_slotSize = size; m_slotSizeSet = true; return *this; }
    ChunkedFileWriter& SlotReserve(std::uint32_t size) { m_slotReserve = size; m_slotReserveSet = true; return *this; }

    std::vector<unsigned char> Build();

    // Layout of the last Build().
    std::size_t TableOffset() const { return kHeaderSize; }
    std::size_t EntryOffset(std::size_t index) const { return kHeaderSize + index * kEntrySize; }
    std::size_t ChunkOffset(std::size_t index) const { return m_chunkOffsets.at(index); }
    std::size_t StoredSize(std::size_t index) const { return m_storedSizes.at(index); }
    std::uint32_t BuiltSlotSize() const { return m_builtSlotSize; }

private:
    struct Chunk {
        std::uint32_t key;
        std::vector<unsigned char> data;
        bool absent;
    };
    std::vector<Chunk> m_chunks;
    std::vector<unsigned char> m_static;
    bool m_compressed = false;
    bool m_slotSizeSet = false;
    bool m_slotReserveSet = false;
    std::uint32_t m_slotSize = 0;
    std::uint32_t m_slotReserve = 0;
    std::vector<std::size_t> m_chunkOffsets;
    std::vector<std::size_t> m_storedSizes;
    std::uint32_t m_builtSlotSize = 0;
};

// Recognisable chunk content: byte i is (seed * 31 + i) & 0xFF.
std::vector<unsigned char> PatternBytes(std::uint32_t seed, std::size_t size);

// Overwrites a little-endian u32 inside a built file.
void PatchU32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value);

} // namespace testsupport

#endif
