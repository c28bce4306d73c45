#ifndef MW_WORLDTILEINSTANCE_H
#define MW_WORLDTILEINSTANCE_H

#include <cstdint>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/model/Box.h"
#include "engine/world/Tile.h"
#include "engine/world/TileSubMesh.h"
#include "engine/world/WorldTileEventData.h"

namespace mw {

class World;
struct Material;

// One cell of a world as the renderer sees it: the cell's record and boxes, its chunk of
// vertices while loaded, whether culling dropped it, and the world's materials as this
// cell uses them (each replaceable by an override, which its listeners hear of).
class WorldTileInstance : public EventSource<WorldTileInstance> {
public:
    WorldTileInstance();
    ~WorldTileInstance();
    WorldTileInstance(const WorldTileInstance&) = delete;
    WorldTileInstance& operator=(const WorldTileInstance&) = delete;

    // The cell box from the world's grid (cell size x (cell + grid origin), one cell
    // large) and the tile box from the record's bounds; one null override per material.
    void Initialize(World* world, const Tile* tile, std::uint16_t x, std::uint16_t y, std::uint16_t z);

    // The override at index, else the world's record; null past the materials.
    const Material* GetMaterial(std::uint32_t index) const;
    // Null restores the world's record. Every call tells the listeners, even one that
    // changes nothing; an index past the materials is ignored.
    void SetMaterialOverride(std::uint32_t index, const Material* material);

    std::uint32_t GetSubMeshCount() const;
    const TileSubMesh* GetSubMesh(std::uint32_t index) const;
    // Where a sub-mesh's vertices lie in the loaded chunk; null while the chunk is not
    // loaded or when they would reach past its end.
    const unsigned char* GetSubMeshVertices(const TileSubMesh& subMesh) const;

    World* GetWorld() const { return m_pWorld; }
    const Tile* GetTile() const { return m_pTile; }
    std::uint16_t GetX() const { return m_X; }
    std::uint16_t GetY() const { return m_Y; }
    std::uint16_t GetZ() const { return m_Z; }
    const Box& GetCellBox() const { return m_CellBox; }
    const Box& GetTileBox() const { return m_TileBox; }
    const unsigned char* GetChunkData() const { return m_pChunkData; }
    std::uint32_t GetChunkSize() const { return m_ChunkSize; }
    bool IsLoaded() const { return m_bLoaded; }
    bool GetCulled() const { return m_bCulled; }
    void SetCulled(bool culled) { m_bCulled = culled; }
    bool GetVisible() const { return m_bVisible; }
    void SetVisible(bool visible) { m_bVisible = visible; }

    // The world's tile loading sets these.
    void SetChunk(const unsigned char* data, std::uint32_t size);
    void ClearChunk();

private:
    World* m_pWorld;
    const Tile* m_pTile;
    std::uint16_t m_X;
    std::uint16_t m_Y;
    std::uint16_t m_Z;
    std::vector<const Material*> m_MaterialOverrides;
    Box m_CellBox;
    Box m_TileBox;
    const unsigned char* m_pChunkData;
    std::uint32_t m_ChunkSize;
    bool m_bLoaded;
    bool m_bCulled;
    bool m_bVisible;
};

} // namespace mw

#endif
