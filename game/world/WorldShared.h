#ifndef GAME_WORLDSHARED_H
#define GAME_WORLDSHARED_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"

namespace mw {
class TileAnimation;
}

namespace game {

class Clickable;
class Talker;

// One item a companion comments on: its name (also its sequence), whether its first-find
// line is still to be said, and that line.
struct CollectibleRow {
    const char* name;
    std::uint8_t firstFind;
    const char* code;
};

constexpr std::size_t kCollectibleRows = 11;
constexpr std::size_t kHiddenCollectibleRows = 9;

// What the world remembers from one of its scenes to the next for as long as the title
// runs: each section is a scene of its own, but a first-find line, the first hidden item
// pointed out or the count of treats are once a run, not once a section. Never saved.
// The scene factory of the world (SideScrollerScene::MakeFactory) keeps one for every
// world scene it makes.
struct WorldRunMemory {
    WorldRunMemory();

    // The first treat of the trip has been pointed out; the opening of section 1 clears it.
    bool bFirstBBSighted;
    // The first hidden collectible has been pointed out.
    bool bFirstHCSighted;
    // The collectibles' item table with its first-find flags; treats tapped so far and the
    // alternation of their remarks.
    std::array<CollectibleRow, kCollectibleRows> collectibles;
    std::uint32_t FoamNibsCount;
    std::uint32_t flipflop;
    // The hidden collectibles' own table and alternation.
    std::array<CollectibleRow, kHiddenCollectibleRows> hiddenCollectibles;
    std::uint32_t hiddenFlipflop;
    // Where the player's last wall bump was heard: standing against a wall bumps once, also
    // across entries into the world.
    mw::Vector3 lastBangPos;
};

// What the world scene, its props, its end-of-section character and its scripts share for
// the length of one world scene. The scene owns it and hands it out (GetShared); a world
// scene made after another starts from a fresh one, so nothing here outlives the props and
// talkers it points at. What lasts longer is in the run memory it points at.
struct WorldShared {
    explicit WorldShared(std::shared_ptr<WorldRunMemory> runMemory);

    // The touch that unpaused the world, or that went to a prop, until it is lifted.
    bool UnpauseHeld;
    bool bCollectibleClickHeld;
    // The bubble blast being fired, and the prop the end-of-section script last started.
    mw::TileAnimation* theBlastTileAnim;
    Clickable* theDD;
    // The scene's talkers as the end-of-section script last read them; read afresh while
    // the first is null, which the character's destructor sets it to.
    Talker* m_pQuonTalker;
    Talker* m_pPirraTalker;
    Talker* m_pVinKelTalker;
    Talker* m_pMrTrumbalTalker;
    // The player's animation and the world's Quon actor, lent to the park's rabbit script.
    mw::TileAnimation* theQuon;
    mw::TileAnimation* theQuonAnim;

    // Never null.
    const std::shared_ptr<WorldRunMemory> run;
};

} // namespace game

#endif
