#ifndef MW_RENDERBATCH_H
#define MW_RENDERBATCH_H

#include <vector>

#include "engine/model/MaterialInstance.h"
#include "engine/render/ModelSubMeshInstance.h"
#include "engine/render/TileSubMeshInstance.h"

namespace mw {

class RenderFunction;

// Everything drawn with one material id: the material state and texture, the variant
// chosen from the material that created the batch, and the sub-meshes bound to it. used
// says whether anything of the batch is drawable this frame.
struct RenderBatch {
    MaterialInstance materialInstance;
    RenderFunction* renderFunction = nullptr;
    std::vector<ModelSubMeshInstance> skyBoxMeshes;
    std::vector<ModelSubMeshInstance> modelMeshes;
    std::vector<TileSubMeshInstance> tileMeshes;
    bool used = true;
};

} // namespace mw

#endif
