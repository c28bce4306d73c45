#ifndef MW_TILE_H
#define MW_TILE_H

#include <cstdint>

#include "engine/math/Vector3.h"

namespace mw {

// One cell of a tiled world as its file describes it: the box of its geometry in world
// space, its sub-mesh records and the chunk of the ".render" file that holds their
// vertices. subMeshOffset is the word as stored; firstSubMesh, worked out at load, is
// where its sub-meshes sit in the world's list.
struct Tile {
    static const std::uint32_t kSize = 36;

    Vector3 boundsMin;
    Vector3 boundsMax;
    std::uint32_t subMeshCount;
    std::uint32_t subMeshOffset;
    std::uint32_t chunkIndex;
    std::uint32_t firstSubMesh;
};

} // namespace mw

#endif
