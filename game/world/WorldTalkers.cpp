#include "game/world/WorldTalkers.h"

#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "game/talk/PlayerHold.h"

namespace game {

WorldTalkers* WorldTalkers::Find(const mw::ContextPool& pool) { return Find(pool.m_pScene); }

WorldTalkers* WorldTalkers::Find(mw::Scene* scene) {
    // The type test first: only the world scene carries talkers for its agents.
    if (!scene || !scene->GetTypeInfo()->IsA(PlayerHold::worldSceneType)) return nullptr;
    return dynamic_cast<WorldTalkers*>(scene);
}

} // namespace game
