#include "tools/writers/ChunkedFileWriter.h"

#include <algorithm>
#include <cstdlib>
#include <zlib.h>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

ChunkedFileWriter& ChunkedFileWriter::AddChunk(std::uint32_t key, const std::vector<unsigned char>& data) {
    m_chunks.push_back(Chunk{key, data, false});
    return *this;
}

ChunkedFileWriter& ChunkedFileWriter::AddAbsentChunk(std::uint32_t key) {
    m_chunks.push_back(Chunk{key, {}, true});
    return *this;
}

static std::vector<unsigned char> Deflate(const std::vector<unsigned char>& data) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::vector<unsigned char> out(size);
    if (compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), 9) != Z_OK) std::abort();
    out.resize(size);
    return out;
}

std::vector<unsigned char> ChunkedFileWriter::Build() {
    std::vector<std::vector<unsigned char>> stored;
    std::uint32_t largest = 0;
    for (const Chunk& c : m_chunks) {
        stored.push_back(c.absent ? std::vector<unsigned char>() : m_compressed ? Deflate(c.data) : c.data);
        largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(c.data.size()));
        largest = std::max<std::uint32_t>(largest, static_cast<std::uint32_t>(stored.back().size()));
    }
    m_builtSlotSize = m_slotSizeSet ? m_slotSize : largest;
    std::uint32_t reserve = m_slotReserveSet ? m_slotReserve : m_builtSlotSize;

    const std::size_t tableSize = m_chunks.size() * kEntrySize;
    const std::size_t staticOffset = kHeaderSize + tableSize;
    std::size_t next = staticOffset + m_static.size();
    m_chunkOffsets.clear();
    m_storedSizes.clear();
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        m_chunkOffsets.push_back(m_chunks[i].absent ? 0 : next);
        m_storedSizes.push_back(stored[i].size());
        next += stored[i].size();
    }

    ByteWriter w;
    w.FixedString("CHNK", 4).U32(1);  // tag and version, not read by the engine
    w.U32(m_compressed ? 1 : 0)
        .U32(static_cast<std::uint32_t>(m_chunks.size()))
        .U32(static_cast<std::uint32_t>(kHeaderSize))
        .U32(reserve)
        .U32(m_builtSlotSize)
        .U32(static_cast<std::uint32_t>(m_static.size()))
        .U32(static_cast<std::uint32_t>(staticOffset))
        .U32(0)
        .U32(0);
    for (std::size_t i = 0; i < m_chunks.size(); ++i) {
        w.U32(m_chunks[i].key)
            .U32(static_cast<std::uint32_t>(m_storedSizes[i]))
            .U32(static_cast<std::uint32_t>(m_chunkOffsets[i]));
    }
    w.Raw(m_static);
    for (const std::vector<unsigned char>& s : stored) w.Raw(s);
    return w.Bytes();
}

std::vector<unsigned char> PatternBytes(std::uint32_t seed, std::size_t size) {
    std::vector<unsigned char> bytes(size);
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>((seed * 31u + i) & 0xFF);
    return bytes;
}

void PatchU32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

} // namespace testsupport
