#include "engine/math/RandomSource.h"

namespace mw {

namespace {

// PCG-XSH-RR: a 64-bit linear congruential state, output by an xorshift and a rotation.
constexpr std::uint64_t kMultiplier = 6364136223846793005ull;
constexpr std::uint64_t kIncrement = 1442695040888963407ull;

// The state after a seed: one step from 0, the seed added, one more step.
constexpr std::uint64_t SeededState(std::uint32_t seed) {
    return (kIncrement + seed) * kMultiplier + kIncrement;
}

// A generator nobody seeded gives the sequence of seed 1.
std::uint64_t s_state = SeededState(1);
RandomSource::Script* s_pScript = nullptr;

std::uint32_t Step() {
    const std::uint64_t old = s_state;
    s_state = old * kMultiplier + kIncrement;
    const std::uint32_t xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const std::uint32_t rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

} // namespace

void RandomSource::Seed(std::uint32_t seed) {
    s_state = SeededState(seed);
}

std::uint32_t RandomSource::Draw(std::uint32_t n) {
    if (n == 0) return 0;
    const std::uint32_t generated = (Step() >> 1) % n;
    if (s_pScript == nullptr) return generated;
    return s_pScript->OnDraw(n, generated) % n;
}

RandomSource::State RandomSource::GetState() {
    return State{s_state};
}

void RandomSource::SetState(State state) {
    s_state = state.value;
}

RandomSource::Script* RandomSource::SetScript(Script* script) {
    Script* previous = s_pScript;
    s_pScript = script;
    return previous;
}

} // namespace mw
