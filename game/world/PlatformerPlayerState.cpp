/*
 * Hands owner and state id to the character state base and leaves both hooks empty, for derived
 * states to override.
 */
#include "game/world/PlatformerPlayerState.h"

namespace game {

PlatformerPlayerState::PlatformerPlayerState(mwfw::PlatformerCharacter& owner, std::uint32_t stateId)
    : mwfw::PlatformerCharacterState(owner, stateId) {}

PlatformerPlayerState::~PlatformerPlayerState() {}

void PlatformerPlayerState::OnStateMarker(std::uint32_t) {}
void PlatformerPlayerState::HandleInput(mw::Controller&) {}

} // namespace game
