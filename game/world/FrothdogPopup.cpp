/*
 * Ties the pet's pop-up to its own idle state and leaves its tap handler empty; the constructors
 * hand the element type and state ids to WorldAppearance and WorldIdleState, which supply the
 * remaining behaviour.
 */
#include "game/world/FrothdogPopup.h"

namespace game {

MW_DEFINE_RTTI(game::FrothdogPopup, "FrothdogPopup", mwfw::PlatformerCharacter)
MW_DEFINE_RTTI(game::FrothdogPopupIdleState, "FrothdogPopupIdleState", mwfw::PlatformerCharacterState)

FrothdogPopupIdleState::FrothdogPopupIdleState(FrothdogPopup& owner, std::uint32_t stateId)
    : WorldIdleState(owner, stateId) {}
FrothdogPopupIdleState::~FrothdogPopupIdleState() {}

FrothdogPopup::FrothdogPopup(mw::ContextPool& pool, mw::TileAnimData* data)
    : WorldAppearance(pool, data, kElementTypeId), m_IdleState(*this, kIdleStateId) {}

FrothdogPopup::~FrothdogPopup() {}

void FrothdogPopup::OnClick() {}

} // namespace game
