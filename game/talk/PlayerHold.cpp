/*
 * Finds a scene's player hold by type record first, then by a cast across its bases.
 */
#include "game/talk/PlayerHold.h"

namespace game {

const mw::TypeInfo PlayerHold::worldSceneType("SideScrollerScene", nullptr);

PlayerHold* PlayerHold::Find(mw::RTTIBase* scene) {
    if (!scene || !scene->GetTypeInfo()->IsA(worldSceneType)) return nullptr;
    return dynamic_cast<PlayerHold*>(scene);
}

} // namespace game
