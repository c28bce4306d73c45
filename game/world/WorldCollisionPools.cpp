/*
 * Registers the world's collision pools from a table, then declares which of them interact. The
 * definitions go in before the interactions, which refer to pools by name hash rather than by
 * table index.
 */
#include "game/world/WorldCollisionPools.h"

#include "engine/core/HashString.h"
#include "engine/physics/collision/CollisionInfo.h"
#include "engine/physics/collision/CollisionPoolMap.h"

namespace game {

namespace {

struct PoolDefinition {
    const char* name;
    std::uint32_t colour; // 0xRRGGBBAA, for the physics debug view
};

// Rows are registered in this order. A pool renamed here must be renamed in the hashes below too,
// or its interaction no longer refers to it.
const PoolDefinition kPools[] = {
    {"Wall", 0x00FF00FFu},          {"PassThrough", 0x00FF00FFu},      {"PlayerBody", 0x0000FFFFu},
    {"PlayerCollision", 0xFFFFFFFFu}, {"PlayerInteraction", 0xFF0000FFu}, {"Collectible", 0xFF0000FFu},
    {"Clickable", 0xFF0000FFu},     {"BubbleBlast", 0xFF0000FFu},      {"NISCharacter", 0xFF0000FFu},
    {"HiddenCollectible", 0xFF0000FFu}, {"SwimBy", 0xFF0000FFu},       {"FrothdogPopup", 0xFF0000FFu}};

} // namespace

void DefineWorldCollisionPools(mw::CollisionPoolMap& pools) {
    for (const PoolDefinition& pool : kPools) pools.AddDefinition(pool.name, pool.colour, false);
    const std::uint32_t player = mw::HashConst("PlayerCollision");
    pools.SetInteraction(player, mw::HashConst("Wall"), mw::InteractionType::eResolveAndNotify);
    pools.SetInteraction(player, mw::HashConst("PassThrough"), mw::InteractionType::eResolveAndNotify);
}

} // namespace game
