#ifndef MW_KEYFRAME_H
#define MW_KEYFRAME_H

#include <cstdint>

namespace mw {

// A keyframe entry: the block of vertex, colour and texture-coordinate arrays it owns
// (dataOffset is also the cache key when the file streams) and its table of per-mesh
// data. index and firstMeshData, worked out at load, are its place in the keyframe table
// and where its per-mesh entries sit in the model file's list.
struct KeyFrame {
    static const std::uint32_t kSize = 16;

    std::uint32_t dataSize;
    std::uint32_t dataOffset;
    std::uint32_t meshDataOffset;
    std::uint32_t index;
    std::uint32_t firstMeshData;
};

} // namespace mw

#endif
