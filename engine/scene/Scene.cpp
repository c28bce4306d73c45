/*
 * Supplies the defaults a scene inherits: the lifecycle hooks do nothing, the context getters
 * return null, and pause and input lock are two independent flags. Pausing only records its flag;
 * nothing here holds back Update while it is set.
 */
#include "engine/scene/Scene.h"

namespace mw {

MW_DEFINE_RTTI(mw::Scene, "Scene", mw::RTTIBase)

Scene::Scene() : m_bPaused(0), m_bInputLocked(0) {}

Scene::~Scene() {}

void Scene::Update(std::uint32_t) {}
void Scene::Enter() {}
void Scene::Leave() {}
void Scene::Play() {}
// A flag, not a count: one Resume ends any number of Pause calls.
void Scene::Pause() { m_bPaused = 1; }
void Scene::Resume() { m_bPaused = 0; }
bool Scene::IsPaused() { return m_bPaused != 0; }
void Scene::LockInput() { m_bInputLocked = 1; }
void Scene::UnlockInput() { m_bInputLocked = 0; }
bool Scene::IsInputLocked() { return m_bInputLocked != 0; }
AgentContext* Scene::GetAgentContext() { return nullptr; }
AnimationContext* Scene::GetAnimationContext() { return nullptr; }
PhysicsContext* Scene::GetPhysicsContext() { return nullptr; }
ContextPool* Scene::GetContextPool() { return nullptr; }
AgentFactoryManager* Scene::GetAgentFactoryManagerPtr() { return nullptr; }

} // namespace mw
