#ifndef TESTS_SUPPORT_WORLDFILEWRITER_H
#define TESTS_SUPPORT_WORLDFILEWRITER_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/ModelFileWriter.h"

namespace testsupport {

// Generates tiled worlds: the world file (68-byte header, the material records of model
// files, the tile table with x fastest, then y, then z, and each tile's sub-mesh records)
// and its ".render" companion, a chunked streamed file (ChunkedFileWriter) with one chunk
// per chunk index holding the vertices of the tiles that name it.
//
//   WorldSpec spec = MakeGridWorld(2, 1, 1);                    // two empty cells
//   spec.tiles[0].subMeshes.push_back({TileQuad(4, -1, -1, 1, 1, 0, 0xFF0000FF), 0});
//   SaveWorld(dir / "Title/Worlds", "Reef", spec);              // Reef.world, Reef.render
//
// All little endian; fractions 16.16. Tests that need damaged files patch the bytes at the
// offsets the image records.
struct WorldSubMeshSpec {
    static const std::uint32_t kAuto = 0xFFFFFFFFu;

    std::vector<unsigned char> vertices; // whole triangles in the format's layout
    std::uint32_t material = 0;
    std::uint32_t format = 0;            // bit 0 normals, 1 texture coordinates, 2 colours
    std::uint32_t triangleCount = kAuto; // kAuto: as many as the vertices hold
    std::uint32_t dataOffset = kAuto;    // kAuto: where the vertices land in the chunk
};

struct WorldTileSpec {
    static const std::uint32_t kOwnChunk = 0xFFFFFFFFu;

    std::array<double, 3> boundsMin{{0, 0, 0}};
    std::array<double, 3> boundsMax{{0, 0, 0}};
    std::vector<WorldSubMeshSpec> subMeshes;
    std::uint32_t chunkIndex = kOwnChunk; // kOwnChunk: the tile's own index
};

struct WorldSpec {
    std::vector<MmdMaterial> materials;
    std::array<std::int32_t, 3> cellSize{{1, 1, 1}};
    std::array<std::int32_t, 3> gridOrigin{{0, 0, 0}};
    std::array<std::uint32_t, 3> cellCount{{1, 1, 1}};
    std::vector<WorldTileSpec> tiles; // one per cell; missing ones are empty
    bool compressed = false;          // zlib chunks in the ".render" file
};

struct WorldFileImage {
    std::vector<unsigned char> world;
    std::vector<unsigned char> render;
    std::uint32_t materialOffset = 0;
    std::uint32_t tileOffset = 0;
    std::vector<std::uint32_t> subMeshOffsets; // per tile (0: none)
    std::vector<std::vector<unsigned char>> chunks; // unpacked, per chunk index

    void PatchU32(std::size_t offset, std::uint32_t value);
};

// Header words and record fields, for patching.
namespace wld {
const std::size_t kHeaderSize = 68;
const std::size_t kMaterialCount = 12, kMaterialOffset = 16, kCellSize = 20, kGridOrigin = 32, kCellCount = 44;
const std::size_t kTileOffset = 56, kAuxOffset = 64;
const std::size_t kTileSize = 36, kTileSubMeshCount = 24, kTileSubMeshOffset = 28, kTileChunk = 32;
const std::size_t kSubMeshSize = 24, kSubMeshFormat = 0, kSubMeshTriangles = 4, kSubMeshData = 8;
const std::size_t kSubMeshMaterial = 20;
} // namespace wld

// An empty grid of x by y by z cells of size 1 and one plain material (id 1, "Ground").
WorldSpec MakeGridWorld(std::uint32_t x, std::uint32_t y, std::uint32_t z);
WorldFileImage WriteWorldFile(const WorldSpec& spec);
// Writes <folder>/<name>.world and <folder>/<name>.render; returns the world's path.
std::string SaveWorld(const std::string& folder, const std::string& name, const WorldSpec& spec);
std::string SaveWorldImage(const std::string& folder, const std::string& name, const WorldFileImage& image);

// Two triangles covering (x0, y0) to (x1, y1) at depth z, facing +z, in a format's layout:
// position, normal (0, 0, 1.0), texture coordinates (0, 0) to (1, 1), colour 0xRRGGBBAA.
std::vector<unsigned char> TileQuad(std::uint32_t format, double x0, double y0, double x1, double y1, double z,
                                    std::uint32_t rgba);

} // namespace testsupport

#endif
