/*
 * Checks the state a scene starts with, using the simple scene as the plainest concrete one: its
 * flags, its missing contexts, its type record and its single view. The context structs are then
 * built on their own to show that they start out null.
 */
#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/scene/AgentContext.h"
#include "engine/scene/AnimationContext.h"
#include "engine/scene/ContextPool.h"
#include "engine/scene/PhysicsContext.h"
#include "engine/scene/Scene.h"
#include "engine/screen/Window.h"
#include "framework/scene/SimpleScene.h"

namespace {

// Counts its living instances through the caller's integer, which must outlive the window because
// the destructor still writes to it.
struct CountedWindow : mw::Window {
    explicit CountedWindow(int* alive) : m_alive(alive) { ++*m_alive; }
    ~CountedWindow() override { --*m_alive; }
    void Draw() override {}
    int* m_alive;
};

TEST(SceneTest, NewSceneIsNeitherPausedNorLockedAndHasNoContexts) {
    mwfw::SimpleScene scene;
    EXPECT_FALSE(scene.IsPaused());
    EXPECT_FALSE(scene.IsInputLocked());
    EXPECT_EQ(nullptr, scene.GetAgentContext());
    EXPECT_EQ(nullptr, scene.GetAnimationContext());
    EXPECT_EQ(nullptr, scene.GetPhysicsContext());
    EXPECT_EQ(nullptr, scene.GetContextPool());
    EXPECT_EQ(nullptr, scene.GetAgentFactoryManagerPtr());
    EXPECT_EQ(0u, scene.ListenerCount());

    scene.Pause();
    scene.LockInput();
    EXPECT_TRUE(scene.IsPaused());
    EXPECT_TRUE(scene.IsInputLocked());
    scene.Resume();
    scene.UnlockInput();
    EXPECT_FALSE(scene.IsPaused());
    EXPECT_FALSE(scene.IsInputLocked());
}

TEST(SceneTest, SceneTypeRecordIsNamedSceneUnderTheRoot) {
    mwfw::SimpleScene scene;
    const mw::TypeInfo* info = scene.GetTypeInfo();
    // The simple scene answers with the base scene's record, so this type query does not tell the
    // two apart.
    EXPECT_EQ(&mw::Scene::typeInfo, info);
    EXPECT_EQ(mw::HashString("Scene"), info->id);
    EXPECT_STREQ("Scene", info->name);
    EXPECT_EQ(&mw::RTTIBase::typeInfo, info->parent);
    EXPECT_TRUE(mw::IsOfType<mw::Scene>(static_cast<mw::Scene*>(&scene)));
}

TEST(SceneTest, SimpleSceneHasOneViewAtEveryIndexAndLeavesItAlive) {
    int alive = 0;
    CountedWindow* view = new CountedWindow(&alive);
    {
        mwfw::SimpleScene scene;
        EXPECT_EQ(nullptr, scene.GetView(0));
        EXPECT_EQ(view, scene.SetView(view));
        EXPECT_EQ(1u, scene.GetNumViews());
        EXPECT_EQ(view, scene.GetView(0));
        // The index is not used to choose: 5 gives the same window as 0, although there is one
        // view.
        EXPECT_EQ(view, scene.GetView(5));
    }
    // The scene is gone and the count is still 1, so the view belongs to the caller. If the scene
    // deleted it, the delete below would be a second one.
    EXPECT_EQ(1, alive);
    delete view;
}

TEST(SceneTest, ContextPoolStartsEmpty) {
    const mw::ContextPool pool;
    EXPECT_EQ(0, pool.m_bFilled);
    EXPECT_EQ(nullptr, pool.m_pScene);
    EXPECT_EQ(nullptr, pool.m_pWorldAnimationContext);
    EXPECT_EQ(nullptr, pool.m_pOverlayAnimationContext);
    EXPECT_EQ(nullptr, pool.m_pPhysicsContext);
    EXPECT_EQ(nullptr, pool.m_pAgentContext);
    EXPECT_EQ(nullptr, mw::AgentContext().m_pAgentEngine);
    EXPECT_EQ(nullptr, mw::AnimationContext().m_pAnimationEngine);
    EXPECT_EQ(nullptr, mw::PhysicsContext().m_pCollisionPoolMap);
}

} // namespace
