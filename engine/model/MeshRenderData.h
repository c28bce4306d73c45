#ifndef MW_MESHRENDERDATA_H
#define MW_MESHRENDERDATA_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// One mesh in one keyframe: how its compressed vertices decompress (offset + scale x byte
// per axis), its object-space bounds, and the words addressing its three arrays as stored:
// a plain offset, or a marked one (bit 31 set) that resolves through the keyframe cache
// while the file streams. ModelFile resolves them; a word is never turned into a pointer
// in place. The counts, worked out at load, are the array lengths its meshes index.
struct MeshRenderData {
    static const std::uint32_t kSize = 60;

    FixedPoint scale[3];
    FixedPoint offset[3];
    FixedPoint boundsMin[3];
    FixedPoint boundsMax[3];
    std::uint32_t vertexOffset;   // 4 bytes a vertex (Vertex)
    std::uint32_t colorOffset;    // 4 bytes a vertex: red, green, blue, alpha
    std::uint32_t texCoordOffset; // two 16.16 values (s, t) each
    std::uint32_t vertexCount;
    std::uint32_t texCoordCount;
};

} // namespace mw

#endif
