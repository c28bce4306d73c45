#ifndef GAME_BUBBLEBLAST_H
#define GAME_BUBBLEBLAST_H

#include <cstdint>

#include "game/world/WorldAgent.h"
#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldIdleState.h"

namespace game {

class BubbleBlast;

class BubbleBlastIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    BubbleBlastIdleState(BubbleBlast& owner, std::uint32_t stateId);
    ~BubbleBlastIdleState() override;
};

// A bubble cannon standing in the world. It idles on its type's looping "_Idle"; the
// world scene fires it while the player is inside its span, the world x range between
// the points "Left" and "Right" of its idle's first frame, measured once when "type" is
// given (so a later facing or move does not change it). m_bTriggered keeps a player
// standing in the span from firing it again; the scene clears it when the player leaves.
// Every "SoundFX" marker of its animation sounds the blast.
class BubbleBlast : public WorldAgent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("BubbleBlast");
    static constexpr const char* kBlastSound = "SFX_BubbleBlast";

    BubbleBlast(mw::ContextPool& pool, mw::TileAnimData* data);
    ~BubbleBlast() override;

    // The type "MiniGame" ends the world for the mini game; any other plays its click
    // sequence 0. The world passes no taps to bubble blasts.
    virtual void OnClick();

    // Whether a whole-unit x lies in the span, both ends included.
    bool IsInSpan(std::int32_t x) const { return x >= m_LeftX && x <= m_RightX; }

    std::uint32_t m_MaxClickIndex;
    std::uint32_t m_ClickIndex;
    std::int32_t m_LeftX;
    std::int32_t m_RightX;
    bool m_bTriggered;

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnType(std::uint32_t value) override;
    void OnSoundFXCallback(std::uint32_t soundHash) override;

private:
    BubbleBlastIdleState m_IdleState;
};

class BubbleBlastFactory : public WorldAgentFactory<BubbleBlast> {};

} // namespace game

#endif
