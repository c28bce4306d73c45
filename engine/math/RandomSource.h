#ifndef MW_RANDOMSOURCE_H
#define MW_RANDOMSOURCE_H

#include <cstdint>

namespace mw {

// The one pseudo-random generator behind every draw of the system:
// GameHost::GetRandomU32, rand_real and the brushes all take their numbers here.
// It is a small defined generator (PCG, 64-bit state, 32-bit output), so a seed gives
// the same draws on every platform, unlike the C library's rand().
//
// Each draw takes one raw value of 31 bits (0 .. kRawRange-1, the range of rand())
// and answers it modulo the bound n. A test may take the draws over with a Script:
// it sees every draw and chooses the value returned (tests/support/ScriptedRandom.h).
// Game thread only.
class RandomSource {
public:
    // Raw draws lie in 0 .. kRawRange-1; rand_real draws with this bound.
    static const std::uint32_t kRawRange = 0x80000000u;

    // Restarts the generator: the same seed gives the same draws after it.
    static void Seed(std::uint32_t seed);

    // A number in 0 .. n-1: the next raw value modulo n. A bound of 0 gives 0 and
    // draws nothing; a bound of 1 still draws.
    static std::uint32_t Draw(std::uint32_t n);

    // The generator's whole state, to put it back later (tests).
    struct State {
        std::uint64_t value;
    };
    static State GetState();
    static void SetState(State state);

    // Sees every draw (after the generator has made its value, so the generator moves
    // on the same whether a script is installed or not) and says what the draw returns.
    // The answer must lie in 0 .. n-1; one that does not is reduced modulo n.
    class Script {
    public:
        virtual ~Script() {}
        virtual std::uint32_t OnDraw(std::uint32_t n, std::uint32_t generated) = 0;
    };
    // Installs script (null: none) and returns the one it replaces. Not owned.
    static Script* SetScript(Script* script);
};

} // namespace mw

#endif
