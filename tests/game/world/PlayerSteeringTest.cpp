// The player steered with the stylus in a stepped world scene: the dead zone and the walk
// speed, the sequences of a walk and a turn, the bob band, the halt watch, the hold, the
// wall bump and the marker clips.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "engine/physics/collision/CollisionPool.h"
#include "game/world/FreeMoving.h"
#include "tests/game/world/WorldTestScene.h"

namespace {

using worldtest::WorldTestScene;

double ToD(mw::FixedPoint v) { return v.ToDouble(); }

struct SteeringWorld {
    testsupport::GameWorldKit kit;
    WorldTestScene* scene = nullptr;

    explicit SteeringWorld(std::int32_t wallLeft = 0, const std::vector<std::uint32_t>& idleMarkers = {}) {
        worldtest::WritePlayerArt(kit, "Hero", idleMarkers);
        kit.WriteLevel("TestLevel", worldtest::WorldLevel(400, {}, wallLeft));
    }
    bool Start() {
        scene = worldtest::StartWorld(kit);
        return scene && scene->Player();
    }
    game::FreeMoving& Player() { return *scene->Player(); }
    // A tap that many device pixels right (negative: left) of the player.
    void TapBeside(int dx) {
        int x = 0, y = 0;
        ASSERT_TRUE(worldtest::PlayerScreenPoint(*scene, x, y));
        kit.Kit().Tap(x + dx, y - 20);
    }
    std::string Sequence() { return worldtest::PlayerSequenceName(Player()); }
};

TEST(PlayerSteeringTest, StartsAtPlayerOneStandingRightWithTheHaltWatchRunning) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    EXPECT_EQ(400, player.GetPosition().x.ToInt());
    EXPECT_TRUE(player.IsRightFacing());
    EXPECT_EQ("IdleR", world.Sequence());
    EXPECT_EQ(mw::HashString("Idle"), player.GetStateName());
    EXPECT_TRUE(player.GetIdleState().IsStopped());
    EXPECT_DOUBLE_EQ(6.5, ToD(game::FreeMoving::WalkSpeed));
    const std::uint32_t before = player.GetHaltTime();
    world.kit.Pump(5);
    EXPECT_GT(player.GetHaltTime(), before);
}

} // namespace
