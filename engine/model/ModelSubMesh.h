#ifndef MW_MODELSUBMESH_H
#define MW_MODELSUBMESH_H

#include <cstdint>

namespace mw {

// Part of a mesh drawn with one material. triangleOffset is the word as stored (it may be
// a marked offset); firstTriangle, worked out at load, is where the decoded triangles sit
// in the model file's list.
struct ModelSubMesh {
    static const std::uint32_t kSize = 12;

    std::uint32_t triangleCount;
    std::uint32_t triangleOffset;
    std::uint32_t materialIndex;
    std::uint32_t firstTriangle;
};

} // namespace mw

#endif
