#ifndef GAME_CLICKABLE_H
#define GAME_CLICKABLE_H

#include <cstdint>
#include <string>

#include "game/world/WorldAgent.h"
#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldIdleState.h"

namespace game {

class Clickable;

class ClickableIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    ClickableIdleState(Clickable& owner, std::uint32_t stateId);
    ~ClickableIdleState() override;
};

// A prop of the world that plays when tapped: each tap plays its next click sequence
// ("<type>_Click<n>", cycling through those present) and, unless "ri" was given, returns
// to its idle ("<type>_Idle", or the numbered idle of the prop's next state). Its markers
// play effects and companions' lines. "MiniGame" leaves the world for the theme's mini
// game; "Finale" and "Slide" play only for the world's scripts; "Sprinkler" and "Hole"
// award their badges; "GoldenPuppy" becomes "PuppyStatue" with the first downloaded pack.
// A prop with no click sequence is not clickable.
class Clickable : public WorldAgent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("Clickable");
    static constexpr std::uint32_t kKeyHash = mw::HashConst("hash");
    static constexpr std::uint32_t kKeyNoReturn = mw::HashConst("ri");
    static constexpr std::uint32_t kMiniGame = mw::HashConst("MiniGame");
    static constexpr std::uint32_t kFinale = mw::HashConst("Finale");
    static constexpr std::uint32_t kSlide = mw::HashConst("Slide");
    static constexpr std::uint32_t kSprinkler = mw::HashConst("Sprinkler");
    static constexpr std::uint32_t kHole = mw::HashConst("Hole");
    static constexpr std::uint32_t kGoldenPuppy = mw::HashConst("GoldenPuppy");
    static constexpr std::uint32_t kPuppyStatue = mw::HashConst("PuppyStatue");
    static constexpr std::uint32_t kNoClicks = 0xFFFFFFFFu;

    Clickable(mw::ContextPool& pool, mw::TileAnimData* data);
    ~Clickable() override;

    // A tap with the player's whole-unit x, or 0 from the world's triggers and scripts.
    virtual void OnClick(std::uint32_t playerX);
    void SetInClick(bool inClick) { m_bInClick = inClick; }

    // The name a marker value stands for: the first table entry with that hash, else the
    // table's last entry.
    static const char* SoundName(std::uint32_t soundHash);

    std::uint32_t m_MaxClickIndex;
    std::uint32_t m_ClickIndex;
    bool m_bAutoFired;
    bool m_bReturnToIdle;
    bool m_bNumberedIdles;
    bool m_bInClick;

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnType(std::uint32_t value) override;
    void OnLevelIndex(std::int32_t value) override;
    bool HandleKindAction(std::uint32_t key, std::uint32_t value) override;
    void OnSoundFXCallback(std::uint32_t soundHash) override;

private:
    void LeaveForMiniGame(std::uint32_t playerX);

    ClickableIdleState m_IdleState;
};

class ClickableFactory : public WorldAgentFactory<Clickable> {};

} // namespace game

#endif
