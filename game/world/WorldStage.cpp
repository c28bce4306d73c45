#include "game/world/WorldStage.h"

#include "engine/scene/ContextPool.h"
#include "engine/scene/Scene.h"
#include "game/talk/PlayerHold.h"

namespace game {

WorldStage* WorldStage::Find(const mw::ContextPool& pool) {
    mw::Scene* scene = pool.m_pScene;
    // The type test first; a scene that carries the world's record without being the
    // world (a test's stand-in) is no stage.
    if (!scene || !scene->GetTypeInfo()->IsA(PlayerHold::worldSceneType)) return nullptr;
    return dynamic_cast<WorldStage*>(scene);
}

} // namespace game
