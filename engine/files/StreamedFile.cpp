#include "engine/files/StreamedFile.h"

#include <climits>
#include <memory>
#include <cstdarg>
#include <new>
#include <zlib.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"

namespace mw {

namespace {

const std::uint32_t kAbsent = 0xFFFFFFFFu;

} // namespace

StreamedFile::StreamedFile()
    : m_NameHash(0), m_RefCount(0), m_NumCacheSlots(0), m_pImage(nullptr), m_pFile(nullptr), m_pCacheData(nullptr),
      m_pReadBuffer(nullptr), m_pCacheEntries(nullptr), m_CacheSlotSize(0), m_ImageSize(0), m_FileSize(0),
      m_Compression(0), m_ChunkCount(0), m_ChunkTableOffset(0), m_SlotReserve(0), m_StaticDataSize(0),
      m_StaticDataOffset(0), m_ChunkReadCount(0) {}

StreamedFile::~StreamedFile() { Unload(); }

bool StreamedFile::Release() {
    std::uint32_t before = m_RefCount;
    --m_RefCount;
    return before != 1;
}

void StreamedFile::Unload() {
    delete[] m_pImage;
    m_pImage = nullptr;
    if (m_pFile) FileSystem::FileClose(m_pFile);
    m_pFile = nullptr;
    delete[] m_pCacheData;
    m_pCacheData = nullptr;
    delete[] m_pReadBuffer;
    m_pReadBuffer = nullptr;
    delete[] m_pCacheEntries;
    m_pCacheEntries = nullptr;
    m_Unpacked.clear();
    m_Unpacked.shrink_to_fit();
    m_UnpackedOffset.clear();
    m_UnpackedOffset.shrink_to_fit();
    m_CacheSlotSize = 0;
    m_ImageSize = 0;
    m_FileSize = 0;
    m_Compression = 0;
    m_ChunkCount = 0;
    m_ChunkTableOffset = 0;
    m_SlotReserve = 0;
    m_StaticDataSize = 0;
    m_StaticDataOffset = 0;
    m_ChunkReadCount = 0;
}

bool StreamedFile::Refuse(const char* format, ...) {
    char fault[160];
    va_list args;
    va_start(args, format);
    std::vsnprintf(fault, sizeof fault, format, args);
    va_end(args);
    AutomationPrintf("StreamedFile::Load: %s [%s]", fault, m_Name.c_str());
    Unload();
    return false;
}

bool StreamedFile::Load(const std::string& path, std::uint32_t slots) {
    Unload();
    m_NumCacheSlots = slots;
    m_Name = path;
    m_NameHash = HashString(path.c_str());

    m_pFile = FileSystem::FileOpen(path, "rb");
    if (!m_pFile) {
        AutomationPrintf("StreamedFile::Load: Cannot open [%s]", path.c_str());
        return false;
    }
    if (!FileSystem::GetRegularFileSize(m_pFile, m_FileSize)) return Refuse("Not a regular file");
    if (m_FileSize < kHeaderSize) return Refuse("File of %u bytes is shorter than its header", m_FileSize);

    unsigned char header[kHeaderSize];
    if (FileSystem::FileRead(header, 1, kHeaderSize, m_pFile) != kHeaderSize) return Refuse("Header read short");
    ByteReader reader(header, kHeaderSize);
    reader.Seek(8);
    m_Compression = reader.U32();
    m_ChunkCount = reader.U32();
    m_ChunkTableOffset = reader.U32();
    m_SlotReserve = reader.U32();
    std::uint32_t slotSize = reader.U32();
    m_StaticDataSize = reader.U32();
    m_StaticDataOffset = reader.U32();

    if (m_NumCacheSlots >= m_ChunkCount) m_NumCacheSlots = 0;

    std::uint64_t imageSize = IsWholeFile() ? m_FileSize
                                            : static_cast<std::uint64_t>(m_StaticDataOffset) + m_StaticDataSize;
    if (imageSize > m_FileSize)
        return Refuse("Head of %llu bytes is longer than the file (%u)", static_cast<unsigned long long>(imageSize),
                      m_FileSize);
    if (imageSize < kHeaderSize)
        return Refuse("Head of %llu bytes does not hold the header", static_cast<unsigned long long>(imageSize));
    m_ImageSize = static_cast<std::uint32_t>(imageSize);
    m_pImage = new (std::nothrow) unsigned char[m_ImageSize];
    if (!m_pImage) return Refuse("Out of memory for %u bytes", m_ImageSize);
    FileSystem::FileRewind(m_pFile);
    if (FileSystem::FileRead(m_pImage, 1, m_ImageSize, m_pFile) != m_ImageSize) return Refuse("Head read short");
    m_CacheSlotSize = slotSize;
    if (!FixupStaticData()) {
        Unload();
        return false;
    }

    if (IsWholeFile()) {
        if (IsCompressed() && !UnpackAllChunks()) {
            Unload();
            return false;
        }
        return true;
    }

    if (m_SlotReserve < m_CacheSlotSize)
        return Refuse("Slot reserve %u is smaller than the slot size %u", m_SlotReserve, m_CacheSlotSize);
    if (m_CacheSlotSize > kMaxSlotSize) return Refuse("Slot size %u is too large", m_CacheSlotSize);
    std::uint64_t cacheBytes = static_cast<std::uint64_t>(m_NumCacheSlots) * m_CacheSlotSize;
    if (cacheBytes > kMaxCacheBytes)
        return Refuse("%u slots of %u bytes are too large", m_NumCacheSlots, m_CacheSlotSize);
    if (!CheckChunks()) {
        Unload();
        return false;
    }

    m_pReadBuffer = new (std::nothrow) unsigned char[m_CacheSlotSize];
    m_pCacheData = new (std::nothrow) unsigned char[static_cast<std::size_t>(cacheBytes)];
    m_pCacheEntries = new (std::nothrow) ChunkCacheEntry[m_NumCacheSlots];
    if (!m_pReadBuffer || !m_pCacheData || !m_pCacheEntries) return Refuse("Out of memory for the cache");
    for (std::uint32_t i = 0; i < m_NumCacheSlots; ++i) {
        ChunkCacheEntry& entry = m_pCacheEntries[i];
        entry.chunkIndex = ChunkCacheEntry::kNoChunk;
        entry.chunkKey = 0;
        entry.buffer = m_pCacheData + static_cast<std::size_t>(i) * m_CacheSlotSize;
        entry.refCount = 0;
    }
    return true;
}

bool StreamedFile::FixupStaticData() {
    if (!m_pImage) return false;
    ByteReader image(m_pImage, m_ImageSize);
    if (m_StaticDataOffset != 0 && !image.Has(m_StaticDataOffset, m_StaticDataSize)) {
        AutomationPrintf("StreamedFile::Load: Static data (%u bytes at %u) lies outside the %u loaded bytes [%s]",
                         m_StaticDataSize, m_StaticDataOffset, m_ImageSize, m_Name.c_str());
        return false;
    }
    if (m_ChunkCount != 0) {
        std::uint64_t tableSize = static_cast<std::uint64_t>(m_ChunkCount) * kTableEntrySize;
        if (m_ChunkTableOffset == 0 || !image.Has(m_ChunkTableOffset, static_cast<std::size_t>(tableSize))) {
            AutomationPrintf("StreamedFile::Load: Chunk table (%u entries at %u) lies outside the %u loaded bytes [%s]",
                             m_ChunkCount, m_ChunkTableOffset, m_ImageSize, m_Name.c_str());
            return false;
        }
    }
    return IsWholeFile() ? CheckChunks() : true;
}

bool StreamedFile::ReadTableEntry(std::uint32_t index, std::uint32_t& key, std::uint32_t& size,
                                  std::uint32_t& offset) const {
    key = size = offset = 0;
    if (!m_pImage || index >= m_ChunkCount) return false;
    ByteReader reader(m_pImage, m_ImageSize);
    if (!reader.Seek(m_ChunkTableOffset + static_cast<std::size_t>(index) * kTableEntrySize)) return false;
    key = reader.U32();
    size = reader.U32();
    offset = reader.U32();
    return reader.Ok();
}

// Every present chunk must lie inside the file, and a streamed chunk must fit the slot
// (and the read buffer) it is read into.
bool StreamedFile::CheckChunks() {
    for (std::uint32_t i = 0; i < m_ChunkCount; ++i) {
        std::uint32_t key, size, offset;
        if (!ReadTableEntry(i, key, size, offset)) return false;
        if (offset == 0) continue;
        std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
        std::uint64_t limit = IsWholeFile() ? m_ImageSize : m_FileSize;
        if (end > limit) {
            AutomationPrintf("StreamedFile::Load: Chunk %u (%u bytes at %u) runs past the end of the file [%s]", i,
                             size, offset, m_Name.c_str());
            return false;
        }
        if (!IsWholeFile() && size > m_CacheSlotSize) {
            AutomationPrintf("StreamedFile::Load: Chunk %u of %u bytes does not fit a slot of %u [%s]", i, size,
                             m_CacheSlotSize, m_Name.c_str());
            return false;
        }
    }
    return true;
}

// A compressed file held whole is unpacked once, so every chunk handed out is its data.
bool StreamedFile::UnpackAllChunks() {
    if (m_CacheSlotSize > kMaxSlotSize) {
        AutomationPrintf("StreamedFile::Load: Slot size %u is too large [%s]", m_CacheSlotSize, m_Name.c_str());
        return false;
    }
    std::unique_ptr<unsigned char[]> scratch(new (std::nothrow) unsigned char[m_CacheSlotSize ? m_CacheSlotSize : 1]);
    if (!scratch) {
        AutomationPrintf("StreamedFile::Load: Out of memory for %u bytes [%s]", m_CacheSlotSize, m_Name.c_str());
        return false;
    }
    m_UnpackedOffset.assign(m_ChunkCount, kAbsent);
    for (std::uint32_t i = 0; i < m_ChunkCount; ++i) {
        std::uint32_t key, size, offset;
        if (!ReadTableEntry(i, key, size, offset)) return false;
        if (offset == 0) continue;
        uLongf unpacked = m_CacheSlotSize;
        int result = uncompress(scratch.get(), &unpacked, m_pImage + offset, size);
        if (result != Z_OK) {
            AutomationPrintf("StreamedFile::Load: Chunk %u does not unpack (zlib %d) [%s]", i, result, m_Name.c_str());
            return false;
        }
        if (m_Unpacked.size() + unpacked > kMaxUnpackedBytes) {
            AutomationPrintf("StreamedFile::Load: Unpacked chunks exceed %llu bytes [%s]",
                             static_cast<unsigned long long>(kMaxUnpackedBytes), m_Name.c_str());
            return false;
        }
        m_UnpackedOffset[i] = static_cast<std::uint32_t>(m_Unpacked.size());
        m_Unpacked.insert(m_Unpacked.end(), scratch.get(), scratch.get() + unpacked);
    }
    // Keeps the data pointer valid even when every chunk unpacks to nothing.
    m_Unpacked.push_back(0);
    return true;
}

bool StreamedFile::FindChunk(std::uint32_t index, ChunkCacheEntry*& slot) {
    slot = nullptr;
    if (IsWholeFile() || !m_pCacheEntries) return false;
    for (std::uint32_t i = 0; i < m_NumCacheSlots; ++i) {
        ChunkCacheEntry& entry = m_pCacheEntries[i];
        if (entry.chunkIndex == index && index != ChunkCacheEntry::kNoChunk) {
            slot = &entry;
            return true;
        }
        if (entry.refCount == 0) slot = &entry;
    }
    return false;
}

bool StreamedFile::ReadChunkInto(ChunkCacheEntry& slot, std::uint32_t index) {
    std::uint32_t key, size, offset;
    if (!ReadTableEntry(index, key, size, offset) || offset == 0) return false;
    if (offset > static_cast<std::uint32_t>(LONG_MAX) || FileSystem::FileSeek(m_pFile, static_cast<long>(offset), 0) != 0) {
        AutomationPrintf("StreamedFile::LoadChunk: Cannot seek to chunk %u at %u [%s]", index, offset, m_Name.c_str());
        return false;
    }
    // The slot's old chunk is about to be overwritten: it must not be found again.
    slot.chunkIndex = ChunkCacheEntry::kNoChunk;
    slot.chunkKey = 0;
    unsigned char* target = IsCompressed() ? m_pReadBuffer : slot.buffer;
    std::uint32_t got = size ? FileSystem::FileRead(target, 1, size, m_pFile) : 0;
    ++m_ChunkReadCount;
    if (got != size) {
        AutomationPrintf("StreamedFile::LoadChunk: Chunk %u read short, %u of %u bytes [%s]", index, got, size,
                         m_Name.c_str());
        return false;
    }
    if (IsCompressed()) {
        uLongf unpacked = m_CacheSlotSize;
        int result = uncompress(slot.buffer, &unpacked, m_pReadBuffer, size);
        if (result != Z_OK) {
            AutomationPrintf("StreamedFile::LoadChunk: Chunk %u does not unpack (zlib %d) [%s]", index, result,
                             m_Name.c_str());
            return false;
        }
    }
    slot.chunkIndex = index;
    slot.chunkKey = key;
    return true;
}

const unsigned char* StreamedFile::LoadChunk(std::uint32_t index) {
    if (!m_pImage) return nullptr;
    if (index >= m_ChunkCount) {
        AutomationPrintf("StreamedFile::LoadChunk: Chunk %u of %u does not exist [%s]", index, m_ChunkCount,
                         m_Name.c_str());
        return nullptr;
    }
    if (IsWholeFile()) {
        std::uint32_t key, size, offset;
        if (!ReadTableEntry(index, key, size, offset) || offset == 0) return nullptr;
        if (IsCompressed()) return m_Unpacked.data() + m_UnpackedOffset[index];
        return m_pImage + offset;
    }
    if (!m_pFile) return nullptr;
    ChunkCacheEntry* slot = nullptr;
    if (FindChunk(index, slot)) {
        ++slot->refCount;
        return slot->buffer;
    }
    if (!slot || !ReadChunkInto(*slot, index)) return nullptr;
    slot->refCount += 1;
    return slot->buffer;
}

bool StreamedFile::ReleaseChunk(std::uint32_t index) {
    if (IsWholeFile()) return true;
    ChunkCacheEntry* slot = nullptr;
    if (!FindChunk(index, slot)) return false;
    if (slot->refCount > 0) --slot->refCount;
    return slot->refCount > 0;
}

const unsigned char* StreamedFile::GetLoadedChunk(std::uint32_t index) const {
    if (IsWholeFile() || !m_pCacheEntries) return nullptr;
    for (std::uint32_t i = 0; i < m_NumCacheSlots; ++i) {
        const ChunkCacheEntry& entry = m_pCacheEntries[i];
        if (entry.chunkIndex == index && entry.refCount > 0) return entry.buffer;
    }
    return nullptr;
}

const unsigned char* StreamedFile::GetStaticData() const {
    if (!m_pImage || m_StaticDataOffset == 0) return nullptr;
    return m_pImage + m_StaticDataOffset;
}

} // namespace mw
