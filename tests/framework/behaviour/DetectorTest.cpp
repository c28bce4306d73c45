// Ladder, surface and target detectors, sight, and the animation helper and listener.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/TileAnimation.h"
#include "engine/scene/Scene.h"
#include "framework/behaviour/AnimationHelper.h"
#include "framework/behaviour/AnimationListener.h"
#include "framework/behaviour/LadderDetector.h"
#include "framework/behaviour/SightHelper.h"
#include "framework/behaviour/SurfaceDetector.h"
#include "framework/behaviour/TargetDetector.h"
#include "framework/level/Arena.h"
#include "tests/framework/behaviour/BehaviourTestKit.h"

using behaviourtest::BehaviourTest;
using behaviourtest::Block;
using behaviourtest::V;
using behaviourtest::Walker;
using mw::FixedPoint;

// Each case places a sensing hull on the ladder and steps the physics twice: first unmounted, to
// check what is found and where, then mounted, to check the end test.
TEST_F(BehaviourTest, TheLadderDetectorReportsTopFootAndMiddle) {
    struct Case {
        const char* name;
        // y grows downwards, so this is the hull's larger y. With 58 the hull spans 38 to 58 and
        // straddles the ladder's top at 50; with 245 it spans 225 to 245, just above the foot at
        // 250.
        double bottom; // of the 10 by 20 sensing hull, centred on x 110
        bool midAllowed;
        bool found;
        std::uint32_t position;
        bool atEndMounted; // once mounted there: at an end unless the hull lies 5 inside both ends
    };
    // The ladder spans y 50 to 250.
    const Case cases[] = {{"at the top", 58, false, true, mwfw::LadderDetector::eTop, true},
                          {"at the foot", 245, false, true, mwfw::LadderDetector::eFoot, false},
                          {"in the middle", 150, true, true, mwfw::LadderDetector::eMiddle, true},
                          {"in the middle, not allowed", 150, false, false, mwfw::LadderDetector::eMiddle, false}};
    Block ladder(Pool("Ladder"), 100, 50, 120, 250);
    // Hulls without owners count as one owner's and never meet.
    struct Owner : mw::RTTIBase {} owner;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mw::Particle particle;
        particle.m_CurrentPosition = particle.m_PreviousPosition = V(110, c.bottom - 10);
        particle.m_bFixed = true;
        mw::RectangleHull sensor(&particle, FixedPoint(10), FixedPoint(20), FixedPoint(), FixedPoint(), nullptr,
                                 &owner, FixedPoint(1000));
        // The pool is given the address of a local, so the hull has to be removed at the end of
        // each pass, before it goes out of scope.
        Pool("Sensors")->addHull(&sensor);
        {
            // The inner block ends the detector's life before the sensor it was initialised with
            // is taken out and destroyed.
            mwfw::LadderDetector detector;
            detector.Initialise(&sensor, Pool("Ladder"));
            detector.SetMidLadderAllowed(c.midAllowed);
            // Contacts are gathered during the step, so old findings are cleared just before it;
            // the same pair of calls is repeated once mounted.
            detector.ClearData();
            physics.step(1);
            // Touching and finding are separate answers. In the last case the hull overlaps the
            // ladder and the position still reads eMiddle, but the ladder does not count as found
            // because the middle is not allowed.
            EXPECT_TRUE(detector.IsTouched());
            EXPECT_EQ(c.found, detector.IsFound());
            EXPECT_EQ(c.position, detector.GetLadderPosition());
            // Halfway between the ladder's edges, (100 + 120) / 2 and (50 + 250) / 2, wherever the
            // sensor touches it.
            EXPECT_EQ(V(110, 150), detector.GetLadderCenter());
            detector.SetMounted(true);
            detector.ClearData();
            physics.step(1);
            EXPECT_EQ(c.atEndMounted, detector.IsAtEnd());
        }
        Pool("Sensors")->removeHull(&sensor);
    }
}

namespace {

// The least an Arena can be given as its scene: it hands out the test's context pool and has no
// views. It keeps a reference, so the pool must outlive it.
class BareScene : public mw::Scene {
public:
    explicit BareScene(mw::ContextPool& pool) : m_pool(pool) {}
    mw::ContextPool* GetContextPool() override { return &m_pool; }
    std::uint32_t GetNumViews() override { return 0; }
    mw::Window* GetView(std::uint32_t) override { return nullptr; }

private:
    mw::ContextPool& m_pool;
};

// A Walker with type info of its own, so that a detector can be told to look for fish and pass
// over plain walkers.
class Fish : public Walker {
    MW_DECLARE_RTTI
public:
    using Walker::Walker;
};
// Walker declares no type info, so the parent named here is that of PlatformerCharacter.
const mw::TypeInfo Fish::typeInfo("Fish", &mwfw::PlatformerCharacter::typeInfo);

} // namespace

// The characters are placed so that each rule has one to reject. Measured from the hunter, other
// is nearest at 1 but is no Fish, dead is at 5 without health, above is at about 31.6, near at 40
// and far at 200.
TEST_F(BehaviourTest, TheTargetDetectorPicksTheNearestVisibleTargetOfItsClasses) {
    BareScene scene(pool);
    mwfw::Arena arena(scene);
    arena.Init();
    arena.Load();
    Walker hunter(pool, data.get());
    Fish near(pool, data.get()), far(pool, data.get()), above(pool, data.get()), dead(pool, data.get());
    Walker other(pool, data.get());
    hunter.SetPosition(V(100, 100));
    near.SetPosition(V(140, 100));
    far.SetPosition(V(300, 100));
    above.SetPosition(V(110, 70));
    dead.SetPosition(V(105, 100));
    dead.SetHealth(0);
    other.SetPosition(V(101, 100));
    for (mw::Agent* a : std::vector<mw::Agent*>{&hunter, &near, &far, &above, &dead, &other}) {
        // The list holds Agent pointers, so each is cast down to reach Init; this holds because
        // all six are Walkers or derive from Walker.
        static_cast<mw::Character*>(a)->Init();
        arena.AddExternalAgent(a);
    }

    mwfw::TargetDetector byRange(hunter, FixedPoint(100), false);
    byRange.AddTargetClass(Fish::typeInfo);
    // Within 100, above at about 31.6 beats near at 40, and far is out of range.
    EXPECT_EQ(&above, byRange.GetClosestTarget());
    mwfw::TargetDetector levelOrBelow(hunter, FixedPoint(100), true);
    levelOrBelow.AddTargetClass(Fish::typeInfo);
    // The last argument, true, leaves out targets higher than the hunter. The fish at y 70 drops
    // out and the one at the hunter's own height is picked.
    EXPECT_EQ(&near, levelOrBelow.GetClosestTarget());
    mwfw::TargetDetector tooShort(hunter, FixedPoint(20), true);
    tooShort.AddTargetClass(Fish::typeInfo);
    // Only dead and other lie within 20, so a null result also shows that neither a target without
    // health nor one of another class is accepted.
    EXPECT_EQ(nullptr, tooShort.GetClosestTarget());
    tooShort.SetFixedTarget(&far);
    tooShort.EnableTargetFixed(true);
    // A fixed target is returned without regard to range: far is 200 away and this detector
    // reaches 20.
    EXPECT_EQ(&far, tooShort.GetTarget());

    // By sight: a wall between the hunter and the near fish hides it.
    Block wall(Pool("Wall"), 118, 0, 122, 200);
    // A reach of 500 covers every fish, so only the wall can hide one. Its pool has to be added
    // before the sight takes walls into account.
    mwfw::SightHelper sight(&hunter, FixedPoint(500));
    sight.addToIntersectableVector(Pool("Wall"));
    mwfw::TargetDetector bySight(hunter, &sight, true);
    bySight.AddTargetClass(Fish::typeInfo);
    // Both near at 140 and far at 300 are behind the wall, above is too high and dead has no
    // health, so nothing is left.
    EXPECT_EQ(nullptr, bySight.GetClosestTarget());
    // At x 112 the fish stands on the hunter's side of the wall's left face at 118. No frame runs
    // here, so PrePhysics is called by hand after the move.
    near.SetPosition(V(112, 100));
    near.PrePhysics();
    EXPECT_EQ(&near, bySight.GetClosestTarget());
    EXPECT_EQ(nullptr, sight.GetTarget()) << "the sight's own target is put back";

    // The characters are declared after the arena and so destroyed before it. Taking them out
    // first keeps it from holding pointers to dead agents.
    arena.RemoveAllAgents();
}

TEST_F(BehaviourTest, SightByRegionLooksFurtherAhead) {
    Walker viewer(pool, data.get()), target(pool, data.get());
    viewer.Init();
    viewer.SetPosition(V(100, 100));
    mwfw::SightHelper sight(&viewer);
    sight.SetTarget(&target);
    // A target alone is not enough: until a mode is set the answer is false.
    EXPECT_FALSE(sight.CanSee()) << "no mode";
    sight.SetMode(mwfw::SightHelper::eRegion);
    // 50 ahead and 10 behind. For a viewer at x 100 facing right, the 12 added on each side gives
    // a range of 78 to 162, both ends included. Up and down nothing is added, so y 150 is seen and
    // 151 is not.
    sight.SetReaches(50, 10);
    struct Case {
        double x, y;
        bool seen;
    };
    // Hull 24 wide: 12 added to the reach across; the front reach up and down.
    const Case cases[] = {{162, 100, true}, {163, 100, false}, {78, 100, true},  {77, 100, false},
                          {120, 150, true}, {120, 151, false}};
    for (const Case& c : cases) {
        target.SetPosition(V(c.x, c.y));
        EXPECT_EQ(c.seen, sight.CanSee()) << c.x << ", " << c.y;
    }
    // Turning swaps the reaches: the front now ends at 100 - 62 = 38, so x 40 is seen, where
    // facing right the limit was 78.
    viewer.SetDirection(mwfw::Facing::eLeft);
    target.SetPosition(V(40, 100));
    EXPECT_TRUE(sight.CanSee());
}

TEST_F(BehaviourTest, TheSurfaceDetectorRecordsTheSidesHit) {
    Walker walker(pool, data.get());
    // The feet start 10 above the floor's top at 200, so the walker has to fall and land within
    // the ten frames.
    walker.SetPosition(V(100, 190));
    walker.Init();
    Block floor(Pool("Wall"), 0, 200, 300, 240);
    mwfw::SurfaceDetector detector(walker.GetCollisionHull(), nullptr);
    for (int i = 0; i < 10; ++i) {
        walker.Update(33);
        walker.PrePhysics();
        // Cleared before each step, so the checks after the loop describe the tenth step alone,
        // when the walker is resting. Clearing also sets the edge flag back to true.
        detector.ClearData();
        EXPECT_TRUE(detector.m_bEdgeFree);
        physics.step(1);
        walker.PostPhysics();
    }
    // With y growing downwards, the floor under the feet shows up as a positive y normal; a
    // ceiling or a wall would set one of the other flags.
    EXPECT_TRUE(detector.m_bHitNormalYPositive);
    EXPECT_FALSE(detector.m_bHitNormalYNegative);
    EXPECT_FALSE(detector.m_bHitNormalXNegative || detector.m_bHitNormalXPositive);
}

TEST_F(BehaviourTest, AnimationHelperAndListener) {
    Walker walker(pool, data.get());
    mwfw::AnimationHelper helper(&walker);
    // The walker is at rest, and the second argument comes back unscaled instead of 0 / 4 * 2 = 0.
    EXPECT_EQ(FixedPoint(2), helper.CalculateAnimSpeed(FixedPoint(4), FixedPoint(2), FixedPoint()));
    walker.SetVelocity(V(-8, 0));
    // The size of the velocity counts, not its sign: 8 / 4 * 1 = 2.
    EXPECT_EQ(FixedPoint(2), helper.CalculateAnimSpeed(FixedPoint(4), FixedPoint(1), FixedPoint()));
    // A first argument of zero cannot be divided by, so the second is returned as it is.
    EXPECT_EQ(FixedPoint(3), helper.CalculateAnimSpeed(FixedPoint(0), FixedPoint(3), FixedPoint()));
    EXPECT_EQ(FixedPoint(0), helper.CalculateAnimSpeed(FixedPoint(4), FixedPoint(0), FixedPoint()));
    // An animation that has no speed of its own gets 1.
    EXPECT_EQ(FixedPoint(1), helper.GetAnimationFrameSpeed(7));
    helper.AddAnimationFrameSpeed(7, FixedPoint(3));
    EXPECT_EQ(FixedPoint(3), helper.GetAnimationFrameSpeed(7));
    walker.GetTileAnimation()->SetPlaybackSpeed(FixedPoint(2));
    helper.RestoreDefaultAnimSpeed();
    EXPECT_EQ(FixedPoint(1), walker.GetTileAnimation()->GetPlaybackSpeed());

    // A callback series registered twice is delivered once a frame.
    testsupport::TileAnimSpec spec;
    spec.Sequence("Wave")
        .Frame(testsupport::TileAnimImage::Solid(8, 8, 0xFFFFFFFFu))
        .Frame(testsupport::TileAnimImage::Solid(8, 8, 0xFFFFFFFFu))
        .Callback("Splash", {4, 6});
    const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
    mw::TileAnimData waveData("Wave", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
                              static_cast<std::uint32_t>(f.tex.size()), false, false);
    std::unique_ptr<mw::TileAnimation> wave(waveData.CreateCellAnimation());
    wave->Play(mw::HashString("Wave"));
    mwfw::AnimationListener listener(wave.get());
    std::vector<std::uint32_t> heard;
    listener.AddListener([&](mw::TileAnimation*, std::uint32_t, std::uint32_t v) { heard.push_back(v); });
    listener.AddListener([&](mw::TileAnimation*, std::uint32_t, std::uint32_t v) { heard.push_back(v * 10); });
    listener.AddCallbackType(mw::HashString("Splash"));
    listener.AddCallbackType(mw::HashString("Splash"));
    // The first update delivers the value of the first frame, 4 and 40. The second adds nothing,
    // since the animation has not moved on.
    listener.Update();
    listener.Update();
    wave->Update(100);
    // Registrations are counted: one of the two is left after this, so the second frame's 6 and 60
    // are still delivered. The later calls remove the other and then one more than was added,
    // which must do no harm.
    listener.RemoveCallbackType(mw::HashString("Splash"));
    listener.Update();
    listener.RemoveCallbackType(mw::HashString("Splash"));
    listener.RemoveCallbackType(mw::HashString("Splash"));
    EXPECT_EQ((std::vector<std::uint32_t>{4, 40, 6, 60}), heard);
    // The callbacks refer to heard, which is declared after the listener and so destroyed before
    // it; they are dropped while it still exists.
    listener.RemoveAllListeners();
}

// Listeners that register more listeners or more callback series while they are told:
// nothing walked is moved under the walk, a listener added is told from the next
// delivery on, and a series added is looked at in the same update.
TEST_F(BehaviourTest, AnimationListenersMayRegisterMoreWhileTheyAreTold) {
    testsupport::TileAnimSpec spec;
    spec.Sequence("Wave")
        .Frame(testsupport::TileAnimImage::Solid(8, 8, 0xFFFFFFFFu))
        .Callback("Splash", {4})
        .Callback("Drip", {7})
        .Callback("Foam", {9});
    const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
    mw::TileAnimData waveData("Wave", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
                              static_cast<std::uint32_t>(f.tex.size()), false, false);
    std::unique_ptr<mw::TileAnimation> wave(waveData.CreateCellAnimation());
    wave->Play(mw::HashString("Wave"));
    mwfw::AnimationListener listener(wave.get());
    std::vector<std::string> heard;
    // Without this flag every delivery would register yet another listener and another series.
    bool registered = false;
    // Each vector is full when the first listener adds to it, so adding moves it.
    listener.AddListener([&](mw::TileAnimation*, std::uint32_t, std::uint32_t v) {
        heard.push_back("first " + std::to_string(v));
        if (registered) return;
        registered = true;
        listener.AddListener([&](mw::TileAnimation*, std::uint32_t, std::uint32_t w) {
            heard.push_back("added " + std::to_string(w));
        });
        listener.AddCallbackType(mw::HashString("Foam"));
    });
    listener.AddListener([&](mw::TileAnimation*, std::uint32_t, std::uint32_t v) {
        heard.push_back("second " + std::to_string(v));
    });
    // Series are delivered in the order they were registered: Splash, Drip, then Foam, which joins
    // during the first delivery.
    listener.AddCallbackType(mw::HashString("Splash"));
    listener.AddCallbackType(mw::HashString("Drip"));
    listener.Update();
    // The added listener misses 4, the delivery it was registered in, and hears 7 and 9. Foam's 9
    // arrives although only one update was run.
    EXPECT_EQ((std::vector<std::string>{"first 4", "second 4", "first 7", "second 7", "added 7", "first 9",
                                        "second 9", "added 9"}),
              heard);
}
