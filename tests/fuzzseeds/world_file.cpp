// Seeds for fuzz_world_file: writer-made worlds (the world file's length, the world file,
// then its ".render" file) of several grids, vertex formats and materials, chunks shared
// between cells, packed and plain chunk files, and a world without cells.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/WorldFileWriter.h"

using namespace testsupport;

namespace {

std::vector<unsigned char> Seed(const WorldSpec& spec) {
    const WorldFileImage image = WriteWorldFile(spec);
    std::vector<unsigned char> seed;
    const std::uint32_t n = static_cast<std::uint32_t>(image.world.size());
    for (int i = 0; i < 4; ++i) seed.push_back(static_cast<unsigned char>(n >> (8 * i)));
    seed.insert(seed.end(), image.world.begin(), image.world.end());
    seed.insert(seed.end(), image.render.begin(), image.render.end());
    return seed;
}

} // namespace

MW_FUZZ_SEEDS(world_file) {
    SeedList seeds;
    for (bool compressed : {false, true}) {
        WorldSpec spec = MakeGridWorld(3, 2, 1);
        spec.compressed = compressed;
        spec.cellSize = {{4, 4, 4}};
        spec.gridOrigin = {{-1, 0, 0}};
        MmdMaterial sand;
        sand.id = 9;
        sand.name = "Sand";
        sand.texture = "sand";
        spec.materials.push_back(sand);
        for (std::size_t i = 0; i < spec.tiles.size(); ++i) {
            const double x = 4.0 * i;
            WorldTileSpec& t = spec.tiles[i];
            t.boundsMin = {{x - 4, 0, -1}};
            t.boundsMax = {{x, 4, 1}};
            const std::uint32_t format = static_cast<std::uint32_t>(i % 8);
            t.subMeshes.push_back({TileQuad(format, x - 4, 0, x, 4, 0, 0x336699FFu), static_cast<std::uint32_t>(i % 2), format});
            if (i % 3 == 0) t.subMeshes.push_back({TileQuad(4, x - 4, 0, x, 4, 1, 0xFFFFFFFFu), 0, 4});
        }
        spec.tiles[5].chunkIndex = 1; // shares the second cell's chunk
        seeds.push_back(Seed(spec));
    }
    seeds.push_back(Seed(MakeGridWorld(0, 0, 0)));
    seeds.push_back(Seed(MakeGridWorld(2, 1, 2)));
    return seeds;
}
