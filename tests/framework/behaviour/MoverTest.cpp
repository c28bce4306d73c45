// Movement helpers driving characters in small physics scenes.
#include <cstdint>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Path.h"
#include "framework/behaviour/FollowMoveHelper.h"
#include "framework/behaviour/PathMoveHelper.h"
#include "framework/behaviour/SightHelper.h"
#include "framework/behaviour/SurfaceDetector.h"
#include "framework/behaviour/WanderFlightHelper.h"
#include "framework/behaviour/WanderMoveHelper.h"
#include "framework/behaviour/WayPointHelper.h"
#include "tests/framework/behaviour/BehaviourTestKit.h"

using behaviourtest::BehaviourTest;
using behaviourtest::Block;
using behaviourtest::V;
using behaviourtest::Walker;
using mw::FixedPoint;

namespace {

// A wanderer: its body and an edge feeler 14 ahead of its feet, a surface detector and a
// wander helper; it walks 2 pixels a frame the way the helper points.
struct Wanderer {
    // The order of these members matters: the mover is given the addresses of the walker and the
    // detector, so both are declared before it and outlive it.
    Walker walker;
    mw::Particle feelerParticle;
    mw::RectangleHull feeler;
    mwfw::SurfaceDetector detector;
    mwfw::WanderMoveHelper mover;
    mw::CollisionPool* feelers;

    Wanderer(mw::ContextPool& pool, mw::TileAnimData* data, mw::CollisionPool* feelerPool, double x, double feet)
        : walker(pool, data), mover(&walker, &detector), feelers(feelerPool) {
        walker.SetPosition(V(x, feet));
        walker.Init();
        feelerParticle.m_bFixed = true;
        // Owned, or it would count as the floor's (neither has another owner) and never meet it.
        feeler.Initialize(&feelerParticle, FixedPoint(4), FixedPoint(4), FixedPoint(), FixedPoint(), nullptr, &walker,
                          FixedPoint(1000));
        feelers->addHull(&feeler);
        // The detector watches both hulls: the body meets walls, and the feeler tells whether
        // there is still floor ahead.
        detector.Initialize(walker.GetCollisionHull(), &feeler);
        mover.SetDirection(V(1, 0));
    }
    // Runs before the members are destroyed, so the feeler leaves the pool while it still exists.
    ~Wanderer() { feelers->removeHull(&feeler); }

    // Runs one frame in a fixed order: move the body, place the feeler, clear the old contacts,
    // step, then let the detector and after it the mover read the result. A turn decided here
    // therefore changes the velocity in the next frame.
    void Frame(mw::PhysicsEngine& physics) {
        const mw::Vector3 v = walker.GetVelocity();
        // Only x is driven; y is kept so that falling and landing carry on between frames.
        walker.SetVelocity(mw::Vector3(mover.GetDirection().x * FixedPoint(2), v.y, FixedPoint()));
        walker.Update(33);
        walker.PrePhysics();
        // 14 ahead is 2 beyond the body's half width of 12. The centre is 4 below the feet, so
        // with the feet at 200 the feeler spans y 202 to 206, inside the floor, and loses contact
        // only where the floor ends.
        feelerParticle.m_CurrentPosition = walker.GetPosition() + V(mover.GetDirection().x.ToDouble() * 14, 4);
        feelerParticle.m_PreviousPosition = feelerParticle.m_CurrentPosition;
        feelerParticle.m_bMoved = true;
        detector.ClearData();
        physics.step(1);
        walker.PostPhysics();
        detector.Update(33);
        mover.Update(33);
    }
};

} // namespace

TEST_F(BehaviourTest, AWandererTurnsAtAWallAndAtALedge) {
    struct Case {
        const char* name;
        bool wall;
    };
    const Case cases[] = {{"a wall across the floor", true}, {"the floor ends", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Block floor(Pool("Wall"), 0, 200, 300, 240);
        // Stays null in the ledge case. Otherwise the wall leaves the pool at the end of the pass,
        // so it cannot stand in the next case's way.
        std::unique_ptr<Block> wall(c.wall ? new Block(Pool("Wall"), 250, 120, 270, 200) : nullptr);
        Wanderer w(pool, data.get(), Pool("Feelers"), 150, 199);
        // The largest x reached. At the wall the body's half width stops it at 250 - 12 = 238,
        // with 1 allowed as slack; at the ledge it must stay short of 300.
        double furthest = 0;
        bool turned = false;
        // 120 frames at 2 pixels cover 240, well over the 100 to the wall or the 150 to the ledge,
        // which leaves time to walk back.
        for (int i = 0; i < 120; ++i) {
            w.Frame(physics);
            furthest = std::max(furthest, w.walker.GetPosition().x.ToDouble());
            if (w.mover.GetDirection().x < FixedPoint()) turned = true;
        }
        EXPECT_TRUE(turned);
        // It stays on the floor and on its side of the wall or the edge.
        EXPECT_LT(furthest, c.wall ? 250.0 - 12 + 1 : 300.0);
        EXPECT_NEAR(200.0, w.walker.GetPosition().y.ToDouble(), 0.01);
        // Being behind its furthest point shows that it really walked back and did not merely
        // change direction.
        EXPECT_LT(w.walker.GetPosition().x.ToDouble(), furthest);
    }
}

TEST_F(BehaviourTest, AWayPointFollowerArrives) {
    Walker walker(pool, data.get());
    walker.SetGravityOff(true);
    walker.SetPosition(V(0, 0));
    mwfw::WayPointHelper mover(&walker, V(3, 3));
    mover.AddWayPoint(V(30, 0));
    mover.AddWayPoint(V(30, 30));
    mover.AddWayPoint(V(0, 30));
    int frames = 0;
    // The three legs are 30 long each, 90 in all, which takes about 30 frames at 3 a frame. The
    // limit of 200 only keeps a failing mover from looping forever.
    while (!mover.IsFinished() && frames < 200) {
        mover.Update(33);
        walker.SetPosition(walker.GetPosition() + mover.GetMoveVelocity());
        ++frames;
    }
    EXPECT_TRUE(mover.IsFinished());
    EXPECT_LT(frames, 40);
    // Arrival is judged with a tolerance, so the walker need not stand exactly on the last point.
    EXPECT_TRUE(mwfw::BasicGroundMover::TolerablyEqual(walker.GetPosition(), V(0, 30), FixedPoint(2)));
    EXPECT_EQ(mw::Vector3(), mover.GetDirection());
    // Each component is reduced to its sign: -0.25 becomes -1 and 7 becomes 1.
    EXPECT_EQ(V(-1, 1), mwfw::BasicGroundMover::ClampToDirValues(V(-0.25, 7)));
    // Halted, it waits; reset, it forgets its points.
    mover.AddWayPoint(V(50, 50));
    mover.SetHalted(true);
    mover.Update(33);
    EXPECT_EQ(mw::Vector3(), mover.GetDirection());
    mover.Reset();
    EXPECT_EQ(0u, mover.GetWayPointCount());
    // An empty list after a reset is not the same as having arrived.
    EXPECT_FALSE(mover.IsFinished());
}

TEST_F(BehaviourTest, APathMoverApproachesThenFollowsToTheEnd) {
    Walker walker(pool, data.get());
    walker.SetPosition(V(-40, 0));
    mw::Path path;
    std::istringstream in("3\n0 0 1 0 0 0\n50 0 1 0 0 50\n100 0 1 0 0 100\n0\n");
    ASSERT_TRUE(path.Initialise(in));
    // The walker starts at x -40, off the path, so the mover first has to bring it to the path's
    // start at 5 a step.
    mwfw::PathMoveHelper mover(&walker, &path, FixedPoint(5), V(0, 0));
    int frames = 0;
    while (!mover.HasReachedEnd() && frames < 100) {
        mover.Update(33);
        // The mover only works out the next position; the caller has to put the walker there.
        walker.SetPosition(mover.GetNextPosition());
        ++frames;
    }
    EXPECT_TRUE(mover.HasReachedEnd());
    EXPECT_FALSE(mover.IsApproaching());
    // The last step ends exactly on the final point and does not overshoot it.
    EXPECT_EQ(FixedPoint(100), walker.GetPosition().x);
    // Eight steps to reach the start, then along the flat path slower than the speed.
    EXPECT_GT(frames, 8 + 100 / 5);

    // A path without length: the first step is its end.
    mw::Path point;
    std::istringstream one("1 20 20 0 0 0 0 0");
    ASSERT_TRUE(point.Initialise(one));
    mwfw::PathMoveHelper still(&walker, &point, FixedPoint(5), V(0, 0));
    walker.SetPosition(V(20, 20));
    // The parameter already reads 1, the end, before the first update, but the end only has to
    // count as reached after one.
    EXPECT_EQ(FixedPoint(1), still.GetCurveParameter());
    still.Update(33);
    EXPECT_TRUE(still.HasReachedEnd());
    still.Reset();
    EXPECT_EQ(nullptr, still.GetPath());

    mwfw::FollowMoveHelper follower;
    // Nothing has been set on this follower, so the call only has to return.
    follower.Process();
}

TEST_F(BehaviourTest, AFlyerTurnsBackAtItsBoundsAndRisesFromPlatforms) {
    Walker flyer(pool, data.get());
    flyer.SetGravityOff(true);
    mwfw::SightHelper sight(&flyer, FixedPoint(30));
    mwfw::WanderFlightHelper mover(&flyer, nullptr, &sight);
    mover.SetBounds(mw::Rectangle(FixedPoint(0), FixedPoint(0), FixedPoint(200), FixedPoint(100)));
    mover.SetSpeeds(V(2, 1), V(1, 3), V(1, 4));
    mover.SetSkipChecks(true);
    struct Case {
        double x, y;
        double dirX, dirY;
    };
    // Past the right edge it turns left; above the top it turns down.
    const Case cases[] = {{250, 50, -1, 0}, {-10, 50, 1, 0}, {100, -20, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        flyer.SetPosition(V(c.x, c.y));
        // Set again for every case, so each turn follows from the position alone: x 250 is past
        // 200 and flips to -1, -10 already heads back and stays at 1, and y -20 keeps x and adds a
        // downward 1.
        mover.SetDirection(V(1, 0));
        mover.Update(33);
        EXPECT_EQ(FixedPoint(c.dirX), mover.GetDirection().x);
        EXPECT_EQ(FixedPoint(c.dirY), mover.GetDirection().y);
    }
    // This and the timer check rely on the state the last case leaves behind, a flyer heading
    // right and down, which uses the third pair of speeds. Reordering the cases would break both.
    EXPECT_EQ(V(1, 4), mover.GetMoveVelocity());
    EXPECT_TRUE(mover.GetTimer().m_bActive) << "a vertical turn restarts the timer";
}
