// The player steered with the stylus in a stepped world scene: the dead zone and the walk
// speed, the sequences of a walk and a turn, the bob band, the halt watch, the hold, the
// wall bump and the marker clips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/core/Settings.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/sound/SoundManager.h"
#include "game/sound/SoundCategory.h"
#include "game/world/FreeMoving.h"
#include "tests/game/world/WorldTestScene.h"

namespace {

using worldtest::WorldTestScene;

// Fixed-point values are compared as doubles. Figures such as 6.5 and 6.5 / 16 are exact in
// binary, so most checks below can ask for equality instead of a tolerance.
double ToD(mw::FixedPoint v) { return v.ToDouble(); }

// One running world per test or case. The constructor only writes the art and the level into the
// kit; Start() builds the scene from them, so extra sound effects and settings are put in between
// the two. scene stays null until Start(), and Player() dereferences it unchecked, which is why
// tests assert Start() first.
struct SteeringWorld {
    testsupport::GameWorldKit kit;
    WorldTestScene* scene = nullptr;

    explicit SteeringWorld(std::int32_t wallLeft = 0, const std::vector<std::uint32_t>& idleMarkers = {}) {
        worldtest::WritePlayerArt(kit, "Hero", idleMarkers);
        kit.WriteLevel("TestLevel", worldtest::WorldLevel(400, {}, wallLeft));
    }
    // False when either the scene or its player is missing, so one ASSERT_TRUE covers both
    // pointers that Player() relies on.
    bool Start() {
        scene = worldtest::StartWorld(kit);
        return scene && scene->Player();
    }
    game::FreeMoving& Player() { return *scene->Player(); }
    // A tap that many device pixels right (negative: left) of the player.
    void TapBeside(int dx) {
        // The player's screen point is looked up at each tap, because the player moves between
        // taps. A failed ASSERT here leaves only this helper, not the calling test. The tap shows
        // its effect once the caller pumps a frame.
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
    EXPECT_DOUBLE_EQ(6.5, ToD(player.GetWalkSpeed()));
    const std::uint32_t before = player.GetHaltTime();
    world.kit.Pump(5);
    EXPECT_GT(player.GetHaltTime(), before);
}

// Sequence names frame by frame until done() (or the cap), consecutive repeats folded.
std::vector<std::string> Sequences(SteeringWorld& world, const std::function<bool()>& done, int cap = 300) {
    // Seeded with the current sequence, so seen.back() is valid from the start and the result
    // holds at least one name.
    std::vector<std::string> seen{world.Sequence()};
    // done() is asked before each frame, so a condition that already holds pumps nothing. Reaching
    // the cap is not reported: the returned list simply lacks the later sequences, and the
    // caller's comparison fails on that.
    for (int i = 0; i < cap && !done(); ++i) {
        world.kit.Pump(1);
        // Only neighbours are folded: frames A A B A give A, B, A, so a sequence that comes back
        // later still shows.
        if (world.Sequence() != seen.back()) seen.push_back(world.Sequence());
    }
    return seen;
}

int CountStarted(testsupport::GameWorldKit& kit, const std::string& clip) {
    int n = 0;
    for (const std::string& name : kit.Kit().StartedClips()) n += name == clip ? 1 : 0;
    return n;
}

TEST(PlayerSteeringTest, ATapOutsideTheWalkSpeedStartsAWalkThatWayAndOneInsideDoesNothing) {
    struct Case {
        double multiplier;
        int dx;
        const char* sequence; // after the tap's frame
        double velocityX;
        bool facingRight;
    };
    // The dead zone is as wide as one frame's walk, 6.5 times the multiplier. At 1.0 a tap 6 away
    // is inside and 7 outside; at 2.0 the limit is 13, between 12 and 14; at 3.0 it is 19.5, just
    // under 20. A tap behind starts a turn at a sixteenth of the walk speed, and the facing has
    // already changed while the sequence still carries the R of the old side.
    const Case cases[] = {
        {1.0, 6, "IdleR", 0.0, true},         {1.0, 7, "IdleToWalkR", 6.5, true},
        {1.0, -6, "IdleR", 0.0, true},        {1.0, -7, "AboutFaceR", -6.5 / 16, false},
        {2.0, 12, "IdleR", 0.0, true},        {2.0, 14, "IdleToWalkR", 13.0, true},
        {3.0, -20, "AboutFaceR", -19.5 / 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "multiplier " << c.multiplier << ", tap at " << c.dx);
        SteeringWorld world;
        // Set before Start(), and the walk speed checked right after it must already include the
        // multiplier.
        mw::Settings::s_pSettings->SetRealValue("Set Speed Multiplier", mw::FixedPoint(c.multiplier));
        ASSERT_TRUE(world.Start());
        EXPECT_DOUBLE_EQ(c.multiplier * 6.5, ToD(world.Player().GetWalkSpeed()));
        world.TapBeside(c.dx);
        world.kit.Pump(1);
        EXPECT_EQ(c.sequence, world.Sequence());
        EXPECT_DOUBLE_EQ(c.velocityX, ToD(world.Player().GetVelocity().x));
        EXPECT_EQ(c.facingRight, world.Player().IsRightFacing());
        EXPECT_EQ(c.velocityX == 0.0, world.Player().GetIdleState().IsStopped());
        // Puts the shared setting back to 1, the multiplier at which the other tests expect a walk
        // speed of 6.5.
        mw::Settings::s_pSettings->SetRealValue("Set Speed Multiplier", mw::FixedPoint(1));
    }
}

TEST(PlayerSteeringTest, AWalkAheadRunsStartWalkStopIdleAndEndsWithinTheWalkSpeedOfTheTouch) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    world.TapBeside(100);
    world.kit.Pump(1);
    // Read after the pumped frame, since the tap becomes a target only there. The player starts at
    // 400, so a tap 100 to the right gives 500, with 1 allowed for the trip through screen pixels.
    const double target = ToD(player.GetIdleState().GetTarget().x);
    EXPECT_NEAR(500.0, target, 1.0);
    // The halt watch holds still while the player swims, and starts again from 0 on arrival.
    const std::uint32_t haltWhileWalking = player.GetHaltTime();
    std::vector<std::string> seen{world.Sequence()};
    int walked = 0;
    // The watch is compared before each pump, so the frame of arrival, which sets it back to 0, is
    // never held against the old value. 100 units at 6.5 a frame take about 15 frames, well over
    // the 10 asked for and far below the cap of 100.
    while (!player.GetIdleState().IsStopped() && walked < 100) {
        EXPECT_EQ(haltWhileWalking, player.GetHaltTime());
        world.kit.Pump(1);
        if (world.Sequence() != seen.back()) seen.push_back(world.Sequence());
        ++walked;
    }
    EXPECT_GT(walked, 10);
    EXPECT_EQ(0u, player.GetHaltTime());
    // The first name returned is the sequence already at the end of seen, so the comparison below
    // drops it and the two lists join without a repeat.
    for (const std::string& s : Sequences(world, [&] { return world.Sequence() == "IdleR"; }))
        if (s != seen.back()) seen.push_back(s);
    EXPECT_EQ((std::vector<std::string>{"IdleToWalkR", "WalkR", "WalkToIdleR", "IdleR"}), seen);
    // The walk ends once the target is less than one step away, so the player may rest short of it
    // or past it, but by less than 6.5.
    EXPECT_LT(std::abs(ToD(player.GetPosition().x) - target), 6.5);
    EXPECT_TRUE(player.IsRightFacing());
    // Stopping at the target restarted the watch, which now counts the standing.
    EXPECT_LT(player.GetHaltTime(), 400u);
    const std::uint32_t standing = player.GetHaltTime();
    world.kit.Pump(10);
    // Each pumped frame adds 33 to the watch, so 10 frames add 330. The limit of 400 above
    // therefore allows at most 12 frames (396) since arrival.
    EXPECT_EQ(standing + 330u, player.GetHaltTime());
}

TEST(PlayerSteeringTest, ATapBehindTurnsThroughTheAboutFaceThenWalksAtFullSpeed) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    world.TapBeside(-150);
    world.kit.Pump(1);
    EXPECT_EQ("AboutFaceR", world.Sequence());
    EXPECT_DOUBLE_EQ(-6.5 / 16, ToD(player.GetVelocity().x));
    // The bob goes on during the turn at a reduced 0.25. Its direction depends on where the bob
    // stands, so only the size is checked.
    EXPECT_DOUBLE_EQ(0.25, std::abs(ToD(player.GetVelocity().y)));
    // Stops on the first frame after the turn, so the checks below show that full speed comes
    // together with the new sequence and not some frames later.
    ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return world.Sequence() != "AboutFaceR"; }));
    EXPECT_EQ("IdleToWalkL", world.Sequence());
    EXPECT_DOUBLE_EQ(-6.5, ToD(player.GetVelocity().x));
    EXPECT_FALSE(player.IsRightFacing());
    EXPECT_EQ(-1, player.GetIntDirection());
    const std::vector<std::string> seen = Sequences(world, [&] { return world.Sequence() == "IdleL"; });
    EXPECT_EQ((std::vector<std::string>{"IdleToWalkL", "WalkL", "WalkToIdleL", "IdleL"}), seen);
    EXPECT_LT(std::abs(ToD(player.GetPosition().x) - ToD(player.GetIdleState().GetTarget().x)), 6.5);
}

TEST(PlayerSteeringTest, AHeldTouchDragsTheTargetAheadTurnsFromBehindAndIsIgnoredByAStandingPlayer) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    int x = 0, y = 0;
    ASSERT_TRUE(worldtest::PlayerScreenPoint(*world.scene, x, y));

    // Down on the player (inside the dead zone), then held ahead: a standing player stays.
    world.kit.Kit().Touch(x + 2, y - 20);
    world.kit.Pump(1);
    world.kit.Kit().Touch(x + 60, y - 20);
    world.kit.Pump(3);
    EXPECT_TRUE(player.GetIdleState().IsStopped());
    EXPECT_EQ(0.0, ToD(player.GetVelocity().x));
    // The lift gets a frame of its own, so that the next Touch counts as a new press and not as
    // more of the old drag.
    world.kit.Kit().Lift();
    world.kit.Pump(1);

    // A new touch ahead starts the walk; dragged further ahead, the walk goes on past it.
    ASSERT_TRUE(worldtest::PlayerScreenPoint(*world.scene, x, y));
    const double start = ToD(player.GetPosition().x);
    world.kit.Kit().Touch(x + 40, y - 20);
    world.kit.Pump(1);
    for (int i = 0; i < 12; ++i) {
        // The point is looked up again each round, so the finger stays 40 ahead of the moving
        // player and the target keeps moving on.
        ASSERT_TRUE(worldtest::PlayerScreenPoint(*world.scene, x, y));
        world.kit.Kit().Touch(x + 40, y - 20);
        world.kit.Pump(1);
    }
    EXPECT_FALSE(player.GetIdleState().IsStopped());
    // A walk to the first target alone would end about 40 from the start. The 13 frames at 6.5
    // cover about 84, so passing 60 proves that the drag moved the target.
    EXPECT_GT(ToD(player.GetPosition().x), start + 60);
    EXPECT_TRUE(player.IsRightFacing());

    // Dragged behind the swimming player: it turns.
    ASSERT_TRUE(worldtest::PlayerScreenPoint(*world.scene, x, y));
    world.kit.Kit().Touch(x - 80, y - 20);
    world.kit.Pump(1);
    EXPECT_EQ("AboutFaceR", world.Sequence());
    EXPECT_FALSE(player.IsRightFacing());
    world.kit.Kit().Lift();
    world.kit.Pump(1);
}

TEST(PlayerSteeringTest, ThePlayerFoundOutsideTheBandIsPutOnItsEdgeAndBobsBack) {
    struct Case {
        double offset;
        double edge;
    };
    // Both offsets lie beyond the band, which reaches 5 either side of the swim origin, one case
    // for each edge.
    for (const Case c : {Case{8.0, 5.0}, Case{-8.0, -5.0}}) {
        SCOPED_TRACE(c.offset);
        SteeringWorld world;
        ASSERT_TRUE(world.Start());
        game::FreeMoving& player = world.Player();
        ASSERT_TRUE(player.GetIdleState().IsSwimOriginSet());
        const double origin = ToD(player.GetIdleState().GetSwimOrigin().y);
        EXPECT_DOUBLE_EQ(150.0, origin);
        mw::Vector3 p = player.GetPosition();
        p.y = mw::FixedPoint(origin + c.offset);
        player.SetPosition(p);
        const double vy = ToD(player.GetVelocity().y);
        // A speed of zero would make the reversal checked below impossible to see.
        ASSERT_NE(0.0, vy);
        world.kit.Pump(1);
        // Put on the edge, the vertical speed reversed, then one physics step of it.
        EXPECT_DOUBLE_EQ(-vy, ToD(player.GetVelocity().y));
        // For example, with the origin at 150, an offset of 8 and a speed of 0.5, the player goes
        // from 158 to the edge at 155, the speed becomes -0.5, and the physics step ends at 154.5.
        EXPECT_DOUBLE_EQ(origin + c.edge - vy, ToD(player.GetPosition().y));
    }
}

TEST(PlayerSteeringTest, StandingAndSwimmingTheBobStaysInItsBand) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    double low = 1e9, high = -1e9;
    // The frames cover standing, a walk right from frame 60 that takes about 31 frames, standing
    // again, then a turn and a walk left from frame 150.
    for (int i = 0; i < 240; ++i) {
        if (i == 60) world.TapBeside(200);
        if (i == 150) world.TapBeside(-200);
        world.kit.Pump(1);
        low = std::min(low, ToD(player.GetPosition().y));
        high = std::max(high, ToD(player.GetPosition().y));
    }
    // Seen after the frame's physics step: at most one step (0.5) past the band's edge.
    EXPECT_GE(low, 150.0 - 5.5);
    EXPECT_LE(high, 150.0 + 5.5);
    // The limits above would also pass for a player that never bobs; these two require a swing of
    // more than 3 to both sides.
    EXPECT_LT(low, 147.0);
    EXPECT_GT(high, 153.0);
}

TEST(PlayerSteeringTest, AHoldStopsTheWalkAndTheReleaseLeavesThePlayerStandingUntilTheNextTouch) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    world.TapBeside(200);
    world.kit.Pump(4);
    ASSERT_FALSE(player.GetIdleState().IsStopped());
    // This flag is how the test puts the hold on: one frame later the player is stopped, although
    // the target 200 away is still far off.
    world.scene->m_bReachedEnd = true;
    world.kit.Pump(1);
    EXPECT_TRUE(player.GetIdleState().IsStopped());
    EXPECT_EQ(0.0, ToD(player.GetVelocity().x));
    // Held, a touch steers nothing.
    world.TapBeside(100);
    world.kit.Pump(2);
    EXPECT_TRUE(player.GetIdleState().IsStopped());
    const std::uint32_t held = player.GetHaltTime();
    world.kit.Pump(3);
    // Under the hold the player counts as stopped, so the watch runs on: 3 frames of 33 make 99.
    EXPECT_EQ(held + 99u, player.GetHaltTime());

    // Released far from its target: standing, not stopped, the halt watch idle.
    world.scene->m_bReachedEnd = false;
    world.scene->ClearStop();
    const double x = ToD(player.GetPosition().x);
    const std::uint32_t released = player.GetHaltTime();
    world.kit.Pump(5);
    // Standing still and IsStopped() are different things here: the position does not change, yet
    // the state is not stopped, and so the halt watch does not count either.
    EXPECT_FALSE(player.GetIdleState().IsStopped());
    EXPECT_EQ(x, ToD(player.GetPosition().x));
    EXPECT_EQ(released, player.GetHaltTime());

    world.TapBeside(80);
    world.kit.Pump(3);
    // More than 6 means at least about one full step of 6.5 within the three frames, so the new
    // touch really restarts the walk.
    EXPECT_GT(ToD(player.GetPosition().x), x + 6);
}

TEST(PlayerSteeringTest, TheWallBumpSoundsOnceAnApproachAndNotOverAnotherEffect) {
    for (const bool busy : {false, true}) {
        SCOPED_TRACE(busy ? "over another effect" : "alone");
        // A different wall each pass: the last bump's place is kept for the whole run.
        const int wall = busy ? 560 : 520;
        SteeringWorld world(wall);
        world.kit.WriteEffect("SFX_Limit", 200);
        world.kit.WriteEffect("SFX_Long", 2000);
        ASSERT_TRUE(world.Start());
        game::FreeMoving& player = world.Player();
        if (busy) {
            ASSERT_TRUE(mw::SoundManager::sm_pInstance->Play("SFX_Long", game::SoundCategory::eEffect, 100));
        }
        // The target is 600, beyond the wall in both passes (520 and 560), so the wall ends the
        // walk and not the arrival.
        world.TapBeside(200);
        ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return ToD(player.GetPosition().x) > wall - 40; }));
        // At most 28 units remain from wall - 40 to the resting place at wall - 12, so 20 frames
        // at 6.5 are more than enough to get there.
        world.kit.Pump(20);
        // Stopped by the wall, its hull's right edge on the wall's left.
        EXPECT_DOUBLE_EQ(wall - 12.0, ToD(player.GetPosition().x));
        EXPECT_EQ(0.0, ToD(player.GetVelocity().x));
        if (busy) {
            EXPECT_EQ(0, CountStarted(world.kit, "SFX_Limit"));
            // The bump made during the long effect stayed silent. Once that effect has ended, a
            // second tap towards the wall makes a new approach, and this one must sound.
            ASSERT_TRUE(world.kit.Kit().PumpUntil([&] { return !world.kit.Kit().IsClipPlaying("SFX_Long"); }, 200));
            world.TapBeside(100);
            world.kit.Pump(20);
        }
        // One start in both passes: from the first approach when alone, from the second when
        // another effect was playing.
        EXPECT_EQ(1, CountStarted(world.kit, "SFX_Limit"));
        // Resting against the wall: no more bumps.
        world.kit.Pump(20);
        EXPECT_EQ(1, CountStarted(world.kit, "SFX_Limit"));
        // The bump's place is noted to within one walk step of where the player comes to rest.
        EXPECT_NEAR(wall - 12.0, ToD(player.GetLastBangPosition().x), 6.5);
    }
}

TEST(PlayerSteeringTest, MarkersPlayTheirClipsAndAnUnknownOneTheDefaultOnEveryPass) {
    // The zeros start no clip. The third marker names a clip that is not written below, so
    // PEEV0001 is expected in its place.
    SteeringWorld world(0, {0, mw::HashString("PEDO0003"), 0, mw::HashString("NoSuchClip")});
    for (const char* clip : {"PEDO0003", "PEEV0001"}) world.kit.WriteEffect(clip, 50);
    ASSERT_TRUE(world.Start());
    // Drops whatever was started while the world was set up, so the list begins with the idle
    // markers.
    world.kit.Kit().ClearClips();
    world.kit.Pump(60);
    const std::vector<std::string> started = world.kit.Kit().StartedClips();
    ASSERT_GE(started.size(), 4u);
    // Four clips are two passes over the markers, which shows that they fire again when the
    // sequence loops. Later starts are ignored, as their number depends on how many passes fit
    // into 60 frames.
    EXPECT_EQ((std::vector<std::string>{"PEDO0003", "PEEV0001", "PEDO0003", "PEEV0001"}),
              std::vector<std::string>(started.begin(), started.begin() + 4));
}

TEST(PlayerSteeringTest, TheHullsSitInThePlayersPoolsAndTheInteractionHullTakesTheCollisionRectangle) {
    SteeringWorld world;
    ASSERT_TRUE(world.Start());
    game::FreeMoving& player = world.Player();
    mw::CollisionPoolMap& pools = world.scene->GetCollisionPoolMap();
    for (const char* pool : {"PlayerCollision", "PlayerInteraction", "PlayerBody"}) {
        SCOPED_TRACE(pool);
        ASSERT_NE(nullptr, pools.GetPool(mw::HashString(pool)));
        EXPECT_EQ(1u, pools.GetPool(mw::HashString(pool))->GetHullCount());
    }
    EXPECT_TRUE(player.IsInPhysicsEngine());
    EXPECT_EQ(1, player.GetBodyRig().GetHullCount());
    // Half sizes, so the hull is 24 by 44. The half width of 12 is also the distance from the wall
    // at which the bump test expects the player to rest.
    EXPECT_DOUBLE_EQ(12.0, ToD(player.GetInteractionHull().m_HalfWidth));
    EXPECT_DOUBLE_EQ(22.0, ToD(player.GetInteractionHull().m_HalfHeight));
    EXPECT_EQ(0.0, ToD(player.GetCollisionHull()->m_Elasticity));
    EXPECT_TRUE(player.IsGravityOff());
    EXPECT_FALSE(player.GetFlipOnFacing());
}

} // namespace
