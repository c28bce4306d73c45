// A scrolling world on the game's stack through the world kit: a level from the writer,
// the style table reaching the arenas, an agent touched by name through the camera, the
// stylus held to steer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/agent/AgentStyle.h"
#include "engine/agent/KeyValuePair.h"
#include "engine/core/HashString.h"
#include "engine/view/Camera.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/ScrollerView.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "game/scenes/SceneIds.h"
#include "tests/support/GameWorldKit.h"

namespace {

const std::uint32_t kSpawnIdKey = 0x760076C6u;
const mw::KeyValuePair kShellPairs[] = {{kSpawnIdKey, 7}};
const mw::AgentStyle kStyles[] = {{kShellPairs, 1, 5, "Shell"}};

// Spawn points only; every stylus event logged at its world point.
class Beach : public mwfw::ScrollerScene {
public:
    static constexpr std::uint32_t kId = game::SceneId::eWorld;
    Beach() : mwfw::ScrollerScene(kId) {}
    std::uint32_t GetNumViews() override { return 1; }
    std::string GetLevelFunFile(std::uint32_t) const override { return "Beach"; }
    std::string GetLevelBackgroundFile(std::uint32_t) const override { return "None"; }
    void RegisterFactories() override { m_AgentFactoryManager.Register(new mwfw::SpawnPointFactory()); }
    void SetupPhysics() override { m_CollisionPoolMap.AddDefinition("Wall", 0xFFFFFFFFu, false); }
    void StylusDown(mw::Vector2 p) override { Log("down", p); }
    void StylusHeld(mw::Vector2 p) override { Log("held", p); }
    void StylusUp(mw::Vector2 p) override { Log("up", p); }

    std::vector<std::string> events;
    std::vector<mw::Vector3> at;

private:
    void Log(const char* what, mw::Vector2 p) {
        events.push_back(what);
        at.push_back(GetScrollerView().GetCamera().ScreenToWorld(mw::Vector3(p.x, p.y, mw::FixedPoint())));
    }
};

TEST(WorldOnTheGameStackTest, AStyledAgentIsTouchedByNameThroughTheCameraAndTheStylusSteers) {
    testsupport::GameWorldKit kit;
    testsupport::FunWriter level;
    testsupport::FunArena global = testsupport::FunArena::Bounds(0, 2399, 0, 271);
    global.spawns.push_back(testsupport::FunSpawn::At("SpawnPoint", 1300, 150)
                                .With("id", static_cast<std::int32_t>(mw::HashString("Shell")))
                                .Style(5));
    level.Global(global).Wall(testsupport::FunGeometry::Solid({testsupport::FunShape::Box(0, 230, 2400, 272)}));
    kit.WriteLevel("Beach", level);
    kit.LoadStyles(kStyles, 1);
    ASSERT_TRUE(kit.Start(Beach::kId, [](bool) { return new Beach; }));
    kit.Pump(2);
    Beach& beach = *dynamic_cast<Beach*>(kit.Scene());

    const mwfw::SpawnPoint* shell = dynamic_cast<const mwfw::SpawnPoint*>(kit.FindAgent("Shell"));
    ASSERT_NE(nullptr, shell);
    EXPECT_EQ(7u, shell->GetSpawnId()); // from the style table

    // Far along the beach: the tap reaches the scene where the shell lies in the world.
    beach.GetScrollerView().GetCamera().SnapToPosition(mw::Vector3(1200, 136, 0));
    kit.Pump(2);
    ASSERT_TRUE(kit.TapAgent("Shell"));
    kit.Pump(3);
    ASSERT_EQ((std::vector<std::string>{"down", "up"}), beach.events);
    EXPECT_LE(std::abs((beach.at[0].x - mw::FixedPoint(1300)).ToInt()), 1);
    EXPECT_LE(std::abs((beach.at[0].y - mw::FixedPoint(150)).ToInt()), 1);

    beach.events.clear();
    kit.HoldToSteer(400, 136, 5);
    kit.Pump(2);
    EXPECT_EQ((std::vector<std::string>{"down", "held", "held", "held", "held", "up"}), beach.events);
}

} // namespace
