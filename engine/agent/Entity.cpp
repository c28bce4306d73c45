/*
 * Provides default behaviour for agents placed in the world: enabling and disabling go through
 * virtual physics hooks, so a subclass can override just those.
 */
#include "engine/agent/Entity.h"

namespace mw {

MW_DEFINE_RTTI(mw::Entity, "Entity", mw::Agent)

Entity::Entity(ContextPool& pool) : Agent(pool) {}

Entity::~Entity() {}

void Entity::EnableImpl() { AddToPhysicsEngine(); }

void Entity::DisableImpl() { RemoveFromPhysicsEngine(); }

bool Entity::HandleAction(std::uint32_t key, std::uint32_t value) {
    // This key is consumed here and does not reach Agent::HandleAction.
    if (key == kKeyExtraId) {
        m_ExtraId = value;
        return true;
    }
    return Agent::HandleAction(key, value);
}

Animation* Entity::GetAnimation() { return nullptr; }
void Entity::PrePhysics() {}
void Entity::PostPhysics() {}
void Entity::AddToPhysicsEngine() {}
void Entity::RemoveFromPhysicsEngine() {}

} // namespace mw
