/*
 * Reads a world file into memory, decodes it into materials, tiles and sub-meshes, and brings the
 * tiles' vertex chunks in and out of the companion file. Load runs the Decoder over the raw bytes,
 * builds one instance per tile, then measures how many bytes each chunk may be read for. LoadTile
 * later hands an instance its chunk pointer with that size, the limit for its vertex reads.
 * Instances point into the tile list, so that list must not be resized while they exist.
 */
#include "engine/world/World.h"

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/HashString.h"
#include "engine/files/ByteReader.h"
#include "engine/files/FileSystem.h"
#include "engine/model/Frustum.h"

namespace mw {

namespace {

// A world file larger than this is refused rather than read.
const std::uint32_t kLargestWorldFile = 64u << 20;

// Lets a File close itself on every return path, including the early ones in Load and
// MeasureChunks.
struct FileCloser {
    void operator()(FILE* file) const { FileSystem::FileClose(file); }
};
typedef std::unique_ptr<FILE, FileCloser> File;

} // namespace

// Decodes the world file's bytes into the world's records, checking each against them.
class World::Decoder {
public:
    // The reader works on the vector's own memory, so m_StaticData must be filled first and not
    // resized while decoding.
    explicit Decoder(World& world) : m_World(world), m_Reader(world.m_StaticData.data(), world.m_StaticData.size()) {}

    // The order matters: sub-meshes, decoded within Tiles, check their material index against the
    // list that Materials fills.
    bool Run() { return Header() && Materials() && Tiles(); }

private:
    bool Fail(const char* fault) { return m_World.Refuse(fault); }

    // An empty table passes whatever its offset; otherwise offset 0 counts as no table. The
    // product is 64-bit because 25,000,000 records of 172 bytes would wrap to 5,032,704 in 32
    // bits. Comparing it with the file size first also keeps the cast to size_t lossless.
    bool Table(std::uint32_t offset, std::uint64_t count, std::uint32_t size) const {
        if (count == 0) return true;
        return offset != 0 && count * size <= m_Reader.Size() && m_Reader.Has(offset, static_cast<std::size_t>(count * size));
    }

    bool Header() {
        // This one check covers the fixed-offset header reads here and in the later steps, the
        // last of which ends at byte 68.
        if (m_Reader.Size() < kHeaderSize) return Fail("Header cut short");
        for (int axis = 0; axis < 3; ++axis) {
            m_World.m_CellSize[axis] = static_cast<std::int32_t>(m_Reader.U32At(20 + 4 * axis));
            m_World.m_GridOrigin[axis] = static_cast<std::int32_t>(m_Reader.U32At(32 + 4 * axis));
            m_World.m_CellCount[axis] = m_Reader.U32At(44 + 4 * axis);
            if (m_World.m_CellCount[axis] > kMaxCellsPerAxis) return Fail("Cell count past 65535 on an axis");
        }
        m_World.m_AuxOffset = m_Reader.U32At(64);
        return true;
    }

    bool Materials() {
        const std::uint32_t count = m_Reader.U32At(12);
        const std::uint32_t offset = m_Reader.U32At(16);
        if (!Table(offset, count, Material::kRecordSize)) return Fail("Material table outside the file");
        // Resizing only after the table check keeps a false count from asking for more records
        // than the file could hold.
        m_World.m_Materials.resize(count);
        ByteReader r(m_Reader.Data(), m_Reader.Size());
        for (std::uint32_t i = 0; i < count; ++i) {
            // Seeking to each record keeps the stride at kRecordSize, however many bytes Read
            // consumes.
            r.Seek(offset + i * Material::kRecordSize);
            m_World.m_Materials[i].Read(r);
        }
        return r.Ok() || Fail("Material table cut short");
    }

    bool Tiles() {
        // Three counts of at most 65535 multiply without overflow in 64 bits. Any of them may be
        // 0, which gives an empty but valid world.
        const std::uint64_t cells =
            static_cast<std::uint64_t>(m_World.m_CellCount[0]) * m_World.m_CellCount[1] * m_World.m_CellCount[2];
        if (cells > kMaxCells) return Fail("More than 65536 cells");
        const std::uint32_t offset = m_Reader.U32At(56);
        if (!Table(offset, cells, Tile::kSize)) return Fail("Tile table outside the file");
        m_World.m_Tiles.resize(static_cast<std::size_t>(cells));
        for (std::uint32_t i = 0; i < cells; ++i) {
            ByteReader r(m_Reader.Data(), m_Reader.Size());
            r.Seek(offset + i * Tile::kSize);
            Tile& t = m_World.m_Tiles[i];
            FixedPoint v[6];
            for (FixedPoint& c : v) c = FixedPoint::FromRaw(r.S32());
            t.boundsMin = Vector3(v[0], v[1], v[2]);
            t.boundsMax = Vector3(v[3], v[4], v[5]);
            t.subMeshCount = r.U32();
            t.subMeshOffset = r.U32();
            t.chunkIndex = r.U32();
            // Taken before SubMeshes appends this tile's records. Tiles with 3, 0 and 2 sub-meshes
            // start at 0, 3 and 3.
            t.firstSubMesh = static_cast<std::uint32_t>(m_World.m_SubMeshes.size());
            if (!SubMeshes(t)) return false;
        }
        return true;
    }

    bool SubMeshes(const Tile& t) {
        if (!Table(t.subMeshOffset, t.subMeshCount, TileSubMesh::kSize)) return Fail("Sub-mesh table outside the file");
        // Written as a subtraction so that a huge count cannot wrap a sum; the list never exceeds
        // the limit, so the difference cannot go below 0. The file size alone does not bound the
        // total, since several tiles may name the same table.
        if (t.subMeshCount > kMaxSubMeshes - m_World.m_SubMeshes.size()) return Fail("Too many sub-meshes");
        ByteReader r(m_Reader.Data(), m_Reader.Size());
        r.Seek(t.subMeshOffset);
        for (std::uint32_t s = 0; s < t.subMeshCount; ++s) {
            TileSubMesh sub;
            sub.vertexFormat = r.U32();
            sub.triangleCount = r.U32();
            sub.dataOffset = r.U32();
            sub.reserved[0] = r.U32();
            sub.reserved[1] = r.U32();
            sub.materialIndex = r.U32();
            if (sub.materialIndex >= m_World.m_Materials.size()) return Fail("Sub-mesh names a material past the table");
            // Only the 32-bit reach is tested here, as the chunk's size is not known yet. With
            // normals and texture coordinates a vertex takes 32 bytes, so 100 triangles at offset
            // 64 end at 64 + 9600 = 9664.
            const std::uint64_t end = static_cast<std::uint64_t>(sub.dataOffset) +
                                      3ull * sub.triangleCount * TileSubMesh::VertexSize(sub.vertexFormat);
            if (end > 0xFFFFFFFFull) return Fail("Sub-mesh vertices reach past 4 GB");
            m_World.m_SubMeshes.push_back(sub);
        }
        return true;
    }

    World& m_World;
    ByteReader m_Reader;
};

World::World()
    : m_RenderFile(), m_Name(), m_NameHash(0), m_StaticData(), m_pInstances(), m_CellSize{0, 0, 0},
      m_GridOrigin{0, 0, 0}, m_CellCount{0, 0, 0}, m_AuxOffset(0) {}

World::~World() { Unload(); }

bool World::Refuse(const char* fault) { return RefuseAsset("World::Load", m_Name.c_str(), "%s", fault); }

// A name shorter than six characters is kept whole: "Reef" gives "Reef.render", as "Reef.world"
// does.
std::string World::RenderFileName(const std::string& worldName) {
    return worldName.substr(0, worldName.size() < 6 ? worldName.size() : worldName.size() - 6) + ".render";
}

// The old world is dropped before anything is opened, so a failed load does not bring it back. The
// name is stored early because Refuse reports it.
bool World::Load(const std::string& name, std::uint32_t cacheSlotCount) {
    Unload();
    m_Name = name;
    m_NameHash = HashString(name.c_str());
    File file(FileSystem::FileOpen(name, "rb"));
    if (!file) return false;
    std::uint32_t size = 0;
    if (!FileSystem::GetRegularFileSize(file.get(), size)) return Refuse("Not a regular file");
    if (size > kLargestWorldFile) return Refuse("File too large");
    m_StaticData.resize(size);
    if (size != 0 && FileSystem::FileRead(m_StaticData.data(), 1, size, file.get()) != size) {
        Unload();
        return Refuse("Reading error");
    }
    file.reset();
    if (!FixupWorldStaticData()) {
        // Decoding may have stopped with some lists already filled; Unload clears them along with
        // the bytes that IsLoaded looks at.
        Unload();
        return false;
    }
    // Made only once m_Tiles has its final size, because each instance keeps a pointer to its
    // tile.
    m_pInstances.reset(new WorldTileInstance[m_Tiles.size()]);
    m_Streamed.assign(m_Tiles.size(), 0);
    // By index, x fastest: a grid with no cells on one axis costs nothing however long
    // the others are.
    for (std::uint32_t index = 0; index < m_Tiles.size(); ++index) {
        // Undoes the formula in CellIndex. With counts 4, 3 and 2, index 17 gives x = 1, y = 4 % 3
        // = 1 and z = 4 / 3 = 1. No count can be 0 here, as the loop would then have no tiles.
        const std::uint32_t x = index % m_CellCount[0];
        const std::uint32_t y = (index / m_CellCount[0]) % m_CellCount[1];
        const std::uint32_t z = index / m_CellCount[0] / m_CellCount[1];
        m_pInstances[index].Initialize(this, &m_Tiles[index], static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y),
                                       static_cast<std::uint16_t>(z));
    }
    // Cleared first so that sizes from an earlier world do not remain when the new companion file
    // cannot be loaded.
    m_ChunkBytes.clear();
    if (m_RenderFile.Load(RenderFileName(name), cacheSlotCount)) MeasureChunks();
    return true;
}

bool World::FixupWorldStaticData() { return Decoder(*this).Run(); }

// The name stays set, which lets Load call Refuse after Unload and still report the file. The
// chunk sizes stay too, until the next Load clears them.
void World::Unload() {
    m_pInstances.reset(); // last to first

    // Swapping with an empty vector gives the memory back, where clear would keep the capacity.
    std::vector<unsigned char>().swap(m_StaticData);
    m_Materials.clear();
    m_Tiles.clear();
    m_SubMeshes.clear();
    m_Streamed.clear();
    for (int axis = 0; axis < 3; ++axis) {
        m_CellSize[axis] = 0;
        m_GridOrigin[axis] = 0;
        m_CellCount[axis] = 0;
    }
    m_AuxOffset = 0;
}

// How many bytes each chunk's data may be read for: its stored size when the file is not
// packed; when it is, the slot a streamed chunk unpacks into, or (held whole) the size it
// unpacks to. The streamed file has checked the table and the chunks already.
void World::MeasureChunks() {
    // Sizes start at 0, so each early return below leaves chunks unreadable rather than unbounded.
    m_ChunkBytes.assign(m_RenderFile.GetChunkCount(), 0);
    File file(FileSystem::FileOpen(m_RenderFile.GetName(), "rb"));
    unsigned char header[StreamedFile::kHeaderSize];
    if (!file || FileSystem::FileRead(header, 1, sizeof header, file.get()) != sizeof header) return;
    ByteReader h(header, sizeof header);
    const std::uint32_t tableOffset = h.U32At(16);
    std::vector<unsigned char> table(static_cast<std::size_t>(m_RenderFile.GetChunkCount()) * StreamedFile::kTableEntrySize);
    if (FileSystem::FileSeek(file.get(), static_cast<long>(tableOffset), 0) != 0 ||
        FileSystem::FileRead(table.data(), 1, static_cast<std::uint32_t>(table.size()), file.get()) != table.size())
        return;
    const std::uint32_t slotSize = m_RenderFile.GetCacheSlotSize();
    std::vector<unsigned char> packed, unpacked;
    ByteReader t(table.data(), table.size());
    for (std::uint32_t i = 0; i < m_ChunkBytes.size(); ++i) {
        const std::uint32_t stored = t.U32At(i * StreamedFile::kTableEntrySize + 4);
        const std::uint32_t offset = t.U32At(i * StreamedFile::kTableEntrySize + 8);
        if (offset == 0) continue;
        if (!m_RenderFile.IsCompressed()) {
            m_ChunkBytes[i] = stored;
        } else if (!m_RenderFile.IsWholeFile()) {
            // A slot's size is an upper limit, not the chunk's exact length.
            m_ChunkBytes[i] = slotSize;
        } else {
            // The chunk is unpacked here only to learn its length, and the bytes are then
            // discarded. A failed seek, read or unpack leaves its size at 0.
            packed.resize(stored);
            unpacked.resize(slotSize ? slotSize : 1);
            // uncompress takes the buffer's capacity in length and returns the unpacked size
            // there, so it is set again for each chunk.
            uLongf length = slotSize;
            if (FileSystem::FileSeek(file.get(), static_cast<long>(offset), 0) == 0 &&
                FileSystem::FileRead(packed.data(), 1, stored, file.get()) == stored &&
                uncompress(unpacked.data(), &length, packed.data(), stored) == Z_OK)
                m_ChunkBytes[i] = static_cast<std::uint32_t>(length);
        }
    }
    // A bad chunk index is only reported; the world stays loaded and LoadTile gives such a tile a
    // size of 0.
    for (std::uint32_t i = 0; i < m_Tiles.size(); ++i) {
        if (m_Tiles[i].chunkIndex >= m_ChunkBytes.size())
            RefuseAsset("World::Load", m_Name.c_str(), "Tile %u names chunk %u of %u", i, m_Tiles[i].chunkIndex,
                        static_cast<unsigned>(m_ChunkBytes.size()));
    }
}

const Material* World::GetMaterial(std::uint32_t index) const {
    return index < m_Materials.size() ? &m_Materials[index] : nullptr;
}

Material* World::GetMaterial(std::uint32_t index) { return index < m_Materials.size() ? &m_Materials[index] : nullptr; }

const TileSubMesh* World::GetSubMesh(const Tile& tile, std::uint32_t index) const {
    // The sum is made in 64 bits so that it cannot wrap past the second test.
    if (index >= tile.subMeshCount || static_cast<std::uint64_t>(tile.firstSubMesh) + index >= m_SubMeshes.size())
        return nullptr;
    return &m_SubMeshes[tile.firstSubMesh + index];
}

bool World::CellIndex(std::uint32_t x, std::uint32_t y, std::uint32_t z, std::uint32_t& index) const {
    if (x >= m_CellCount[0] || y >= m_CellCount[1] || z >= m_CellCount[2] || !m_pInstances) return false;
    index = x + m_CellCount[0] * (y + m_CellCount[1] * z);
    return true;
}

WorldTileInstance* World::GetTileInstance(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint32_t index = 0;
    return CellIndex(x, y, z, index) ? &m_pInstances[index] : nullptr;
}

// Each successful call takes another chunk reference, even for a tile already loaded, so calls
// must be paired with ReleaseTile.
bool World::LoadTile(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint32_t index = 0;
    if (!CellIndex(x, y, z, index)) return false;
    const std::uint32_t chunk = m_Tiles[index].chunkIndex;
    const unsigned char* data = m_RenderFile.LoadChunk(chunk);
    if (!data) return false;
    m_pInstances[index].SetChunk(data, chunk < m_ChunkBytes.size() ? m_ChunkBytes[chunk] : 0);
    return true;
}

bool World::ReleaseTile(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    std::uint32_t index = 0;
    if (!CellIndex(x, y, z, index)) return false;
    // ClearChunk waits until ReleaseChunk reports the chunk gone, so a tile with references left
    // keeps its pointer.
    if (!m_RenderFile.ReleaseChunk(m_Tiles[index].chunkIndex)) m_pInstances[index].ClearChunk();
    return true;
}

std::uint32_t World::StreamTiles(const Frustum& frustum) {
    std::uint32_t held = 0;
    for (std::uint32_t i = 0; i < m_Tiles.size(); ++i) {
        WorldTileInstance& tile = m_pInstances[i];
        const bool inView = frustum.ContainsAxisAlignedBox(tile.GetTileBox());
        // A tile in view and already marked matches neither branch, so streaming holds one
        // reference however many frames it stays. Only marked tiles are released, which leaves
        // direct LoadTile calls alone. A slot freed in this pass can serve tiles with a higher
        // index at once; earlier ones wait for the next call.
        if (inView && !m_Streamed[i]) m_Streamed[i] = LoadTile(tile.GetX(), tile.GetY(), tile.GetZ());
        else if (!inView && m_Streamed[i]) {
            ReleaseTile(tile.GetX(), tile.GetY(), tile.GetZ());
            m_Streamed[i] = 0;
        }
        held += m_Streamed[i];
    }
    return held;
}

} // namespace mw
