// The side-scroller on the whole headless stack: a generated level with geometry,
// arenas, paths and strings loaded, simulated, panned across and drawn.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimDataMap.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/view/Camera.h"
#include "framework/level/Arena.h"
#include "framework/level/AutomaticArena.h"
#include "framework/level/LadderAgent.h"
#include "framework/level/PassThroughAgent.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "framework/level/WallAgent.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FunWriter.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TiledBackgroundWriter.h"

using leveltest::Ledger;
using mw::FixedPoint;
using testsupport::FunArena;
using testsupport::FunGeometry;
using testsupport::FunShape;
using testsupport::FunSpawn;
using testsupport::FunWriter;

namespace {

// Runs a side-scroller scene on generated level files and checks what was loaded, simulated, drawn
// and deleted. Some tests let the scene kit create the level and pump whole frames through it;
// others build a Level themselves and call Enter, Update and UnloadLevel directly. In both cases
// the level file is prepared first, because entering the scene reads it. Each crab takes a serial
// from the shared ledger when made and records its deletion there, so the tests can prove that
// none was leaked or deleted twice, even after the scene is gone.
const std::uint32_t kCrabRed = 0xFF0000FFu;

// A crab: a platformer character drawn by "Crab", whose hull joins the "Bodies" pool
// while it is attached, counted in the ledger.
class Crab : public mwfw::PlatformerCharacter {
public:
    // The counter is raised before it is read, so serials start at 1 and made always equals the
    // last serial given out.
    Crab(mw::ContextPool& pool, mw::TileAnimData* data, Ledger& ledger)
        : mwfw::PlatformerCharacter(pool, data), m_ledger(ledger), m_serial(++ledger.made) {}
    ~Crab() override {
        // Must be done here, while virtual calls still reach Crab::DisableImpl; later the hull
        // would remain in the pool as a dangling pointer.
        Enable(false);
        // Counted per serial, so a double deletion shows as 2 instead of being hidden in a total.
        ++m_ledger.deleted[m_serial];
    }
    void InitializePhysics() override {
        mwfw::PlatformerCharacter::InitializePhysics();
        // Set after the base has built the hull, so that a crab comes to rest on the floor instead
        // of bouncing.
        m_CollisionHull.m_Elasticity = FixedPoint(0);
    }
    void EnableImpl() override {
        mwfw::PlatformerCharacter::EnableImpl();
        if (mw::CollisionPool* pool = Bodies()) pool->addHull(&m_CollisionHull);
    }
    // The mirror image of EnableImpl: the hull is taken out first, while the base is still
    // attached.
    void DisableImpl() override {
        if (mw::CollisionPool* pool = Bodies()) pool->removeHull(&m_CollisionHull);
        mwfw::PlatformerCharacter::DisableImpl();
    }

private:
    mw::CollisionPool* Bodies() const {
        return m_Pool.m_pPhysicsContext->m_pCollisionPoolMap->GetPool(mw::HashString("Bodies"));
    }
    Ledger& m_ledger;
    int m_serial;
};

// A crab that destroys the arena holding it, from its own update.
class Wrecker : public Crab {
public:
    using Crab::Crab;
    // The crab's own update runs first, so nothing of it is left to do once the parent is
    // destroyed. The checks skip a crab without a parent and an arena that is already invalid.
    void Update(std::uint32_t ms) override {
        Crab::Update(ms);
        if (GetParent() && GetParent()->IsValid()) GetParent()->Destroy();
    }
};

// Makes crabs, or wreckers under the kind "Wrecker".
class CrabFactory : public mw::AgentFactory {
public:
    // The flag selects both the class made and the type id reported, so two instances can be
    // registered side by side under different ids.
    explicit CrabFactory(Ledger& ledger, bool wrecker = false) : m_ledger(ledger), m_wrecker(wrecker) {}
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        mw::ContextPool* pool = GetEntryPool(entry);
        // Returns before a crab is made, so a failed creation leaves the ledger's count unchanged.
        if (!pool) return nullptr;
        // Wreckers use the "Crab" animation as well, which the fixture writes for all tests.
        mw::TileAnimData* data = pool->m_pWorldAnimationContext->m_pAnimDataMap->GetAnimData("Crab");
        Crab* crab = m_wrecker ? new Wrecker(*pool, data, m_ledger) : new Crab(*pool, data, m_ledger);
        crab->SetPosition(entry->position);
        Finish(crab, entry, style, attributes, true);
        return crab;
    }
    std::uint32_t GetElementTypeId() const override { return mw::HashString(m_wrecker ? "Wrecker" : "Crab"); }

private:
    Ledger& m_ledger;
    bool m_wrecker;
};

class Level : public mwfw::ScrollerScene {
public:
    // The scene id 26 ends up in the level's file name through GetLevelFunFile, and WriteLevel
    // saves under that same name, "Level26". The two have to be changed together.
    Level(Ledger& ledger, std::vector<std::string>& log) : mwfw::ScrollerScene(26), m_ledger(ledger), m_log(log) {}
    std::uint32_t GetNumViews() override { return 1; }
    std::string GetLevelFunFile(std::uint32_t id) const override { return "Level" + std::to_string(id); }
    std::string GetLevelBackgroundFile(std::uint32_t) const override { return "Back"; }
    void RegisterFactories() override {
        m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory());
        // Both crab factories share one ledger, so serials run on across crabs and wreckers.
        m_AgentFactoryManager.Register(new CrabFactory(m_ledger));
        m_AgentFactoryManager.Register(new CrabFactory(m_ledger, true));
    }
    // No "Ladder" pool, as in the title's world.
    void SetupPhysics() override {
        m_CollisionPoolMap.AddDefinition("Wall", 0xFFFFFFFFu, false);
        m_CollisionPoolMap.AddDefinition("PassThrough", 0x00FF00FFu, false);
        m_CollisionPoolMap.AddDefinition("Bodies", 0xFF0000FFu, true);
        // Bodies are given an interaction with walls and with nothing else, so the floor is what
        // holds the crabs up.
        m_CollisionPoolMap.SetInteraction(mw::HashString("Bodies"), mw::HashString("Wall"),
                                          mw::InteractionType::eResolve);
    }
    // One entry per call, with x alone, so a test can see a repeated or missing event as well as
    // its position.
    void StylusDown(mw::Vector2 p) override { m_log.push_back("down " + std::to_string(p.x.ToInt())); }
    void StylusHeld(mw::Vector2 p) override { m_log.push_back("held " + std::to_string(p.x.ToInt())); }
    void StylusUp(mw::Vector2 p) override { m_log.push_back("up " + std::to_string(p.x.ToInt())); }

private:
    Ledger& m_ledger;
    std::vector<std::string>& m_log;
};

// 1600 by 272: a floor along the bottom (top at 230), a block and a slope, three
// platforms, a ladder, spawn points in the global arena, eight crabs in the automatic
// arena (four 400-pixel cells), two numbered arenas, two paths and two strings.
FunWriter SampleLevel() {
    FunWriter fun;
    FunArena global = FunArena::Bounds(0, 1599, 0, 271);
    // Attribute values are signed, so the name hash is cast; the bits stay the same and the agent
    // can be looked up by the hash later.
    global.spawns.push_back(
        FunSpawn::At("SpawnPoint", 60, 200).With("id", static_cast<std::int32_t>(mw::HashString("PlayerOne"))));
    global.spawns.push_back(
        FunSpawn::At("SpawnPoint", 1550, 200).With("id", static_cast<std::int32_t>(mw::HashString("EndPos"))));
    FunArena automatic = FunArena::Bounds(0, 1599, 0, 271);
    // The crabs stand at 100, 300 and so on up to 1500, which puts exactly two in each 400-pixel
    // cell. Their ids are 0 to 7 from left to right.
    for (int i = 0; i < 8; ++i) automatic.spawns.push_back(FunSpawn::At("Crab", 100 + 200 * i, 200).With("id", i));
    FunArena first = FunArena::Bounds(0, 799, 0, 271);
    // This crab is never made, because numbered arenas are not loaded with the level. It would
    // raise the ledger's count from 8 to 9.
    first.spawns.push_back(FunSpawn::At("Crab", 50, 200));
    FunGeometry walls = FunGeometry::Solid({FunShape::Box(0, 230, 1600, 272)});
    FunShape slope;
    // A triangle that rises 50 pixels over 100 towards the right and ends in a vertical side.
    slope.points = {{1000, 230}, {1100, 180}, {1100, 230}};
    walls.shapes.push_back(slope);
    FunGeometry platforms = FunGeometry::Solid(
        {FunShape::Box(500, 150, 560, 160), FunShape::Box(700, 120, 760, 130), FunShape::Box(900, 150, 960, 160)});
    testsupport::FunStringTable strings;
    strings.lines = {"Sand Dollar", "Kelp"};
    // The two numbered arenas stand at opposite ends of the file, so their numbering is shown not
    // to depend on being next to each other.
    fun.Arena(first)
        .Global(global)
        .Wall(walls)
        .Ladder(FunGeometry::Solid({FunShape::Box(300, 100, 320, 230)}))
        .AutomaticArena(automatic)
        .PassThrough(platforms)
        .Paths({testsupport::FunPath::Through({{0, 0}, {100, 50}, {200, 0}}),
                testsupport::FunPath::Through({{10, 10}, {20, 10}})})
        .Strings(strings)
        .Arena(FunArena::Bounds(800, 1599, 0, 271));
    return fun;
}

testsupport::Rgba Colour(std::uint32_t rgba) {
    // Red is the highest byte and alpha the lowest: 0xFF0000FF gives 255, 0, 0, 255. The casts
    // drop the higher bits left over by each shift.
    return testsupport::Rgba{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                             static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

// The background's colour at a world point.
testsupport::Rgba Background(int x, int y) {
    // Tiles are 32 pixels wide and high, so the point (200, 100) falls in column 6, row 3.
    const std::uint32_t grid = testsupport::TileGridColour(x / 32, y / 32);
    // Encoding and decoding again gives the expected colour the same loss of precision as the
    // stored picture.
    return Colour(testsupport::DecodeBackgroundPixel(testsupport::EncodeBackgroundPixel(grid, 2), 2));
}

// GL may round a 5-bit component to either neighbour.
::testing::AssertionResult Near(const testsupport::Rgba& want, const testsupport::Rgba& got) {
    // The subtraction is done in int, so a difference can be negative. Alpha is compared too,
    // although the failure message shows just red, green and blue.
    const int d[4] = {want.r - got.r, want.g - got.g, want.b - got.b, want.a - got.a};
    for (int v : d) {
        if (v > 1 || v < -1) {
            return ::testing::AssertionFailure() << "want " << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                                 << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
    return ::testing::AssertionSuccess();
}

class ScrollerSceneTest : public ::testing::Test {
protected:
    // Cheats have to be chosen here because the kit takes its options when it is constructed.
    explicit ScrollerSceneTest(bool cheats = false) : kit(Options(cheats)) {
        testsupport::TileAnimSpec crab;
        crab.Sequence("Idle")
            .Frame(testsupport::TileAnimImage::Solid(32, 32, kCrabRed))
            .RectOnAllFrames("Collision", {4, 0, 28, 32})
            .PointOnAllFrames("Feet", {16, 32});
        kit.WriteAnim("Crab", crab);
        testsupport::TiledBackgroundSpec back;
        // 50 by 9 tiles make 1600 by 288 pixels, enough to cover the whole 1600 by 272 level.
        back.picture = testsupport::MakeTileGridPicture(50, 9);
        testsupport::SaveTiledBackground(kit.TitlePath() + "/Levels", "Back", back);
        // Keeps a pointer to the scene when the kit asks for it. The pointer is null until then,
        // so helpers that use scene work only after Start.
        kit.AddScene({26, "Level", {0, 0, 27}, 0}, [this]() -> mw::Scene* {
            scene = new Level(ledger, log);
            return scene;
        });
        // The scene that follows a completed level; its creation tells the level-skip test that
        // the change has gone through.
        kit.AddScene({27, "After", {}, 0}, [] { return new testsupport::ProbeScene(nullptr, "After", 0x808080FFu); });
    }
    static testsupport::SceneKitOptions Options(bool cheats) {
        testsupport::SceneKitOptions options;
        options.cheatsEnabled = cheats;
        return options;
    }
    void WriteLevel(const std::string& text) { testsupport::SaveFun(kit.TitlePath() + "/Levels", "Level26", text); }
    mw::Camera& Camera() { return scene->GetScrollerView().GetCamera(); }
    void LookAt(int x) {
        // 136 is half the level's height of 272, so panning changes just the horizontal position.
        Camera().SnapToPosition(mw::Vector3(FixedPoint(x), FixedPoint(136), FixedPoint()));
        // Gives the scene frames in which to switch its cells and draw before a test looks at the
        // result.
        kit.Pump(2);
    }
    // One digit per cell in list order: "1100" means that the first two of four are enabled.
    std::string EnabledCells() const {
        std::string s;
        for (mwfw::Arena* cell : scene->GetAutomaticArena()->GetCells()) s += cell->IsEnabled() ? '1' : '0';
        return s;
    }

    // Before the kit: the scenes it still holds at the end count their crabs here.
    Ledger ledger;
    // Levels hold a reference to this as well, so it too is declared before the kit and destroyed
    // after it.
    std::vector<std::string> log;
    testsupport::SceneKit kit;
    Level* scene = nullptr;
};

} // namespace

TEST_F(ScrollerSceneTest, ALevelLoadsIntoArenasGeometryPathsAndStrings) {
    WriteLevel(SampleLevel().Text());
    // Created before Start, since the messages checked below are written while the level loads.
    testsupport::DebugCapture debug;
    ASSERT_TRUE(kit.Start(26));
    kit.Pump(2);
    ASSERT_TRUE(scene->IsLevelLoaded());
    EXPECT_TRUE(debug.Contains("Setting world boundaries (0,0) (1599,271)"));
    EXPECT_TRUE(debug.Contains("no \"Ladder\" collision pool"));
    EXPECT_TRUE(Camera().IsClamping());
    // The camera's limit is the right edge of the global arena.
    EXPECT_EQ(FixedPoint(1599), Camera().GetClampBounds().right);

    // Geometry: the floor and the slope are walls, the three platforms pass-through; the
    // ladder chunk was read and skipped.
    EXPECT_EQ(2u, scene->GetWallGeometry().GetHullCount());
    EXPECT_EQ(3u, scene->GetPassThroughGeometry().GetHullCount());
    EXPECT_EQ(0u, scene->GetLadderGeometry().GetHullCount());
    // The same counts are checked in the pools, to show that the hulls were not just built but
    // also joined the physics.
    EXPECT_EQ(2u, scene->GetCollisionPoolMap().GetPool(mw::HashString("Wall"))->GetHullCount());
    EXPECT_EQ(3u, scene->GetCollisionPoolMap().GetPool(mw::HashString("PassThrough"))->GetHullCount());
    const mw::AbstractHull* floor = scene->GetWallGeometry().GetHulls()[0];
    EXPECT_EQ(FixedPoint(1600), floor->GetWidth());
    // The floor's box runs from y 230 to 272, hence 42.
    EXPECT_EQ(FixedPoint(42), floor->GetHeight());
    EXPECT_TRUE(mw::IsOfType<mwfw::WallAgent>(floor->m_pOwner));
    EXPECT_TRUE(mw::IsOfType<mwfw::PassThroughAgent>(scene->GetPassThroughGeometry().GetHulls()[0]->m_pOwner));
    // The ladder agent exists even though no ladder hull was built.
    EXPECT_NE(nullptr, mwfw::LadderAgent::s_ladderInstance);

    EXPECT_EQ(2u, scene->GetPathCount());
    EXPECT_EQ(3u, scene->GetPaths()[0].GetPoints().size());
    EXPECT_EQ("Sand Dollar", scene->GetStringTable().GetString(0));
    EXPECT_EQ("Kelp", scene->GetStringTable().GetString(1));

    // Numbered arenas are built, numbered in file order, but not loaded.
    ASSERT_EQ(2u, scene->GetArenas().size());
    EXPECT_EQ(0, scene->GetArenas().at(0)->GetArenaIndex());
    EXPECT_EQ(799, scene->GetArenas().at(0)->GetRight());
    EXPECT_EQ(1, scene->GetArenas().at(1)->GetArenaIndex());
    EXPECT_FALSE(scene->GetArenas().at(0)->IsLoaded());
    EXPECT_EQ(0u, scene->GetArenas().at(0)->GetAgentCount());

    // The global arena holds the spawn points, the automatic arena lists the crabs.
    mwfw::Arena* global = scene->GetGlobalArena();
    ASSERT_NE(nullptr, global);
    // The name looked up is the hash stored as the spawn point's "id" attribute.
    mwfw::SpawnPoint* start = global->GetAgentByName<mwfw::SpawnPoint>(mw::HashString("PlayerOne"));
    ASSERT_NE(nullptr, start);
    EXPECT_EQ(FixedPoint(60), start->GetPosition().x);
    EXPECT_EQ(8u, scene->GetAutomaticArena()->GetAgentCount());
    EXPECT_EQ(4u, scene->GetAutomaticArena()->GetCells().size());
    EXPECT_TRUE(scene->GetAgentEngine().ContainsAgent(global));
    EXPECT_EQ(8, ledger.made);

    // The crabs fall onto the floor and stay there.
    kit.Pump(40);
    mwfw::PlatformerCharacter* crab = scene->GetAutomaticArena()->GetAgentByName<mwfw::PlatformerCharacter>(0);
    ASSERT_NE(nullptr, crab);
    EXPECT_NEAR(230.0, crab->GetPosition().y.ToDouble(), 0.01);

    // Drawn: the background scrolled with the camera, the crab on top of it.
    EXPECT_TRUE(Near(Background(200, 100), kit.Pixel(200, 100)));
    // With its feet at (100, 230) the 32-pixel frame covers x 84 to 116 and y 198 to 230, so this
    // pixel lies inside it. The view has not moved, so screen and world positions agree.
    EXPECT_EQ(Colour(kCrabRed), kit.Pixel(100, 215));

    // A second load changes nothing.
    scene->LoadLevel("elsewhere");
    // Still 8 rather than 16 or 0: the call neither adds agents nor replaces the loaded ones.
    EXPECT_EQ(8u, scene->GetAutomaticArena()->GetAgentCount());
}

TEST_F(ScrollerSceneTest, CellsSwitchAsTheCameraPansAndEveryCrabGoesOnce) {
    WriteLevel(SampleLevel().Text());
    ASSERT_TRUE(kit.Start(26));
    kit.Pump(3);
    EXPECT_EQ("1100", EnabledCells());
    const mw::AnimationEngine& drawn = scene->GetWorldAnimationEngine();
    // Two enabled cells with two crabs each. The count must stay at 4 after each pan, which shows
    // that cells switched off take their animations out.
    EXPECT_EQ(4u, drawn.GetAnimations().size());
    LookAt(1360);
    EXPECT_EQ("0011", EnabledCells());
    EXPECT_EQ(4u, drawn.GetAnimations().size());
    const int left = Camera().GetViewRect().left.ToInt();
    // The view no longer starts at 0, so screen column 10 corresponds to world column left + 10.
    EXPECT_TRUE(Near(Background(left + 10, 50), kit.Pixel(10, 50)));
    LookAt(800);
    // 800 is the border between the second and third cells, so the view reaches into both.
    EXPECT_EQ("0110", EnabledCells());
    EXPECT_EQ(4u, drawn.GetAnimations().size());

    // One crab destroys itself from outside an update; the scene then ends and the rest
    // go with it.
    scene->GetAutomaticArena()->GetAgentByName(3)->Destroy();
    kit.Pump();
    EXPECT_EQ(7u, scene->GetAutomaticArena()->GetAgentCount());
    scene->UnloadLevel();
    // The repeat must change nothing; a second deletion of any crab would show up in the ledger
    // check below.
    scene->UnloadLevel();
    EXPECT_EQ(nullptr, scene->GetGlobalArena());
    EXPECT_EQ(nullptr, mwfw::WallAgent::s_wallInstance);
    EXPECT_EQ(0u, scene->GetCollisionPoolMap().GetPool(mw::HashString("Wall"))->GetHullCount());
    EXPECT_TRUE(ledger.AllDeletedOnce());
    EXPECT_EQ(8, ledger.made);
}

TEST_F(ScrollerSceneTest, ReplacedChunksAndFaultyFilesLeaveNothingBehind) {
    struct Case {
        const char* name;
        // A function rather than a string, so each level's text is built when its case runs.
        std::function<std::string()> text;
        std::size_t crabs;      // listed by the automatic arena
        bool globalArena;
        std::uint32_t paths;
    };
    const Case cases[] = {
        {"a second Global, AutomaticArena and Path replace the first",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             // Copied before the second crab is added, so one keeps a single crab and two holds
             // both.
             FunArena two = one;
             two.spawns.push_back(FunSpawn::At("Crab", 300, 200));
             FunWriter fun;
             fun.Global(one).AutomaticArena(one).Paths({testsupport::FunPath::Through({{0, 0}, {5, 5}})});
             // The chunks hold 1, 0 and 2 paths in turn. The expected result is 2, not 3, so a
             // later chunk replaces the earlier ones instead of adding to them.
             fun.Global(two).AutomaticArena(two).Paths({});
             fun.Paths(
                 {testsupport::FunPath::Through({{0, 0}, {5, 5}}), testsupport::FunPath::Through({{0, 0}, {9, 9}})});
             return fun.Text();
         },
         2, true, 2},
        {"an unknown chunk's one word is skipped and the next chunk loads",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             FunWriter fun;
             fun.Raw(12345, "Mystery\n").Global(one).Raw(777, "Riddle\n").AutomaticArena(one);
             return fun.Text();
         },
         1, true, 0},
        {"an unknown chunk's fields past its word are read as chunk ids",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             FunWriter fun;
             // "Mystery" is skipped as the chunk's word, but the 0 after it is taken for a chunk
             // id. The automatic arena that follows is lost, while the global arena before it is
             // kept.
             fun.Global(one).Raw(12345, "Mystery 0\n").AutomaticArena(one);
             return fun.Text();
         },
         0, true, 0},
        {"an unknown chunk id that ends the file",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             FunWriter fun;
             // The id is the last thing in the file, with no word to skip, and both arenas before
             // it must survive.
             fun.AutomaticArena(one).Global(one).Raw(12345, "");
             return fun.Text();
         },
         1, true, 0},
        {"a CRLF file cut inside its last chunk",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             FunWriter fun;
             fun.AutomaticArena(one).Global(one);
             const std::string text = fun.Text(true);
             // Cutting six characters off the end damages the Global chunk, which was written
             // last; the automatic arena before it is complete and stays.
             return testsupport::TruncateFun(text, text.size() - 6);
         },
         1, false, 0},
        {"an arena whose totals do not add up is dropped",
         [] {
             FunArena one = FunArena::Bounds(0, 799, 0, 271);
             one.spawns.push_back(FunSpawn::At("Crab", 100, 200));
             FunArena bad = one;
             // The stated attribute total is off by 3, so the arena does not match its own header
             // and its crab is not listed.
             bad.attributeTotalAdjust = 3;
             FunWriter fun;
             fun.Global(one).AutomaticArena(bad);
             return fun.Text();
         },
         0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger cleared;
        // Assigned rather than replaced, because scenes refer to this very object. The previous
        // case's level has been unloaded by now.
        ledger = cleared;
        WriteLevel(c.text());
        testsupport::DebugCapture debug;
        // Built directly and not through the kit, so the case controls when the level is entered,
        // updated and unloaded.
        Level level(ledger, log);
        level.Enter();
        EXPECT_EQ(c.globalArena, level.GetGlobalArena() != nullptr);
        // Camera limits come from the global arena, so without one the camera must not clamp.
        EXPECT_EQ(c.globalArena, level.GetScrollerView().GetCamera().IsClamping());
        EXPECT_EQ(c.crabs, level.GetAutomaticArena() ? level.GetAutomaticArena()->GetAgentCount() : 0u);
        if (level.GetAutomaticArena()) level.Update(16);
        // Repeated after an update, to show that the first simulated frame neither adds nor
        // removes a crab.
        EXPECT_EQ(c.crabs, level.GetAutomaticArena() ? level.GetAutomaticArena()->GetAgentCount() : 0u);
        EXPECT_EQ(c.paths, level.GetPathCount());
        level.UnloadLevel();
        // Checked after unloading but while the level object still exists, so the unload itself
        // must have deleted the crabs, including those of replaced chunks.
        EXPECT_TRUE(ledger.AllDeletedOnce());
    }
}

// A level that is missing or holds nothing gives a scene without bounds, and every line
// that says so names the level's file.
TEST_F(ScrollerSceneTest, AMissingOrEmptyLevelIsNamedInEveryLineAboutIt) {
    // The faults are listed in the order in which the messages are expected, one for each line.
    const struct {
        const char* name;
        bool write;
        std::vector<std::string> faults;
    } cases[] = {
        {"missing", false, {"Cannot find", "level has no Global chunk"}},
        {"empty", true, {"the file holds no chunk", "level has no Global chunk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes sure the file is absent in the first case. The result is ignored, since a file
        // that was never there is fine.
        std::remove((kit.TitlePath() + "/Levels/Level26.fun").c_str());
        if (c.write) WriteLevel("");
        testsupport::DebugCapture debug;
        Level level(ledger, log);
        level.Enter();
        EXPECT_EQ(nullptr, level.GetGlobalArena());
        std::vector<std::string> about;
        // Keeps the lines that begin with one of the two prefixes; other output is of no interest
        // here.
        for (const std::string& line : debug.Lines())
            if (line.find("Level") == 0 || line.find("ScrollerScene") == 0) about.push_back(line);
        // An assertion that stops the test, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(c.faults.size(), about.size());
        for (std::size_t i = 0; i < about.size(); ++i) {
            EXPECT_NE(std::string::npos, about[i].find(c.faults[i])) << about[i];
            EXPECT_NE(std::string::npos, about[i].find("Level26.fun")) << about[i];
        }
        level.UnloadLevel();
    }
}

// An agent that destroys the arena holding it: the agent engine deletes that arena after
// its pass, and the scene forgets it there, so the physics hooks and the unload that
// follow never reach it.
TEST_F(ScrollerSceneTest, AnArenaDestroyedByItsOwnAgentIsForgotten) {
    struct Case {
        const char* name;
        bool inGlobal; // else in the automatic arena
    };
    const Case cases[] = {{"the global arena", true}, {"the automatic arena", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger cleared;
        ledger = cleared;
        FunArena global = FunArena::Bounds(0, 799, 0, 271);
        FunArena automatic = FunArena::Bounds(0, 799, 0, 271);
        // The automatic arena has an ordinary crab in both cases, so it shows whether a destroyed
        // arena takes its other agents with it and whether an untouched one keeps them.
        automatic.spawns.push_back(FunSpawn::At("Crab", 300, 200));
        (c.inGlobal ? global : automatic).spawns.push_back(FunSpawn::At("Wrecker", 100, 200));
        FunWriter fun;
        fun.Global(global).AutomaticArena(automatic).Wall(FunGeometry::Solid({FunShape::Box(0, 230, 800, 272)}));
        WriteLevel(fun.Text());
        Level level(ledger, log);
        level.Enter();
        // More than one frame, so that updates also run after the arena has been deleted.
        for (int frame = 0; frame < 3; ++frame) level.Update(16);
        EXPECT_EQ(c.inGlobal, level.GetGlobalArena() == nullptr);
        EXPECT_EQ(!c.inGlobal, level.GetAutomaticArena() == nullptr);
        // The crabs of the destroyed arena went with it; the others are still there.
        EXPECT_EQ(c.inGlobal ? 1 : 2, static_cast<int>(ledger.deleted.size()));
        // Arenas are agents of the engine themselves, and one of the two is left. The crabs inside
        // it are not counted here.
        EXPECT_EQ(1u, level.GetAgentEngine().GetAgentCount());
        level.UnloadLevel();
        // The unload deletes the remaining crabs but must not touch those that went earlier with
        // their arena.
        EXPECT_TRUE(ledger.AllDeletedOnce());
        EXPECT_EQ(0u, level.GetAgentEngine().GetAgentCount());
    }
}

TEST_F(ScrollerSceneTest, TheStylusReachesTheSceneOnceAFrameEvenWhileLocked) {
    WriteLevel(SampleLevel().Text());
    ASSERT_TRUE(kit.Start(26));
    kit.Pump(20); // the fade-in holds input back
    scene->LockInput();
    kit.Touch(100, 50);
    kit.Pump();
    // A move while the stylus stays down, which is reported as held with the new position.
    kit.Touch(120, 50);
    kit.Pump();
    kit.Lift();
    kit.Pump(2);
    // Two frames follow the lift but there is one "up", and it carries the last touched position,
    // 120.
    EXPECT_EQ((std::vector<std::string>{"down 100", "held 120", "up 120"}), log);
    // An index past the single view still gives that view instead of null.
    EXPECT_EQ(scene->GetView(0), scene->GetView(3));
}

TEST_F(ScrollerSceneTest, TheLevelSkipNeedsCheats) {
    WriteLevel(SampleLevel().Text());
    ASSERT_TRUE(kit.Start(26));
    kit.Pump(20); // the fade-in holds input back
    // Pressed and not released, so the shoulder button is still down when the direction is tapped.
    kit.PressButtons(mw::BUTTON_LEFT_SHOULDER);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Pump(2);
    // The same buttons end the scene in the test with cheats on, so an empty list here shows that
    // the option makes the difference.
    EXPECT_TRUE(kit.DoneSceneReasons().empty());
}

namespace {

class CheatingScrollerSceneTest : public ScrollerSceneTest {
protected:
    // The same fixture with cheats enabled, which has to be passed on at construction.
    CheatingScrollerSceneTest() : ScrollerSceneTest(true) {}
};

} // namespace

TEST_F(CheatingScrollerSceneTest, TheLevelSkipEndsTheSceneAndEveryAgentGoesOnce) {
    WriteLevel(SampleLevel().Text());
    ASSERT_TRUE(kit.Start(26));
    kit.Pump(20); // the fade-in holds input back
    kit.PressButtons(mw::BUTTON_LEFT_SHOULDER);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    // A single frame is enough for the skip, and it must give exactly one reason for ending.
    kit.Pump();
    ASSERT_EQ(1u, kit.DoneSceneReasons().size());
    EXPECT_EQ(mwfw::ExitReason::eCompleted, kit.DoneSceneReasons()[0]);
    // Released before pumping on, so the held button does not carry over into the next scene.
    kit.ReleaseButtons(mw::BUTTON_LEFT_SHOULDER);
    EXPECT_TRUE(kit.PumpUntil([this] { return kit.CreateCount(27) == 1; }));
    // By the time the next scene is created the level's crabs must be gone. The ledger and the
    // static instance are checked rather than scene, whose object may no longer exist.
    EXPECT_TRUE(ledger.AllDeletedOnce());
    EXPECT_EQ(nullptr, mwfw::WallAgent::s_wallInstance);
}
