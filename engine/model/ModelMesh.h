#ifndef MW_MODELMESH_H
#define MW_MODELMESH_H

#include <cstdint>

namespace mw {

// A mesh entry of a model file: its sub-meshes. The last three fields are worked out at
// load: where its sub-meshes sit in the model file's list, and how many vertices and
// texture coordinates its triangles index (the length of its arrays in every keyframe).
struct ModelMesh {
    static const std::uint32_t kSize = 52;

    std::uint32_t subMeshCount;
    std::uint32_t subMeshOffset;
    std::uint32_t firstSubMesh;
    std::uint32_t vertexCount;
    std::uint32_t texCoordCount;
};

} // namespace mw

#endif
