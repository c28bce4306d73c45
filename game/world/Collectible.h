#ifndef GAME_COLLECTIBLE_H
#define GAME_COLLECTIBLE_H

#include <cstddef>
#include <cstdint>

#include "game/world/WorldAgent.h"
#include "game/world/WorldAgentFactory.h"
#include "game/world/WorldIdleState.h"
#include "game/world/WorldShared.h"

namespace mw {
class AnimationEngine;
class TileAnimation;
}

namespace game {

class Collectible;
class WorldStage;

// What a companion says when an item (not a treat) is collected: the row's first-find line
// once per run, else a remark from the theme's companion's bag, followed on every third
// item of the trip's tally by the theme's extra line. A type with no row draws a remark.
void SayItemLine(WorldStage& stage, CollectibleRow* rows, std::size_t count, std::uint32_t type);

// A new overlay from the scene's animation data, in the scene's world animation engine,
// standing on "Origin"; null when the scene has no animation context.
mw::TileAnimation* NewWorldOverlay(mw::ContextPool& pool, const char* dataName);
// Out of the engine and deleted; the pointer is cleared.
void DeleteWorldOverlay(mw::ContextPool& pool, mw::TileAnimation*& overlay);

class CollectibleIdleState : public WorldIdleState {
    MW_DECLARE_RTTI
public:
    CollectibleIdleState(Collectible& owner, std::uint32_t stateId);
    ~CollectibleIdleState() override;
};

// An item or a pet treat ("FoamNibs") in the world, collected by one tap: it vanishes in a
// bubble flourish with a sparkle, its bit in the save record keeps it gone for the rest of
// the section, the pop-up tally counts it and a companion may comment.
//
// Items use the bits 0 to 24 of the record's item word (an index beyond has no bit); the
// bits above belong to the hidden collectibles. Treats use the treat word. Each kind is
// hidden at entry only by its own word.
class Collectible : public WorldAgent {
    MW_DECLARE_RTTI
public:
    static constexpr std::uint32_t kElementTypeId = mw::HashConst("Collectible");
    static constexpr std::uint32_t kFoamNibs = mw::HashConst("FoamNibs");
    static constexpr std::uint32_t kSouvenir0 = mw::HashConst("Souvenir0");
    static constexpr std::uint32_t kSouvenir1 = mw::HashConst("Souvenir1");
    static constexpr std::uint32_t kItemBits = 25;
    static constexpr std::uint32_t kSouvenirBadgeCount = 5;
    static constexpr std::uint32_t kSouvenirBadge = 23;
    static constexpr const char* kSparkleSound = "SFX_FoamNibSparkle";
    // The item table with its first-find flags, the treats tapped and the alternation of
    // their remarks last for the run: the world's run memory keeps them.

    Collectible(mw::ContextPool& pool, mw::TileAnimData* data);
    ~Collectible() override;

    void Init() override;

    // A tap: false when the item is not shown (the tap goes on to the player), else true,
    // also while an earlier tap is still being handled.
    virtual bool OnClick();
    void SetInClick(bool inClick) { m_bInClick = inClick; }

    bool IsTreat() const { return m_Type == kFoamNibs; }
    bool IsInClick() const { return m_bInClick; }
    mw::TileAnimation* GetFlourish() const { return m_pFlourish; }
    mw::TileAnimation* GetSparkles() const { return m_pSparkles; }
    // The item's bit in its word, 0 for an index without one.
    std::uint32_t RecordBit() const;

protected:
    mwfw::PlatformerCharacterState& GetIdleState() override { return m_IdleState; }
    void OnIndex(std::uint32_t value) override;
    void OnType(std::uint32_t value) override;
    void OnLevelIndex(std::int32_t value) override;

private:
    // The souvenirs show only with their downloaded content.
    bool IsMissingContent() const;
    void HideAll();

    CollectibleIdleState m_IdleState;
    mw::TileAnimation* m_pFlourish;
    mw::TileAnimation* m_pSparkles;
    bool m_bInClick;
};

class CollectibleFactory : public WorldAgentFactory<Collectible> {};

} // namespace game

#endif
