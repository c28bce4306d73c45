// Tiled worlds: writer-made worlds loaded with their grid, cell and tile boxes, records and
// chunk file names; tiles loaded and released whole and through cache slots, also as a
// camera moves; material overrides and their events; damaged world files refused and
// sub-meshes that leave their chunk not drawn; and a few tiles drawn by the renderer in a
// headless frame.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/model/Camera3D.h"
#include "engine/model/ModelInstance.h"
#include "engine/render/ModelRenderer.h"
#include "engine/render/RenderObserver.h"
#include "engine/world/World.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ModelFileWriter.h"
#include "tests/support/TempDir.h"
#include "tests/support/WorldFileWriter.h"

using mw::FixedPoint;
using mw::Vector3;
using mw::World;
using mw::WorldTileInstance;
using testsupport::WorldSpec;
namespace wld = testsupport::wld;

namespace {

// Makes a fixed-point vector from plain doubles. Boxes are compared for exact equality below, so
// their expected values are whole numbers or binary fractions such as 0.25 and 6.75.
Vector3 V(double x, double y, double z) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

// Every cell with one coloured quad of its own (vertex colours) inside its bounds.
WorldSpec QuadWorld(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    // Tile i gets bounds from x = i to i + 1 and a quad of that width at z = 0. Cells are numbered
    // along x first, so in a grid such as 4 x 1 x 1 the index is also the cell's x.
    WorldSpec spec = testsupport::MakeGridWorld(x, y, z);
    for (std::size_t i = 0; i < spec.tiles.size(); ++i) {
        testsupport::WorldTileSpec& t = spec.tiles[i];
        t.boundsMin = {{static_cast<double>(i), 0, 0}};
        t.boundsMax = {{i + 1.0, 1, 0.5}};
        // Position and colour both depend on i, so no two chunks hold the same bytes and a byte
        // comparison shows whether the right chunk was read. After the quad come its material
        // index, 0, and its vertex format, 4.
        t.subMeshes.push_back({testsupport::TileQuad(4, static_cast<double>(i), 0, i + 1.0, 1, 0, 0xFF000000u | static_cast<std::uint32_t>(i)),
                               0, 4});
    }
    return spec;
}

// Copies the event data it is told of, so that a test can look at the old and new materials after
// the calls have returned. With leave set, it takes itself off the tile from inside its own
// callback.
class Listener : public mw::EventListener<WorldTileInstance> {
public:
    void OnEventOccurred(WorldTileInstance* tile, const mw::EventData* data) override {
        const mw::WorldTileEventData* e = static_cast<const mw::WorldTileEventData*>(data);
        heard.push_back(*e);
        // The tile is still telling its listeners at this point, so this checks that a listener
        // added later is told all the same.
        if (leave) tile->RemoveListener(this);
    }
    std::vector<mw::WorldTileEventData> heard;
    bool leave = false;
};

// Where each batch handed to GL came from.
class Batches : public mw::RenderObserver {
public:
    // The observer is one static pointer, so recording starts when the object is made and ends
    // when it is destroyed. Two at once would not work: the second takes the first one's place,
    // and the end of either clears the pointer.
    Batches() { sm_pInstance = this; }
    ~Batches() { sm_pInstance = nullptr; }
    void OnDrawArrays(const unsigned char* vertices, std::uint32_t count, std::uint32_t) override {
        // The address is kept and not the vertices, so that it can be compared with a tile's chunk
        // data while that tile stays loaded.
        starts.push_back(vertices);
        counts.push_back(count);
    }
    std::vector<const unsigned char*> starts;
    std::vector<std::uint32_t> counts;
};

class WorldTest : public ::testing::Test {
protected:
    // Returns the path of the written world, ready to be passed to World::Load. GoogleTest builds
    // a new fixture for each test, so several tests can use the name Reef.
    std::string Save(const std::string& name, const WorldSpec& spec) {
        return testsupport::SaveWorld(m_dir / "Worlds", name, spec);
    }
    testsupport::TempDir m_dir;
};

} // namespace

TEST_F(WorldTest, AWorldLoadsItsGridRecordsAndBoxes) {
    // 2 x 3 x 4 gives 24 cells. The last one, index 23, is filled in here and the others stay
    // without sub-meshes.
    WorldSpec spec = testsupport::MakeGridWorld(2, 3, 4);
    spec.cellSize = {{10, 5, 10}};
    // The origin counts cells and not units: -2 cells of width 10 put the edge of the grid at x =
    // -20.
    spec.gridOrigin = {{-2, 0, 0}};
    testsupport::MmdMaterial rock;
    rock.id = 77;
    rock.name = "Rock";
    rock.texture = "rock";
    rock.decal = 1;
    spec.materials.push_back(rock);
    spec.tiles[23].boundsMin = {{-3.5, 0.25, 1}};
    spec.tiles[23].boundsMax = {{4, 5, 6.75}};
    // This quad uses material 1, the Rock just added, and format 3, while the next one uses
    // material 0 and format 4. As the records differ in both fields, a record read from the wrong
    // place shows up.
    spec.tiles[23].subMeshes.push_back({testsupport::TileQuad(3, 0, 0, 1, 1, 0, 0), 1, 3});
    spec.tiles[23].subMeshes.push_back({testsupport::TileQuad(4, 0, 0, 1, 1, 0, 0), 0, 4});
    World world;
    ASSERT_TRUE(world.Load(Save("Reef", spec), 0));
    // The hash covers the whole path as it was given to Load, folder and ending included, and not
    // the bare name Reef.
    EXPECT_EQ(mw::HashString((m_dir / "Worlds/Reef.world").c_str()), world.GetNameHash());
    ASSERT_EQ(2u, world.GetMaterialCount());
    EXPECT_EQ(77u, world.GetMaterial(1)->id);
    EXPECT_EQ(mw::HashString("Rock"), world.GetMaterial(1)->nameHash);
    EXPECT_STREQ("rock", world.GetMaterial(1)->textureName);
    EXPECT_EQ(1, world.GetMaterial(1)->decal);
    EXPECT_EQ(nullptr, world.GetMaterial(2));
    ASSERT_EQ(24u, world.GetTileCount());

    // Cell (1, 2, 3) is 1 + 2 x (2 + 3 x 3) = 23.
    WorldTileInstance* tile = world.GetTileInstance(1, 2, 3);
    ASSERT_EQ(world.GetTileInstance(23), tile);
    EXPECT_EQ(world.GetTile(23), tile->GetTile());
    EXPECT_EQ(1, tile->GetX());
    EXPECT_EQ(2, tile->GetY());
    EXPECT_EQ(3, tile->GetZ());
    EXPECT_EQ(&world, tile->GetWorld());
    EXPECT_EQ(V(-3.5, 0.25, 1), tile->GetTileBox().min);
    EXPECT_EQ(V(4, 5, 6.75), tile->GetTileBox().max);
    // Corner 5 has the largest x, the smallest y and the largest z. The cell box below follows the
    // same corner order.
    EXPECT_EQ(V(4, 0.25, 6.75), tile->GetTileBox().corners[5]);
    ASSERT_EQ(2u, tile->GetSubMeshCount());
    const mw::TileSubMesh* first = tile->GetSubMesh(0);
    EXPECT_EQ(3u, first->vertexFormat);
    EXPECT_EQ(2u, first->triangleCount);
    EXPECT_EQ(0u, first->dataOffset);
    EXPECT_EQ(1u, first->materialIndex);
    // A quad has six vertices, and one of format 3 takes 32 bytes, so the second sub-mesh starts
    // at byte 192, right behind the first in the same chunk.
    EXPECT_EQ(6u * 32u, tile->GetSubMesh(1)->dataOffset);
    EXPECT_EQ(nullptr, tile->GetSubMesh(2));
    // Loading the world brings in the grid and the records, but a tile counts as loaded only after
    // LoadTile.
    EXPECT_FALSE(tile->IsLoaded());
    EXPECT_TRUE(tile->GetVisible());
    EXPECT_FALSE(tile->GetCulled());

    // Cell (0, 0, 0) spans x -20 to -10, y 0 to 5, z 0 to 10; (1, 2, 3) starts at (-10, 10, 30).
    const mw::Box& cell = world.GetTileInstance(0, 0, 0)->GetCellBox();
    EXPECT_EQ(V(-20, 0, 0), cell.min);
    EXPECT_EQ(V(-10, 5, 10), cell.max);
    EXPECT_EQ(V(-10, 0, 10), cell.corners[5]);
    // x is (-2 + 1) x 10 = -10, y is 2 x 5 = 10 and z is 3 x 10 = 30. The cell box follows from
    // the grid alone, while the tile box holds the bounds given for the tile, so the two need not
    // agree.
    EXPECT_EQ(V(-10, 10, 30), tile->GetCellBox().min);
    // A cell without sub-meshes still has a tile instance. Asking it for a sub-mesh gives null.
    EXPECT_EQ(0u, world.GetTileInstance(0, 0, 0)->GetSubMeshCount());
    EXPECT_EQ(nullptr, world.GetTileInstance(0, 0, 0)->GetSubMesh(0));

    // Outside the grid there is nothing to look up, load or release.
    EXPECT_EQ(nullptr, world.GetTileInstance(2, 0, 0));
    EXPECT_EQ(nullptr, world.GetTileInstance(0, 3, 0));
    EXPECT_EQ(nullptr, world.GetTileInstance(0, 0, 4));
    EXPECT_FALSE(world.LoadTile(0, 0, 4));
    EXPECT_FALSE(world.ReleaseTile(9, 9, 9));

    world.Unload();
    EXPECT_FALSE(world.IsLoaded());
    EXPECT_EQ(nullptr, world.GetTileInstance(0, 0, 0));
    EXPECT_TRUE(world.GetRenderFile().IsLoaded()); // the chunk file stays open
}

// Six is the length of ".world", and the characters are cut by count without a look at what they
// are: "abcdef" loses everything although it has no ending. A name shorter than six, such as
// "abc", is kept whole.
TEST_F(WorldTest, TheChunkFileIsTheWorldNameWithItsLastSixCharactersReplaced) {
    const std::pair<std::string, std::string> cases[] = {
        {"Worlds/Reef.world", "Worlds/Reef.render"}, {"abc", "abc.render"}, {"abcdef", ".render"}, {"", ".render"}};
    for (const auto& c : cases) EXPECT_EQ(c.second, World::RenderFileName(c.first)) << c.first;
}

TEST_F(WorldTest, WholeFileTilesStayLoadedAndStreamedOnesCountTheirUses) {
    const std::string path = Save("Reef", QuadWorld(4, 1, 1));
    // The same world is written a second time in memory to get the expected bytes of its chunks.
    // This relies on the writer giving the same output for the same spec.
    const testsupport::WorldFileImage image = testsupport::WriteWorldFile(QuadWorld(4, 1, 1));
    {
        World whole;
        // The second argument of Load is the number of cache slots. With 0 the whole chunk file is
        // read, so tiles do not compete for slots.
        ASSERT_TRUE(whole.Load(path, 0));
        EXPECT_TRUE(whole.GetRenderFile().IsWholeFile());
        ASSERT_TRUE(whole.LoadTile(2, 0, 0));
        WorldTileInstance* tile = whole.GetTileInstance(2, 0, 0);
        ASSERT_TRUE(tile->IsLoaded());
        ASSERT_EQ(image.chunks[2].size(), tile->GetChunkSize());
        EXPECT_EQ(0, std::memcmp(image.chunks[2].data(), tile->GetChunkData(), image.chunks[2].size()));
        // The release is accepted but drops nothing, because the data belongs to the file that is
        // held whole.
        EXPECT_TRUE(whole.ReleaseTile(2, 0, 0));
        EXPECT_TRUE(tile->IsLoaded());
        EXPECT_NE(nullptr, tile->GetChunkData());
    }
    World streamed;
    // Two slots for four tiles, so at most two chunks can be held at a time.
    ASSERT_TRUE(streamed.Load(path, 2));
    ASSERT_FALSE(streamed.GetRenderFile().IsWholeFile());
    WorldTileInstance* a = streamed.GetTileInstance(0, 0, 0);
    WorldTileInstance* b = streamed.GetTileInstance(1, 0, 0);
    WorldTileInstance* c = streamed.GetTileInstance(2, 0, 0);
    EXPECT_TRUE(streamed.LoadTile(0, 0, 0));
    // Loading a held tile again adds a use without reading the file, so the read count stays at 1.
    // The tile then needs two releases before its slot is free.
    EXPECT_TRUE(streamed.LoadTile(0, 0, 0));
    EXPECT_EQ(1u, streamed.GetRenderFile().GetChunkReadCount());
    EXPECT_TRUE(streamed.LoadTile(1, 0, 0));
    // A full cache refuses the load and does not push out a tile that is still in use.
    EXPECT_FALSE(streamed.LoadTile(2, 0, 0)); // both slots in use
    EXPECT_FALSE(c->IsLoaded());
    EXPECT_EQ(0, std::memcmp(image.chunks[1].data(), b->GetChunkData(), image.chunks[1].size()));
    streamed.ReleaseTile(0, 0, 0);
    EXPECT_TRUE(a->IsLoaded()); // one use left
    streamed.ReleaseTile(0, 0, 0);
    EXPECT_FALSE(a->IsLoaded());
    EXPECT_EQ(nullptr, a->GetChunkData());
    // The slot given up by tile 0 is free now, so the load that was refused above goes through.
    EXPECT_TRUE(streamed.LoadTile(2, 0, 0));
    EXPECT_TRUE(c->IsLoaded());
    EXPECT_EQ(0, std::memcmp(image.chunks[2].data(), c->GetChunkData(), image.chunks[2].size()));
    streamed.ReleaseTile(3, 0, 0); // never loaded: reads as not loaded
    EXPECT_FALSE(streamed.GetTileInstance(3, 0, 0)->IsLoaded());
}

TEST_F(WorldTest, TilesComeAndGoAsTheCameraMoves) {
    WorldSpec spec = QuadWorld(6, 1, 1);
    for (std::size_t i = 0; i < spec.tiles.size(); ++i) {
        // Tile i covers x from 10i to 10i + 4, with gaps of 6 between tiles, so a view about 8
        // units wide can be placed where it takes in a single tile.
        spec.tiles[i].boundsMin = {{10.0 * i, 0, -1}};
        spec.tiles[i].boundsMax = {{10.0 * i + 4, 1, 0}};
    }
    World world;
    ASSERT_TRUE(world.Load(Save("Strip", spec), 3));
    mw::Camera3D camera; // 45 degrees wide: from z = 10 it sees about 8 units across
    camera.SetPosition(V(0, 0.5, 10));
    std::vector<std::uint32_t> held;
    // At x = 20 the view reaches from about 15.4 to 24.6 at the tiles' far side: tile 2 (20 to 24)
    // is in it, tile 1 ends at 14 and tile 3 starts at 30. The step to 22 keeps tile 2, 50 sees
    // tile 5, the last one, and 200 is beyond the strip.
    for (double x : {0.0, 20.0, 22.0, 50.0, 200.0}) {
        camera.SetPosition(V(x, 0.5, 10));
        // One call loads the tiles that came into view and releases those that left it, and
        // returns how many are held afterwards. The frustum is read straight after SetPosition, so
        // it has to follow the position without a further call.
        held.push_back(world.StreamTiles(camera.m_Frustum));
        if (x == 22.0) {
            EXPECT_TRUE(world.GetTileInstance(2, 0, 0)->IsLoaded());
            EXPECT_FALSE(world.GetTileInstance(0, 0, 0)->IsLoaded());
        }
    }
    EXPECT_EQ((std::vector<std::uint32_t>{1, 1, 1, 1, 0}), held);
    // The last stop sees no tile, so the one held at x = 50 must have been released as well.
    for (std::uint32_t i = 0; i < 6; ++i) EXPECT_FALSE(world.GetTileInstance(i, 0, 0)->IsLoaded()) << i;
}

TEST_F(WorldTest, MaterialOverridesAreHeardEveryTimeAndNullRestores) {
    World world;
    ASSERT_TRUE(world.Load(Save("Reef", QuadWorld(2, 1, 1)), 0));
    WorldTileInstance* tile = world.GetTileInstance(1, 0, 0);
    Listener first, second;
    tile->AddListener(&first);
    tile->AddListener(&second);
    first.leave = true; // leaves while being told
    mw::Material moss{};
    moss.id = 5;
    tile->SetMaterialOverride(0, &moss);
    EXPECT_EQ(&moss, tile->GetMaterial(0));
    EXPECT_EQ(world.GetMaterial(0), world.GetTileInstance(0, 0, 0)->GetMaterial(0)); // other cells keep theirs
    tile->SetMaterialOverride(0, &moss); // the same again is still told
    // Null takes the override away, and GetMaterial falls back to the world's own material.
    tile->SetMaterialOverride(0, nullptr);
    EXPECT_EQ(world.GetMaterial(0), tile->GetMaterial(0));
    // The world has one material, so index 1 is out of range. No event is sent either, which is
    // why three are counted below and not four.
    tile->SetMaterialOverride(1, &moss); // past the materials: ignored
    // The first listener left during the first event. The second one hears all three accepted
    // calls.
    ASSERT_EQ(1u, first.heard.size());
    ASSERT_EQ(3u, second.heard.size());
    EXPECT_EQ(0u, second.heard[0].type);
    EXPECT_EQ(0u, second.heard[0].materialIndex);
    // The old material is the one in use before the call: the world's own at first, then moss.
    // When the override is taken away, the new material is reported as the null that was passed,
    // not as the world's material that takes over.
    EXPECT_EQ(world.GetMaterial(0), second.heard[0].oldMaterial);
    EXPECT_EQ(&moss, second.heard[0].newMaterial);
    EXPECT_EQ(&moss, second.heard[1].oldMaterial);
    EXPECT_EQ(nullptr, second.heard[2].newMaterial);
}

TEST_F(WorldTest, DamagedWorldFilesAreRefused) {
    // A sound world of four cells. The cases below each spoil a copy of it.
    const testsupport::WorldFileImage good = testsupport::WriteWorldFile(QuadWorld(2, 2, 1));
    struct Case {
        const char* fault;
        std::function<void(testsupport::WorldFileImage&)> damage;
    };
    // Start of the second tile's record. Damage placed here shows that the check goes on past the
    // first tile.
    const std::uint32_t tile1 = good.tileOffset + wld::kTileSize;
    // Each case names the message its damage must bring up. Raising the z count to 50 asks for 2 x
    // 2 x 50 = 200 tile records where four were written. In the last case 0x10000000 triangles x 3
    // vertices x 16 bytes come to 12 GB, more than a 32-bit size can hold.
    const Case cases[] = {
        {"Header cut short", [](testsupport::WorldFileImage& i) { i.world.resize(60); }},
        {"Material table outside the file", [](testsupport::WorldFileImage& i) { i.PatchU32(wld::kMaterialCount, 0x01000000u); }},
        {"Material table outside the file", [](testsupport::WorldFileImage& i) { i.PatchU32(wld::kMaterialOffset, 0); }},
        {"Cell count past 65535 on an axis", [](testsupport::WorldFileImage& i) { i.PatchU32(wld::kCellCount + 4, 65536); }},
        {"More than 65536 cells", [](testsupport::WorldFileImage& i) {
             // 300 x 300 x 1 is 90000 cells, over the total limit although each axis passes its
             // own limit of 65535.
             i.PatchU32(wld::kCellCount, 300);
             i.PatchU32(wld::kCellCount + 4, 300);
         }},
        {"Tile table outside the file", [](testsupport::WorldFileImage& i) { i.PatchU32(wld::kCellCount + 8, 50); }},
        {"Tile table outside the file", [](testsupport::WorldFileImage& i) { i.PatchU32(wld::kTileOffset, 0); }},
        {"Sub-mesh table outside the file", [tile1](testsupport::WorldFileImage& i) { i.PatchU32(tile1 + wld::kTileSubMeshCount, 0x10000000u); }},
        {"Sub-mesh table outside the file", [tile1](testsupport::WorldFileImage& i) { i.PatchU32(tile1 + wld::kTileSubMeshOffset, 0); }},
        {"Sub-mesh names a material past the table",
         [](testsupport::WorldFileImage& i) { i.PatchU32(i.subMeshOffsets[2] + wld::kSubMeshMaterial, 1); }},
        {"Sub-mesh vertices reach past 4 GB",
         [](testsupport::WorldFileImage& i) { i.PatchU32(i.subMeshOffsets[3] + wld::kSubMeshTriangles, 0x10000000u); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // A fresh copy each time, so that the damage of one case does not add to the next.
        testsupport::WorldFileImage image = good;
        c.damage(image);
        const std::string path = testsupport::SaveWorldImage(m_dir / "Worlds", "Bad", image);
        // Made after the file is written and just before the load, so that it catches what Load
        // reports.
        testsupport::DebugCapture debug;
        World world;
        EXPECT_FALSE(world.Load(path, 0));
        EXPECT_TRUE(debug.Contains(std::string("World::Load: ") + c.fault)) << (debug.Lines().empty() ? "" : debug.Lines()[0]);
        for (const std::string& line : debug.Lines()) EXPECT_NE(std::string::npos, line.find("Bad.world]")) << line;
        // A refused load leaves an empty world and not a half-filled one, and lookups and tile
        // loads on it still have to be answered.
        EXPECT_FALSE(world.IsLoaded());
        EXPECT_EQ(0u, world.GetTileCount());
        EXPECT_EQ(nullptr, world.GetTileInstance(0, 0, 0));
        EXPECT_FALSE(world.LoadTile(0, 0, 0));
    }
    testsupport::DebugCapture debug;
    World missing;
    // A file that does not exist makes Load return false too, but without a debug line, unlike a
    // damaged one.
    EXPECT_FALSE(missing.Load(m_dir / "Worlds/None.world", 0));
    EXPECT_TRUE(debug.Lines().empty());

    // No cells on one axis is no cells at all, however long the other axes are.
    testsupport::WorldFileImage flat = good;
    // The other two axes alone would give 65535 x 65535 cells, far over the limit, but with a zero
    // the product is 0. The load must succeed with an empty grid and not be refused as too large.
    flat.PatchU32(wld::kCellCount, 0);
    flat.PatchU32(wld::kCellCount + 4, 65535);
    flat.PatchU32(wld::kCellCount + 8, 65535);
    World none;
    EXPECT_TRUE(none.Load(testsupport::SaveWorldImage(m_dir / "Worlds", "Flat", flat), 0));
    EXPECT_EQ(0u, none.GetTileCount());
    EXPECT_EQ(nullptr, none.GetTileInstance(0, 0, 0));
}

// Runs the same three tiles packed and unpacked, with the chunk file held whole and with a single
// slot, since the range check must give the same answer in all four combinations.
TEST_F(WorldTest, VerticesOutsideTheirChunkAreNeverReached) {
    for (bool compressed : {false, true}) {
        for (std::uint32_t slots : {0u, 1u}) {
            SCOPED_TRACE(testing::Message() << "compressed " << compressed << " slots " << slots);
            WorldSpec spec = QuadWorld(3, 1, 1);
            spec.compressed = compressed;
            // Six vertices of 16 bytes fill the 96-byte chunk exactly, so from offset 8 they would
            // end at byte 104.
            spec.tiles[1].subMeshes[0].dataOffset = 8;         // its six vertices run 8 bytes past the chunk
            spec.tiles[2].subMeshes[0].triangleCount = 0;      // nothing to reach
            // 96 + 0 bytes ends at the chunk's end and not past it, so this sub-mesh still gets a
            // pointer and not null.
            spec.tiles[2].subMeshes[0].dataOffset = 96;        // at the chunk's very end
            testsupport::DebugCapture debug;
            World world;
            ASSERT_TRUE(world.Load(Save("Edge", spec), slots));
            for (std::uint32_t x = 0; x < 3; ++x) {
                WorldTileInstance* tile = world.GetTileInstance(x, 0, 0);
                EXPECT_EQ(nullptr, tile->GetSubMeshVertices(*tile->GetSubMesh(0))); // not loaded yet
                // Tile 1 loads as well: a sub-mesh out of range loses its vertices, but the tile
                // itself is not refused.
                ASSERT_TRUE(world.LoadTile(x, 0, 0));
                const unsigned char* vertices = tile->GetSubMeshVertices(*tile->GetSubMesh(0));
                EXPECT_EQ(x != 1, vertices != nullptr) << x;
                // With one slot, the next tile of the loop cannot load until this one is released.
                world.ReleaseTile(x, 0, 0);
            }
        }
    }
    // A tile naming a chunk the ".render" file lacks is told of at load and never loads;
    // without a ".render" file nothing loads.
    testsupport::WorldFileImage image = testsupport::WriteWorldFile(QuadWorld(2, 1, 1));
    // The file has two chunks, 0 and 1, so 9 names none. Tile 1 keeps its own chunk and must still
    // load.
    image.PatchU32(image.tileOffset + wld::kTileChunk, 9);
    const std::string path = testsupport::SaveWorldImage(m_dir / "Worlds", "Gap", image);
    testsupport::DebugCapture debug;
    World world;
    ASSERT_TRUE(world.Load(path, 0));
    EXPECT_TRUE(debug.Contains("World::Load: Tile 0 names chunk 9 of 2"));
    EXPECT_FALSE(world.LoadTile(0, 0, 0));
    EXPECT_TRUE(world.LoadTile(1, 0, 0));
    // The world file stays, so the later load from the same path finds its grid and records but no
    // chunks.
    std::remove((m_dir / "Worlds/Gap.render").c_str());
    // Loading over another world replaces it, its chunk file too.
    World alone;
    ASSERT_TRUE(alone.Load(Save("Other", QuadWorld(3, 1, 1)), 0));
    ASSERT_TRUE(alone.LoadTile(1, 0, 0));
    // Load still succeeds, because the grid and records come from the world file alone. If the
    // chunk file or the loaded tile of Other were kept, LoadTile(1, 0, 0) would hand out another
    // world's vertices.
    ASSERT_TRUE(alone.Load(path, 0));
    EXPECT_EQ(2u, alone.GetTileCount());
    EXPECT_FALSE(alone.GetRenderFile().IsLoaded());
    EXPECT_FALSE(alone.LoadTile(1, 0, 0));
    EXPECT_FALSE(alone.GetTileInstance(1, 0, 0)->IsLoaded());
}

// Three cells drawn by the renderer: the two loaded ones by pixel in their vertex colours,
// the third not at all, a sub-mesh of another vertex format not at all; tiles draw before
// the models of their batch; culling by the camera; rebinding on an override.
TEST_F(WorldTest, AFewTilesDrawInAHeadlessFrame) {
    testsupport::HeadlessGL gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    WorldSpec spec = testsupport::MakeGridWorld(3, 1, 1);
    spec.materials[0].colors = 1;
    // Red is in the highest byte and alpha in the lowest: 0xFF0000FF is read back below as 255, 0,
    // 0, 255.
    const std::uint32_t colours[3] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu};
    for (std::uint32_t i = 0; i < 3; ++i) {
        // The cells are strips two thirds of a unit wide: -1 to -1/3, -1/3 to 1/3 and 1/3 to 1. On
        // 64 pixels each is about 21 columns, so columns 10, 32 and 54, read below, lie near their
        // middles.
        const double x0 = -1 + i * 2.0 / 3, x1 = x0 + 2.0 / 3;
        spec.tiles[i].boundsMin = {{x0, -1, 0}};
        spec.tiles[i].boundsMax = {{x1, 1, 0}};
        spec.tiles[i].subMeshes.push_back({testsupport::TileQuad(4, x0, -1, x1, 1, 0, colours[i]), 0, 4});
        // The same cell's vertices again in a format the material does not draw.
        spec.tiles[i].subMeshes.push_back({testsupport::TileQuad(0, x0, -1, x1, 1, 0, 0), 0, 0});
    }
    World world;
    ASSERT_TRUE(world.Load(Save("Three", spec), 0));
    mw::ModelRenderer renderer;
    // Without lighting the vertex colours reach the frame unchanged and can be compared exactly.
    renderer.m_bLighting = false;
    // Tiles can be added before they are loaded: their sub-meshes are bound to a batch now, and
    // the chunk data is needed only when drawing.
    for (std::uint32_t i = 0; i < 3; ++i) renderer.AddWorldTile(world.GetTileInstance(i, 0, 0));
    ASSERT_EQ(1u, renderer.GetSortedBatches().size());
    // Three tiles with two sub-meshes each. The ones in the other vertex format are bound too and
    // are left out when the batch is drawn.
    EXPECT_EQ(6u, renderer.GetRenderBatch(1)->tileMeshes.size());
    EXPECT_EQ(renderer.GetRenderFunction(16), renderer.GetRenderBatch(1)->renderFunction);
    world.LoadTile(0, 0, 0);
    world.LoadTile(2, 0, 0);
    // Marked by hand, so that the check below proves that Update clears the mark.
    for (std::uint32_t i = 0; i < 3; ++i) world.GetTileInstance(i, 0, 0)->SetCulled(true);
    renderer.Update(0); // no camera: nothing is culled
    EXPECT_FALSE(world.GetTileInstance(1, 0, 0)->GetCulled());

    glViewport(0, 0, 64, 64);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // x and y from -1 to 1 fill the viewport, and z from -2 to 2 is kept, so the model placed at z
    // = -50 is handed to GL but leaves no pixels.
    glOrthof(-1, 1, -1, 1, -2, 2);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // A model of the same material id shares the batch and draws after its tiles.
    testsupport::ModelFileSpec modelSpec = testsupport::MakeTestModel(1, 1);
    modelSpec.materials = {spec.materials[0]};
    modelSpec.meshes[0].subMeshes[0].material = 0;
    modelSpec.sequences.push_back(testsupport::MakeSequence("Still", {0}, 1, 12, true));
    mw::ModelFile modelFile(testsupport::SaveModelFile(m_dir / "Models", "Crab", modelSpec), 0);
    mw::ModelInstance model(&modelFile);
    model.Play(mw::HashString("Still"), 0);
    model.SetPosition(V(0, 0, -50)); // drawn, but outside the view
    renderer.AddModel(&model);
    ASSERT_EQ(1u, renderer.GetSortedBatches().size());

    // Made right before Draw, so that it records the batches of this one frame.
    Batches batches;
    renderer.Draw();
    const WorldTileInstance* left = world.GetTileInstance(0, 0, 0);
    const WorldTileInstance* right = world.GetTileInstance(2, 0, 0);
    // The left tile, the right tile and then the model. The unloaded middle tile and the
    // sub-meshes of the other format hand over nothing.
    ASSERT_EQ(3u, batches.starts.size());
    // The drawn sub-mesh is the first of its tile and starts at offset 0, so its vertices begin
    // where the chunk does.
    EXPECT_EQ(left->GetChunkData(), batches.starts[0]);
    EXPECT_EQ(right->GetChunkData(), batches.starts[1]);
    EXPECT_EQ((std::vector<std::uint32_t>{6, 6, 6}), batches.counts);
    renderer.RemoveModel(&model);
    const testsupport::Image image = gl.Read();
    EXPECT_EQ((testsupport::Rgba{255, 0, 0, 255}), image.At(10, 32));
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), image.At(32, 32)); // not loaded
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), image.At(54, 32));

    // A camera that sees only the right-hand cell culls the others.
    mw::Camera3D camera;
    // At distance 1.5 a 45-degree view reaches about 0.62 to either side, so it covers x from
    // about 0.05 to 1.29. Cell 0 ends at -0.33, outside it, and cell 2 starts at 0.33, inside.
    camera.SetPosition(V(0.67, 0, 1.5));
    renderer.m_pCamera = &camera;
    renderer.Update(0);
    EXPECT_TRUE(world.GetTileInstance(0, 0, 0)->GetCulled());
    EXPECT_FALSE(world.GetTileInstance(2, 0, 0)->GetCulled());
    // The camera is declared after the renderer and is destroyed before it, so the pointer is
    // taken back.
    renderer.m_pCamera = nullptr;

    // An override event rebinds the tile: the same bindings, now at the end of the list.
    world.GetTileInstance(0, 0, 0)->SetMaterialOverride(0, world.GetMaterial(0));
    const std::vector<mw::TileSubMeshInstance>& meshes = renderer.GetRenderBatch(1)->tileMeshes;
    ASSERT_EQ(6u, meshes.size());
    EXPECT_EQ(world.GetTileInstance(0, 0, 0), meshes[4].instance);
    EXPECT_EQ(world.GetTileInstance(0, 0, 0), meshes[5].instance);

    // Removing a tile also ends the renderer's listening to it, and the batch goes once nothing is
    // bound to it.
    for (std::uint32_t i = 0; i < 3; ++i) renderer.RemoveWorldTile(world.GetTileInstance(i, 0, 0));
    EXPECT_TRUE(renderer.GetSortedBatches().empty());
    EXPECT_FALSE(world.GetTileInstance(0, 0, 0)->HasListener(&renderer));
}
