// The world scene on the headless stack: a generated three-arena level walked through
// as the camera pans, with its background and foreground drawn and read back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/AgentEngine.h"
#include "engine/agent/AgentEntry.h"
#include "engine/anim/AnimDataMap.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/core/HashString.h"
#include "engine/files/PathRegistry.h"
#include "engine/input/Buttons.h"
#include "engine/physics/CollisionPoolMap.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/PhysicsContext.h"
#include "framework/level/Arena.h"
#include "framework/level/PlatformerCharacter.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "framework/level/WallAgent.h"
#include "framework/world/VolumeTrigger.h"
#include "framework/world/VolumeTriggerFactory.h"
#include "framework/world/WorldScene.h"
#include "framework/world/WorldSceneView.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/FunWriter.h"
#include "tests/support/ProbeScene.h"
#include "tests/support/SceneKit.h"
#include "tests/support/TiledBackgroundWriter.h"

using mw::FixedPoint;
using testsupport::FunArena;
using testsupport::FunSpawn;
using testsupport::FunWriter;

namespace {

const std::uint32_t kFishRed = 0xFF0000FFu;
const std::uint32_t kWeedGreen = 0x00FF00FFu;

// Fish made and deleted, by serial.
struct Ledger {
    int made = 0;
    // Deletions per serial, so a fish deleted twice shows as a count of 2 while Alive() still
    // counts it once.
    std::map<int, int> deleted;
    int Alive() const { return made - static_cast<int>(deleted.size()); }
};

class Fish : public mwfw::PlatformerCharacter {
public:
    Fish(mw::ContextPool& pool, mw::TileAnimData* data, Ledger& ledger)
        : mwfw::PlatformerCharacter(pool, data), m_ledger(ledger), m_serial(++ledger.made) {
        SetGravityOff(true);
    }
    ~Fish() override { ++m_ledger.deleted[m_serial]; }

private:
    Ledger& m_ledger;
    int m_serial;
};

// A fish that destroys the arena holding it, from its own update.
class Wrecker : public Fish {
public:
    using Fish::Fish;
    // The fish's own update comes first. The arena is asked to go only while it is still valid, so
    // a later pass does not destroy it again.
    void Update(std::uint32_t ms) override {
        Fish::Update(ms);
        if (GetParent() && GetParent()->IsValid()) GetParent()->Destroy();
    }
};

// Makes fish, or wreckers under the kind "Wrecker".
class FishFactory : public mw::AgentFactory {
public:
    explicit FishFactory(Ledger& ledger, bool wrecker = false) : m_ledger(ledger), m_wrecker(wrecker) {}
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        // The pool of the entry leads to the engines of the scene that spawns the fish; an entry
        // without one makes no fish.
        mw::ContextPool* pool = GetEntryPool(entry);
        if (!pool) return nullptr;
        mw::TileAnimData* data = pool->m_pWorldAnimationContext->m_pAnimDataMap->GetAnimData("Fish");
        Fish* fish = m_wrecker ? new Wrecker(*pool, data, m_ledger) : new Fish(*pool, data, m_ledger);
        fish->SetPosition(entry->position);
        Finish(fish, entry, style, attributes, true);
        return fish;
    }
    // The hash of the kind's name in the level file picks the factory, which is why one class can
    // be registered twice.
    std::uint32_t GetElementTypeId() const override { return mw::HashString(m_wrecker ? "Wrecker" : "Fish"); }

private:
    Ledger& m_ledger;
    bool m_wrecker;
};

class Sea;

class SeaView : public mwfw::WorldSceneView {
public:
    explicit SeaView(Sea& sea);
    void Update(std::uint32_t ms) override;
    void Draw() override;
    bool HandleInput() override;

private:
    Sea& m_Sea;
};

// A world scene that owns its engines and walks the level "Sea".
class Sea : public mwfw::WorldScene {
public:
    // The view is handed a Sea whose ledger and log are not bound yet, so its constructor must not
    // call anything that uses them. 40 is the number under which the fixture registers the scene.
    Sea(Ledger& ledger, std::vector<std::string>& log)
        : mwfw::WorldScene(40),
          m_worldContext(&m_world, &m_animData),
          m_overlayContext(&m_overlay, &m_animData),
          m_physics(FixedPoint(1), 825),
          m_pools(m_physics),
          m_physicsContext(&m_physics, &m_pools),
          m_agentContext(&m_agents),
          m_view(*this),
          m_ledger(ledger),
          m_log(log) {
        // Agents reach the engines through this pool; FishFactory takes its animation data from
        // here. It points at members of the scene, so agents must be gone before those members
        // are.
        m_ContextPool.m_bFilled = 1;
        m_ContextPool.m_pScene = this;
        m_ContextPool.m_pWorldAnimationContext = &m_worldContext;
        m_ContextPool.m_pOverlayAnimationContext = &m_overlayContext;
        m_ContextPool.m_pPhysicsContext = &m_physicsContext;
        m_ContextPool.m_pAgentContext = &m_agentContext;
    }
    // The members die before the WorldScene base does, so the level has to be unloaded here, while
    // the engines its agents use still exist. Agents left outside the level go next, and the
    // collision pools last.
    ~Sea() override {
        UnloadLevel();
        m_agents.DestroyAllAgents();
        m_pools.Destroy();
    }
    std::uint32_t GetNumViews() override { return 1; }
    mw::Window* GetView(std::uint32_t) override { return &m_view; }
    void SetupWorld() override {
        std::string path;
        mw::PathRegistry::sm_pInstance->FindFile(mw::PathRegistry::sm_pInstance->m_LevelPaths, "Sea.fun", path);
        LoadLevel(path);
        LoadBackgrounds("Sea");
        InitCurrentArenas();
    }
    void FinishWorld() override { m_log.push_back("finish"); }
    void RegisterFactories() override {
        m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory());
        m_AgentFactoryManager.Register(new FishFactory(m_ledger));
        m_AgentFactoryManager.Register(new FishFactory(m_ledger, true));
        m_AgentFactoryManager.Register(new mwfw::VolumeTriggerFactory());
    }
    // The counter has already moved on here: entering the second arena logs "to 1".
    void ArenaTransitionOccurred() override { m_log.push_back("to " + std::to_string(GetArenaCounter())); }
    void Update(std::uint32_t ms) override {
        mwfw::WorldScene::Update(ms);
        // Agents, animations and physics stand still while another holder has the game lock; the
        // arena walk and the camera bounds below go on regardless.
        if (HasPermissionToUpdate(mwfw::LockHolder::eScene)) {
            m_agents.Update(ms);
            m_world.Update(ms);
            m_physics.step(1);
        }
        // Runs after the agents, so an arena destroyed in this frame is already forgotten when the
        // walk looks at it. The camera bounds follow, since a change of arenas moves them.
        TransitionArenas(m_view);
        UpdateViewLogic(ms);
    }
    // The camera stays inside the arenas loaded.
    void UpdateViewLogic(std::uint32_t) override { m_view.GetCamera().SetClampBounds(GetWorldBounds(), true); }
    SeaView& View() { return m_view; }
    mw::AgentEngine& Agents() { return m_agents; }

private:
    // The order serves the constructor: data and engines come before the contexts that point at
    // them. Destruction runs backwards, so the view goes before the engines and the animation data
    // goes last.
    mw::AnimDataMap m_animData;
    mw::AnimationEngine m_world;
    mw::AnimationEngine m_overlay;
    mw::AnimationContext m_worldContext;
    mw::AnimationContext m_overlayContext;
    mw::PhysicsEngine m_physics;
    mw::CollisionPoolMap m_pools;
    mw::PhysicsContext m_physicsContext;
    mw::AgentEngine m_agents;
    mw::AgentContext m_agentContext;
    SeaView m_view;
    Ledger& m_ledger;
    std::vector<std::string>& m_log;
};

SeaView::SeaView(Sea& sea) : mwfw::WorldSceneView(sea), m_Sea(sea) {}
void SeaView::Update(std::uint32_t ms) {
    mwfw::WorldSceneView::Update(ms);
    m_Sea.UpdateBackgrounds(*this);
}
void SeaView::Draw() { m_Sea.Draw(*this); }
bool SeaView::HandleInput() { return m_Sea.HandleInput(*this); }

// Three arenas side by side (the first reaching left of 0), a fish in each, spawn points
// in the global arena, a trigger volume, and chunks a world scene reads past.
std::string SeaLevel() {
    FunWriter fun;
    FunArena global = FunArena::Bounds(0, 1439, 0, 271);
    global.spawns.push_back(
        FunSpawn::At("SpawnPoint", 40, 200).With("id", static_cast<std::int32_t>(mw::HashString("PlayerOne"))));
    fun.Global(global);
    // Left edges only; the right ones are 480 * i + 479, that is 479, 959 and 1439. The -20 puts
    // the first arena partly left of 0, where the world's bounds must not follow.
    const std::int32_t lefts[] = {-20, 480, 960};
    for (int i = 0; i < 3; ++i) {
        FunArena a = FunArena::Bounds(lefts[i], 480 * i + 479, 0, 271);
        a.spawns.push_back(FunSpawn::At("Fish", 480 * i + 100, 150).With("id", i));
        // The width is written so that the test can see it ignored: the trigger keeps a width of
        // 1.
        if (i == 1) a.spawns.push_back(FunSpawn::At("VolumeTrigger", 700, 100).With("width", 20));
        fun.Arena(a);
        // The wall and the automatic arena stand between the first and second numbered arenas, so
        // a loader that lost its place in them would miss the arenas after.
        if (i == 0) {
            fun.Wall(testsupport::FunGeometry::Solid({testsupport::FunShape::Box(0, 250, 1440, 272)}));
            fun.AutomaticArena(FunArena::Bounds(0, 1439, 0, 271));
        }
    }
    testsupport::FunStringTable strings;
    strings.lines = {"Reef"};
    fun.Strings(strings);
    return fun.Text(true);
}

testsupport::Rgba Colour(std::uint32_t rgba) {
    return testsupport::Rgba{static_cast<std::uint8_t>(rgba >> 24), static_cast<std::uint8_t>(rgba >> 16),
                             static_cast<std::uint8_t>(rgba >> 8), static_cast<std::uint8_t>(rgba)};
}

::testing::AssertionResult Near(const testsupport::Rgba& want, const testsupport::Rgba& got) {
    // The bytes widen to int, so the differences carry a sign. Each may be off by one; alpha is
    // not compared.
    const int d[3] = {want.r - got.r, want.g - got.g, want.b - got.b};
    for (int v : d) {
        if (v > 1 || v < -1) {
            return ::testing::AssertionFailure() << "want " << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                                 << " got " << int(got.r) << "," << int(got.g) << "," << int(got.b);
        }
    }
    return ::testing::AssertionSuccess();
}

// Expected background colour at a point of the world, not of the screen. Tiles are 32 pixels, so
// (200, 100) falls in tile (6, 3). Encoding and decoding the colour gives the expected value the
// same loss as the pixels stored in the file.
testsupport::Rgba Background(int x, int y) {
    const std::uint32_t grid = testsupport::TileGridColour(x / 32, y / 32);
    return Colour(testsupport::DecodeBackgroundPixel(testsupport::EncodeBackgroundPixel(grid, 2), 2));
}

class WorldSceneTest : public ::testing::Test {
protected:
    // The files are written and the scenes only registered here; a test adds its level with
    // WriteLevel() and then starts scene 40, which loads them.
    explicit WorldSceneTest(bool cheats = false, bool foreground = true) : kit(Options(cheats)) {
        testsupport::TileAnimSpec fish;
        fish.Sequence("Swim")
            .Frame(testsupport::TileAnimImage::Solid(32, 32, kFishRed))
            .RectOnAllFrames("Collision", {4, 0, 28, 32})
            .PointOnAllFrames("Feet", {16, 32});
        kit.WriteAnim("Fish", fish);
        testsupport::TiledBackgroundSpec back;
        back.picture = testsupport::MakeTileGridPicture(45, 9);
        testsupport::SaveTiledBackground(kit.TitlePath() + "/Levels", "Sea", back);
        if (foreground) {
            // Weed: an opaque band across y 0 to 31; the rest transparent.
            testsupport::TiledBackgroundSpec weed;
            weed.picture = testsupport::TileAnimImage(1440, 288, 0x00000000u);
            weed.picture.Fill(0, 0, 1440, 32, kWeedGreen);
            testsupport::SaveTiledBackground(kit.TitlePath() + "/Levels", "Sea_FG", weed);
        }
        kit.AddScene({40, "Sea", {0, 0, 41}, 0}, [this]() -> mw::Scene* {
            sea = new Sea(ledger, log);
            return sea;
        });
        kit.AddScene({41, "After", {}, 0}, [] { return new testsupport::ProbeScene(nullptr, "After", 0x808080FFu); });
    }
    static testsupport::SceneKitOptions Options(bool cheats) {
        testsupport::SceneKitOptions options;
        options.cheatsEnabled = cheats;
        return options;
    }
    void WriteLevel(const std::string& text) { testsupport::SaveFun(kit.TitlePath() + "/Levels", "Sea", text); }
    int Arena(mwfw::Arena* arena) { return arena ? sea->FindArenaIndex(arena) : -1; }
    // Centres the camera on x, with y 136 as half of the 272 pixel height. The scene still clamps
    // the camera to the loaded arenas, so a target beyond them is cut short.
    void PanTo(int x) {
        sea->View().GetCamera().SnapToPosition(mw::Vector3(FixedPoint(x), FixedPoint(136), FixedPoint()));
        kit.Pump(2);
    }

    // The ledger and the log are declared before the kit so that they outlive it: fish still write
    // to the ledger when their scene is torn down.
    Ledger ledger;
    std::vector<std::string> log;
    testsupport::SceneKit kit;
    // Stays null until the kit makes the scene, so tests may use it only after Start(40).
    Sea* sea = nullptr;
};

} // namespace

TEST_F(WorldSceneTest, WalkingThroughThreeArenas) {
    WriteLevel(SeaLevel());
    ASSERT_TRUE(kit.Start(40));
    kit.Pump(3);
    ASSERT_TRUE(sea->IsLevelLoaded());
    ASSERT_EQ(3u, sea->GetArenas().size());
    EXPECT_EQ("Reef", sea->GetStringById(0));
    EXPECT_EQ(nullptr, mwfw::WallAgent::s_wallInstance) << "a world scene builds no geometry";
    // The global arena and the first two arenas are in; the world runs from 0 (the first
    // arena reaches left of it) to the second arena's right edge.
    EXPECT_NE(nullptr, sea->GetGlobalArena()->GetAgentByName<mwfw::SpawnPoint>(mw::HashString("PlayerOne")));
    EXPECT_EQ(0, Arena(sea->GetCurrentArena()));
    EXPECT_EQ(1, Arena(sea->GetNextArena()));
    EXPECT_EQ(FixedPoint(959), sea->GetWorldBounds().right);
    EXPECT_TRUE(sea->GetArenas().at(1)->IsLoaded());
    EXPECT_FALSE(sea->GetArenas().at(2)->IsLoaded());
    EXPECT_EQ(2, ledger.made);
    mwfw::VolumeTrigger* trigger = nullptr;
    for (mw::Agent* a : sea->GetArenas().at(1)->GetAgents()) {
        if (mwfw::VolumeTrigger* t = mw::TypeCast<mwfw::VolumeTrigger>(a)) trigger = t;
    }
    ASSERT_NE(nullptr, trigger);
    EXPECT_EQ(sea, trigger->GetWorld());
    EXPECT_EQ(sea->GetArenas().at(1), trigger->GetArena());
    EXPECT_EQ(FixedPoint(1), trigger->GetWidth()) << "a trigger takes no attributes";

    // Drawn: the background, the fish of arena 0 and the weed band in front.
    EXPECT_TRUE(sea->HasForeground());
    // Screen x plus this is world x, so the checks hold wherever the clamp has put the camera.
    const int left = (sea->View().GetCamera().GetViewRect().left).ToInt();
    EXPECT_TRUE(Near(Background(left + 200, 100), kit.Pixel(200, 100)));
    EXPECT_TRUE(Near(Colour(kWeedGreen), kit.Pixel(200, 10)));
    EXPECT_TRUE(Near(Colour(kFishRed), kit.Pixel(100 - left, 140)));

    // Past the first arena's right edge: arena 0 goes, arena 2 comes.
    PanTo(500);
    EXPECT_EQ(0, Arena(sea->GetCurrentArena()));
    // A view of 480 pixels centred on 500 starts at 260 and still shows arena 0. Centred on 720 it
    // starts at 480, just past that arena's edge at 479, and the walk moves on.
    PanTo(720);
    EXPECT_EQ(1, Arena(sea->GetCurrentArena()));
    EXPECT_EQ(2, Arena(sea->GetNextArena()));
    EXPECT_FALSE(sea->GetArenas().at(0)->IsLoaded());
    EXPECT_TRUE(sea->GetArenas().at(2)->IsLoaded());
    EXPECT_EQ(FixedPoint(480), sea->GetWorldBounds().left);
    EXPECT_EQ(3, ledger.made);
    EXPECT_EQ(1, ledger.deleted[1]);

    // Then the last one: no next arena, and going on finishes the world.
    PanTo(1200);
    EXPECT_EQ(2, Arena(sea->GetCurrentArena()));
    EXPECT_EQ(nullptr, sea->GetNextArena());
    EXPECT_EQ((std::vector<std::string>{"to 1", "to 2"}), log);
    sea->GotoNextArena();
    EXPECT_EQ("finish", log.back());

    // The game lock: while someone else holds it the scene's own update waits.
    const std::uint32_t elapsed = sea->GetStopWatch().m_Elapsed;
    sea->AcquireGameLock(mwfw::LockHolder::eCutScene);
    // The lock is already taken, so this request does not replace the holder, and its release
    // further down does not free the scene.
    sea->AcquireGameLock(mwfw::LockHolder::ePlayer);
    EXPECT_EQ(mwfw::LockHolder::eCutScene, sea->GetLockHolder());
    kit.Pump(2);
    EXPECT_EQ(elapsed, sea->GetStopWatch().m_Elapsed);
    sea->ReleaseGameLock(mwfw::LockHolder::ePlayer);
    EXPECT_FALSE(sea->HasPermissionToUpdate(mwfw::LockHolder::eScene));
    sea->ReleaseGameLock(mwfw::LockHolder::eCutScene);
    kit.Pump();
    EXPECT_LT(elapsed, sea->GetStopWatch().m_Elapsed);

    // A counter past the arenas starts again at the first.
    sea->SetArenaCounter(7);
    sea->InitCurrentArenas();
    EXPECT_EQ(0, Arena(sea->GetCurrentArena()));
    EXPECT_TRUE(sea->GetArenas().at(0)->IsLoaded());
    EXPECT_EQ(FixedPoint(0), sea->GetWorldBounds().left) << "the first arena reaches left of 0";

    // Unloading frees every arena, the global one included, and every fish.
    sea->UnloadLevel();
    EXPECT_EQ(nullptr, sea->GetGlobalArena());
    EXPECT_EQ(0u, sea->Agents().GetAgentCount());
    EXPECT_EQ(0, ledger.Alive());
    EXPECT_EQ(-1, sea->FindArenaIndex(nullptr));
}

TEST_F(WorldSceneTest, ALevelWithoutNumberedArenasHasNothingToWalk) {
    FunWriter fun;
    fun.Global(FunArena::Bounds(0, 479, 0, 271));
    WriteLevel(fun.Text());
    ASSERT_TRUE(kit.Start(40));
    kit.Pump(3);
    EXPECT_TRUE(sea->IsLevelLoaded());
    EXPECT_EQ(nullptr, sea->GetCurrentArena());
    // With no arena to go to, the world finishes at once, without a transition in the log.
    sea->GotoNextArena();
    EXPECT_EQ((std::vector<std::string>{"finish"}), log);
    sea->SetArenaCounter(5);
    sea->InitCurrentArenas();
    EXPECT_EQ(nullptr, sea->GetCurrentArena());
}

// An agent that destroys the arena holding it: the agent engine deletes that arena after
// its pass, and the scene forgets it there, so the arena walk and the unload that follow
// never reach it.
TEST_F(WorldSceneTest, AnArenaDestroyedByItsOwnAgentIsForgotten) {
    struct Case {
        const char* name;
        int arena; // numbered arena holding the wrecker, or -1 for the global arena
    };
    const Case cases[] = {{"the current arena", 0}, {"the next arena", 1}, {"the global arena", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sea refers to this same object, so each case starts with serial 1 and no deletions.
        ledger = Ledger();
        FunWriter fun;
        FunArena global = FunArena::Bounds(0, 1439, 0, 271);
        if (c.arena < 0) global.spawns.push_back(FunSpawn::At("Wrecker", 40, 150));
        fun.Global(global);
        for (int i = 0; i < 3; ++i) {
            FunArena a = FunArena::Bounds(480 * i, 480 * i + 479, 0, 271);
            a.spawns.push_back(FunSpawn::At(i == c.arena ? "Wrecker" : "Fish", 480 * i + 100, 150));
            fun.Arena(a);
        }
        WriteLevel(fun.Text());
        {
            // Built directly, without kit.Start(), so the test runs every update itself. The block
            // ends the scene's life before the deletions are checked below.
            Sea world(ledger, log);
            world.Enter();
            for (int frame = 0; frame < 3; ++frame) world.Update(16);
            // The destroyed arena leaves an empty place instead of closing the gap, so the other
            // arenas keep their numbers.
            ASSERT_EQ(3u, world.GetArenas().size());
            if (c.arena < 0) {
                EXPECT_EQ(nullptr, world.GetGlobalArena());
                EXPECT_NE(nullptr, world.GetCurrentArena());
            } else {
                EXPECT_EQ(nullptr, world.GetArenas().at(c.arena));
                // Exactly one of the two is null: the current arena in the first case, the next
                // one in the second.
                EXPECT_NE(world.GetCurrentArena() == nullptr, world.GetNextArena() == nullptr);
                // The list now holds a null, and a search for null must still not find that place.
                EXPECT_EQ(-1, world.FindArenaIndex(nullptr));
                // Starting the walk again at the empty number loads nothing.
                world.SetArenaCounter(c.arena);
                world.InitCurrentArenas();
                EXPECT_EQ(nullptr, world.GetCurrentArena());
                EXPECT_EQ(nullptr, world.GetNextArena());
            }
            // Only the wrecker went, with its arena.
            ASSERT_EQ(1u, ledger.deleted.size());
            EXPECT_EQ(1, ledger.deleted.begin()->second);
            world.UnloadLevel();
            EXPECT_EQ(0, ledger.Alive());
            EXPECT_EQ(0u, world.Agents().GetAgentCount());
        }
        // Sea's destructor has run by now, so a fish freed by both the engine and the unload would
        // show a count of 2.
        for (const auto& d : ledger.deleted) EXPECT_EQ(1, d.second) << "fish " << d.first;
    }
}

// An id that names no chunk kind: its one word is skipped with a debug line and the
// chunks after it load.
TEST_F(WorldSceneTest, AnUnknownChunkIsSkippedByOneWord) {
    FunWriter fun;
    // Each unknown chunk has a known one right behind it. Skipping too little or too much would
    // lose the global arena or the numbered one.
    fun.Raw(12345, "Mystery\n").Global(FunArena::Bounds(0, 479, 0, 271)).Raw(777, "Riddle\n");
    fun.Arena(FunArena::Bounds(0, 479, 0, 271));
    WriteLevel(fun.Text());
    // Has to exist before Enter(), which is where the level loads and the debug lines are written.
    testsupport::DebugCapture debug;
    Sea world(ledger, log);
    world.Enter();
    EXPECT_NE(nullptr, world.GetGlobalArena());
    EXPECT_EQ(1u, world.GetArenas().size());
    EXPECT_TRUE(debug.Contains("unknown chunk id 12345"));
    EXPECT_TRUE(debug.Contains("unknown chunk id 777"));
}

namespace {

// Cheats and the foreground file are settled while the fixture is constructed, hence a class of
// its own for this combination.
class NoForegroundTest : public WorldSceneTest {
protected:
    NoForegroundTest() : WorldSceneTest(true, false) {}
};

} // namespace

TEST_F(NoForegroundTest, CheatKeysAndNoForegroundWithoutItsFiles) {
    WriteLevel(SeaLevel());
    ASSERT_TRUE(kit.Start(40));
    kit.Pump(20); // the fade-in holds input back
    EXPECT_FALSE(sea->HasForeground());
    const int left = (sea->View().GetCamera().GetViewRect().left).ToInt();
    // At y 10 the weed band would cover this pixel; without its file the background shows.
    EXPECT_TRUE(Near(Background(left + 200, 10), kit.Pixel(200, 10)));
    kit.PressButtons(mw::BUTTON_LEFT_SHOULDER);
    kit.Pump(2);
    kit.TapButtons(mw::BUTTON_DPAD_LEFT);
    kit.Pump(3);
    EXPECT_EQ(1, Arena(sea->GetCurrentArena())) << "d-pad left goes to the next arena";
    // Arena 2 is still to come, so this finish is the work of the key and not of the walk's end.
    kit.TapButtons(mw::BUTTON_DPAD_RIGHT);
    kit.Pump(2);
    EXPECT_EQ("finish", log.back());
}
