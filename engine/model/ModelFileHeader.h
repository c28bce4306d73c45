#ifndef MW_MODELFILEHEADER_H
#define MW_MODELFILEHEADER_H

#include <cstdint>

namespace mw {

// The 84-byte header of a ".mmd" model file, as decoded. Offsets are byte offsets from the
// start of the file (0: none); the words the system does not use are not kept.
struct ModelFileHeader {
    static const std::uint32_t kSize = 84;

    std::uint32_t materialCount;
    std::uint32_t materialOffset;    // materialCount records of 172 bytes
    std::uint32_t auxOffset;         // not used
    std::uint32_t meshCount;
    std::uint32_t meshOffset;        // meshCount entries of 52 bytes
    std::uint32_t sequenceCount;
    std::uint32_t sequenceOffset;    // sequenceCount records of 60 bytes
    std::uint32_t keyFrameCount;
    std::uint32_t keyFrameOffset;    // keyFrameCount entries of 16 bytes
    std::uint32_t largestKeyFrame;   // bytes of the largest keyframe block: one cache slot
    std::uint32_t staticSize;        // bytes after the header that hold every table
    std::uint32_t aux2Offset;        // not used
    std::uint32_t keyFrameDataOffset; // where the keyframe blocks begin
};

} // namespace mw

#endif
