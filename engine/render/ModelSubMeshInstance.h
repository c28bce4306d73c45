#ifndef MW_MODELSUBMESHINSTANCE_H
#define MW_MODELSUBMESHINSTANCE_H

#include <cstdint>

namespace mw {

class ModelInstance;
struct ModelSubMesh;

// One sub-mesh of one model instance bound into the batch of its material. meshIndex
// picks the mesh's data in a keyframe and its visibility flag; enabled is worked out at
// every draw.
struct ModelSubMeshInstance {
    const ModelSubMesh* subMesh;
    ModelInstance* instance;
    std::uint32_t meshIndex;
    bool enabled;
};

} // namespace mw

#endif
