/*
 * Passes construction straight on to the platformer character base and gives both of the player's
 * hooks empty bodies.
 */
#include "game/world/PlatformerPlayer.h"

namespace game {

PlatformerPlayer::PlatformerPlayer(mw::ContextPool& pool, mw::TileAnimData* data)
    : mwfw::PlatformerCharacter(pool, data) {}

PlatformerPlayer::~PlatformerPlayer() {}

void PlatformerPlayer::HandleInput(mw::Controller&) {}
void PlatformerPlayer::OnStateMarker(std::uint32_t) {}

} // namespace game
