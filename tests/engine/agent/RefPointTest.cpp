// Reference points and their factory.
#include <gtest/gtest.h>

#include "engine/agent/AgentEngine.h"
#include "engine/agent/AgentEntry.h"
#include "engine/agent/AttributeList.h"
#include "engine/agent/RefPoint.h"
#include "engine/agent/RefPointFactory.h"
#include "engine/core/HashString.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"

namespace {

// The smallest scene that can hand out a pool: it has no views, and its pool is left as
// constructed.
class PoolScene : public mw::Scene {
public:
    mw::ContextPool* GetContextPool() override { return &pool; }
    std::uint32_t GetNumViews() override { return 0; }
    mw::Window* GetView(std::uint32_t) override { return nullptr; }
    mw::ContextPool pool;
};

} // namespace

TEST(RefPoint, MadeAtTheEntryAndFoundByName) {
    PoolScene scene;
    // Declared after the scene, so it is destroyed first, while the scene and its pool still
    // exist.
    mw::AgentEngine engine;
    mw::RefPointFactory factory;
    EXPECT_EQ(mw::HashString("RefPoint"), factory.GetElementTypeId());
    mw::AgentEntry entry;
    entry.scene = &scene;
    entry.container = &engine;
    entry.position = mw::Vector3(mw::FixedPoint(12), mw::FixedPoint(-4), mw::FixedPoint());
    // The id is the only attribute given, and it is what the lookup by name matches further down.
    const mw::KeyValuePair pairs[] = {{mw::Agent::kKeyId, mw::HashString("Gate")}};
    mw::Agent* agent = factory.CreateAgent(&entry, nullptr, mw::AttributeList(pairs, 1));
    ASSERT_NE(nullptr, agent);
    // The factory gives no parent; the container that takes it does (none for the engine).
    EXPECT_EQ(nullptr, agent->GetParent());
    // The agent comes out of the factory already initialised, before any container has taken it.
    EXPECT_TRUE(agent->IsInitialised());
    engine.AddAgent(agent);
    mw::RefPoint* point = engine.GetAgentByName<mw::RefPoint>(mw::HashString("Gate"));
    ASSERT_EQ(agent, point);
    EXPECT_EQ(entry.position, point->GetPosition());
    EXPECT_EQ(nullptr, point->GetAnimation());
    // Compares addresses, so Entity must be the direct parent type and not a more distant one.
    EXPECT_EQ(&mw::Entity::typeInfo, mw::RefPoint::typeInfo.parent);
}
