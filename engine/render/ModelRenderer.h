#ifndef MW_MODELRENDERER_H
#define MW_MODELRENDERER_H

#include <array>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/math/Vector3.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/RenderBatch.h"
#include "engine/render/RenderFunction.h"
#include "engine/world/WorldTileInstance.h"

namespace mw {

class Camera3D;
struct Box;
struct Material;
struct MeshRenderData;

// Draws model instances and the tiles of tiled worlds with fixed-function GL, grouped by
// material. Every material of everything added is registered under its id: one batch per
// id, whose variant is chosen once from the flags of the material that created it. Batches
// are drawn in priority order (opaque, alpha-tested, transparent, decals first within
// each), then by texture name, then by id, each inside one Begin/End of its variant: its
// tile sub-meshes first, then its model sub-meshes.
//
// Each frame the owner sets the projection and view, then calls Update (culling against
// m_pCamera when one is set, then the instances' own updates) and Draw. The renderer does
// not own the instances, tiles or the camera; it listens to what is added and rebinds an
// instance or tile whose material override changes. A tile draws only while its chunk is
// loaded. Everything is removed before it, or the renderer, goes.
class ModelRenderer : public EventListener<ModelInstance>, public EventListener<WorldTileInstance> {
public:
    static const std::uint32_t kScratchSize = 4096;
    static const std::uint32_t kVariantCount = 32;
    // Alpha-tested materials drop fragments at or below 655/65536.
    static const std::int32_t kAlphaReference = 0x28F;

    ModelRenderer();
    ~ModelRenderer();
    ModelRenderer(const ModelRenderer&) = delete;
    ModelRenderer& operator=(const ModelRenderer&) = delete;

    // Adding an instance twice, or removing one not added, changes nothing.
    void AddModel(ModelInstance* instance);
    void RemoveModel(ModelInstance* instance);
    // Adding a tile twice, or removing one not added, changes nothing.
    void AddWorldTile(WorldTileInstance* tile);
    void RemoveWorldTile(WorldTileInstance* tile);
    // Null removes the sky box. The sky box is drawn first, with depth writes off, and
    // follows the camera; it is neither culled nor updated here.
    void SetSkyBox(ModelInstance* instance);

    void Update(std::uint32_t elapsedMs);
    void Draw();

    // The material instance of the first batch, by ascending id, whose current material
    // has that name hash; null when none has.
    MaterialInstance* GetMaterialInstance(std::uint32_t nameHash);

    void OnEventOccurred(ModelInstance* instance, const EventData* data) override;
    void OnEventOccurred(WorldTileInstance* tile, const EventData* data) override;

    // For tools and tests: the variant at a mask, a batch by material id, the draw order.
    RenderFunction* GetRenderFunction(std::uint32_t mask) const;
    RenderBatch* GetRenderBatch(std::uint32_t materialId) const;
    const std::list<RenderBatch*>& GetSortedBatches() const { return m_SortedBatches; }
    const std::vector<ModelInstance*>& GetModels() const { return m_Models; }
    const std::vector<WorldTileInstance*>& GetWorldTiles() const { return m_WorldTiles; }
    ModelInstance* GetSkyBox() const { return m_pSkyBox; }
    // Texture 1, blend (alpha test or transparent) 2, decal 4, normals 8, colours 16.
    static std::uint32_t DetermineMask(const Material& material);
    RenderFunction* DetermineRenderFunction(const MaterialInstance* materialInstance) const;

    Camera3D* m_pCamera;
    bool m_bRenderAxes;
    bool m_bRenderBoundingBoxes;
    bool m_bLighting;
    bool m_bCullFace;
    bool m_bDepthTest;
    bool m_bSmoothShading;

private:
    MaterialInstance* RegisterMaterial(Material* material);
    void UnRegisterMaterial(Material* material);
    void RegisterMaterials(ModelInstance* instance);
    void UnRegisterMaterials(ModelInstance* instance);
    void SortBatches();
    void DestroyBatch(RenderBatch* batch);
    void Bind(ModelInstance* instance, bool skyBox);
    void UnBind(ModelInstance* instance, bool skyBox);
    void RegisterMaterials(WorldTileInstance* tile);
    void UnRegisterMaterials(WorldTileInstance* tile);
    void Bind(WorldTileInstance* tile);
    void UnBind(WorldTileInstance* tile);

    void PerformCulling();
    void CalculateBatchUsage();
    static bool IsDrawable(const ModelSubMeshInstance& binding);
    static void SetUpAlphaTest(const RenderBatch& batch);
    void DrawModelMesh(RenderFunction& function, const ModelSubMeshInstance& binding);

    void RenderAxes();
    void RenderBoundingBoxes();
    static void RenderBoundingBox(const Box& box, const Vector3& colour);

    std::array<std::unique_ptr<RenderFunction>, kVariantCount> m_RenderFunctions;
    ModelInstance* m_pSkyBox;
    std::vector<ModelInstance*> m_Models;
    std::vector<WorldTileInstance*> m_WorldTiles;
    std::map<std::uint32_t, std::unique_ptr<RenderBatch>> m_Batches;
    std::list<RenderBatch*> m_SortedBatches;
    std::unique_ptr<unsigned char[]> m_pScratch;
};

// True when batch a is drawn before batch b.
bool SortByPriority(const RenderBatch* a, const RenderBatch* b);

// The mesh's data in the pair's keyframe a (first) or b; null when that keyframe is null
// or holds no data for the mesh.
const MeshRenderData* GetMeshRenderData(const ModelFile* file, const FrameTupple* pair, bool first,
                                        std::uint32_t meshIndex);

} // namespace mw

#endif
