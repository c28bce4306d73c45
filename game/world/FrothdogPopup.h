#ifndef GAME_FROTHDOGPOPUP_H
#define GAME_FROTHDOGPOPUP_H

#include <cstdint>

#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldAppearance.h"
#include "game/world/WorldIdleState.h"

namespace game {

class FrothdogPopup;

class FrothdogPopupIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    FrothdogPopupIdleState(FrothdogPopup& owner, std::uint32_t stateId);
    ~FrothdogPopupIdleState() override;
};

// The pet popping up once the player reaches it (the world scene calls PlayAnim on the
// section's current one, among the agents "Frothdog1" to "Frothdog3").
class FrothdogPopup : public WorldAppearance {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("FrothdogPopup");

    FrothdogPopup(mw::ContextPool& pool, mw::TileAnimData* data);
    ~FrothdogPopup() override;

    // Taps do nothing to the pet.
    virtual void OnClick();

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }

private:
    FrothdogPopupIdleState m_IdleState;
};

class FrothdogPopupFactory : public WorldAgentFactory<FrothdogPopup> {};

} // namespace game

#endif
