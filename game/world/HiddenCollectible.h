#ifndef GAME_HIDDENCOLLECTIBLE_H
#define GAME_HIDDENCOLLECTIBLE_H

#include <cstdint>

#include "game/world/Collectible.h"
#include "game/world/WorldAgent.h"
#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldIdleState.h"

namespace mw {
class TileAnimation;
}

namespace game {

class HiddenCollectible;

class HiddenCollectibleIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    HiddenCollectibleIdleState(HiddenCollectible& owner, std::uint32_t stateId);
    ~HiddenCollectibleIdleState() override;
};

// An item under a cover of the theme's art, uncovered in two taps: the first lifts the
// cover half-way, the second uncovers and collects it (sparkle, companion line, flourish,
// save bit, collectible tally). Its animation steps run on the world scene's sequencer,
// after whatever the scene has queued there.
//
// The agent index is "index" + 25: hidden items own the bits 25 to 31 of the record's item
// word, apart from the ordinary items' bits; a larger index has no bit. The city theme
// leaves an empty pot behind the item, which stays once the item is gone.
class HiddenCollectible : public WorldAgent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("HiddenCollectible");
    static constexpr std::uint32_t kFirstBit = 25;
    static constexpr const char* kSparkleSound = "SFX_FoamNibSparkle";
    static constexpr const char* kInViewSound = "SFX_SubtleSparkle";
    // This kind's own first-find flags (a hidden item says its line once per run as well)
    // and the alternation of its treats' lines are in the world's run memory.

    HiddenCollectible(mw::ContextPool& pool, mw::TileAnimData* data);
    ~HiddenCollectible() override;

    void Init() override;
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;

    // A tap: false when the item is not shown, else true (also while a tap is in hand).
    virtual bool OnClick();
    void SetInClick(bool inClick) { m_bInClick = inClick; }

    bool IsUncovered() const { return m_bUncovered; }
    bool IsInClick() const { return m_bInClick; }
    std::uint32_t RecordBit() const { return m_Index < 32 ? (1u << m_Index) : 0u; }
    mw::TileAnimation* GetFlourish() const { return m_pFlourish; }
    mw::TileAnimation* GetCover() const { return m_pCover; }
    mw::TileAnimation* GetEmptyPot() const { return m_pEmptyPot; }

    // Written every frame by the world scene: the item is wholly in view (and shown).
    bool m_bInView;

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnIndex(std::uint32_t value) override;
    void OnType(std::uint32_t value) override;
    void OnLevelIndex(std::int32_t value) override;
    void OnSoundFXCallback(std::uint32_t soundHash) override;

private:
    void SetDepths();

    HiddenCollectibleIdleState m_IdleState;
    mw::TileAnimation* m_pFlourish;
    mw::TileAnimation* m_pCover;
    bool m_bUncovered;
    bool m_bInClick;
    mw::TileAnimation* m_pEmptyPot;
};

class HiddenCollectibleFactory : public WorldAgentFactory<HiddenCollectible> {};

} // namespace game

#endif
