#include "game/world/WorldShared.h"

#include <algorithm>
#include <utility>

namespace game {

namespace {

// Every first-find line still to be said at the start of a run. The hidden kind keeps its
// own flags for the first nine items.
const CollectibleRow kItems[kCollectibleRows] = {
    {"Bottle", 1, "PKQN0007"},      {"AppleCore", 1, "PKQN0008"}, {"CandyWrappers", 1, "PKQN0009"},
    {"TrainTicket", 1, "PKPR0004"}, {"BusToken", 1, "PKPR0005"},  {"ToyTaxi", 1, "PKPR0006"},
    {"SmallBone", 1, "PKQN0010"},   {"RibBone", 1, "PKQN0011"},   {"LegBone", 1, "PKQN0012"},
    {"Souvenir0", 1, "PKPR0007"},   {"Souvenir1", 1, "PKQN0013"}};
static_assert(kHiddenCollectibleRows <= kCollectibleRows, "the hidden items are the first rows of the items");

} // namespace

WorldRunMemory::WorldRunMemory()
    : bFirstBBSighted(false), bFirstHCSighted(false), FoamNibsCount(0), flipflop(0), hiddenFlipflop(0) {
    std::copy(kItems, kItems + kCollectibleRows, collectibles.begin());
    std::copy(kItems, kItems + kHiddenCollectibleRows, hiddenCollectibles.begin());
}

WorldShared::WorldShared(std::shared_ptr<WorldRunMemory> runMemory)
    : UnpauseHeld(false),
      bCollectibleClickHeld(false),
      theBlastTileAnim(nullptr),
      theDD(nullptr),
      m_pQuonTalker(nullptr),
      m_pPirraTalker(nullptr),
      m_pVinKelTalker(nullptr),
      m_pMrTrumbalTalker(nullptr),
      theQuon(nullptr),
      theQuonAnim(nullptr),
      run(runMemory ? std::move(runMemory) : std::make_shared<WorldRunMemory>()) {}

} // namespace game
