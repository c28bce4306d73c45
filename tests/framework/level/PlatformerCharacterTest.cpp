// The platformer character on a real physics engine: gravity, landing, callbacks and
// states, facing, damage and the pass-through veto.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/Particle.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/physics/hulls/RectangleHull.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "framework/level/PlatformerCharacter.h"
#include "framework/level/PlatformerCharacterState.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TileAnimWriter.h"

using mw::FixedPoint;
using mw::Vector3;
using mwfw::PlatformerCharacter;

namespace {

// Drives a platformer character through real physics and tile animation, and compares positions,
// flags and an event log with worked-out values. The fixture owns the engines, collision pools,
// animation data and log, and a Hero reaches them through the context pool it is built with. Hero
// and its two recording states append to the same log, so one comparison checks both which events
// came and in which order. Physics tests advance by Frame, while tests of callbacks, damage and
// facing call the character directly, so that no physics step disturbs what they measure.
typedef std::vector<std::string> Log;

Vector3 V(double x, double y, double z = 0) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint(z)); }

// kWalk is both a state id and the sequence passed to Play; kJump is just a state id here, as the
// spec has no sequence of that name.
const std::uint32_t kWalk = mw::HashConst("Walk");
const std::uint32_t kJump = mw::HashConst("Jump");

// 32 by 32 frames, "Collision" 4..28 x 0..32 and "Feet" (16, 32) on every frame. "Walk"
// has two frames whose first carries a sound callback 5 and a state marker 9 and whose
// second a marker 10; "Head" has a head point.
testsupport::TileAnimSpec CharacterSpec() {
    // The sequence is edited through a reference into spec, so the chained calls fill the very
    // object that is returned.
    testsupport::TileAnimSpec spec;
    auto& walk = spec.Sequence("Walk");
    // A callback list has one value per frame: {5, 0} puts 5 on the first frame and 0 on the
    // second, and 0 is not delivered, so no "sound0" shows up in the expected logs. The collision
    // rectangle is 24 wide and 32 high with the feet at the middle of its bottom edge, which puts
    // the hull's centre 16 above the feet.
    walk.Frame(testsupport::TileAnimImage::Solid(32, 32, 0xFF0000FFu))
        .Frame(testsupport::TileAnimImage::Solid(32, 32, 0x00FF00FFu))
        .RectOnAllFrames("Collision", {4, 0, 28, 32})
        .PointOnAllFrames("Feet", {16, 32})
        .PointOnAllFrames("Head", {20, 2})
        .Callback(testsupport::TileAnimName::Hash(PlatformerCharacter::kSoundCallbackSeries), {5, 0})
        .Callback(testsupport::TileAnimName::Hash(PlatformerCharacter::kStateMarkerSeries), {9, 10});
    return spec;
}

// Turns each hook into one line of text, the state's name and the event, such as "walk.marker9".
// The log is held by reference and must outlive the state.
class RecordingState : public mwfw::PlatformerCharacterState {
public:
    RecordingState(PlatformerCharacter& owner, std::uint32_t id, const std::string& name, Log& log)
        : mwfw::PlatformerCharacterState(owner, id), m_name(name), m_log(log) {}
    void OnEnter() override { m_log.push_back(m_name + ".enter"); }
    void OnExit() override { m_log.push_back(m_name + ".exit"); }
    void OnUpdate(std::uint32_t) override { m_log.push_back(m_name + ".update"); }
    void OnAnimEnd() override { m_log.push_back(m_name + ".animEnd"); }
    void OnStateMarker(std::uint32_t v) override { m_log.push_back(m_name + ".marker" + std::to_string(v)); }
    void OnSoundCallback(std::uint32_t v) override { m_log.push_back(m_name + ".sound" + std::to_string(v)); }

private:
    std::string m_name;
    Log& m_log;
};

// A character with two states, whose hull joins the "Bodies" pool while it is attached.
class Hero : public PlatformerCharacter {
public:
    // The states are members, so the addresses given to the state machine stay valid for as long
    // as the hero lives.
    Hero(mw::ContextPool& pool, mw::TileAnimData* data, Log& log, bool withStates = true)
        : PlatformerCharacter(pool, data),
          m_log(log),
          m_walk(*this, kWalk, "walk", log),
          m_jump(*this, kJump, "jump", log),
          m_bWithStates(withStates) {}
    // Disabling has to happen in this destructor: once it has finished, virtual calls no longer
    // reach Hero::DisableImpl, and the hull would stay in the pool after its memory is gone.
    ~Hero() override { Enable(false); }

    // With withStates false the machine stays empty, so the start state asked for in
    // InitStateMachine does not exist and the hero has no current state.
    void SetStateMachineStates() override {
        if (!m_bWithStates) return;
        m_StateMachine.AddState(&m_walk);
        m_StateMachine.AddState(&m_jump);
    }
    void InitStateMachine() override { m_StateMachine.InitStateMachine(kWalk); }
    // The base builds a fully elastic hull; a character that lands must not bounce.
    void InitializePhysics() override {
        // The base call comes first because it builds the hull; an elasticity set earlier would be
        // overwritten.
        PlatformerCharacter::InitializePhysics();
        m_CollisionHull.m_Elasticity = FixedPoint(0);
    }
    void EnableImpl() override {
        PlatformerCharacter::EnableImpl();
        if (mw::CollisionPool* pool = Bodies()) pool->addHull(&m_CollisionHull);
    }
    // Undoes EnableImpl in reverse order: the hull leaves the pool before the base detaches.
    // Without a "Bodies" pool both skip the hull.
    void DisableImpl() override {
        if (mw::CollisionPool* pool = Bodies()) pool->removeHull(&m_CollisionHull);
        PlatformerCharacter::DisableImpl();
    }
    void OnCollision(const mw::CollisionInfo&) override { ++collisions; }
    // Logged before the base runs, so the entry is there even when the base changes nothing.
    void Die(mw::RTTIBase* source) override {
        m_log.push_back("die");
        PlatformerCharacter::Die(source);
    }
    int collisions = 0;

private:
    mw::CollisionPool* Bodies() const {
        return m_Pool.m_pPhysicsContext->m_pCollisionPoolMap->GetPool(mw::HashString("Bodies"));
    }
    Log& m_log;
    RecordingState m_walk;
    RecordingState m_jump;
    bool m_bWithStates;
};

// A fixed level rectangle.
struct Block {
    // The hull points to the particle beside it and the pool points to the hull, so a Block has to
    // stay where it was built.
    mw::Particle particle;
    mw::RectangleHull hull;
    mw::CollisionPool* pool;
    // x and y give the centre: y 310 with height 20 spans 300 to 320. The pool must exist, as it
    // is used without a null check.
    Block(mw::CollisionPool* into, double x, double y, double w, double h) : pool(into) {
        // Equal current and previous positions mean the block starts without any movement between
        // steps.
        particle.m_CurrentPosition = particle.m_PreviousPosition = V(x, y);
        particle.m_bFixed = true;
        hull.Initialize(&particle, FixedPoint(w), FixedPoint(h), FixedPoint(0), FixedPoint(1), nullptr, nullptr,
                        FixedPoint(256));
        pool->addHull(&hull);
    }
    ~Block() { pool->removeHull(&hull); }
};

class PlatformerTest : public ::testing::Test {
protected:
    // One GL context serves the whole suite, so it outlives the animation data, which each test
    // creates and releases.
    static void SetUpTestSuite() { s_pGL = new testsupport::HeadlessGL(64, 64); }
    static void TearDownTestSuite() {
        delete s_pGL;
        s_pGL = nullptr;
    }
    void SetUp() override {
        // The contexts must be in place before a Hero is built, since it looks up its collision
        // pool through them.
        pool.m_pWorldAnimationContext = &animContext;
        pool.m_pPhysicsContext = &physicsContext;
        pools.AddDefinition("Wall", 0xFFFFFFFFu, false);
        pools.AddDefinition("passthroughPlatform", 0xFFFFFFFFu, false);
        pools.AddDefinition("Bodies", 0xFF0000FFu, false);
        // Notifying as well as resolving is what makes Hero::OnCollision run and its counter rise.
        pools.SetInteraction(mw::HashString("Bodies"), mw::HashString("Wall"), mw::InteractionType::eResolveAndNotify);
        pools.SetInteraction(mw::HashString("Bodies"), mw::HashString("passthroughPlatform"),
                             mw::InteractionType::eResolveAndNotify);
        const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(CharacterSpec());
        data.reset(new mw::TileAnimData("Hero", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()),
                                        f.tex.data(), static_cast<std::uint32_t>(f.tex.size()), false, false));
    }
    void TearDown() override {
        // Heroes and blocks are locals of the test body, so they have left their pools before the
        // pools are destroyed here.
        data.reset();
        pools.Destroy();
    }
    mw::CollisionPool* Pool(const char* name) { return pools.GetPool(mw::HashString(name)); }
    // One frame as the side-scroller runs it.
    void Frame(PlatformerCharacter& c) {
        // Update comes first because it puts gravity into the particle's force accumulator, which
        // the physics step then uses.
        c.Update(33);
        c.PrePhysics();
        physics.step(1);
        c.PostPhysics();
    }

    static testsupport::HeadlessGL* s_pGL;
    mw::AnimationEngine animations;
    // Order matters from here on: the pool map refers to the engine, and the two contexts take
    // addresses of members declared above them.
    mw::PhysicsEngine physics{FixedPoint(1), 825};
    mw::CollisionPoolMap pools{physics};
    mw::AnimationContext animContext{&animations, nullptr};
    mw::PhysicsContext physicsContext{&physics, &pools};
    mw::ContextPool pool;
    std::unique_ptr<mw::TileAnimData> data;
    Log log;
};

testsupport::HeadlessGL* PlatformerTest::s_pGL = nullptr;

} // namespace

TEST_F(PlatformerTest, FallsOntoAWallAndRestsThere) {
    Block wall(Pool("Wall"), 100, 310, 400, 20); // top at y 300
    Hero hero(pool, data.get(), log);
    hero.SetPosition(V(100, 150));
    hero.Init();
    int frames = 0;
    // The frame limit makes a hero that misses the wall fail the assertion below instead of
    // looping forever.
    while (hero.GetPosition().y < FixedPoint(299) && frames < 200) {
        Frame(hero);
        ++frames;
    }
    ASSERT_LT(frames, 200) << "never reached the wall";
    // Gives the landing time to settle before the rest position is taken as the reference.
    for (int i = 0; i < 30; ++i) Frame(hero);
    const Vector3 rest = hero.GetPosition();
    // Allows an error of two 65536ths of a pixel.
    EXPECT_NEAR(300.0, rest.y.ToDouble(), 2.0 / 65536);
    EXPECT_EQ(FixedPoint(100), rest.x);
    EXPECT_GT(hero.collisions, 0);
    for (int i = 0; i < 600; ++i) {
        Frame(hero);
        // Compared exactly, so even the smallest drift or jitter in 600 frames fails.
        ASSERT_EQ(rest, hero.GetPosition()) << "step " << i;
        // The hull follows the collision rectangle: centred 16 above the feet.
        ASSERT_EQ(rest - V(0, 16), hero.GetCollisionHull()->getPosition());
    }
}

TEST_F(PlatformerTest, SoundCallbackBeforeStateMarkerEachDeliveredOnce) {
    Hero hero(pool, data.get(), log);
    hero.Init();
    hero.GetTileAnimation()->Play(kWalk);
    hero.Update(33);
    // Same frame as before, so this update adds just "walk.update" and neither callback again.
    hero.Update(33);
    hero.GetTileAnimation()->Update(100); // to the last frame
    hero.Update(33);
    hero.GetTileAnimation()->Update(100); // ends
    hero.Update(33);
    // Switching starts no animation. The ended one is still in place, so the new state gets its
    // own animEnd on its first update.
    hero.SwitchToState(kJump);
    hero.Update(33);
    // By update, the entries fall into groups of 4, 1, 2, 2 and 4; the last group starts with the
    // exit from walk.
    EXPECT_EQ((Log{"walk.enter", "walk.update", "walk.sound5", "walk.marker9", "walk.update", "walk.update",
                   "walk.marker10", "walk.update", "walk.animEnd", "walk.exit", "jump.enter", "jump.update",
                   "jump.animEnd"}),
              log);
}

TEST_F(PlatformerTest, WithoutACurrentStateCallbacksAndEndsAreDropped) {
    Hero hero(pool, data.get(), log, false);
    hero.Init();
    hero.GetTileAnimation()->Play(kWalk);
    hero.Update(33);
    // Names a state that was never added, so there is still no current state afterwards.
    hero.SwitchToState(kJump);
    hero.GetTileAnimation()->Update(100);
    hero.GetTileAnimation()->Update(100);
    hero.Update(33);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(0u, hero.GetTileAnimation()->GetCallback(PlatformerCharacter::kSoundCallbackSeries));
}

TEST_F(PlatformerTest, DirectionMirrorsTheSpriteOnlyOnAChange) {
    struct Case {
        std::uint32_t dir;
        bool flipOnFacing;
        mwfw::Facing::eFacing facing;
        bool mirrored;
    };
    // Direction 1 means right, while 0 and 2 both mean left. In the last case the facing changes
    // but the sprite stays unmirrored because flipping is off.
    const Case cases[] = {{1, true, mwfw::Facing::eRight, false},
                          {0, true, mwfw::Facing::eLeft, true},
                          {2, true, mwfw::Facing::eLeft, true},
                          {0, false, mwfw::Facing::eLeft, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        Hero hero(pool, data.get(), log);
        hero.SetFlipOnFacing(c.flipOnFacing);
        EXPECT_TRUE(hero.HandleAction(PlatformerCharacter::kKeyDir, c.dir));
        EXPECT_EQ(c.facing, hero.GetFacing());
        EXPECT_EQ(c.mirrored, hero.GetTileAnimation()->GetHFlip());
    }
    // The same facing again does not touch the sprite.
    Hero hero(pool, data.get(), log);
    hero.SetDirection(mwfw::Facing::eLeft);
    // The flip is cleared by hand as a probe: if the repeated call below touched the sprite, the
    // flag would be true again.
    hero.GetTileAnimation()->SetHFlip(false);
    hero.SetDirection(mwfw::Facing::eLeft);
    EXPECT_FALSE(hero.GetTileAnimation()->GetHFlip());
    // A guard value of 3 counts as on, so the flag is not limited to 1.
    EXPECT_TRUE(hero.HandleAction(PlatformerCharacter::kKeyGuard, 3));
    EXPECT_TRUE(hero.IsArenaGuard());
    EXPECT_TRUE(hero.HandleAction(mw::Agent::kKeyIndex, 2));
    // False tells the caller that the key was not recognised.
    EXPECT_FALSE(hero.HandleAction(mw::HashString("colour"), 2));
}

TEST_F(PlatformerTest, DamageCountsEachHitOnceFlashesAndDiesAtZero) {
    Hero hero(pool, data.get(), log);
    hero.SetArenaGuard(true);
    // The last argument identifies the hit. Health falls from 10 to 6, and the repeat with id 1
    // below is refused; id 2 then takes 20 from 6, which stops at 0 rather than -14.
    EXPECT_TRUE(hero.TakeDamage(4, nullptr, 1));
    EXPECT_EQ(6, hero.GetHealth());
    hero.GetTileAnimation()->Update(0);
    // 0x3333 is 13107 of 65536, about 0.2, so the flash dims this colour component.
    EXPECT_EQ(FixedPoint::FromRaw(0x3333), hero.GetTileAnimation()->GetModulationColor().y);
    EXPECT_FALSE(hero.TakeDamage(4, nullptr, 1));
    EXPECT_EQ(6, hero.GetHealth());
    EXPECT_TRUE(hero.TakeDamage(20, nullptr, 2));
    EXPECT_EQ(0, hero.GetHealth());
    EXPECT_EQ((Log{"die"}), log);
    // Without an extra id dying changes nothing; with one the guard ends.
    EXPECT_TRUE(hero.IsArenaGuard());
    hero.HandleAction(mw::Entity::kKeyExtraId, 4);
    hero.Die(nullptr);
    EXPECT_FALSE(hero.IsArenaGuard());
}

TEST_F(PlatformerTest, GravityAndHeadPosition) {
    Hero hero(pool, data.get(), log);
    hero.SetPosition(V(100, 200));
    hero.Init();
    hero.Update(33);
    // No physics step runs in this test, so the force stays readable: 0xCCCC is 52428 of 65536,
    // just under 0.8, and positive is down.
    EXPECT_EQ(FixedPoint::FromRaw(0xCCCC), hero.GetParticle().m_ForceAccumulator.y);
    // Cleared by hand, since otherwise the old force would hide whether the next update added one.
    hero.GetParticle().m_ForceAccumulator = Vector3();
    hero.SetGravityOff(true);
    hero.Update(33);
    EXPECT_EQ(Vector3(), hero.GetParticle().m_ForceAccumulator);

    // No head point: from the hull, half its width ahead, 8 above its top.
    hero.SetDirection(mwfw::Facing::eLeft);
    hero.Update(33);
    // x is 100 - 12 = 88, half of the 24-pixel hull to the left. y goes from the feet at 200 to
    // the centre at 184, the top at 168 and then 8 more to 160.
    EXPECT_EQ(mw::Vector2(FixedPoint(88), FixedPoint(200 - 16 - 8 - 16)), hero.GetHeadPosition());
    hero.SetDirection(mwfw::Facing::eRight);
    hero.SetHeadPointKey(mw::HashString("Head"));
    hero.Update(33);
    // The head point (20, 2) lies 4 right of and 30 above the feet point (16, 32), giving 100 + 4
    // and 200 - 30.
    EXPECT_EQ(mw::Vector2(FixedPoint(104), FixedPoint(170)), hero.GetHeadPosition());
}

TEST_F(PlatformerTest, PassThroughPlatformsStopFallsAndLetRisesThrough) {
    struct Case {
        const char* name;
        const char* pool;
        double startY;   // feet
        double velocity; // per step, down positive
        bool gravity;
        bool passes;
    };
    const Case cases[] = {{"falling onto a pass-through platform", "passthroughPlatform", 150, 0, true, false},
                          {"rising into a pass-through platform", "passthroughPlatform", 360, -6, false, true},
                          {"rising into a wall", "Wall", 360, -6, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Platform and hero are rebuilt for each case and leave their pools at its end, so no case
        // meets the hulls of another.
        Block platform(Pool(c.pool), 100, 305, 200, 10); // 300..310
        Hero hero(pool, data.get(), log);
        hero.SetPosition(V(100, c.startY));
        hero.Init();
        // The handler is installed for the wall too, which shows that it does not let a rising
        // hero through there.
        hero.GetCollisionHull()->SetResolveHandler(hero.GetPassthroughHandler());
        hero.SetGravityOff(!c.gravity);
        hero.SetVelocity(V(0, c.velocity));
        // At 6 pixels a step, rising from 360 to above 300 takes little more than 10 steps, so 60
        // leave ample room.
        for (int i = 0; i < 60; ++i) Frame(hero);
        const double feet = hero.GetPosition().y.ToDouble();
        SCOPED_TRACE(feet);
        if (c.passes) {
            EXPECT_LT(feet, 300.0);
        } else if (c.gravity) {
            EXPECT_NEAR(300.0, feet, 0.01);
        } else {
            // The head stops at the wall's underside at 310, which keeps the feet, 32 lower, at
            // 342 or below on the screen.
            EXPECT_GE(feet, 310.0 + 32.0 - 0.01);
        }
    }
}

TEST_F(PlatformerTest, OtherPoolsAreAlwaysLetThrough) {
    Hero hero(pool, data.get(), log);
    mw::Particle p;
    mw::RectangleHull other(&p, FixedPoint(10), FixedPoint(10), FixedPoint(0), FixedPoint(0), nullptr, nullptr,
                            FixedPoint(1));
    // The collision is put together by hand, so the handler is tested without a physics step.
    mw::CollisionInfo info(*hero.GetCollisionHull(), true, mw::InteractionType::eResolve);
    info.m_pOther = &other;
    info.m_pOtherPool = Pool("Wall");
    // True lets the collision go ahead rather than letting the body pass, in line with the wall
    // case above, where the hero is stopped.
    EXPECT_TRUE(hero.OnPassthroughCollision(info));
    EXPECT_EQ(mw::HashString("PlatformerCharacter"), PlatformerCharacter::typeInfo.id);
    EXPECT_EQ(&mw::Character::typeInfo, PlatformerCharacter::typeInfo.parent);
}
