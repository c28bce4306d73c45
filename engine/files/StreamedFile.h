#ifndef MW_STREAMEDFILE_H
#define MW_STREAMEDFILE_H

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/ChunkCacheEntry.h"

namespace mw {

// A chunked file: a 44-byte header, a table of chunks (key, stored size, offset; an
// offset of 0 marks an absent chunk), a static data block and the chunks, each chunk
// optionally zlib-compressed. Loaded whole, or as its head (header, table, static data)
// with chunks streamed on demand into a fixed number of reference-counted cache slots.
//
// Header (u32, little endian): 8 compression (1 = zlib), 12 chunk count, 16 chunk table
// offset, 20 slot reserve, 24 slot size, 28 static data size, 32 static data offset;
// 0, 4, 36 and 40 are not read. Offsets count from the start of the file and stay
// offsets: addresses are computed from them when asked for.
class StreamedFile {
public:
    static const std::uint32_t kHeaderSize = 44;
    static const std::uint32_t kTableEntrySize = 12;
    // Refuses files that would make the cache unreasonably large.
    static const std::uint32_t kMaxSlotSize = 4u << 20;
    static const std::uint64_t kMaxCacheBytes = 64u << 20;
    static const std::uint64_t kMaxUnpackedBytes = 64u << 20;

    StreamedFile() = default;
    ~StreamedFile();

    void AddRef() { ++m_RefCount; }
    // True while the object is still held (the count was not 1 before).
    bool Release();

    // A slot count of 0, or one not less than the chunk count, loads the whole file.
    // False, with a debug line, when the file cannot be opened or is refused as bad;
    // the object is then empty.
    bool Load(const std::string& path, std::uint32_t slots);
    void Unload();

    // The chunk's bytes with one more reference, or null (absent chunk, bad index, every
    // slot in use, or a chunk that cannot be read). A compressed chunk comes unpacked.
    const unsigned char* LoadChunk(std::uint32_t index);
    // One reference less; true while the chunk is still referenced. Always true when the
    // whole file is in memory.
    bool ReleaseChunk(std::uint32_t index);
    // The bytes of a cached chunk that has references, without adding one.
    const unsigned char* GetLoadedChunk(std::uint32_t index) const;
    // True with slot = the slot holding the chunk; otherwise false with slot = the last
    // free slot, or null when every slot is in use (or the whole file is in memory).
    bool FindChunk(std::uint32_t index, ChunkCacheEntry*& slot);
    // Checks that the chunk table, the static data and (whole file) every chunk lie
    // inside the loaded bytes.
    bool FixupStaticData();

    bool IsLoaded() const { return !m_Image.empty(); }
    bool IsWholeFile() const { return m_NumCacheSlots == 0; }
    bool IsCompressed() const { return m_Compression == 1; }
    const std::string& GetName() const { return m_Name; }
    std::uint32_t GetNameHash() const { return m_NameHash; }
    std::uint32_t GetRefCount() const { return m_RefCount; }
    std::uint32_t GetNumCacheSlots() const { return m_NumCacheSlots; }
    std::uint32_t GetCacheSlotSize() const { return m_CacheSlotSize; }
    std::uint32_t GetChunkCount() const { return m_ChunkCount; }
    // Null when the file has no static data.
    const unsigned char* GetStaticData() const;
    std::uint32_t GetStaticDataSize() const { return GetStaticData() ? m_StaticDataSize : 0; }
    // Chunk reads from the file since Load (cache misses).
    std::uint32_t GetChunkReadCount() const { return m_ChunkReadCount; }

private:
    StreamedFile(const StreamedFile&) = delete;
    StreamedFile& operator=(const StreamedFile&) = delete;

    struct FileCloser {
        void operator()(FILE* file) const;
    };

    // Every fault of every step goes through here: "StreamedFile::<step>: <fault> [<name>]".
    bool Refuse(const char* step, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // The phases of Load, in order; each refuses through Refuse.
    bool OpenFile();
    bool ReadHeader(std::uint32_t& slotSize);
    bool ReadHead();
    bool SetUpCache();

    bool ReadTableEntry(std::uint32_t index, std::uint32_t& key, std::uint32_t& size, std::uint32_t& offset) const;
    bool CheckChunks();
    bool UnpackAllChunks();
    bool ReadChunkInto(ChunkCacheEntry& slot, std::uint32_t index);

    std::string m_Name;
    std::uint32_t m_NameHash = 0;
    std::uint32_t m_RefCount = 0;
    std::uint32_t m_NumCacheSlots = 0;
    // The file's head (or the whole file), as read.
    std::vector<unsigned char> m_Image;
    std::unique_ptr<FILE, FileCloser> m_pFile;
    std::vector<unsigned char> m_CacheData;
    std::vector<unsigned char> m_ReadBuffer;
    std::vector<ChunkCacheEntry> m_CacheEntries;
    std::uint32_t m_CacheSlotSize = 0;

    // Header values as read; offsets into the file.
    std::uint32_t m_ImageSize = 0;
    std::uint32_t m_FileSize = 0;
    std::uint32_t m_Compression = 0;
    std::uint32_t m_ChunkCount = 0;
    std::uint32_t m_ChunkTableOffset = 0;
    std::uint32_t m_SlotReserve = 0;
    std::uint32_t m_StaticDataSize = 0;
    std::uint32_t m_StaticDataOffset = 0;
    std::uint32_t m_ChunkReadCount = 0;

    // A compressed file held whole keeps its chunks unpacked here; offsets per chunk.
    std::vector<unsigned char> m_Unpacked;
    std::vector<std::uint32_t> m_UnpackedOffset;
};

} // namespace mw

#endif
