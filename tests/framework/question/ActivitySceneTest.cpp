/*
 * Runs an activity scene frame by frame and checks which of its hooks are called, what is drawn
 * and when its parts are updated. A probe subclass turns each input or physics hook into a short
 * string. A test sets up input through the kit, pumps a frame, then drains the strings and
 * compares them in order. The kit must be started first, because the scene comes from the factory
 * given to it. Physics tests add hulls to named pools, while drawing and cheat tests build their
 * own kit because its options are passed in at construction.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/agent/Agent.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/input/Buttons.h"
#include "engine/agent/Character.h"
#include "engine/physics/CollisionInfo.h"
#include "engine/physics/CollisionPool.h"
#include "engine/physics/CollisionPoolMap.h"
#include "engine/physics/InteractionType.h"
#include "engine/physics/Particle.h"
#include "engine/physics/RectangleHull.h"
#include "engine/scene/Scene.h"
#include "engine/screen/WindowManager.h"
#include "framework/question/ActivityScene.h"
#include "framework/scene/SceneManager.h"
#include "platform/kernel/ManualClock.h"
#include "tests/support/ActivityKit.h"

namespace {

using mwfw::ActivityScene;
using mwfw::ExitReason;
using testsupport::ActivityKit;
using testsupport::Rgba;

// One digit per direction in the order left, right, up, down, so up alone reads "0010". The first
// operand is made a std::string because two string literals cannot be joined with +.
std::string Flags(bool a, bool b, bool c, bool d) {
    return std::string(a ? "1" : "0") + (b ? "1" : "0") + (c ? "1" : "0") + (d ? "1" : "0");
}

std::string At(const mw::Vector2& p) {
    std::ostringstream out;
    out << "(" << p.x.ToInt() << "," << p.y.ToInt() << ")";
    return out.str();
}

// Writes down every operation the dispatch calls, and what HandleInput answered.
class ProbeActivity : public ActivityScene {
public:
    ProbeActivity() : ActivityScene(false) {}

    // The base class does the dispatching and reaches the overrides below through virtual calls.
    // Only its answer is kept here, so a test can tell whether the frame's input was taken.
    bool HandleInput(mwfw::ActivityView& view) override {
        lastAnswer = ActivityScene::HandleInput(view);
        return lastAnswer;
    }
    // These hooks do not call the base class, so what they record takes the place of the scene's
    // own reaction.
    void PressedA() override { calls.push_back("A"); }
    void PressedB() override { calls.push_back("B"); }
    void PressedLeftShoulder() override { calls.push_back("L"); }
    void PressedRightShoulder() override { calls.push_back("R"); }
    // A new press and a held direction get different prefixes, because both carry the same four
    // flags.
    void PressedDpad(bool l, bool r, bool u, bool d) override { calls.push_back("Dpad" + Flags(l, r, u, d)); }
    void HeldDpad(bool l, bool r, bool u, bool d) override { calls.push_back("Held" + Flags(l, r, u, d)); }
    void StylusDown(const mw::Vector2& p) override { calls.push_back("Down" + At(p)); }
    void StylusHeld(const mw::Vector2& p) override { calls.push_back("Hold" + At(p)); }
    void StylusUp(const mw::Vector2& p) override { calls.push_back("Up" + At(p)); }
    void PressedHint() override { calls.push_back("Hint"); }
    void PressedPause() override { calls.push_back("Pause"); }
    void PressedMenu() override { calls.push_back("Menu"); }
    void PrePhysics() override { calls.push_back("Pre"); }
    void PostPhysics() override { calls.push_back("Post"); }

    // Swapping leaves the list empty, so each check sees just the calls made since the one before
    // it.
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(calls);
        return taken;
    }

    std::vector<std::string> calls;
    bool lastAnswer = false;
};

typedef std::vector<std::string> Calls;

class ActivitySceneTest : public ::testing::Test {
protected:

    // Two frames run before the list is cleared, so that calls made while starting do not show up
    // in a test's first comparison. The reference is to the scene running in the kit and is good
    // only while that scene lives.
    ProbeActivity& Start() {
        m_kit.Start(13, [](bool) { return new ProbeActivity; });
        m_kit.Pump(2);
        ProbeActivity* scene = m_kit.SceneAs<ProbeActivity>();
        scene->calls.clear();
        return *scene;
    }

    // One frame with these buttons down (and then up).
    void Tap(std::uint32_t buttons) {
        m_kit.Kit().TapButtons(buttons);
        m_kit.Pump();
    }

    ActivityKit m_kit;
};

TEST_F(ActivitySceneTest, ButtonsDispatchInTheirFixedOrderBeforeTheDpad) {
    ProbeActivity& scene = Start();
    // The buttons are combined in another order than the expected list, so the order seen must
    // come from the dispatch itself. BUTTON_HOME arrives as "Menu", and the D-pad comes last.
    Tap(mw::BUTTON_RIGHT_SHOULDER | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_PAUSE | mw::BUTTON_HOME | mw::BUTTON_HINT |
        mw::BUTTON_B | mw::BUTTON_A | mw::BUTTON_DPAD_UP);
    EXPECT_EQ((Calls{"A", "B", "Hint", "Menu", "Pause", "L", "R", "Dpad0010"}), scene.Take());
    EXPECT_TRUE(scene.lastAnswer);
}

TEST_F(ActivitySceneTest, DpadPressedOnceThenHeldWhileDown) {
    ProbeActivity& scene = Start();
    // Opposite directions are not cancelled against each other: left and right together give 1100.
    m_kit.Kit().PressButtons(mw::BUTTON_DPAD_LEFT | mw::BUTTON_DPAD_RIGHT);
    m_kit.Pump();
    EXPECT_EQ((Calls{"Dpad1100"}), scene.Take());
    m_kit.Pump();
    EXPECT_EQ((Calls{"Held1100"}), scene.Take());
    // Letting go of one direction while another stays down is no new press, so the change from
    // 1100 to 0100 is reported as held.
    m_kit.Kit().ReleaseButtons(mw::BUTTON_DPAD_LEFT);
    m_kit.Pump();
    EXPECT_EQ((Calls{"Held0100"}), scene.Take());
}

TEST_F(ActivitySceneTest, TouchGivesDownAndHeldThenUpAtTheirPositions) {
    ProbeActivity& scene = Start();
    m_kit.Kit().Touch(100, 50);
    m_kit.Pump();
    // The frame in which the touch lands reports both the press and a hold; later frames report
    // the hold alone.
    EXPECT_EQ((Calls{"Down(100,50)", "Hold(100,50)"}), scene.Take());
    m_kit.Kit().Input().Move(110, 60);
    m_kit.Pump();
    EXPECT_EQ((Calls{"Hold(110,60)"}), scene.Take());
    // Lift is given no position, so Up has to report the last one known, (110,60), and that frame
    // has no hold.
    m_kit.Kit().Lift();
    m_kit.Pump();
    EXPECT_EQ((Calls{"Up(110,60)"}), scene.Take());
}

TEST_F(ActivitySceneTest, PausedOrLockedSceneDispatchesNothingAndLetsTheInputThrough) {
    ProbeActivity& scene = Start();
    const std::uint32_t all = mw::BUTTON_A | mw::BUTTON_B | mw::BUTTON_HINT | mw::BUTTON_DPAD_LEFT;
    scene.Pause();
    Tap(all);
    EXPECT_TRUE(scene.Take().empty());
    // A false answer means that the scene left the input to others.
    EXPECT_FALSE(scene.lastAnswer);
    scene.Resume();
    scene.LockInput();
    Tap(all);
    m_kit.Kit().Tap(10, 10);
    // Two frames follow the stylus tap, so neither its start nor its end may be recorded.
    m_kit.Pump(2);
    EXPECT_TRUE(scene.Take().empty());
    EXPECT_FALSE(scene.lastAnswer);
    scene.UnlockInput();
    // Only this A is reported: what was pressed during the pause or the lock is not replayed
    // afterwards.
    Tap(mw::BUTTON_A);
    EXPECT_EQ((Calls{"A"}), scene.Take());
}

TEST_F(ActivitySceneTest, LocksStopTheDpadOrTheStylusAlone) {
    ProbeActivity& scene = Start();
    scene.LockDPad(true);
    Tap(mw::BUTTON_A | mw::BUTTON_PAUSE | mw::BUTTON_DPAD_DOWN);
    EXPECT_EQ((Calls{"A", "Pause"}), scene.Take());
    // An idle frame separates the two D-pad taps while the D-pad lock is still on, so the next tap
    // has to count as a new press.
    m_kit.Pump();
    scene.LockDPad(false);
    scene.LockStylus(true);
    m_kit.Kit().Touch(30, 30);
    Tap(mw::BUTTON_DPAD_DOWN);
    EXPECT_EQ((Calls{"Dpad0001"}), scene.Take());
    // The touch was ignored, but the D-pad press in the same frame was dispatched, and that is
    // enough for a true answer.
    EXPECT_TRUE(scene.lastAnswer);

    // UnlockInput lifts locks set one by one; LockInput sets both.
    scene.LockDPad(true);
    scene.UnlockInput();
    EXPECT_FALSE(scene.DPadLocked());
    EXPECT_FALSE(scene.StylusLocked());
    scene.LockInput();
    EXPECT_TRUE(scene.DPadLocked());
    EXPECT_TRUE(scene.StylusLocked());
    EXPECT_TRUE(scene.IsInputLocked());
}

TEST_F(ActivitySceneTest, UpdateGoesOnWhilePausedAndStepsPhysicsOnlyOnceSetUp) {
    m_kit.WritePanel("Blinker", testsupport::PanelSpec(8, 8, 0xFFFFFFFFu, {"Idle"}, 4));
    ProbeActivity& scene = Start();
    mw::TileAnimation* blinker = scene.NewAnimation("Blinker", mw::Vector3(10, 10, 0));
    blinker->SetLoop(true);
    blinker->Play(mw::HashConst("Idle"));
    scene.Pause();
    m_kit.Pump(10);
    // The frame number has moved from 0 although the scene is paused, so pausing does not hold
    // back the animation engine.
    EXPECT_NE(0u, blinker->GetCurrentFrame());
    EXPECT_TRUE(scene.Take().empty());

    // The scene is still paused here. Each frame from now on calls Pre and then Post, which makes
    // four entries for two frames; before this call there were none.
    scene.SetupPhysics();
    m_kit.Pump(2);
    EXPECT_EQ((Calls{"Pre", "Post", "Pre", "Post"}), scene.Take());
    scene.DeleteAnimation(blinker);
    // DeleteAnimation takes the pointer by reference and sets it to null.
    EXPECT_EQ(nullptr, blinker);
}

// Adds up the time it is given; says when it goes.
class TimedAgent : public mw::Agent {
public:
    // Both references must outlive the agent, because its destructor still writes through one of
    // them. Keeping the total outside the agent also lets a test read it whatever happens to the
    // agent.
    TimedAgent(mw::ContextPool& pool, std::uint32_t& total, bool& gone)
        : mw::Agent(pool), m_total(total), m_gone(gone) {}
    ~TimedAgent() override { m_gone = true; }
    void Update(std::uint32_t ms) override { m_total += ms; }

private:
    std::uint32_t& m_total;
    bool& m_gone;
};

TEST_F(ActivitySceneTest, AgentsRunEveryFramePausedOrNotAndGoWithTheirScene) {
    ProbeActivity& scene = Start();
    EXPECT_EQ(&scene.GetAgentEngine(), scene.GetContextPool()->m_pAgentContext->m_pAgentEngine);
    std::uint32_t total = 0;
    bool gone = false;
    // The engine takes over the agent, so the test does not delete it.
    scene.GetAgentEngine().AddAgent(new TimedAgent(*scene.GetContextPool(), total, gone));
    m_kit.Pump();
    // One frame's time serves as the unit, so the test need not know the frame length: if a frame
    // were 40 ms, the total would go from 40 to 160 after three more frames.
    const std::uint32_t afterOne = total;
    scene.Pause();
    m_kit.Pump(3);
    // Without this check, an agent that never ran would pass the next one, since 0 * 4 equals 0.
    EXPECT_GT(afterOne, 0u);
    EXPECT_EQ(afterOne * 4, total);
    EXPECT_FALSE(gone);

    // The end is only requested here and the scene goes some frames later, so the test pumps until
    // the agent's destructor has reported.
    mwfw::SceneManager::sm_pInstance->DoneScene(ExitReason::eCompleted);
    EXPECT_TRUE(m_kit.PumpUntil([&] { return gone; }));
}

// A scene with physics on: bodies collide with walls, resolved and told.
class PhysicsActivity : public ProbeActivity {
public:
    // Hulls are later added to these pools by hashed name, so the names must match those used by
    // Pool and by Bomb. The interaction between the two pools is what leads to OnCollision being
    // called.
    void SetupPhysics() override {
        ProbeActivity::SetupPhysics();
        GetCollisionPoolMap().AddDefinition("Bodies", 0xFF0000FFu, false);
        GetCollisionPoolMap().AddDefinition("Walls", 0xFFFFFFFFu, false);
        GetCollisionPoolMap().SetInteraction(mw::HashString("Bodies"), mw::HashString("Walls"),
                                             mw::InteractionType::eResolveAndNotify);
    }
    mw::CollisionPool* Pool(const char* name) { return GetCollisionPoolMap().GetPool(mw::HashString(name)); }
};

// A fixed 20 by 20 wall square centred at (x, y).
struct WallSquare {
    // The hull is given this particle's address and the pool gets the hull's, so a WallSquare must
    // stay where it was built. Declaring the particle first makes it outlive the hull.
    mw::Particle particle;
    mw::RectangleHull hull;
    mw::CollisionPool* pool;
    WallSquare(mw::CollisionPool* into, int x, int y) : pool(into) {
        // Both positions are set alike, so the wall does not appear to have moved since the last
        // step.
        particle.m_CurrentPosition = particle.m_PreviousPosition =
            mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint());
        particle.m_bFixed = true;
        hull.Initialize(&particle, mw::FixedPoint(20), mw::FixedPoint(20), mw::FixedPoint(), mw::FixedPoint(1), nullptr,
                        nullptr, mw::FixedPoint(256));
        pool->addHull(&hull);
    }
    // The pool must still exist here, so a wall has to be destroyed before its scene.
    ~WallSquare() { pool->removeHull(&hull); }
};

// A body in "Bodies" that destroys itself when it touches a wall, and tells whether it
// was deleted while the physics engine was stepping.
class Bomb : public mw::Character {
public:
    Bomb(mw::ContextPool& pool, int& touches, bool& goneInStep)
        : mw::Character(pool, nullptr), m_touches(touches), m_goneInStep(goneInStep) {}
    // Disabling must happen in this destructor. Once it has finished, a virtual call no longer
    // reaches Bomb::DisableImpl, and the pool would keep a pointer to a dead hull.
    ~Bomb() override {
        Enable(false);
        m_goneInStep = m_Pool.m_pPhysicsContext->m_pPhysicsEngine->IsStepping();
    }
    void EnableImpl() override {
        mw::Character::EnableImpl();
        Bodies()->addHull(&m_CollisionHull);
    }
    // The reverse of EnableImpl: the hull leaves the pool before the base class shuts down.
    void DisableImpl() override {
        Bodies()->removeHull(&m_CollisionHull);
        mw::Character::DisableImpl();
    }
    // This runs inside the physics step. Touching a second wall may call it again before the body
    // is gone, so touches can exceed one.
    void OnCollision(const mw::CollisionInfo&) override {
        ++m_touches;
        Destroy();
    }
    // Equal current and previous positions give the body no movement of its own.
    void PlaceAt(int x, int y) {
        m_Particle.m_CurrentPosition = m_Particle.m_PreviousPosition =
            mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint());
    }

private:
    mw::CollisionPool* Bodies() const {
        return m_Pool.m_pPhysicsContext->m_pCollisionPoolMap->GetPool(mw::HashString("Bodies"));
    }
    int& m_touches;
    bool& m_goneInStep;
};

// A body destroyed from its collision callback is deleted after the physics step, never
// inside it while the detector still walks its hull.
TEST_F(ActivitySceneTest, ABodyDestroyedByItsCollisionGoesAfterTheStep) {
    m_kit.Start(13, [](bool) { return new PhysicsActivity; });
    m_kit.Pump(2);
    PhysicsActivity& scene = *m_kit.SceneAs<PhysicsActivity>();
    // The pools must exist before the walls are built, because each wall adds its hull in its
    // constructor.
    scene.SetupPhysics();
    // Two walls overlap the body, so the detector meets it again after the first touch.
    WallSquare left(scene.Pool("Walls"), 95, 100);
    // The left wall spans x 85 to 105 and this one 95 to 115, so a body centred at 100 is inside
    // both.
    WallSquare right(scene.Pool("Walls"), 105, 100);
    int touches = 0;
    // Starts as true so that the test also fails if the destructor never runs.
    bool goneInStep = true;
    Bomb* bomb = new Bomb(*scene.GetContextPool(), touches, goneInStep);
    bomb->Init();
    bomb->PlaceAt(100, 100);
    scene.GetAgentEngine().AddAgent(bomb);
    m_kit.Pump();
    EXPECT_GE(touches, 1);
    // One frame is enough for the touch, the end of the step and the deletion.
    EXPECT_EQ(0u, scene.GetAgentEngine().GetAgentCount());
    EXPECT_FALSE(goneInStep);
    EXPECT_EQ(0u, scene.Pool("Bodies")->GetHullCount());
    // A further step runs with the body gone, to show that the detector carries on with the two
    // walls that remain.
    m_kit.Pump();
    EXPECT_EQ(2u, scene.Pool("Walls")->GetHullCount());
}

TEST_F(ActivitySceneTest, OneViewWhateverTheIndexAndTheContextsPointAtTheScenesOwnParts) {
    ProbeActivity& scene = Start();
    EXPECT_EQ(1u, scene.GetNumViews());
    // The index is ignored: 0 and 3 give the same view.
    EXPECT_EQ(scene.GetView(0), scene.GetView(3));
    EXPECT_EQ(&scene.GetActivityView(), scene.GetView(0));
    // The scene reports the type info of mw::Scene, not one of its own.
    EXPECT_EQ(&mw::Scene::typeInfo, scene.GetTypeInfo());
    mw::ContextPool* pool = scene.GetContextPool();
    EXPECT_EQ(&scene, pool->m_pScene);
    EXPECT_EQ(scene.GetAnimationContext(), pool->m_pWorldAnimationContext);
    EXPECT_EQ(&scene.GetAnimationEngine(), pool->m_pWorldAnimationContext->m_pAnimationEngine);
    EXPECT_EQ(&scene.GetOverlayAnimationEngine(), pool->m_pOverlayAnimationContext->m_pAnimationEngine);
    EXPECT_EQ(&scene.GetAnimDataMap(), pool->m_pOverlayAnimationContext->m_pAnimDataMap);
    EXPECT_EQ(&scene.GetPhysicsEngine(), scene.GetPhysicsContext()->m_pPhysicsEngine);
    EXPECT_EQ(&scene.GetCollisionPoolMap(), pool->m_pPhysicsContext->m_pCollisionPoolMap);
    EXPECT_EQ(scene.GetAgentContext(), pool->m_pAgentContext);

    scene.GetCollisionPoolMap().AddDefinition("Walls", 0xFF0000FFu, false);
    // Checked first, so that the null result after TearDownPhysics shows that the pool was removed
    // and not that it never existed.
    ASSERT_NE(nullptr, scene.GetCollisionPoolMap().GetPool(mw::HashConst("Walls")));
    scene.TearDownPhysics();
    EXPECT_EQ(nullptr, scene.GetCollisionPoolMap().GetPool(mw::HashConst("Walls")));
}

// The world moves with the camera, the overlay does not; the view covers the screen and its
// camera starts centred.
TEST(ActivitySceneDrawTest, WorldIsDrawnThroughTheCameraAndTheOverlayInScreenPixels) {
    // Two sizes show that the view follows the screen: the camera must start at (160,120) for the
    // first and at (240,136) for the second.
    for (const auto& size : {std::make_pair(320, 240), std::make_pair(480, 272)}) {
        testsupport::SceneKitOptions options;
        options.width = static_cast<std::uint16_t>(size.first);
        options.height = static_cast<std::uint16_t>(size.second);
        ActivityKit kit(options);
        kit.WritePanel("World", testsupport::PanelSpec(20, 20, 0xFF0000FFu));
        kit.WritePanel("Over", testsupport::PanelSpec(20, 20, 0x00FF00FFu));
        kit.Start(13, [](bool) { return new ProbeActivity; });
        ActivityScene* scene = kit.Scene();
        const mw::Vector3 centre = scene->GetActivityView().GetCamera().GetPosition();
        EXPECT_EQ(size.first / 2, centre.x.ToInt());
        EXPECT_EQ(size.second / 2, centre.y.ToInt());
        const mw::Vector2 viewSize = scene->GetActivityView().GetSize();
        EXPECT_EQ(size.first, viewSize.x.ToInt());
        EXPECT_EQ(size.second, viewSize.y.ToInt());
        mw::TileAnimation* world = scene->NewAnimation("World", mw::Vector3(10, 10, 0), false);
        // The last argument puts the animation in the overlay; "World" leaves it at its default.
        mw::TileAnimation* over = scene->NewAnimation("Over", mw::Vector3(50, 10, 0), false, true);
        kit.Pump();
        EXPECT_EQ((Rgba{255, 0, 0, 255}), kit.Kit().Pixel(15, 15)) << size.first;
        EXPECT_EQ((Rgba{0, 255, 0, 255}), kit.Kit().Pixel(55, 15)) << size.first;

        // Moving the camera 100 to the left shifts the world 100 to the right on screen, so the
        // red pixel at x 15 turns up at 115. The overlay pixel at 55 stays.
        scene->GetActivityView().GetCamera().SnapToPosition(centre + mw::Vector3(-100, 0, 0));
        kit.Pump();
        EXPECT_EQ((Rgba{255, 0, 0, 255}), kit.Kit().Pixel(115, 15)) << size.first;
        EXPECT_NE((Rgba{255, 0, 0, 255}), kit.Kit().Pixel(15, 15)) << size.first;
        EXPECT_EQ((Rgba{0, 255, 0, 255}), kit.Kit().Pixel(55, 15)) << size.first;
        int x = 0, y = 0;
        ASSERT_TRUE(kit.ScreenPoint("World", "Origin", x, y));
        EXPECT_EQ(110, x);
        EXPECT_EQ(10, y);
        // The scene keeps no list of what it made.
        scene->DeleteAnimation(world);
        scene->DeleteAnimation(over);
    }
}

TEST_F(ActivitySceneTest, DebugSkipsNeedCheats) {
    ProbeActivity& scene = Start();
    // A corner touch of five seconds and then a shoulder combination, both of which skip the scene
    // when cheats are on. This kit does not turn them on, so no end may be requested.
    m_kit.Kit().Touch(478, 5);
    m_kit.Pump();
    platform::AdvanceClock(5000);
    m_kit.Kit().Lift();
    m_kit.Pump();
    m_kit.Kit().PressButtons(mw::BUTTON_RIGHT_SHOULDER);
    m_kit.Pump();
    Tap(mw::BUTTON_DPAD_RIGHT);
    EXPECT_TRUE(m_kit.DoneSceneReasons().empty());
    EXPECT_EQ(&scene, m_kit.Scene());
}

// A scene on a kit with cheats on; what the scene manager was asked after the input.
std::vector<ExitReason::eExitReason> SkipsAfter(const std::function<void(ActivityKit&)>& input) {
    testsupport::SceneKitOptions options;
    options.cheatsEnabled = true;
    ActivityKit kit(options);
    kit.Start(13, [](bool) { return new ProbeActivity; });
    kit.Pump(2);
    input(kit);
    return kit.DoneSceneReasons();
}

// A touch held for holdMs, counted from the frame it went down, and let go at (x, y).
std::function<void(ActivityKit&)> Hold(int x, int y, std::uint32_t holdMs) {
    // Captures by value, because the function runs after the arguments of Hold are gone.
    return [=](ActivityKit& kit) {
        kit.Kit().Touch(x, y);
        kit.Pump();
        // The last Pump adds one frame, so that frame is taken off here: a hold of 3000 ms
        // advances the clock by 3000 less one frame and ends at exactly 3000. As the subtraction
        // is unsigned, holdMs must be at least one frame.
        platform::AdvanceClock(holdMs - testsupport::SceneKitOptions().frameMs);
        kit.Kit().Input().Up(x, y);
        kit.Pump();
    };
}

// The shoulder goes down a frame before the D-pad and is not released, so the combination is a
// held shoulder with a new D-pad press.
std::function<void(ActivityKit&)> Shoulder(std::uint32_t shoulder, std::uint32_t dpad) {
    return [=](ActivityKit& kit) {
        kit.Kit().PressButtons(shoulder);
        kit.Pump();
        kit.Kit().TapButtons(dpad);
        kit.Pump();
    };
}

TEST(ActivitySceneCheatsTest, ATouchHeldMoreThanThreeSecondsOrAShoulderComboSkips) {
    typedef std::vector<ExitReason::eExitReason> Reasons;
    // The limits are tested from both sides: 3000 ms is too short and 3001 is enough; x 465 is
    // outside the right corner and 470 inside; y 5 is in the strip and 20 below it. The right side
    // completes the scene, the left side goes back.
    const struct {
        const char* what;
        std::function<void(ActivityKit&)> input;
        Reasons reasons;
    } cases[] = {
        {"3000 ms, top right", Hold(470, 5, 3000), {}},
        {"3001 ms, top right", Hold(470, 5, 3001), {ExitReason::eCompleted}},
        {"3001 ms, top left", Hold(5, 5, 3001), {ExitReason::eBack}},
        {"below the strip", Hold(5, 20, 3001), {}},
        {"not in a corner", Hold(240, 5, 9000), {}},
        {"x not beyond width - 15", Hold(465, 5, 3001), {}},
        {"right shoulder + right", Shoulder(mw::BUTTON_RIGHT_SHOULDER, mw::BUTTON_DPAD_RIGHT), {ExitReason::eCompleted}},
        {"left shoulder + left", Shoulder(mw::BUTTON_LEFT_SHOULDER, mw::BUTTON_DPAD_LEFT), {ExitReason::eBack}},
        {"right shoulder + left", Shoulder(mw::BUTTON_RIGHT_SHOULDER, mw::BUTTON_DPAD_LEFT), {}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.reasons, SkipsAfter(c.input)) << c.what;
}

} // namespace
