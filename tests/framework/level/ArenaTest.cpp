// Arenas: reading their chunk, loading and unloading their agents, done, enabling and
// the physics hooks.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/agent/AgentStyle.h"
#include "engine/level/LevelStream.h"
#include "framework/level/Arena.h"
#include "framework/level/SpawnPoint.h"
#include "framework/level/SpawnPointFactory.h"
#include "framework/level/StyleManager.h"
#include "tests/framework/level/LevelTestKit.h"
#include "tests/support/FunWriter.h"

using leveltest::ArenaScene;
using leveltest::Ledger;
using leveltest::Prop;
using leveltest::PropFactory;
using testsupport::FunArena;
using testsupport::FunHash;
using testsupport::FunSpawn;

namespace {

mw::Vector3 V(int x, int y) { return mw::Vector3(mw::FixedPoint(x), mw::FixedPoint(y), mw::FixedPoint()); }

// Two props (the second with a style), a spawn point, an entry of an unknown kind, and
// two action lists.
FunArena SampleArena() {
    FunArena a = FunArena::Bounds(-50, 800, 10, 480);
    // The attributes over all entries add up to five: two here, then one each for the second prop,
    // the ghost and the spawn point. Tests below rely on that total, so adding one here means
    // changing them.
    a.spawns.push_back(FunSpawn::At("Prop", 100, 200).With("id", 11).With("guard", 1));
    a.spawns.push_back(FunSpawn::At("Prop", 300, 200).Style(7).With("index", 5));
    // The unknown kind keeps its entry and its attribute but never becomes an agent. The spawn
    // point after it is therefore entry 3 but the third agent.
    a.spawns.push_back(FunSpawn::At("Ghost", 0, 0).With("id", 99));
    a.spawns.push_back(FunSpawn::At("SpawnPoint", 40, -20).WithKey(mwfw::SpawnPoint::kKeySpawnId, 3));
    // An action is the target's place among the arena's agents, an attribute key and a value. The
    // second list sets the index of agent 1 to 9 and then aims at place 7, which does not exist.
    a.actionLists = {{{0, FunHash("index"), 8}}, {{1, FunHash("index"), 9}, {7, FunHash("index"), 1}}};
    return a;
}

} // namespace

TEST(Arena, ReadsBoundsEntriesAttributesAndActions) {
    ArenaScene scene;
    std::istringstream in(testsupport::FunArenaBody(SampleArena()));
    mwfw::Arena arena(scene, in);
    ASSERT_TRUE(arena.IsReadOk());
    EXPECT_EQ(-50, arena.GetLeft());
    EXPECT_EQ(800, arena.GetRight());
    EXPECT_EQ(10, arena.GetTop());
    EXPECT_EQ(480, arena.GetBottom());
    // An arena built on its own has no number; -1 stands for that until an arena set gives it one.
    EXPECT_EQ(-1, arena.GetArenaIndex());
    ASSERT_EQ(4u, arena.GetSpawnEntries().size());
    const mw::AgentEntry& prop = arena.GetSpawnEntries()[1];
    EXPECT_EQ(FunHash("Prop"), prop.elementTypeId);
    EXPECT_EQ(7u, prop.styleId);
    EXPECT_EQ(V(300, 200), prop.position);
    EXPECT_EQ(&scene, prop.scene);
    // Each entry carries the scene and the arena that hold it, so a factory can find both from the
    // entry alone.
    EXPECT_EQ(static_cast<mw::AgentContainer*>(&arena), prop.container);
    EXPECT_EQ(V(40, -20), arena.GetSpawnEntries()[3].position);
    EXPECT_EQ(5u, arena.GetAttributes().size());
    ASSERT_EQ(2u, arena.GetActionLists().size());
    EXPECT_EQ(1u, arena.GetActionLists()[0].m_Count);
    // All lists share one array of actions. The first list has one action, so the second starts at
    // element 1. Because the lists hold pointers into the array, it must not move once they are
    // set.
    EXPECT_EQ(&arena.GetActions()[1], arena.GetActionLists()[1].m_pActions);
    EXPECT_EQ(scene.pool.m_pAgentContext, arena.GetActionLists()[1].m_pContext);
    // The body is read to its end without running past it, which matters when another chunk
    // follows in the same stream.
    EXPECT_FALSE(in.fail());
}

TEST(Arena, MalformedBodiesAreRefusedWithAFault) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault; // null: the stream ran out
    };
    // The adjustments alter the declared total and leave the entries as they are, so the text
    // stays readable and only the numbers disagree: six attributes declared for five present, then
    // four for five.
    FunArena more = SampleArena();
    more.attributeTotalAdjust = 1;
    FunArena fewer = SampleArena();
    fewer.attributeTotalAdjust = -1;
    FunArena actions = SampleArena();
    actions.actionTotalAdjust = 1;
    FunArena lessActions = SampleArena();
    lessActions.actionTotalAdjust = -1;
    FunArena spawns = SampleArena();
    // About four billion still fits an unsigned 32-bit count, so the number itself reads without
    // error. It has to be refused against the text that is left, before room is made for that many
    // entries.
    spawns.spawnCountAdjust = 4000000000LL;
    const std::string whole = testsupport::FunArenaBody(SampleArena());
    const Case cases[] = {
        {"attribute total above the entries'", testsupport::FunArenaBody(more),
         "attribute total does not match the spawn entries"},
        {"attribute total below the entries'", testsupport::FunArenaBody(fewer),
         "spawn entries hold more attributes than the attribute total"},
        {"action total above the lists'", testsupport::FunArenaBody(actions),
         "action total does not match the action lists"},
        {"action total below the lists'", testsupport::FunArenaBody(lessActions),
         "action lists hold more actions than the action total"},
        {"a spawn count the text cannot hold", testsupport::FunArenaBody(spawns),
         "more spawn entries than the chunk holds"},
        {"cut in the header", whole.substr(0, 14), nullptr},
        {"cut in an entry", whole.substr(0, whole.size() / 2), nullptr},
        {"cut in the actions", whole.substr(0, whole.size() - 3), nullptr},
        {"a word for a number", "A 0 0 10 0 10 x 0 0 0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArenaScene scene;
        std::istringstream in(c.text);
        mwfw::Arena arena(scene, in);
        EXPECT_FALSE(arena.IsReadOk());
        // A wrong total and a text that ran out both end with a failed stream, so a caller needs
        // one check; the fault text then says which total was wrong.
        EXPECT_TRUE(in.fail());
        if (c.fault) {
            ASSERT_NE(nullptr, mw::LevelStream::GetFault(in));
            EXPECT_STREQ(c.fault, mw::LevelStream::GetFault(in));
        }
        // Entries read before the error are dropped too, so a refused arena is empty and not half
        // filled. Loading it afterwards must create nothing.
        EXPECT_TRUE(arena.GetSpawnEntries().empty());
        arena.Load();
        EXPECT_EQ(0u, arena.GetAgentCount());
    }
}

TEST(Arena, LoadCreatesEachAgentOnceAndUnloadDestroysThemOnce) {
    // The ledger is declared outside the block because the props report to it when they are
    // deleted, and it has to outlive the arena and the scene.
    Ledger ledger;
    {
        ArenaScene scene;
        scene.factories.Register(new PropFactory(ledger));
        scene.factories.Register(new mwfw::SpawnPointFactory());
        mwfw::StyleManager::Create();
        const mw::KeyValuePair stylePairs[] = {{FunHash("index"), 2}, {FunHash("id"), 22}};
        const mw::AgentStyle styles[] = {{stylePairs, 2, 7, "Crab"}};
        // The style has to be registered before the arena loads, as it is applied when the agent
        // is created. It gives index 2 and id 22, and the second prop refers to it by its id, 7.
        mwfw::StyleManager::sm_pInstance->Load(styles, 1);

        std::istringstream in(testsupport::FunArenaBody(SampleArena()));
        mwfw::Arena arena(scene, in);
        arena.Init();
        arena.Load();
        // The second call must do nothing: the counts below would otherwise be six agents and four
        // props.
        arena.Load();
        ASSERT_EQ(3u, arena.GetAgentCount()) << "the unknown kind makes nothing";
        // The ledger counts props alone, so it says 2 while the arena holds 3 agents including the
        // spawn point.
        EXPECT_EQ(2, ledger.made);
        // Agents are looked up by their place in the arena, not by their id attribute: the agent
        // at place 0 has the name 11.
        Prop* first = static_cast<Prop*>(arena.GetAgentById(0));
        Prop* second = static_cast<Prop*>(arena.GetAgentById(1));
        EXPECT_EQ(11u, first->GetName());
        EXPECT_TRUE(first->IsArenaGuard());
        EXPECT_EQ(V(100, 200), first->GetPosition());
        EXPECT_EQ(static_cast<mw::Agent*>(&arena), first->GetParent());
        // Style first, then the placement: the index is the placement's, the id the style's.
        EXPECT_EQ(5u, second->GetIndex());
        EXPECT_EQ(22u, second->GetName());
        EXPECT_TRUE(first->IsInitialised());

        // Spawn points by spawn id; actions by place in the list, out of range skipped.
        EXPECT_EQ(V(40, -20), arena.GetSpawnPos(0));
        // The point is found by its own id, 3, and also by 0, which names no point here. An
        // unknown id such as 4 gives the zero position, which a caller cannot tell from a real
        // point at the origin.
        EXPECT_EQ(V(40, -20), arena.GetSpawnPos(3));
        EXPECT_EQ(V(0, 0), arena.GetSpawnPos(4));
        // Execute resolves the places at the time of the call, so the agents have to be loaded.
        // Place 1 gets index 9, and place 7 is beyond the three agents.
        arena.Execute(arena.GetActionLists()[1]);
        EXPECT_EQ(9u, second->GetIndex());

        arena.Unload();
        arena.Unload();
        EXPECT_EQ(0u, arena.GetAgentCount());
        EXPECT_TRUE(ledger.AllDeletedOnce());
        EXPECT_EQ(1, ledger.deinitialised[1]);
        mwfw::StyleManager::Destroy();
    }
    // Checked again once the arena and the scene are gone: their destructors must not delete a
    // second time what Unload has already deleted.
    EXPECT_TRUE(ledger.AllDeletedOnce());
}

TEST(Arena, DoneOnceNoGuardIsLeft) {
    struct Case {
        const char* name;
        bool guard;
        int updatesUntilDone; // -1: not done after three
    };
    const Case cases[] = {{"no guard: done at the first update", false, 1}, {"a guard keeps it open", true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ledger ledger;
        ArenaScene scene;
        scene.factories.Register(new PropFactory(ledger));
        FunArena a = FunArena::Bounds(0, 100, 0, 100);
        a.spawns.push_back(FunSpawn::At("Prop", 10, 10).With("guard", c.guard ? 1 : 0));
        std::istringstream in(testsupport::FunArenaBody(a));
        mwfw::Arena arena(scene, in);
        arena.Init();
        arena.Load();
        // Loading does not decide whether an arena is done, even when it has no guard; that is
        // checked in Update.
        EXPECT_FALSE(arena.IsDone());
        int doneAt = -1;
        // The loop stops at the first update that finds the arena done, so doneAt is that update's
        // number, or -1 if three pass without it.
        for (int i = 1; i <= 3 && doneAt < 0; ++i) {
            arena.Update(16);
            if (arena.IsDone()) doneAt = i;
        }
        EXPECT_EQ(c.updatesUntilDone, doneAt);
        if (c.guard) {
            // The guard stands down during an update: done at that update's check.
            static_cast<Prop*>(arena.GetAgentById(0))->SetArenaGuard(false);
            arena.Update(16);
            EXPECT_TRUE(arena.IsDone());
            static_cast<Prop*>(arena.GetAgentById(0))->SetArenaGuard(true);
            arena.Update(16);
            EXPECT_TRUE(arena.IsDone()) << "done stays done";
        }
    }
}

TEST(Arena, ADisabledArenaNeitherUpdatesNorSimulatesItsAgents) {
    Ledger ledger;
    ArenaScene scene;
    scene.factories.Register(new PropFactory(ledger));
    FunArena a = FunArena::Bounds(0, 100, 0, 100);
    a.spawns.push_back(FunSpawn::At("Prop", 10, 10));
    std::istringstream in(testsupport::FunArenaBody(a));
    mwfw::Arena arena(scene, in);
    // Updating before Init and Load must be harmless, as there are no agents to pass it on to yet.
    arena.Update(16);
    arena.Init();
    arena.Load();
    Prop* prop = static_cast<Prop*>(arena.GetAgentById(0));
    arena.Update(16);
    arena.PrePhysics();
    arena.PostPhysics();
    EXPECT_EQ(1, prop->updates);
    EXPECT_EQ(1, prop->prePhysics);

    // Disabling reaches the agents as well as the arena, and IsPaused reports it. The three calls
    // that follow must leave both counters at 1.
    arena.Enable(false);
    EXPECT_FALSE(prop->IsEnabled());
    EXPECT_TRUE(arena.IsPaused());
    arena.Update(16);
    arena.PrePhysics();
    arena.PostPhysics();
    EXPECT_EQ(1, prop->updates);
    EXPECT_EQ(1, prop->prePhysics);

    arena.Enable(true);
    EXPECT_TRUE(prop->IsEnabled());
    arena.Update(16);
    // The count goes from 1 to 2: the update skipped while the arena was disabled is not made up
    // for.
    EXPECT_EQ(2, prop->updates);
}

TEST(Arena, AnAgentDestroyedDuringPhysicsIsDeletedAtTheNextUpdate) {
    Ledger ledger;
    ArenaScene scene;
    scene.factories.Register(new PropFactory(ledger));
    FunArena a = FunArena::Bounds(0, 100, 0, 100);
    a.spawns.push_back(FunSpawn::At("Prop", 10, 10));
    a.spawns.push_back(FunSpawn::At("Prop", 20, 10));
    std::istringstream in(testsupport::FunArenaBody(a));
    mwfw::Arena arena(scene, in);
    arena.Init();
    arena.Load();
    arena.PrePhysics();
    // Destroying an agent between the physics hooks marks it but does not remove it. The agent
    // count stays at 2 after PostPhysics, so a pointer to the agent still holds until the next
    // Update.
    arena.GetAgentById(0)->Destroy();
    arena.PostPhysics();
    EXPECT_EQ(2u, arena.GetAgentCount());
    // The second prop destroys itself inside its own update, while the first is still waiting from
    // the physics step. One Update call clears both, so the removal has to come after the agents
    // have been updated.
    static_cast<Prop*>(arena.GetAgentById(1))->destroyOnUpdate = true;
    arena.Update(16);
    EXPECT_EQ(0u, arena.GetAgentCount());
    EXPECT_TRUE(ledger.AllDeletedOnce());
    // Each prop is deinitialised exactly once, whether it was destroyed during physics or during
    // its update.
    EXPECT_EQ(1, ledger.deinitialised[1]);
    EXPECT_EQ(1, ledger.deinitialised[2]);
}
