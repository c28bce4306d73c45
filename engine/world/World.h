#ifndef MW_WORLD_H
#define MW_WORLD_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/StreamedFile.h"
#include "engine/math/Vector3.h"
#include "engine/model/Material.h"
#include "engine/world/Tile.h"
#include "engine/world/TileSubMesh.h"
#include "engine/world/WorldTileInstance.h"

namespace mw {

class Frustum;

// Static 3D scenery cut into a grid of cells along x, y and z. The world file describes
// the materials, the grid and every cell (its bounds and sub-meshes); the vertices of each
// cell are one chunk of a companion streamed file named like the world file with its last
// six characters replaced by ".render" ("Reef.world" and "Reef.render"). Chunks come and go
// with LoadTile and ReleaseTile, held whole or through cache slots.
//
// World file, little endian, offsets from its start: 12 material count, 16 materials
// (172-byte records as in model files), 20 cell size (3 x s32, whole units), 32 grid origin
// (3 x s32, in cells), 44 cell counts (3 x u32), 56 tiles (36-byte records, x fastest, then
// y, then z), 64 an offset kept unread. Tile: bounds min and max (3 x 16.16 each), sub-mesh
// count, sub-mesh offset, chunk index. Sub-mesh (24 bytes): vertex format, triangle count,
// data offset in the chunk, two unread words, material index.
//
// Every count, offset and index is checked at load: a file that does not hold what it
// announces is refused with a debug line and the world stays empty. The file's bytes are
// kept as read; records are decoded beside them, never written into them.
class World {
public:
    static const std::uint32_t kHeaderSize = 68;
    // The cell coordinates and instance indices are 16-bit.
    static const std::uint32_t kMaxCellsPerAxis = 65535;
    static const std::uint32_t kMaxCells = 65536;
    static const std::uint32_t kMaxSubMeshes = 1u << 20;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Reads the world file at exactly that path, then opens its ".render" file with that
    // many cache slots (0, or as many as it has chunks: held whole). False when the world
    // file is missing or refused (the world stays empty); a missing ".render" file only
    // leaves every tile unloadable.
    bool Load(const std::string& name, std::uint32_t cacheSlotCount);
    // Drops the tile instances and the description; the ".render" file stays open. Remove
    // the instances from any renderer first.
    void Unload();
    bool IsLoaded() const { return !m_StaticData.empty(); }

    // The cell's instance; null outside the grid.
    WorldTileInstance* GetTileInstance(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    // Brings the cell's chunk in (one more reference); false, the instance unchanged, when
    // the cell is outside the grid or the chunk cannot be had (no free slot, no file).
    bool LoadTile(std::uint32_t x, std::uint32_t y, std::uint32_t z);
    // One reference less; the instance reads as not loaded once its chunk has none left
    // (never while the file is held whole). False outside the grid.
    bool ReleaseTile(std::uint32_t x, std::uint32_t y, std::uint32_t z);

    // Loads the tiles whose cell box lies in the frustum and releases those it loaded
    // before that have left it; returns how many tiles it holds loaded now. A tile it
    // could not load (no free slot) is tried again at the next call.
    std::uint32_t StreamTiles(const Frustum& frustum);

    const std::string& GetName() const { return m_Name; }
    std::uint32_t GetNameHash() const { return m_NameHash; }
    // "<name without its last six characters>.render".
    static std::string RenderFileName(const std::string& worldName);
    const StreamedFile& GetRenderFile() const { return m_RenderFile; }

    std::uint32_t GetMaterialCount() const { return static_cast<std::uint32_t>(m_Materials.size()); }
    const Material* GetMaterial(std::uint32_t index) const;
    Material* GetMaterial(std::uint32_t index);
    std::uint32_t GetCellCount(int axis) const { return m_CellCount[axis]; }
    std::int32_t GetCellSize(int axis) const { return m_CellSize[axis]; }
    std::int32_t GetGridOrigin(int axis) const { return m_GridOrigin[axis]; }
    std::uint32_t GetTileCount() const { return static_cast<std::uint32_t>(m_Tiles.size()); }
    const Tile* GetTile(std::uint32_t index) const { return index < m_Tiles.size() ? &m_Tiles[index] : nullptr; }
    const TileSubMesh* GetSubMesh(const Tile& tile, std::uint32_t index) const;
    WorldTileInstance* GetTileInstance(std::uint32_t index) { return index < m_Tiles.size() ? &m_pInstances[index] : nullptr; }
    // The cell's index, x + countX x (y + countY x z); false outside the grid.
    bool CellIndex(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t& index) const;

private:
    class Decoder;

    bool Refuse(const char* fault);
    bool FixupWorldStaticData();
    void MeasureChunks();

    StreamedFile m_RenderFile;
    std::string m_Name;
    std::uint32_t m_NameHash;
    std::vector<unsigned char> m_StaticData;
    std::unique_ptr<WorldTileInstance[]> m_pInstances;

    std::int32_t m_CellSize[3];
    std::int32_t m_GridOrigin[3];
    std::uint32_t m_CellCount[3];
    std::uint32_t m_AuxOffset;
    std::vector<Material> m_Materials;
    std::vector<Tile> m_Tiles;
    std::vector<TileSubMesh> m_SubMeshes;
    // Bytes a loaded chunk's pointer may be read for, per chunk (0: absent).
    std::vector<std::uint32_t> m_ChunkBytes;
    // Tiles StreamTiles holds loaded.
    std::vector<std::uint8_t> m_Streamed;
};

} // namespace mw

#endif
