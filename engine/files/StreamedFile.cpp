/*
 * Loads a file of numbered chunks, either held whole in memory or streamed through a fixed set of
 * cache slots. Load opens the file, reads the header, then reads the head into m_Image, checks the
 * tables in it and last unpacks the chunks or builds the cache; each step relies on the values
 * checked before it. LoadChunk then hands out pointers into the image, the unpacked data or a
 * slot. Streamed chunks are counted per user, and a slot is reused only when its count is zero.
 */
#include "engine/files/StreamedFile.h"

#include <climits>
#include <cstdarg>
#include <string>
#include <memory>
#include <new>
#include <zlib.h>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"

namespace mw {

namespace {

const std::uint32_t kAbsent = 0xFFFFFFFFu;

// Sizes come from the file: an allocation that cannot be had is a refusal, not a throw.
bool Allocate(std::vector<unsigned char>& buffer, std::size_t size) {
    try {
        buffer.assign(size, 0);
        return true;
    } catch (const std::bad_alloc&) {
        // The swap leaves the buffer empty with its memory released.
        std::vector<unsigned char>().swap(buffer);
        return false;
    }
}

} // namespace

void StreamedFile::FileCloser::operator()(FILE* file) const {
    FileSystem::FileClose(file);
}

StreamedFile::~StreamedFile() { Unload(); }

// False tells the caller that it was the last user: a count of 2 becomes 1 and gives true, a count
// of 1 becomes 0 and gives false. Nothing is unloaded here.
bool StreamedFile::Release() {
    std::uint32_t before = m_RefCount;
    --m_RefCount;
    return before != 1;
}

// Drops all loaded data and closes the file, so every pointer handed out earlier becomes invalid.
// The swaps release the memory, which clear() need not do. The name, its hash, the slot count and
// the reference count are left as they are.
void StreamedFile::Unload() {
    std::vector<unsigned char>().swap(m_Image);
    m_pFile.reset();
    std::vector<unsigned char>().swap(m_CacheData);
    std::vector<unsigned char>().swap(m_ReadBuffer);
    std::vector<ChunkCacheEntry>().swap(m_CacheEntries);
    std::vector<unsigned char>().swap(m_Unpacked);
    std::vector<std::uint32_t>().swap(m_UnpackedOffset);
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

// Returns false in every case, so a failing step can report and return in one statement. The
// message carries m_Name, which Load sets before its first step.
bool StreamedFile::Refuse(const char* step, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseAssetV((std::string("StreamedFile::") + step).c_str(), m_Name.c_str(), format, args);
    va_end(args);
    return false;
}

bool StreamedFile::Load(const std::string& path, std::uint32_t slots) {
    Unload();
    // These are set after Unload and before OpenFile, which opens m_Name. ReadHeader may still
    // change the slot count.
    m_NumCacheSlots = slots;
    m_Name = path;
    m_NameHash = HashString(path.c_str());
    std::uint32_t slotSize = 0;
    if (OpenFile() && ReadHeader(slotSize) && ReadHead()) {
        m_CacheSlotSize = slotSize;
        // The checks in FixupStaticData must pass before chunks are unpacked, because unpacking
        // reads the image at offsets taken from the file. A whole, uncompressed file needs no
        // further step.
        if (FixupStaticData() && (IsWholeFile() ? !IsCompressed() || UnpackAllChunks() : SetUpCache())) return true;
    }
    Unload();
    return false;
}

bool StreamedFile::OpenFile() {
    m_pFile.reset(FileSystem::FileOpen(m_Name, "rb"));
    if (!m_pFile) return Refuse("Load", "Cannot open");
    if (!FileSystem::GetRegularFileSize(m_pFile.get(), m_FileSize)) return Refuse("Load", "Not a regular file");
    if (m_FileSize < kHeaderSize) return Refuse("Load", "File of %u bytes is shorter than its header", m_FileSize);
    return true;
}

bool StreamedFile::ReadHeader(std::uint32_t& slotSize) {
    unsigned char header[kHeaderSize];
    if (FileSystem::FileRead(header, 1, kHeaderSize, m_pFile.get()) != kHeaderSize)
        return Refuse("Load", "Header read short");
    ByteReader reader(header, kHeaderSize);
    // The first 8 bytes are skipped; seven consecutive 32-bit values follow, so the order of these
    // reads is the file layout.
    reader.Seek(8);
    m_Compression = reader.U32();
    m_ChunkCount = reader.U32();
    m_ChunkTableOffset = reader.U32();
    m_SlotReserve = reader.U32();
    slotSize = reader.U32();
    m_StaticDataSize = reader.U32();
    m_StaticDataOffset = reader.U32();
    // With 8 chunks, a request for 8 or more slots becomes 0, while 7 stays 7. A file with no
    // chunks gets 0 as well.
    if (m_NumCacheSlots >= m_ChunkCount) m_NumCacheSlots = 0;
    return true;
}

// Measures the head (the whole file, or up to the end of the static data) and reads it.
bool StreamedFile::ReadHead() {
    // Added in 64 bits: an offset of 0xFFFFFFF0 and a size of 0x20 would wrap to 0x10 in 32 bits
    // and pass the length test below.
    const std::uint64_t imageSize =
        IsWholeFile() ? m_FileSize : static_cast<std::uint64_t>(m_StaticDataOffset) + m_StaticDataSize;
    if (imageSize > m_FileSize)
        return Refuse("Load", "Head of %llu bytes is longer than the file (%u)",
                      static_cast<unsigned long long>(imageSize), m_FileSize);
    if (imageSize < kHeaderSize)
        return Refuse("Load", "Head of %llu bytes does not hold the header", static_cast<unsigned long long>(imageSize));
    m_ImageSize = static_cast<std::uint32_t>(imageSize);
    if (!Allocate(m_Image, m_ImageSize)) return Refuse("Load", "Out of memory for %u bytes", m_ImageSize);
    // The header has been read already, but the image starts at byte 0 again, so that offsets in
    // the file index m_Image directly.
    FileSystem::FileRewind(m_pFile.get());
    if (FileSystem::FileRead(m_Image.data(), 1, m_ImageSize, m_pFile.get()) != m_ImageSize)
        return Refuse("Load", "Head read short");
    return true;
}

// A streamed file's cache: the slots and, for compressed chunks, the buffer they are
// read into before they are unpacked into their slot.
bool StreamedFile::SetUpCache() {
    if (m_SlotReserve < m_CacheSlotSize)
        return Refuse("Load", "Slot reserve %u is smaller than the slot size %u", m_SlotReserve, m_CacheSlotSize);
    if (m_CacheSlotSize > kMaxSlotSize) return Refuse("Load", "Slot size %u is too large", m_CacheSlotSize);
    // Multiplied in 64 bits, so that a large slot count cannot wrap below the limit.
    const std::uint64_t cacheBytes = static_cast<std::uint64_t>(m_NumCacheSlots) * m_CacheSlotSize;
    if (cacheBytes > kMaxCacheBytes)
        return Refuse("Load", "%u slots of %u bytes are too large", m_NumCacheSlots, m_CacheSlotSize);
    // Runs before the allocations, so a bad chunk table is refused without claiming the cache
    // memory.
    if (!CheckChunks()) return false;
    if (!Allocate(m_ReadBuffer, m_CacheSlotSize) || !Allocate(m_CacheData, static_cast<std::size_t>(cacheBytes)))
        return Refuse("Load", "Out of memory for the cache");
    m_CacheEntries.assign(m_NumCacheSlots, ChunkCacheEntry{ChunkCacheEntry::kNoChunk, 0, nullptr, 0});
    // Each slot points into the one m_CacheData block, which must therefore not be resized while
    // slots exist. With slots of 65536 bytes, slot 2 starts at byte 131072.
    for (std::uint32_t i = 0; i < m_NumCacheSlots; ++i)
        m_CacheEntries[i].buffer = m_CacheData.data() + static_cast<std::size_t>(i) * m_CacheSlotSize;
    return true;
}

bool StreamedFile::FixupStaticData() {
    if (m_Image.empty()) return false;
    ByteReader image(m_Image.data(), m_ImageSize);
    // An offset of 0 means the file has no static data, and GetStaticData then returns null.
    if (m_StaticDataOffset != 0 && !image.Has(m_StaticDataOffset, m_StaticDataSize))
        return Refuse("Load", "Static data (%u bytes at %u) lies outside the %u loaded bytes", m_StaticDataSize,
                      m_StaticDataOffset, m_ImageSize);
    // The table has to lie in the loaded head even for a streamed file, because ReadTableEntry
    // reads it from m_Image and not from disk.
    if (m_ChunkCount != 0) {
        const std::uint64_t tableSize = static_cast<std::uint64_t>(m_ChunkCount) * kTableEntrySize;
        if (m_ChunkTableOffset == 0 || !image.Has(m_ChunkTableOffset, static_cast<std::size_t>(tableSize)))
            return Refuse("Load", "Chunk table (%u entries at %u) lies outside the %u loaded bytes", m_ChunkCount,
                          m_ChunkTableOffset, m_ImageSize);
    }
    // The chunks of a streamed file are checked later, in SetUpCache, after the slot size itself
    // has passed its tests.
    return IsWholeFile() ? CheckChunks() : true;
}

// An entry is three 32-bit values: key, size, offset. The outputs are zeroed first, so they are
// defined on failure too. Callers treat an offset of 0 as a chunk that is absent.
bool StreamedFile::ReadTableEntry(std::uint32_t index, std::uint32_t& key, std::uint32_t& size,
                                  std::uint32_t& offset) const {
    key = size = offset = 0;
    if (m_Image.empty() || index >= m_ChunkCount) return false;
    ByteReader reader(m_Image.data(), m_ImageSize);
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
        // In 32 bits an offset of 0xFFFFFF00 and a size of 0x200 would wrap to 0x100 and look as
        // if it were inside the file.
        const std::uint64_t end = static_cast<std::uint64_t>(offset) + size;
        const std::uint64_t limit = IsWholeFile() ? m_ImageSize : m_FileSize;
        if (end > limit) return Refuse("Load", "Chunk %u (%u bytes at %u) runs past the end of the file", i, size, offset);
        if (!IsWholeFile() && size > m_CacheSlotSize)
            return Refuse("Load", "Chunk %u of %u bytes does not fit a slot of %u", i, size, m_CacheSlotSize);
    }
    return true;
}

// A compressed file held whole is unpacked once, so every chunk handed out is its data.
bool StreamedFile::UnpackAllChunks() {
    if (m_CacheSlotSize > kMaxSlotSize) return Refuse("Load", "Slot size %u is too large", m_CacheSlotSize);
    std::vector<unsigned char> scratch;
    // At least one byte, so that zlib gets a real pointer even when the slot size is 0.
    if (!Allocate(scratch, m_CacheSlotSize ? m_CacheSlotSize : 1))
        return Refuse("Load", "Out of memory for %u bytes", m_CacheSlotSize);
    m_UnpackedOffset.assign(m_ChunkCount, kAbsent);
    for (std::uint32_t i = 0; i < m_ChunkCount; ++i) {
        std::uint32_t key, size, offset;
        if (!ReadTableEntry(i, key, size, offset)) return false;
        if (offset == 0) continue;
        // Goes in as the room in scratch and comes back as the length unpacked. A chunk that needs
        // more than the slot size makes uncompress fail.
        uLongf unpacked = m_CacheSlotSize;
        const int result = uncompress(scratch.data(), &unpacked, m_Image.data() + offset, size);
        if (result != Z_OK) return Refuse("Load", "Chunk %u does not unpack (zlib %d)", i, result);
        if (m_Unpacked.size() + unpacked > kMaxUnpackedBytes)
            return Refuse("Load", "Unpacked chunks exceed %llu bytes", static_cast<unsigned long long>(kMaxUnpackedBytes));
        // Chunks are packed end to end: if the first two unpack to 100 and 50 bytes, they start at
        // 0 and 100. Offsets are kept rather than pointers because m_Unpacked may move as it
        // grows.
        m_UnpackedOffset[i] = static_cast<std::uint32_t>(m_Unpacked.size());
        m_Unpacked.insert(m_Unpacked.end(), scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(unpacked));
    }
    // Keeps the data pointer valid even when every chunk unpacks to nothing.
    m_Unpacked.push_back(0);
    return true;
}

// On a hit, slot is the entry holding the chunk, whatever its count. On a miss, it is the last
// entry without users, or null when all are in use: with counts 0, 1, 0 the third is offered. An
// unused entry may still hold an older chunk.
bool StreamedFile::FindChunk(std::uint32_t index, ChunkCacheEntry*& slot) {
    slot = nullptr;
    if (IsWholeFile()) return false;
    for (ChunkCacheEntry& entry : m_CacheEntries) {
        if (entry.chunkIndex == index && index != ChunkCacheEntry::kNoChunk) {
            slot = &entry;
            return true;
        }
        if (entry.refCount == 0) slot = &entry;
    }
    return false;
}

// Fills a slot that has no users and leaves its count to the caller. A failed seek keeps the old
// chunk findable; a failure after that leaves the slot empty and free for another try.
bool StreamedFile::ReadChunkInto(ChunkCacheEntry& slot, std::uint32_t index) {
    std::uint32_t key, size, offset;
    if (!ReadTableEntry(index, key, size, offset) || offset == 0) return false;
    // Matters where long has 32 bits: offsets above 0x7FFFFFFF would turn negative in the cast.
    // With a 64-bit long the limit becomes 0xFFFFFFFF, which no offset exceeds.
    if (offset > static_cast<std::uint32_t>(LONG_MAX) ||
        FileSystem::FileSeek(m_pFile.get(), static_cast<long>(offset), 0) != 0)
        return Refuse("LoadChunk", "Cannot seek to chunk %u at %u", index, offset);
    // The slot's old chunk is about to be overwritten: it must not be found again.
    slot.chunkIndex = ChunkCacheEntry::kNoChunk;
    slot.chunkKey = 0;
    unsigned char* target = IsCompressed() ? m_ReadBuffer.data() : slot.buffer;
    const std::uint32_t got = size ? FileSystem::FileRead(target, 1, size, m_pFile.get()) : 0;
    ++m_ChunkReadCount;
    if (got != size) return Refuse("LoadChunk", "Chunk %u read short, %u of %u bytes", index, got, size);
    if (IsCompressed()) {
        uLongf unpacked = m_CacheSlotSize;
        const int result = uncompress(slot.buffer, &unpacked, m_ReadBuffer.data(), size);
        if (result != Z_OK) return Refuse("LoadChunk", "Chunk %u does not unpack (zlib %d)", index, result);
    }
    // Set only after the whole chunk is in place, so FindChunk cannot match a partly filled slot.
    slot.chunkIndex = index;
    slot.chunkKey = key;
    return true;
}

// Null means a bad index, an absent chunk, a failed read or no free slot. For a streamed file,
// each successful call adds a user that ReleaseChunk has to take away again; for a whole file
// nothing is counted and the pointer lasts until Unload.
const unsigned char* StreamedFile::LoadChunk(std::uint32_t index) {
    if (m_Image.empty()) return nullptr;
    if (index >= m_ChunkCount) {
        Refuse("LoadChunk", "Chunk %u of %u does not exist", index, m_ChunkCount);
        return nullptr;
    }
    if (IsWholeFile()) {
        std::uint32_t key, size, offset;
        // Absent chunks must leave here, since their entry in m_UnpackedOffset is kAbsent and not
        // a usable offset.
        if (!ReadTableEntry(index, key, size, offset) || offset == 0) return nullptr;
        if (IsCompressed()) return m_Unpacked.data() + m_UnpackedOffset[index];
        return m_Image.data() + offset;
    }
    if (!m_pFile) return nullptr;
    ChunkCacheEntry* slot = nullptr;
    if (FindChunk(index, slot)) {
        // A chunk whose count had fallen to 0 is taken up again without reading the file.
        ++slot->refCount;
        return slot->buffer;
    }
    if (!slot || !ReadChunkInto(*slot, index)) return nullptr;
    slot->refCount += 1;
    return slot->buffer;
}

// True while the chunk still has users, and in every case for a whole file. False means that the
// last user has gone or that no slot holds the chunk. The data stays in its slot until another
// chunk needs the room.
bool StreamedFile::ReleaseChunk(std::uint32_t index) {
    if (IsWholeFile()) return true;
    ChunkCacheEntry* slot = nullptr;
    if (!FindChunk(index, slot)) return false;
    if (slot->refCount > 0) --slot->refCount;
    return slot->refCount > 0;
}

// Adds no user, so the pointer is good only as long as someone else's count holds the chunk. A
// chunk that is cached but unused gives null, and so does any chunk of a whole file.
const unsigned char* StreamedFile::GetLoadedChunk(std::uint32_t index) const {
    if (IsWholeFile()) return nullptr;
    for (const ChunkCacheEntry& entry : m_CacheEntries)
        if (entry.chunkIndex == index && entry.refCount > 0) return entry.buffer;
    return nullptr;
}

const unsigned char* StreamedFile::GetStaticData() const {
    if (m_Image.empty() || m_StaticDataOffset == 0) return nullptr;
    return m_Image.data() + m_StaticDataOffset;
}

} // namespace mw
