/*
 * Groups the sub-meshes of models, world tiles and one sky box into batches keyed by material id,
 * then draws them through OpenGL ES with fixed-point values. Adding an object registers its
 * materials, which creates missing batches, then re-sorts the batch list and binds its sub-meshes
 * to the batches. A map owns the batches, while the sorted list holds plain pointers to them and
 * sets the drawing order. Update places the sky box, sets the culled flags and advances the
 * models; Draw turns those flags into per-binding enabled flags and walks the batches. Models and
 * tiles are held by raw pointer, so they must be removed before they are destroyed.
 */
#include "engine/render/ModelRenderer.h"

#include <GLES/gl.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/model/Box.h"
#include "engine/model/Camera3D.h"
#include "engine/model/DirectionalLight.h"
#include "engine/model/Material.h"
#include "engine/model/ModelFile.h"
#include "engine/model/Volume.h"
#include "engine/render/GpuRenderFunction.h"
#include "engine/world/World.h"

namespace mw {

namespace {

// Expands the mask sequence at compile time into one allocation per variant. The array exists to
// give the pack expansion a place to run; the comma operator makes each element 0. GetMask() is
// used as an index without a check, so it must stay below kVariantCount.
template <std::uint32_t... MASKS>
void BuildVariants(std::array<std::unique_ptr<RenderFunction>, ModelRenderer::kVariantCount>& table,
                   std::integer_sequence<std::uint32_t, MASKS...>) {
    // Each variant goes to the slot its own mask names.
    const int unused[] = {(table[GpuRenderFunctionOf<MASKS>().GetMask()].reset(new GpuRenderFunctionOf<MASKS>()), 0)...};
    (void)unused;
}

// The fallback gives strcmp in SortByPriority a valid string when the batch has no material.
const char* TextureName(const RenderBatch* batch) {
    const Material* m = batch->materialInstance.m_pMaterial;
    return m ? m->textureName : "";
}

std::uint32_t MaterialId(const RenderBatch* batch) {
    const Material* m = batch->materialInstance.m_pMaterial;
    return m ? m->id : 0;
}

template <typename T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Serves both binding kinds, since each has an instance member. The bindings that remain keep
// their relative order.
template <typename Binding, typename Owner>
void RemoveBindingsOf(std::vector<Binding>& list, const Owner* owner) {
    list.erase(std::remove_if(list.begin(), list.end(), [owner](const Binding& b) { return b.instance == owner; }),
               list.end());
}

// Values are 16.16 fixed point, where 0x10000 is 1.0, so 0xE666 is about 0.9 for red, green and
// blue.
const GLfixed kAmbient[4] = {0xE666, 0xE666, 0xE666, 0x10000};
// Twelve index pairs, one per box edge. The two corners of a pair differ in exactly one bit, as in
// 5 and 7 (101 and 111), so the order of Box::corners must match this numbering.
const GLubyte kBoxEdges[24] = {0, 1, 0, 2, 2, 3, 1, 3, 4, 5, 4, 6, 6, 7, 5, 7, 0, 4, 2, 6, 1, 5, 3, 7};

} // namespace

ModelRenderer::ModelRenderer()
    : m_pCamera(nullptr), m_bRenderAxes(false), m_bRenderBoundingBoxes(false), m_bLighting(true), m_bCullFace(true),
      m_bDepthTest(true), m_bSmoothShading(true), m_RenderFunctions(), m_pSkyBox(nullptr), m_Models(), m_Batches(),
      m_SortedBatches(), m_pScratch(new unsigned char[kScratchSize]()) {
    BuildVariants(m_RenderFunctions, std::make_integer_sequence<std::uint32_t, kVariantCount>());
}

// Instances and tiles still added stop telling a renderer that is gone.
ModelRenderer::~ModelRenderer() {
    for (ModelInstance* instance : m_Models) instance->RemoveListener(this);
    for (WorldTileInstance* tile : m_WorldTiles) tile->RemoveListener(this);
}

// A mask outside the table gives null, and Draw skips batches whose render function is null.
RenderFunction* ModelRenderer::GetRenderFunction(std::uint32_t mask) const {
    return mask < kVariantCount ? m_RenderFunctions[mask].get() : nullptr;
}

RenderBatch* ModelRenderer::GetRenderBatch(std::uint32_t materialId) const {
    std::map<std::uint32_t, std::unique_ptr<RenderBatch>>::const_iterator found = m_Batches.find(materialId);
    return found == m_Batches.end() ? nullptr : found->second.get();
}

// Builds the variant index from the material's features. Alpha test and transparency share bit 2.
// For example, a textured, alpha-tested material with colours but no normals gives 1 + 2 + 16 =
// 19.
std::uint32_t ModelRenderer::DetermineMask(const Material& material) {
    std::uint32_t mask = 0;
    if (material.textureName[0] != '\0') mask |= 1;
    if (material.alphaTest || material.transparent) mask |= 2;
    if (material.decal) mask |= 4;
    if (material.normals) mask |= 8;
    if (material.colors) mask |= 16;
    return mask;
}

// A missing instance or material falls back to mask 0, the variant with no features.
RenderFunction* ModelRenderer::DetermineRenderFunction(const MaterialInstance* materialInstance) const {
    const Material* m = materialInstance ? materialInstance->m_pMaterial : nullptr;
    return GetRenderFunction(m ? DetermineMask(*m) : 0);
}

// Materials with the same id share one batch. The returned pointer lies inside that batch and is
// valid until DestroyBatch frees it.
MaterialInstance* ModelRenderer::RegisterMaterial(Material* material) {
    if (!material) return nullptr;
    if (RenderBatch* batch = GetRenderBatch(material->id)) {
        batch->materialInstance.AddMaterial(material);
        return &batch->materialInstance;
    }
    std::unique_ptr<RenderBatch> batch(new RenderBatch);
    batch->materialInstance.AddMaterial(material);
    // The function is chosen from the instance's m_pMaterial, so the material has to be added
    // first. It is chosen once per batch: later materials with the same id do not change it.
    batch->renderFunction = DetermineRenderFunction(&batch->materialInstance);
    RenderBatch* created = batch.get();
    m_Batches.emplace(material->id, std::move(batch));
    // New batches go to the end, so callers run SortBatches after registering and before drawing.
    m_SortedBatches.push_back(created);
    return &created->materialInstance;
}

void ModelRenderer::UnRegisterMaterial(Material* material) {
    RenderBatch* batch = material ? GetRenderBatch(material->id) : nullptr;
    if (!batch) return;
    // A record the batch does not hold is left alone rather than taken for its last one.
    const std::vector<MaterialEntry>& held = batch->materialInstance.GetMaterials();
    if (std::none_of(held.begin(), held.end(), [material](const MaterialEntry& e) { return e.material == material; }))
        return;
    // A false result from RemoveMaterial ends the batch, along with the bindings it still holds.
    if (!batch->materialInstance.RemoveMaterial(material)) DestroyBatch(batch);
}

void ModelRenderer::DestroyBatch(RenderBatch* batch) {
    // The list entry goes first, because erasing the map entry frees the batch and would leave a
    // dangling pointer in the list.
    m_SortedBatches.remove(batch);
    // Searches by address rather than by id, so it does not depend on what the material instance
    // still holds after a removal.
    for (std::map<std::uint32_t, std::unique_ptr<RenderBatch>>::iterator it = m_Batches.begin(); it != m_Batches.end();
         ++it) {
        if (it->second.get() == batch) {
            m_Batches.erase(it);
            return;
        }
    }
}

void ModelRenderer::RegisterMaterials(ModelInstance* instance) {
    ModelFile* file = instance->m_pModelFile;
    if (!file) return;
    for (std::uint32_t i = 0; i < file->GetMaterialCount(); ++i) RegisterMaterial(file->GetMaterial(i));
}

// Mirrors RegisterMaterials by walking the file again, so the instance must still have the model
// file it was added with.
void ModelRenderer::UnRegisterMaterials(ModelInstance* instance) {
    ModelFile* file = instance->m_pModelFile;
    if (!file) return;
    for (std::uint32_t i = 0; i < file->GetMaterialCount(); ++i) UnRegisterMaterial(file->GetMaterial(i));
}

void ModelRenderer::RegisterMaterials(WorldTileInstance* tile) {
    World* world = tile->GetWorld();
    if (!world) return;
    for (std::uint32_t i = 0; i < world->GetMaterialCount(); ++i) RegisterMaterial(world->GetMaterial(i));
}

void ModelRenderer::UnRegisterMaterials(WorldTileInstance* tile) {
    World* world = tile->GetWorld();
    if (!world) return;
    for (std::uint32_t i = 0; i < world->GetMaterialCount(); ++i) UnRegisterMaterial(world->GetMaterial(i));
}

// Stable: batches that compare equal keep the order they were created in.
void ModelRenderer::SortBatches() { m_SortedBatches.sort(SortByPriority); }

// Adds one binding per sub-mesh to the batch of its material. Materials must be registered
// beforehand, because a sub-mesh without a batch is skipped. The mesh index is stored with the
// binding so that visibility and frame data can be looked up later.
void ModelRenderer::Bind(ModelInstance* instance, bool skyBox) {
    const ModelFile* file = instance->m_pModelFile;
    if (!file) return;
    for (std::uint32_t i = 0; i < file->GetMeshCount(); ++i) {
        const ModelMesh* mesh = file->GetMesh(i);
        for (std::uint32_t s = 0; mesh && s < mesh->subMeshCount; ++s) {
            const ModelSubMesh* subMesh = file->GetSubMesh(*mesh, s);
            const Material* material = subMesh ? file->GetMaterial(subMesh->materialIndex) : nullptr;
            // Always the file's own record: an override does not move a sub-mesh.
            RenderBatch* batch = material ? GetRenderBatch(material->id) : nullptr;
            if (!batch) continue;
            (skyBox ? batch->skyBoxMeshes : batch->modelMeshes).push_back(ModelSubMeshInstance{subMesh, instance, i, true});
        }
    }
}

// Visits every batch, since the sub-meshes of one instance can be spread over several. The flag
// must match the one given to Bind, or the other list is searched.
void ModelRenderer::UnBind(ModelInstance* instance, bool skyBox) {
    for (RenderBatch* batch : m_SortedBatches) RemoveBindingsOf(skyBox ? batch->skyBoxMeshes : batch->modelMeshes, instance);
}

void ModelRenderer::Bind(WorldTileInstance* tile) {
    const World* world = tile->GetWorld();
    if (!world) return;
    for (std::uint32_t s = 0; s < tile->GetSubMeshCount(); ++s) {
        const TileSubMesh* subMesh = tile->GetSubMesh(s);
        // The world's own record, never an override.
        const Material* material = subMesh ? world->GetMaterial(subMesh->materialIndex) : nullptr;
        RenderBatch* batch = material ? GetRenderBatch(material->id) : nullptr;
        if (batch) batch->tileMeshes.push_back(TileSubMeshInstance{subMesh, tile, true});
    }
}

void ModelRenderer::UnBind(WorldTileInstance* tile) {
    for (RenderBatch* batch : m_SortedBatches) RemoveBindingsOf(batch->tileMeshes, tile);
}

// A null or already added tile is ignored, which keeps its bindings and listener entry from being
// doubled.
void ModelRenderer::AddWorldTile(WorldTileInstance* tile) {
    if (!tile || Contains(m_WorldTiles, tile)) return;
    // Registration comes before Bind because Bind looks batches up and does not create them.
    RegisterMaterials(tile);
    SortBatches();
    tile->AddListener(this);
    m_WorldTiles.push_back(tile);
    Bind(tile);
}

void ModelRenderer::RemoveWorldTile(WorldTileInstance* tile) {
    if (!tile || !Contains(m_WorldTiles, tile)) return;
    UnBind(tile);
    UnRegisterMaterials(tile);
    m_WorldTiles.erase(std::find(m_WorldTiles.begin(), m_WorldTiles.end(), tile));
    tile->RemoveListener(this);
}

// Follows the same order as AddWorldTile: register, sort, listen, then bind. Adding the same
// instance twice has no effect.
void ModelRenderer::AddModel(ModelInstance* instance) {
    if (!instance || Contains(m_Models, instance)) return;
    RegisterMaterials(instance);
    SortBatches();
    instance->AddListener(this);
    m_Models.push_back(instance);
    Bind(instance, false);
}

void ModelRenderer::RemoveModel(ModelInstance* instance) {
    if (!instance || !Contains(m_Models, instance)) return;
    UnBind(instance, false);
    UnRegisterMaterials(instance);
    m_Models.erase(std::find(m_Models.begin(), m_Models.end(), instance));
    instance->RemoveListener(this);
}

// The sky box stays out of m_Models: no listener is attached, and Update neither culls nor
// animates it through that list. Passing null removes the current one.
void ModelRenderer::SetSkyBox(ModelInstance* instance) {
    if (m_pSkyBox) {
        UnBind(m_pSkyBox, true);
        UnRegisterMaterials(m_pSkyBox);
    }
    m_pSkyBox = instance;
    if (!instance) return;
    RegisterMaterials(instance);
    SortBatches();
    Bind(instance, true);
}

// Scans the batches in ascending material id, so if two share a name hash the one with the lower
// id is returned. Gives null when none matches.
MaterialInstance* ModelRenderer::GetMaterialInstance(std::uint32_t nameHash) {
    for (std::pair<const std::uint32_t, std::unique_ptr<RenderBatch>>& entry : m_Batches) {
        const Material* m = entry.second->materialInstance.m_pMaterial;
        if (m && m->nameHash == nameHash) return &entry.second->materialInstance;
    }
    return nullptr;
}

// Rebinding uses the file's own materials, so the sub-meshes return to the same batches, at the
// end of each list and enabled until the next CalculateBatchUsage. Events from instances that were
// not added are ignored.
void ModelRenderer::OnEventOccurred(ModelInstance* instance, const EventData* data) {
    if (!data || data->type != ModelEventData::kModelEventMaterialChanged || !Contains(m_Models, instance)) return;
    UnBind(instance, false);
    Bind(instance, false);
}

void ModelRenderer::OnEventOccurred(WorldTileInstance* tile, const EventData* data) {
    if (!data || data->type != WorldTileEventData::kTileEventMaterialOverride || !Contains(m_WorldTiles, tile)) return;
    UnBind(tile);
    Bind(tile);
}

void ModelRenderer::Update(std::uint32_t elapsedMs) {
    // Moving the sky box with the camera keeps the viewer at its origin, so it never seems to come
    // closer.
    if (m_pSkyBox && m_pCamera) m_pSkyBox->SetPosition(m_pCamera->m_Transformable.m_Position);
    // Runs before the models advance, so the tests use positions and radii as they stood before
    // this call's instance updates.
    PerformCulling();
    for (ModelInstance* instance : m_Models) instance->Update(elapsedMs);
}

// Tiles are tested by their box and models by a bounding sphere. Without a camera there is no
// frustum to test against, so everything counts as in view.
void ModelRenderer::PerformCulling() {
    if (!m_pCamera) {
        for (WorldTileInstance* tile : m_WorldTiles) tile->SetCulled(false);
        for (ModelInstance* instance : m_Models) instance->SetCulled(false);
        return;
    }
    const Frustum& frustum = m_pCamera->m_Frustum;
    for (WorldTileInstance* tile : m_WorldTiles) tile->SetCulled(!frustum.ContainsAxisAlignedBox(tile->GetTileBox()));
    for (ModelInstance* instance : m_Models)
        instance->SetCulled(!frustum.ContainsSphere(instance->m_Position, instance->GetBoundingRadius()));
}

// The cheap flag tests come first, then the frame data. The first key frame must have data for
// this mesh; the second is required only when the pair has one, so a pose with a single key frame
// can still be drawn.
bool ModelRenderer::IsDrawable(const ModelSubMeshInstance& binding) {
    const ModelInstance* instance = binding.instance;
    if (instance->GetCulled() || !instance->GetVisible() || !instance->GetMeshVisible(binding.meshIndex)) return false;
    const ModelFile* file = instance->m_pModelFile;
    const FrameTupple& current = instance->m_CurrentFrames;
    if (!GetMeshRenderData(file, &current, true, binding.meshIndex)) return false;
    return !current.b || GetMeshRenderData(file, &current, false, binding.meshIndex);
}

// Refreshes the flags Draw relies on. Sky box bindings are left out: they keep the enabled value
// from Bind and do not count towards used.
void ModelRenderer::CalculateBatchUsage() {
    for (RenderBatch* batch : m_SortedBatches) {
        batch->used = false;
        for (ModelSubMeshInstance& binding : batch->modelMeshes) {
            // Assigned on its own line so that each binding is refreshed even after used has
            // become true.
            binding.enabled = IsDrawable(binding);
            batch->used = batch->used || binding.enabled;
        }
        for (TileSubMeshInstance& binding : batch->tileMeshes) {
            const WorldTileInstance* tile = binding.instance;
            // A tile whose chunk is not loaded has nothing to draw.
            binding.enabled = !tile->GetCulled() && tile->GetVisible() && tile->GetSubMeshVertices(*binding.subMesh);
            batch->used = batch->used || binding.enabled;
        }
    }
}

// Sets the state both ways, so one batch's alpha test does not carry over to the next. A
// transparent material without alphaTest gets it disabled, although both share a mask bit.
void ModelRenderer::SetUpAlphaTest(const RenderBatch& batch) {
    const Material* m = batch.materialInstance.m_pMaterial;
    if (m && m->alphaTest) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFuncx(GL_GREATER, kAlphaReference);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

// Passes the fading pair first and the playing pair second, each as two meshes and a factor, with
// the blend weight last. Frames that are not set arrive as null, as happens for the second mesh of
// a single-frame pose.
void ModelRenderer::DrawModelMesh(RenderFunction& function, const ModelSubMeshInstance& binding) {
    ModelInstance* instance = binding.instance;
    const ModelFile* file = instance->m_pModelFile;
    const FrameTupple fading = instance->m_BlendFrames;
    const FrameTupple playing = instance->m_CurrentFrames;
    const std::uint32_t mesh = binding.meshIndex;
    function.Draw(instance, binding.subMesh, GetMeshRenderData(file, &fading, true, mesh),
                  GetMeshRenderData(file, &fading, false, mesh), fading.t, GetMeshRenderData(file, &playing, true, mesh),
                  GetMeshRenderData(file, &playing, false, mesh), playing.t, instance->m_BlendWeight);
}

// Uses the culled flags left by the last Update. Scene state is set once, then the sky box and the
// sorted batches are drawn, and the debug lines come last, after the state has been reset.
void ModelRenderer::Draw() {
    CalculateBatchUsage();
    if (m_bLighting) glEnable(GL_LIGHTING);
    else glDisable(GL_LIGHTING);
    if (m_bCullFace) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    if (m_bDepthTest) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
    glShadeModel(m_bSmoothShading ? GL_SMOOTH : GL_FLAT);
    glLightModelxv(GL_LIGHT_MODEL_AMBIENT, kAmbient);
    glLightModelx(GL_LIGHT_MODEL_TWO_SIDE, 0);

    // One scene light for every renderer, set anew before each use.
    static DirectionalLight light0(0);
    if (m_bLighting) {
        const std::int32_t diffuse[4] = {0xFD70, 0xFD70, 0xFD70, 0x10000};
        // In 16.16 this is about (-0.5, 0.81, 0.31), close to unit length. A fourth component of 0
        // is how OpenGL marks a light as directional.
        const std::int32_t position[4] = {-0x8000, 0xCF1B, 0x4F1B, 0};
        for (int i = 0; i < 4; ++i) {
            light0.m_Diffuse[i] = FixedPoint::FromRaw(diffuse[i]);
            light0.m_Position[i] = FixedPoint::FromRaw(position[i]);
        }
        light0.Apply();
    }

    glMatrixMode(GL_MODELVIEW);
    // Saves the model-view matrix, so transforms applied while drawing are undone by the matching
    // pop and the debug lines start from the caller's matrix.
    glPushMatrix();
    unsigned char* scratch = m_pScratch.get();
    if (m_pSkyBox) {
        // The sky box is drawn first without depth writes, so later geometry covers it whatever
        // its distance.
        glDepthMask(GL_FALSE);
        for (RenderBatch* batch : m_SortedBatches) {
            if (batch->skyBoxMeshes.empty() || !batch->renderFunction) continue;
            SetUpAlphaTest(*batch);
            batch->renderFunction->Begin(&batch->materialInstance, scratch, kScratchSize);
            for (const ModelSubMeshInstance& binding : batch->skyBoxMeshes) {
                if (binding.enabled) DrawModelMesh(*batch->renderFunction, binding);
            }
            batch->renderFunction->End();
        }
    }
    for (RenderBatch* batch : m_SortedBatches) {
        if (!batch->used || !batch->renderFunction) continue;
        const Material* m = batch->materialInstance.m_pMaterial;
        // Transparent batches still test depth but do not write it, so they cannot hide surfaces
        // drawn after them.
        glDepthMask(m && m->transparent ? GL_FALSE : GL_TRUE);
        SetUpAlphaTest(*batch);
        // Begin and End bracket the whole batch, so the material is handed over once rather than
        // per mesh. The batches share one scratch buffer, so its contents must not be relied on
        // beyond the current batch.
        batch->renderFunction->Begin(&batch->materialInstance, scratch, kScratchSize);
        for (const TileSubMeshInstance& binding : batch->tileMeshes) {
            if (binding.enabled)
                batch->renderFunction->Draw(binding.instance, binding.subMesh,
                                            binding.instance->GetSubMeshVertices(*binding.subMesh));
        }
        for (const ModelSubMeshInstance& binding : batch->modelMeshes) {
            if (binding.enabled) DrawModelMesh(*batch->renderFunction, binding);
        }
        batch->renderFunction->End();
    }
    glPopMatrix();
    glShadeModel(GL_FLAT);
    // Has to be restored because glClear obeys the depth mask: left off, the next depth clear
    // would do nothing.
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LIGHTING);
    glDisable(GL_ALPHA_TEST);
    glDisableClientState(GL_VERTEX_ARRAY);

    if (m_bRenderAxes) RenderAxes();
    if (m_bRenderBoundingBoxes) RenderBoundingBoxes();
}

// The caller must have enabled GL_VERTEX_ARRAY. OpenGL reads the corners during glDrawElements, so
// the box has to live until then, and a stride of 0 needs them tightly packed as fixed-point
// triples.
void ModelRenderer::RenderBoundingBox(const Box& box, const Vector3& colour) {
    glVertexPointer(3, GL_FIXED, 0, box.corners);
    glLineWidthx(0x10000);
    glColor4x(colour.x.Raw(), colour.y.Raw(), colour.z.Raw(), 0x10000);
    glDrawElements(GL_LINES, 24, GL_UNSIGNED_BYTE, kBoxEdges);
}

void ModelRenderer::RenderBoundingBoxes() {
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // Without the depth test the lines stay visible through the geometry they surround.
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    const Vector3 red(FixedPoint(1), FixedPoint(), FixedPoint());
    for (WorldTileInstance* tile : m_WorldTiles) RenderBoundingBox(tile->GetTileBox(), red);
    const Vector3 green(FixedPoint(), FixedPoint(1), FixedPoint());
    // Draws one box per mesh, for culled and hidden models too. The pose volume is only shifted by
    // the instance position; no rotation or scale is applied here.
    for (ModelInstance* instance : m_Models) {
        const ModelFile* file = instance->m_pModelFile;
        const std::uint32_t meshes = file ? file->GetMeshCount() : 0;
        for (std::uint32_t i = 0; i < meshes; ++i) {
            Volume volume{Vector3(), Vector3()};
            instance->GetMeshBoundingVolumeForCurrentPose(static_cast<std::int32_t>(i), volume);
            RenderBoundingBox(Box(instance->m_Position + volume.min, instance->m_Position + volume.max), green);
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Draws a line of length 1 from the origin along x in red, y in green and z in blue. The width
// 0x20000 is 2.0 in 16.16.
void ModelRenderer::RenderAxes() {
    static const GLubyte kLine[2] = {0, 1};
    const GLfixed axes[3][6] = {{0, 0, 0, 0x10000, 0, 0}, {0, 0, 0, 0, 0x10000, 0}, {0, 0, 0, 0, 0, 0x10000}};
    glEnableClientState(GL_VERTEX_ARRAY);
    glLineWidthx(0x20000);
    for (int i = 0; i < 3; ++i) {
        glVertexPointer(3, GL_FIXED, 0, axes[i]);
        glColor4x(i == 0 ? 0x10000 : 0, i == 1 ? 0x10000 : 0, i == 2 ? 0x10000 : 0, 0x10000);
        glDrawElements(GL_LINES, 2, GL_UNSIGNED_BYTE, kLine);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Lower priority values draw first. Within a priority, batches with the same texture name end up
// side by side, and the material id settles the remaining ties, which keeps the order repeatable.
bool SortByPriority(const RenderBatch* a, const RenderBatch* b) {
    const std::uint32_t pa = a->materialInstance.GetPriority();
    const std::uint32_t pb = b->materialInstance.GetPriority();
    if (pa != pb) return pa < pb;
    const int names = std::strcmp(TextureName(a), TextureName(b));
    if (names != 0) return names < 0;
    return MaterialId(a) < MaterialId(b);
}

// Picks one key frame of the pair and looks up its data for the mesh. A missing file, pair or key
// frame gives null, so callers can pass unset blend frames without checking them.
const MeshRenderData* GetMeshRenderData(const ModelFile* file, const FrameTupple* pair, bool first,
                                        std::uint32_t meshIndex) {
    if (!file || !pair) return nullptr;
    const KeyFrame* keyFrame = first ? pair->a : pair->b;
    return keyFrame ? file->GetMeshRenderData(keyFrame, meshIndex) : nullptr;
}

} // namespace mw
