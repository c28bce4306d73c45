#ifndef GAME_SWIMBY_H
#define GAME_SWIMBY_H

#include <cstdint>

#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldAppearance.h"
#include "game/world/WorldIdleState.h"

namespace game {

class SwimBy;

class SwimByIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    SwimByIdleState(SwimBy& owner, std::uint32_t stateId);
    ~SwimByIdleState() override;
};

// A character (Pelo, Ysra, Bezzo or Lumsa) swimming past once the player reaches it. The
// world scene holds the player until the swim has ended and its last line been said,
// which it polls through IsSeqEmpty and IsTalkerSeqEmpty.
class SwimBy : public WorldAppearance {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("SwimBy");

    SwimBy(mw::ContextPool& pool, mw::TileAnimData* data);
    ~SwimBy() override;

    virtual void OnClick();

    // The swim has ended.
    bool IsSeqEmpty();
    // The talker of the last line has nothing left to say (true when no talker spoke).
    bool IsTalkerSeqEmpty();

    Talker* m_pTalker;

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnLineSpoken(Talker* talker) override;

private:
    SwimByIdleState m_IdleState;
};

class SwimByFactory : public WorldAgentFactory<SwimBy> {};

} // namespace game

#endif
