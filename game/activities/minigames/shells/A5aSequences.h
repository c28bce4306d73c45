#ifndef GAME_A5ASEQUENCES_H
#define GAME_A5ASEQUENCES_H

#include <cstdint>

namespace game {

// The six ways the shell game's background can swap two of its four shells. Each value
// names the background sequence that plays the swap; the shell standing on the first
// position goes to the second and the other one back.
struct A5aSequences {
    enum eSequenceEnum : std::uint32_t {
        eSwap01 = 0,
        eSwap02 = 1,
        eSwap03 = 2,
        eSwap12 = 3,
        eSwap13 = 4,
        eSwap23 = 5,
    };
    static constexpr std::uint32_t kCount = 6;
    static constexpr std::uint32_t kPositions = 4;

    // "Swap01" ... "Swap23"; null for a value out of range.
    static const char* Name(eSequenceEnum swap);
    // The two positions the swap exchanges, lower first.
    static std::uint32_t First(eSequenceEnum swap);
    static std::uint32_t Second(eSequenceEnum swap);
    // The swap that exchanges positions a and b (in either order); false for equal or
    // out-of-range positions.
    static bool Between(std::uint32_t a, std::uint32_t b, eSequenceEnum& swap);
};

} // namespace game

#endif
