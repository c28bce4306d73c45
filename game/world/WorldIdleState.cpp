/*
 * Gives world props a state whose handlers are all empty, so entering, updating or ending an
 * animation changes nothing here.
 */
#include "game/world/WorldIdleState.h"

namespace game {

WorldIdleState::WorldIdleState(mwfw::PlatformerCharacter& owner, std::uint32_t stateId)
    : mwfw::PlatformerCharacterState(owner, stateId) {}

WorldIdleState::~WorldIdleState() {}

void WorldIdleState::OnEnter() {}
void WorldIdleState::OnExit() {}
void WorldIdleState::OnUpdate(std::uint32_t) {}
void WorldIdleState::OnAnimEnd() {}

} // namespace game
