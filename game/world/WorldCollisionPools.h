#ifndef GAME_WORLDCOLLISIONPOOLS_H
#define GAME_WORLDCOLLISIONPOOLS_H

#include <cstdint>

namespace mw {
class CollisionPoolMap;
}

namespace game {

// The side-scrolling world's twelve collision pools, in order, with their debug colours
// and no y-sorting: "Wall", "PassThrough", the player's "PlayerBody", "PlayerCollision"
// and "PlayerInteraction", then one pool per agent kind. The player's collision hull is
// resolved against, and told of, the walls and the pass-through shapes (so it bumps and
// stays inside the level); no other pair of pools meets.
void DefineWorldCollisionPools(mw::CollisionPoolMap& pools);

} // namespace game

#endif
