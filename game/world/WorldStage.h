#ifndef GAME_WORLDSTAGE_H
#define GAME_WORLDSTAGE_H

#include <cstdint>

#include "engine/core/RandomExhaustiveList.h"
#include "engine/math/Vector3.h"
#include "game/world/WorldTalkers.h"

namespace mw {
class ContextPool;
class TileAnimation;
}

namespace mwfw {
class Sequencer;
}

namespace game {

class FreeMoving;
struct WorldShared;

// What the world's props and end-of-section characters ask of the scene they stand in:
// the player, theme and section, the script sequencer and the shared record, the tallies
// and the set pieces they start. The side-scrolling world scene is the one stage; the
// pieces see only this, so they do not depend on the whole scene.
class WorldStage : public WorldTalkers {
public:
    // The stage of the pool's scene when that scene is the world, else null.
    static WorldStage* Find(const mw::ContextPool& pool);

    virtual FreeMoving* GetPlayer() const = 0;
    virtual std::uint32_t GetWorldTheme() const = 0;
    virtual std::uint32_t GetSection() const = 0;
    virtual mwfw::Sequencer& GetSequencer() = 0;
    virtual WorldShared& GetShared() = 0;
    // The scene's input (the pieces lock it for their scripts).
    virtual void LockInput() = 0;
    virtual void UnlockInput() = 0;

    // The end-of-section script has started: the props' voice markers fall silent.
    virtual void MarkEndOfSection() = 0;
    virtual bool IsEndOfSection() const = 0;

    // The trip's tallies: found treats and items, and their keeping in the save record.
    virtual void DoFoamNibPopUpTally() = 0;
    virtual void DoCollectiblePopUpTally() = 0;
    virtual std::uint32_t GetCollectibleTally() const = 0;
    virtual void SaveTallies() = 0;
    // The companions' bags of remarks on a find.
    virtual mw::RandomExhaustiveList<const char*>& GetQuonHints() = 0;
    virtual mw::RandomExhaustiveList<const char*>& GetPirraHints() = 0;

    // The set pieces the end-of-section scripts start and wait for.
    virtual void TriggerDinoDisco() = 0;
    virtual void TriggerFrothdogSlide() = 0;
    virtual bool IsInDDClick() = 0;

    // The cast the end-of-section scripts play on (null where the section has none).
    virtual mw::TileAnimation* GetMainCharTileAnim() const = 0;
    virtual mw::Vector3 GetMainCharPos() const = 0;
    virtual mw::TileAnimation* GetQuonAnim() const = 0;
    virtual mw::TileAnimation* GetRabbitTileAnim() const = 0;
    virtual mw::TileAnimation* GetVinKelAnim() const = 0;

protected:
    ~WorldStage() override {}
};

} // namespace game

#endif
