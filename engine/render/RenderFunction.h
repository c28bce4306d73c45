#ifndef MW_RENDERFUNCTION_H
#define MW_RENDERFUNCTION_H

#include <string>

#include "engine/math/FixedPoint.h"

namespace mw {

class MaterialInstance;
class ModelInstance;
class WorldTileInstance;
struct MeshRenderData;
struct ModelSubMesh;
struct TileSubMesh;

// How the meshes of one material are drawn: Begin sets the GL state of the material's
// features and points the GL arrays at a scratch buffer, the draws expand sub-meshes into
// that buffer (or hand a world tile's stored vertices to GL) and End undoes what Begin
// enabled. One implementation exists per combination of features (GpuRenderFunction);
// the model renderer keeps them in a table by mask and deletes them through this class.
//
// Every model draw leaves no triangle pending: the next draw, of any kind, starts at the
// buffer's first vertex.
class RenderFunction {
public:
    virtual ~RenderFunction();

    // buffer holds size bytes, at least one triangle of the variant.
    virtual void Begin(MaterialInstance* materialInstance, unsigned char* buffer, unsigned long size) = 0;
    virtual void End() = 0;
    // One keyframe.
    virtual void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* data) = 0;
    // Between keyframes a (share t) and b (share 1.0 - t).
    virtual void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* a,
                      const MeshRenderData* b, FixedPoint t) = 0;
    // The pair a, b (factor t) blended with the pair c, d (factor t2), the first pair
    // weighing w.
    virtual void Draw(const ModelInstance* instance, const ModelSubMesh* subMesh, const MeshRenderData* a,
                      const MeshRenderData* b, FixedPoint t, const MeshRenderData* c, const MeshRenderData* d,
                      FixedPoint t2, FixedPoint w) = 0;
    // One sub-mesh of a world tile, from its stored vertices; null vertices draw nothing.
    virtual void Draw(const WorldTileInstance* tile, const TileSubMesh* subMesh, const unsigned char* vertices) = 0;
    // The set features' words, each followed by a blank; empty for none.
    virtual std::string GetDescription() const = 0;
};

} // namespace mw

#endif
