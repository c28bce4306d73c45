/*
 * Holds what one grid cell adds to the shared world data: its material overrides, its boxes and a
 * pointer to its vertex chunk while one is loaded. World calls Initialize once its tables are
 * decoded, then SetChunk and ClearChunk as the chunk comes and goes. Materials and sub-meshes are
 * looked up through the world.
 */
#include "engine/world/WorldTileInstance.h"

#include "engine/model/Material.h"
#include "engine/world/World.h"

namespace mw {

WorldTileInstance::WorldTileInstance()
    : m_pWorld(nullptr), m_pTile(nullptr), m_X(0), m_Y(0), m_Z(0), m_MaterialOverrides(), m_CellBox(Vector3(), Vector3()),
      m_TileBox(Vector3(), Vector3()), m_pChunkData(nullptr), m_ChunkSize(0), m_bLoaded(false), m_bCulled(false),
      m_bVisible(true) {}

WorldTileInstance::~WorldTileInstance() {}

void WorldTileInstance::Initialize(World* world, const Tile* tile, std::uint16_t x, std::uint16_t y, std::uint16_t z) {
    m_pWorld = world;
    m_pTile = tile;
    m_X = x;
    m_Y = y;
    m_Z = z;
    // One slot per world material, null meaning no override, so the materials must be decoded
    // before this runs.
    m_MaterialOverrides.assign(world ? world->GetMaterialCount() : 0, nullptr);
    if (world) {
        // The cell box comes from the grid alone: size 10, origin -3 and cell 5 give 10 x (5 - 3)
        // = 20 to 30. The tile box is taken from the file instead.
        const std::uint16_t cell[3] = {x, y, z};
        FixedPoint lo[3], size[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Whole units, made 16.16 with 32-bit wrapping as the grid's size allows.
            const long long n = static_cast<long long>(world->GetCellSize(axis)) * (cell[axis] + static_cast<long long>(world->GetGridOrigin(axis)));
            lo[axis] = FixedPoint(n);
            size[axis] = FixedPoint(world->GetCellSize(axis));
        }
        const Vector3 min(lo[0], lo[1], lo[2]);
        m_CellBox.Set(min, min + Vector3(size[0], size[1], size[2]));
    }
    if (tile) m_TileBox.Set(tile->boundsMin, tile->boundsMax);
}

const Material* WorldTileInstance::GetMaterial(std::uint32_t index) const {
    if (index < m_MaterialOverrides.size() && m_MaterialOverrides[index]) return m_MaterialOverrides[index];
    return m_pWorld ? m_pWorld->GetMaterial(index) : nullptr;
}

// A null material removes the override; the event then carries null, although GetMaterial falls
// back to the world's own. The pointer is not owned and must stay valid while set.
void WorldTileInstance::SetMaterialOverride(std::uint32_t index, const Material* material) {
    if (index >= m_MaterialOverrides.size()) return;
    WorldTileEventData event(WorldTileEventData::kTileEventMaterialOverride);
    event.value = index;
    event.materialIndex = index;
    // Read before the slot is overwritten, or it would report the new material.
    event.oldMaterial = GetMaterial(index);
    event.newMaterial = material;
    m_MaterialOverrides[index] = material;
    // Fired after the change, so a listener that calls GetMaterial sees the new state.
    FireEvent(this, event);
}

std::uint32_t WorldTileInstance::GetSubMeshCount() const { return m_pTile ? m_pTile->subMeshCount : 0; }

const TileSubMesh* WorldTileInstance::GetSubMesh(std::uint32_t index) const {
    return m_pWorld && m_pTile ? m_pWorld->GetSubMesh(*m_pTile, index) : nullptr;
}

const unsigned char* WorldTileInstance::GetSubMeshVertices(const TileSubMesh& subMesh) const {
    if (!m_pChunkData) return nullptr;
    // With 12-byte vertices, 2 triangles at offset 100 end at 172: a chunk of 172 bytes passes,
    // one of 171 gives null.
    const std::uint64_t end = static_cast<std::uint64_t>(subMesh.dataOffset) +
                              3ull * subMesh.triangleCount * TileSubMesh::VertexSize(subMesh.vertexFormat);
    if (end > m_ChunkSize) return nullptr;
    return m_pChunkData + subMesh.dataOffset;
}

void WorldTileInstance::SetChunk(const unsigned char* data, std::uint32_t size) {
    m_pChunkData = data;
    m_ChunkSize = data ? size : 0;
    m_bLoaded = data != nullptr;
}

void WorldTileInstance::ClearChunk() { SetChunk(nullptr, 0); }

} // namespace mw
