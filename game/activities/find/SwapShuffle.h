#ifndef GAME_SWAPSHUFFLE_H
#define GAME_SWAPSHUFFLE_H

#include <cstdint>

#include "engine/core/GameHost.h"

namespace game {

// The searches' shuffle: swaps adjacent swaps of values in place, each pair's first drawn
// from the game's random source (one of N - 1), as the stored decks have always been
// shuffled.
template <std::uint32_t N>
void ShuffleByAdjacentSwaps(std::uint32_t (&values)[N], std::uint32_t swaps) {
    static_assert(N >= 2, "a shuffle needs a pair");
    for (std::uint32_t i = 0; i < swaps; ++i) {
        const std::uint32_t r = mw::GameHost::GetRandomU32(N - 1);
        const std::uint32_t keep = values[r];
        values[r] = values[r + 1];
        values[r + 1] = keep;
    }
}

} // namespace game

#endif
