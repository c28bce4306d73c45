// Feeds arbitrary bytes to mw::World as a world file and its ".render" chunk file: the
// first four bytes (little endian) give the world file's length, the world file follows,
// and the rest is the ".render" file. Each input is loaded held whole and through two
// cache slots; every cell is looked up, loaded, its sub-meshes' vertices read through the
// bounds the world gives, its materials overridden and released, and the tiles streamed
// by a camera's frustum. Every refusal prints a debug line; run with -close_fd_mask=2 to
// keep them quiet.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/model/Camera3D.h"
#include "engine/world/World.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::string& Folder() { return fuzzsupport::ScratchFolder(); }

volatile std::uint32_t g_sink;

void Walk(mw::World& world) {
    std::uint32_t sum = 0;
    const std::uint32_t tiles = world.GetTileCount() < 512 ? world.GetTileCount() : 512;
    for (std::uint32_t i = 0; i < tiles; ++i) {
        mw::WorldTileInstance* tile = world.GetTileInstance(i);
        if (world.GetTileInstance(tile->GetX(), tile->GetY(), tile->GetZ()) != tile) std::abort();
        world.LoadTile(tile->GetX(), tile->GetY(), tile->GetZ());
        for (std::uint32_t s = 0; s < tile->GetSubMeshCount(); ++s) {
            const mw::TileSubMesh* sub = tile->GetSubMesh(s);
            if (!sub || !tile->GetMaterial(sub->materialIndex)) std::abort();
            const unsigned char* v = tile->GetSubMeshVertices(*sub);
            if (!v) continue;
            const std::uint64_t bytes = 3ull * sub->triangleCount * mw::TileSubMesh::VertexSize(sub->vertexFormat);
            for (std::uint64_t k = 0; k < bytes; k += 7) sum += v[k];
            if (bytes) sum += v[bytes - 1];
        }
        if (world.GetMaterialCount()) tile->SetMaterialOverride(i % world.GetMaterialCount(), nullptr);
        if (i % 3 != 0) world.ReleaseTile(tile->GetX(), tile->GetY(), tile->GetZ());
    }
    for (int axis = 0; axis < 3; ++axis) {
        const std::uint32_t at[3] = {axis == 0 ? world.GetCellCount(0) : 0, axis == 1 ? world.GetCellCount(1) : 0,
                                     axis == 2 ? world.GetCellCount(2) : 0};
        if (world.GetTileInstance(at[0], at[1], at[2])) std::abort();
    }
    mw::Camera3D camera;
    camera.SetPosition(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), mw::FixedPoint(20)));
    world.StreamTiles(camera.m_Frustum);
    camera.SetPosition(mw::Vector3(mw::FixedPoint(50), mw::FixedPoint(), mw::FixedPoint(20)));
    world.StreamTiles(camera.m_Frustum);
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    std::size_t worldSize = static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8) |
                            (static_cast<std::size_t>(data[2]) << 16) | (static_cast<std::size_t>(data[3]) << 24);
    if (worldSize > size - 4) worldSize = size - 4;
    const std::string path = Folder() + "/fuzz.world";
    fuzzsupport::PutFile(path, data + 4, worldSize);
    fuzzsupport::PutFile(Folder() + "/fuzz.render", data + 4 + worldSize, size - 4 - worldSize);
    for (std::uint32_t slots : {0u, 2u}) {
        mw::World world;
        if (world.Load(path, slots)) Walk(world);
    }
    return 0;
}
