#ifndef MW_CHUNKCACHEENTRY_H
#define MW_CHUNKCACHEENTRY_H

#include <cstdint>

namespace mw {

// One cache slot of a streamed file.
struct ChunkCacheEntry {
    static const std::uint32_t kNoChunk = 0xFFFFFFFFu;

    std::uint32_t chunkIndex; // chunk held; kNoChunk when the slot holds none
    std::uint32_t chunkKey;   // the chunk table's key of that chunk
    unsigned char* buffer;    // the slot's memory, slot size bytes
    std::uint32_t refCount;   // users of the chunk
};

} // namespace mw

#endif
