/*
 * Looks up swaps in one table whose row index is the eSequenceEnum value, so the rows and the enum
 * must change together.
 */
#include "game/activities/minigames/shells/A5aSequences.h"

namespace game {

namespace {

struct SwapRow {
    const char* name;
    std::uint32_t first;
    std::uint32_t second;
};

// Indexed by eSequenceEnum.
const SwapRow kSwaps[A5aSequences::kCount] = {
    {"Swap01", 0, 1}, {"Swap02", 0, 2}, {"Swap03", 0, 3}, {"Swap12", 1, 2}, {"Swap13", 1, 3}, {"Swap23", 2, 3},
};

} // namespace

const char* A5aSequences::Name(eSequenceEnum swap) {
    return swap < kCount ? kSwaps[swap].name : nullptr;
}

// Out of range gives 0, which is also a real position, so check Name for null first, as
// ShuffleBall does.
std::uint32_t A5aSequences::First(eSequenceEnum swap) {
    return swap < kCount ? kSwaps[swap].first : 0;
}

std::uint32_t A5aSequences::Second(eSequenceEnum swap) {
    return swap < kCount ? kSwaps[swap].second : 0;
}

// Positions 3 and 1 match row 4 read backwards, giving eSwap13; swap is left unwritten when
// nothing matches.
bool A5aSequences::Between(std::uint32_t a, std::uint32_t b, eSequenceEnum& swap) {
    for (std::uint32_t i = 0; i < kCount; ++i) {
        if ((kSwaps[i].first == a && kSwaps[i].second == b) || (kSwaps[i].first == b && kSwaps[i].second == a)) {
            swap = static_cast<eSequenceEnum>(i);
            return true;
        }
    }
    return false;
}

} // namespace game
