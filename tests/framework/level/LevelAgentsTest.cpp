// The level pieces a title may place: volumes, widgets, path triggers, decorations,
// sound agents and timer agents.
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/AgentEntry.h"
#include "engine/agent/AttributeList.h"
#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionPool.h"
#include "engine/physics/collision/CollisionPoolMap.h"
#include "engine/physics/PhysicsEngine.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/sound/SoundGroup.h"
#include "framework/level/DecorationBase.h"
#include "framework/level/DecorationPlayingState.h"
#include "framework/level/PathTrigger.h"
#include "framework/level/ScrollerScene.h"
#include "framework/level/SoundAgent.h"
#include "framework/level/SoundAgentFactory.h"
#include "framework/level/TimerAgent.h"
#include "framework/level/Volume.h"
#include "framework/level/VolumeFactory.h"
#include "framework/level/Widget.h"
#include "framework/level/WidgetFactory.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/FunWriter.h"
#include "tests/support/SceneKit.h"

using mw::FixedPoint;

namespace {

mw::Vector3 V(double x, double y) { return mw::Vector3(FixedPoint(x), FixedPoint(y), FixedPoint()); }

// A physics world for volumes: pools "Triggers", "Other" and "Bodies".
struct World {
    // The order of these members matters: the pool map is built on the engine, and the context
    // holds pointers to both.
    mw::PhysicsEngine engine{FixedPoint(1), 64};
    mw::CollisionPoolMap pools{engine};
    mw::PhysicsContext context{&engine, &pools};
    mw::ContextPool pool;
    World() {
        pool.m_pPhysicsContext = &context;
        pools.AddDefinition("Triggers", 0xFFFFFFFFu, false);
        pools.AddDefinition("Other", 0xFFFFFFFFu, false);
        pools.AddDefinition("Bodies", 0xFFFFFFFFu, false);
        // Without this rule the widget test below has no contact to report: its body sits in
        // "Bodies" and the widget in "Triggers".
        pools.SetInteraction(mw::HashString("Bodies"), mw::HashString("Triggers"), mw::InteractionType::eNotify);
    }
    // A destructor body runs before the members are destroyed, so the pools are emptied while the
    // engine still exists.
    ~World() { pools.Destroy(); }
    // The pool is used without a null check, so the name must be one of the three defined in the
    // constructor.
    std::uint32_t Hulls(const char* pool) { return pools.GetPool(mw::HashString(pool))->GetHullCount(); }
    // Looks for the particle by address in the engine's own list, which is separate from the
    // pools: a volume in physics has to be found in both.
    bool Simulated(mw::Particle* p) const {
        for (mw::Particle* q : engine.GetParticles()) {
            if (q == p) return true;
        }
        return false;
    }
};

// Volumes get this constant as their pool key while Hulls() hashes the name at run time, so both
// ways of hashing must give the same number.
const std::uint32_t kTriggers = mw::HashConst("Triggers");

} // namespace

TEST(Volume, AttributesSizeAndPlaceItsHull) {
    World w;
    mwfw::Volume volume(w.pool, kTriggers);
    EXPECT_TRUE(volume.HandleAction(mwfw::Volume::kKeyWidth, 32));
    EXPECT_TRUE(volume.HandleAction(mwfw::Volume::kKeyHeight, 10));
    // The hull stores half of the width, so 32 is read as 16, while GetHeight gives back the full
    // 10.
    EXPECT_EQ(FixedPoint(16), volume.GetHull().m_HalfWidth);
    EXPECT_EQ(FixedPoint(10), volume.GetHeight());
    // "fixed" is kept and still handed on: the entity does not know it.
    EXPECT_FALSE(volume.HandleAction(mwfw::Volume::kKeyFixed, 1));
    EXPECT_TRUE(volume.GetParticle().m_bFixed);
    EXPECT_TRUE(volume.HandleAction(mw::Agent::kKeyIndex, 3));
    // Velocity is the current position minus the previous one, here (1, 2) with the volume at the
    // origin. Moving to (50, 60) must shift both points alike, so the previous one becomes (50 -
    // 1, 60 - 2) = (49, 58). Setting the current point alone would turn the move into a huge
    // speed.
    volume.GetParticle().m_PreviousPosition = V(-1, -2);
    EXPECT_FALSE(volume.GetParticle().m_bMoved);
    volume.SetPosition(V(50, 60));
    EXPECT_EQ(V(50, 60), volume.GetPosition());
    EXPECT_EQ(V(50, 60), volume.GetParticle().m_CurrentPosition);
    EXPECT_EQ(V(49, 58), volume.GetParticle().m_PreviousPosition) << "the velocity is kept";
    EXPECT_TRUE(volume.GetParticle().m_bMoved);
    EXPECT_EQ(&volume, volume.GetHull().m_pOwner);
}

TEST(Volume, JoinsAndLeavesPhysicsOnceAndMovesBetweenPools) {
    World w;
    mwfw::Volume volume(w.pool, kTriggers);
    volume.Init();
    EXPECT_TRUE(volume.IsInPhysics());
    // Init has already joined physics, so this second request must change nothing: one hull, not
    // two.
    volume.AddToPhysicsEngine();
    EXPECT_EQ(1u, w.Hulls("Triggers"));
    EXPECT_TRUE(w.Simulated(&volume.GetParticle()));

    // A new pool while in physics: out of the old one, into the new one.
    EXPECT_TRUE(volume.HandleAction(mwfw::Volume::kKeyPool, mw::HashString("Other")));
    EXPECT_EQ(0u, w.Hulls("Triggers"));
    EXPECT_EQ(1u, w.Hulls("Other"));

    // Disabling takes the hull out of its current pool, which is now "Other", and the particle out
    // of the engine.
    volume.Enable(false);
    EXPECT_FALSE(volume.IsInPhysics());
    EXPECT_EQ(0u, w.Hulls("Other"));
    EXPECT_FALSE(w.Simulated(&volume.GetParticle()));

    // Pool key 0: not added by hand.
    mwfw::Volume unpooled(w.pool, 0);
    // With no pool to join the request is dropped, and the flag must stay false so that it matches
    // what physics really holds.
    unpooled.AddToPhysicsEngineManually();
    EXPECT_FALSE(unpooled.IsInPhysics());
}

TEST(Volume, DeletedWithoutDeinitItLeavesPhysics) {
    World w;
    // Made on the heap so that it can be deleted while the World is still there to be inspected.
    // Its hull and particle are part of the volume, so an entry left behind would point to freed
    // memory.
    mwfw::Volume* volume = new mwfw::Volume(w.pool, kTriggers);
    volume->Init();
    ASSERT_EQ(1u, w.Hulls("Triggers"));
    delete volume;
    EXPECT_EQ(0u, w.Hulls("Triggers"));
    EXPECT_TRUE(w.engine.GetParticles().empty());
}

namespace {

// Counts its calls as well as keeping the last source and event, so a contact reported twice can
// be told from one reported once.
struct TouchListener : mw::EventListener<mwfw::Widget> {
    void OnEventOccurred(mwfw::Widget* widget, const mw::EventData* data) override {
        ++calls;
        source = widget;
        event = data->type;
    }
    int calls = 0;
    mwfw::Widget* source = nullptr;
    std::uint32_t event = 0;
};

} // namespace

TEST(Widget, ATouchTellsEachListenerOnce) {
    World w;
    mwfw::Widget widget(w.pool);
    // Pool, size and position are set before Init, which is what puts the widget into physics.
    widget.HandleAction(mwfw::Volume::kKeyPool, kTriggers);
    widget.HandleAction(mwfw::Volume::kKeyWidth, 20);
    widget.HandleAction(mwfw::Volume::kKeyHeight, 20);
    widget.SetPosition(V(100, 100));
    widget.Init();
    TouchListener first, second;
    widget.AddWidgetListener(&first);
    widget.AddWidgetListener(&second);
    EXPECT_EQ(0u, widget.GetEventData().type);

    // A body resting on the widget for one step.
    mw::Particle body;
    // Equal current and previous positions mean no speed, so the contact comes from overlap alone:
    // the body is 5 away from the widget on both axes, less than half of the widget's size of 20.
    body.m_CurrentPosition = body.m_PreviousPosition = V(105, 105);
    mw::RectangleHull hull(&body, FixedPoint(4), FixedPoint(4), FixedPoint(), FixedPoint(), nullptr, nullptr,
                           FixedPoint(1000));
    // The pool decides who hears of the contact: the notify rule in World is between "Bodies" and
    // "Triggers".
    w.pools.GetPool(mw::HashString("Bodies"))->addHull(&hull);
    w.engine.AddParticle(&body);
    w.engine.step(1);
    // The body and its hull are locals declared after the World and so die before it. They must be
    // taken out by hand, or the pool and the engine would keep pointers to dead objects.
    w.pools.GetPool(mw::HashString("Bodies"))->removeHull(&hull);
    w.engine.RemoveParticle(&body);
    EXPECT_EQ(1, first.calls);
    EXPECT_EQ(1, second.calls);
    EXPECT_EQ(&widget, first.source);
    // The event type was 0 before the touch and is 1 for it.
    EXPECT_EQ(1u, first.event);

    mwfw::WidgetFactory factory;
    mw::AgentEntry entry;
    // This bare entry gives no agent, yet the factory still reports its element type.
    EXPECT_EQ(nullptr, factory.CreateAgent(&entry, nullptr, mw::AttributeList()));
    EXPECT_EQ(mw::HashString("Widget"), factory.GetElementTypeId());
}

TEST(Volume, FactoriesAndThePathTrigger) {
    World w;
    leveltest::ArenaScene scene;
    // The factory is given no physics directly. It gets there through the entry's scene, so the
    // scene's pool must point to this World before CreateAgent is called.
    scene.pool.m_pPhysicsContext = &w.context;
    mwfw::VolumeFactory factory;
    EXPECT_EQ(mw::HashString("Volume"), factory.GetElementTypeId());
    mw::AgentEntry entry;
    entry.scene = &scene;
    entry.position = V(7, 8);
    const mw::KeyValuePair pairs[] = {{mwfw::Volume::kKeyPool, kTriggers}};
    std::unique_ptr<mw::Agent> agent(factory.CreateAgent(&entry, nullptr, mw::AttributeList(pairs, 1)));
    mwfw::Volume* volume = mw::TypeCast<mwfw::Volume>(agent.get());
    ASSERT_NE(nullptr, volume);
    EXPECT_EQ(V(7, 8), volume->GetPosition());
    // The test does not call Init, so the hull found here shows that the factory hands out a
    // volume already in physics. The agent is declared after the World and is deleted first, while
    // the pools still exist.
    EXPECT_EQ(1u, w.Hulls("Triggers"));

    mwfw::PathTrigger trigger(w.pool);
    // The value before a path id is given, which keeps an unset trigger apart from one with path
    // 0.
    EXPECT_EQ(0xFFFFFFFFu, trigger.GetPathId());
    EXPECT_TRUE(trigger.HandleAction(mwfw::PathTrigger::kKeyPathId, 4));
    EXPECT_EQ(4u, trigger.GetPathId());
    // Keys of the base volume still work on the trigger, next to its own path key.
    EXPECT_TRUE(trigger.HandleAction(mwfw::Volume::kKeyWidth, 8));
    EXPECT_EQ(FixedPoint(8), trigger.GetWidth());
    // Storing an id does not by itself give the trigger a path.
    EXPECT_EQ(nullptr, trigger.GetPath());
    EXPECT_EQ(0u, trigger.GetPathType());
    EXPECT_TRUE(mw::IsOfType<mwfw::Volume>(&trigger));
}

namespace {

// Notes the animation of each entry in a list owned by the test. The list is held by reference, so
// it must outlive the states.
class Playing : public mwfw::DecorationPlayingState {
public:
    Playing(mwfw::DecorationBase& d, std::uint32_t id, std::vector<std::uint32_t>& entered)
        : mwfw::DecorationPlayingState(d, id), m_entered(entered) {}
    // Reads the member at the moment of entry, so SetAnimation has to store the new value before
    // it enters the state again.
    void OnEnter() override { m_entered.push_back(m_Animation); }

private:
    std::vector<std::uint32_t>& m_entered;
};

} // namespace

TEST(Decoration, InitializeEntersTheFirstStateAndANewAnimationEntersAgain) {
    mw::ContextPool pool;
    std::vector<std::uint32_t> entered;
    mwfw::DecorationBase decoration(pool, nullptr);
    // Initialising without states is allowed and leaves no current state. The second call, after
    // states have been added, is the one that enters the first.
    decoration.Initialize();
    EXPECT_EQ(nullptr, decoration.GetStateMachine().GetCurrentState());
    Playing sway(decoration, 5, entered);
    Playing rest(decoration, 6, entered);
    // The states are locals of the test, and the decoration is given their addresses, so it must
    // not delete them.
    decoration.AddState(&sway);
    decoration.AddState(&rest);
    decoration.Initialize();
    sway.SetAnimation(9);
    sway.SetHorizontalFlip(true);
    // The 5 comes from Initialize and the 9 from SetAnimation. The flip enters nothing, and 6 is
    // absent because the second state is not entered.
    EXPECT_EQ((std::vector<std::uint32_t>{5, 9}), entered);
    EXPECT_TRUE(sway.GetHorizontalFlip());
    EXPECT_EQ(&decoration, &sway.GetDecoration());
    EXPECT_EQ(mw::Vector3(), decoration.GetPosition());
    EXPECT_EQ(&mw::StateBase::typeInfo, sway.GetTypeInfo());
}

TEST(TimerAgent, CountsOnlyWhileAttached) {
    mw::ContextPool pool;
    std::vector<std::uint32_t> calls;
    mwfw::TimerAgent* seen = nullptr;
    mwfw::TimerAgent timer(pool, FixedPoint(2), true, [&](void* data, std::uint32_t id) {
        // The callback gets the timer itself as an untyped pointer, so it has to be cast back to
        // the timer's own type.
        seen = static_cast<mwfw::TimerAgent*>(data);
        calls.push_back(id);
    }, nullptr);
    // Longer than the period of 2 seconds, so a timer that counted before Init would already have
    // fired.
    timer.Update(3000);
    EXPECT_TRUE(calls.empty()) << "not counting before Init";
    timer.Init();
    // Updates are in milliseconds: 10 times 500 is 5000, which passes the 2 second period at 2000
    // and 4000 and leaves the third unfinished, hence two calls.
    for (int i = 0; i < 10; ++i) timer.Update(500);
    EXPECT_EQ(2u, calls.size());
    EXPECT_EQ(&timer, seen);
    timer.Enable(false);
    // The same 5000 ms again, enough for more calls if a disabled timer went on counting.
    for (int i = 0; i < 10; ++i) timer.Update(500);
    EXPECT_EQ(2u, calls.size());
    timer.Enable(true);
    EXPECT_TRUE(timer.HandleAction(mwfw::TimerAgent::kKeyTime, 1));
    // With the time set to 1 second, a single update of 1000 ms is enough for the next call.
    timer.Update(1000);
    EXPECT_EQ(3u, calls.size());
}

namespace {

// A side-scroller without display needs, for its string table.
class StringsScene : public mwfw::ScrollerScene {
public:
    StringsScene() : mwfw::ScrollerScene(1) {}
    std::uint32_t GetNumViews() override { return 1; }
    // Empty names are enough, because the test passes LoadLevel the path of the file itself.
    std::string GetLevelFunFile(std::uint32_t) const override { return ""; }
    std::string GetLevelBackgroundFile(std::uint32_t) const override { return ""; }
    void RegisterFactories() override {}
    void SetupPhysics() override {}
    void LoadBackgrounds(const std::string&) override {}
};

} // namespace

TEST(SoundAgent, PlaysItsGroupSoundOnlyWhileEnabled) {
    testsupport::SceneKit kit;
    // The clip is written under the folder the group is made with below, so that Load can find it
    // by its bare name.
    kit.WriteWav("Audio/Memory/Splash", 500);
    mw::SoundGroup group(3, "Audio/Memory");
    group.Load("Splash");
    StringsScene scene;
    testsupport::FunStringTable strings;
    // The sound name key takes an index into this table, not a string: 0 is a line with no clip in
    // the group, 1 is the loaded clip, and 7, used further down, is past the end.
    strings.lines = {"Missing", "Splash"};
    scene.LoadLevel(testsupport::SaveFun(kit.TitlePath() + "/Levels", "Sounds",
                                         testsupport::FunWriter().Strings(strings).Text()));

    mwfw::SoundAgentFactory factory;
    EXPECT_EQ(mw::HashString("Sound"), factory.GetElementTypeId());
    mw::AgentEntry entry;
    entry.scene = &scene;
    // Disabled from the start, with the table's second line.
    const mw::KeyValuePair pairs[] = {{mw::Agent::kKeyEnable, 0}, {mwfw::SoundAgent::kKeySoundName, 1}};
    std::unique_ptr<mw::Agent> made(factory.CreateAgent(&entry, nullptr, mw::AttributeList(pairs, 2)));
    mwfw::SoundAgent* agent = static_cast<mwfw::SoundAgent*>(made.get());
    ASSERT_NE(nullptr, agent->GetSound());
    EXPECT_EQ("Splash", agent->GetSoundName());

    // A disabled agent still takes the key and reports it as handled, but starts nothing.
    EXPECT_TRUE(agent->HandleAction(mwfw::SoundAgent::kKeyPlay, 1));
    kit.Pump();
    EXPECT_TRUE(kit.StartedClips().empty());
    agent->HandleAction(mw::Agent::kKeyEnable, 1);
    agent->HandleAction(mwfw::SoundAgent::kKeyVolume, 80);
    agent->HandleAction(mwfw::SoundAgent::kKeyPlay, 1);
    kit.Pump();
    // Two play keys were sent and one start is listed: the request made while disabled was
    // dropped, not saved for later.
    EXPECT_EQ((std::vector<std::string>{"Splash"}), kit.StartedClips());
    EXPECT_TRUE(kit.IsClipPlaying("Splash"));
    // Disabling stops it.
    agent->Enable(false);
    kit.Pump();
    EXPECT_FALSE(kit.IsClipPlaying("Splash"));

    // Without a sound (a line with no group sound, or past the table) every key is taken
    // and nothing happens.
    mwfw::SoundAgent silent(*scene.GetContextPool());
    for (std::uint32_t line : {0u, 7u}) {
        EXPECT_TRUE(silent.HandleAction(mwfw::SoundAgent::kKeySoundName, line));
        EXPECT_EQ(nullptr, silent.GetSound());
    }
    for (std::uint32_t key : {mwfw::SoundAgent::kKeyPan, mwfw::SoundAgent::kKeyPriority, mwfw::SoundAgent::kKeyVolume,
                              mwfw::SoundAgent::kKeyLoop, mwfw::SoundAgent::kKeyPlay, mwfw::SoundAgent::kKeyStop,
                              mwfw::SoundAgent::kKeyPause, mwfw::SoundAgent::kKeyResume}) {
        EXPECT_TRUE(silent.HandleAction(key, 1));
    }
    // Having no sound does not make the agent accept everything: a key it does not know is still
    // refused.
    EXPECT_FALSE(silent.HandleAction(mw::HashString("colour"), 1));
    kit.Pump();
    // The one start is the earlier "Splash", so the keys sent to the silent agent added none.
    EXPECT_EQ(1u, kit.StartedClips().size());
}
