// Factory registration, ownership and the creation protocol.
#include <cstdint>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "engine/agent/AgentContainer.h"
#include "engine/agent/AgentEntry.h"
#include "engine/agent/AgentFactory.h"
#include "engine/agent/AgentFactoryManager.h"
#include "engine/agent/AgentStyle.h"
#include "engine/agent/AttributeList.h"
#include "engine/core/HashString.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "tests/engine/agent/AgentTestKit.h"

using agenttest::Log;
using agenttest::RecordingAgent;

namespace {

// Checks how factories are registered under a type id, who deletes them, and how an entry is
// turned into a finished agent. The manager picks a factory by the entry's type id. The factory
// takes its pool from the entry's scene, creates the agent and lets Finish set it up from the
// entry, the style and the attributes. Deletions are tallied per factory address and agent calls
// go to a log; both are declared before the manager, so they can still be written while it is
// destroyed.
class PoolScene : public mw::Scene {
public:
    mw::ContextPool* GetContextPool() override { return &pool; }
    std::uint32_t GetNumViews() override { return 0; }
    mw::Window* GetView(std::uint32_t) override { return nullptr; }
    mw::ContextPool pool;
};

// Counts its calls and its deletions in a shared tally; creates recording agents through
// the protocol.
class CountingFactory : public mw::AgentFactory {
public:
    // The tally and the log are kept by reference, so both must outlive the factory.
    CountingFactory(std::uint32_t id, std::map<const void*, int>& deleted, Log& log)
        : m_id(id), m_deleted(deleted), m_log(log) {}
    // Indexing the map creates a missing entry as 0 before it is raised, so a factory's first
    // deletion gives 1.
    ~CountingFactory() override { ++m_deleted[this]; }
    mw::Agent* CreateAgent(mw::AgentEntry* entry, const mw::AgentStyle* style,
                           const mw::AttributeList& attributes) override {
        // Counted before the pool is checked, so an attempt that creates nothing counts too.
        ++calls;
        mw::ContextPool* pool = GetEntryPool(entry);
        if (!pool) return nullptr;
        RecordingAgent* agent = new RecordingAgent(*pool, m_log, "made");
        // Must come after the agent is constructed and before it is returned: the caller gets an
        // agent that already has its parent and attributes and is initialised.
        Finish(agent, entry, style, attributes, true);
        return agent;
    }
    std::uint32_t GetElementTypeId() const override { return m_id; }
    int calls = 0;

private:
    std::uint32_t m_id;
    std::map<const void*, int>& m_deleted;
    Log& m_log;
};

} // namespace

TEST(AgentFactoryManager, ALaterFactoryReplacesAndDeletesTheEarlierOne) {
    std::map<const void*, int> deleted;
    Log log;
    PoolScene scene;
    mw::AgentEntry entry;
    entry.elementTypeId = 42;
    entry.scene = &scene;
    {
        // The inner block ends the manager's life before the final tally, which then includes the
        // factory it still held.
        mw::AgentFactoryManager manager;
        CountingFactory* first = new CountingFactory(42, deleted, log);
        // Both factories exist before either is registered, so their addresses differ and the
        // tally cannot mix them up.
        CountingFactory* second = new CountingFactory(42, deleted, log);
        manager.Register(first);
        manager.Register(second);
        EXPECT_EQ(1, deleted[first]);
        EXPECT_EQ(second, manager.GetFactory(42));
        // Registering the registered factory again keeps it.
        manager.Register(second);
        // A manager that deleted the old entry without comparing pointers would destroy the very
        // factory it is about to keep.
        EXPECT_EQ(0, deleted[second]);
        // The created agent belongs to the caller, who deletes it here.
        delete manager.CreateAgent(&entry, nullptr, mw::AttributeList());
        EXPECT_EQ(1, second->calls);
    }
    EXPECT_EQ(2u, deleted.size());
    // The first was deleted when it was replaced, the second by the manager's destructor, each
    // exactly once.
    for (const auto& d : deleted) EXPECT_EQ(1, d.second);
}

TEST(AgentFactoryManager, UnRegisterTakesOutOnlyTheFactoryGiven) {
    std::map<const void*, int> deleted;
    Log log;
    // These factories live on the stack, so the manager must never delete them. Each one
    // registered has to be unregistered before the manager is destroyed.
    CountingFactory registered(7, deleted, log);
    CountingFactory sameId(7, deleted, log);
    mw::AgentFactoryManager manager;
    manager.Register(&registered);
    // The id matches but the pointer does not, so the registered factory stays.
    manager.UnRegister(&sameId);
    EXPECT_EQ(&registered, manager.GetFactory(7));
    manager.UnRegister(&registered);
    EXPECT_EQ(nullptr, manager.GetFactory(7));
    // Unregistering a factory that is no longer registered has no effect.
    manager.UnRegister(&registered);
    EXPECT_TRUE(deleted.empty()) << "unregistered factories are the caller's again";
}

TEST(AgentFactoryManager, AnUnknownKindCreatesNothing) {
    std::map<const void*, int> deleted;
    Log log;
    PoolScene scene;
    mw::AgentFactoryManager manager;
    CountingFactory* factory = new CountingFactory(1, deleted, log);
    manager.Register(factory);
    mw::AgentEntry entry;
    entry.elementTypeId = 2;
    entry.scene = &scene;
    EXPECT_EQ(nullptr, manager.CreateAgent(&entry, nullptr, mw::AttributeList()));
    // A null entry is accepted and also creates nothing.
    EXPECT_EQ(nullptr, manager.CreateAgent(nullptr, nullptr, mw::AttributeList()));
    // Both requests were turned down before any factory was asked.
    EXPECT_EQ(0, factory->calls);
    // An entry without a scene gives the factory no pool: nothing is made.
    entry.elementTypeId = 1;
    entry.scene = nullptr;
    EXPECT_EQ(nullptr, manager.CreateAgent(&entry, nullptr, mw::AttributeList()));
}

TEST(AgentFactory, ProtocolParentsAppliesStyleThenAttributesThenInits) {
    std::map<const void*, int> deleted;
    Log log;
    PoolScene scene;
    // The container's owner, and therefore the parent expected for the created agent.
    RecordingAgent arena(scene.pool, log, "arena");
    mw::AgentContainer container(&arena);
    mw::AgentFactoryManager manager;
    manager.Register(new CountingFactory(mw::HashString("Crab"), deleted, log));

    const mw::KeyValuePair stylePairs[] = {{mw::Agent::kKeyIndex, 3}};
    const mw::AgentStyle style = {stylePairs, 1, 5, "Crab"};
    // Sets the index again, so that 4 must replace the style's 3, and disables the agent before
    // Init runs.
    const mw::KeyValuePair placement[] = {{mw::Agent::kKeyIndex, 4}, {mw::Agent::kKeyEnable, 0}};
    mw::AgentEntry entry;
    entry.elementTypeId = mw::HashString("Crab");
    entry.scene = &scene;
    entry.container = &container;

    mw::Agent* agent = manager.CreateAgent(&entry, &style, mw::AttributeList(placement, 2));
    ASSERT_NE(nullptr, agent);
    EXPECT_EQ(&arena, agent->GetParent());
    EXPECT_EQ(4u, agent->GetIndex());
    EXPECT_TRUE(agent->IsInitialised());
    // Init came last and saw the disabled agent: nothing attached.
    EXPECT_EQ((Log{"made.SetIndex(3)", "made.SetIndex(4)", "made.Init"}), log);
    delete agent;

    // An entry without a container gives no parent.
    entry.container = nullptr;
    // The style is optional: with null and an empty attribute list the agent is still made.
    agent = manager.CreateAgent(&entry, nullptr, mw::AttributeList());
    ASSERT_NE(nullptr, agent);
    EXPECT_EQ(nullptr, agent->GetParent());
    delete agent;
}
