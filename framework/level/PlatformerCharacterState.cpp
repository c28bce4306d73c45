/*
 * Gives each platformer state callback an empty body, so a state overrides just the ones it needs.
 * The owner is kept as a platformer character reference beside the one given to the state base, so
 * it must outlive the state.
 */
#include "framework/level/PlatformerCharacterState.h"

#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

MW_DEFINE_RTTI(mwfw::PlatformerCharacterState, "PlatformerCharacterState", mw::StateBase)

PlatformerCharacterState::PlatformerCharacterState(PlatformerCharacter& owner, std::uint32_t stateId)
    : mw::StateBase(owner, stateId), m_Character(owner) {}

PlatformerCharacterState::~PlatformerCharacterState() {}

void PlatformerCharacterState::OnAnimEnd() {}
void PlatformerCharacterState::OnStateMarker(std::uint32_t) {}
void PlatformerCharacterState::OnSoundCallback(std::uint32_t) {}
void PlatformerCharacterState::OnPhysicsCallback(std::uint32_t, const mw::CollisionInfo&, int) {}

} // namespace mwfw
