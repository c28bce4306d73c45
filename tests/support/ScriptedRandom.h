#ifndef TESTSUPPORT_SCRIPTEDRANDOM_H
#define TESTSUPPORT_SCRIPTEDRANDOM_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/RandomSource.h"

namespace testsupport {

// Takes over every random draw of the engine (mw::RandomSource: GameHost::GetRandomU32,
// rand_real, the brushes) while it lives.
//
//   testsupport::ScriptedRandom random(7);   // fallback generator seeded with 7
//   random.Push({2, 0, 1});                  // the next three draws return 2, 0, 1
//   ... run the code ...
//   EXPECT_EQ(random.Log()[0], (testsupport::Draw{3, 2}));  // first draw: below 3, gave 2
//
// - Scripted values are taken in order, one per draw. Each must lie below the draw's
//   bound n (checked, not reduced): a value that does not fit fails the running test
//   with the bound and the value, and the draw returns it modulo n so the run goes on.
// - When the script has run out, draws come from the engine's own generator, seeded
//   with `seed` by the constructor. The generator moves on at every draw, scripted or
//   not, so the fallback is the seed's sequence from the same position.
// - A draw with bound 0 (GetRandomU32(0)) draws nothing and is not logged; rand_real
//   draws with the bound mw::RandomSource::kRawRange (2^31).
// - The destructor puts back the script and the generator state found at construction.
struct Draw {
    std::uint32_t n;     // the bound: the value lies in 0 .. n-1
    std::uint32_t value; // what the draw returned
    bool operator==(const Draw& other) const { return n == other.n && value == other.value; }
    bool operator!=(const Draw& other) const { return !(*this == other); }
};

class ScriptedRandom : private mw::RandomSource::Script {
public:
    explicit ScriptedRandom(std::uint32_t seed = 1, std::initializer_list<std::uint32_t> values = {});
    ~ScriptedRandom() override;
    ScriptedRandom(const ScriptedRandom&) = delete;
    ScriptedRandom& operator=(const ScriptedRandom&) = delete;

    // Appends values to the script.
    void Push(std::uint32_t value);
    void Push(std::initializer_list<std::uint32_t> values);
    void Push(const std::vector<std::uint32_t>& values);
    // Scripted values not drawn yet.
    std::size_t Pending() const { return m_script.size(); }
    // Drops the scripted values not drawn yet.
    void ClearScript() { m_script.clear(); }

    // Every draw since construction (or ClearLog), in order.
    const std::vector<Draw>& Log() const { return m_log; }
    // The bounds, and the values, of the logged draws.
    std::vector<std::uint32_t> Bounds() const;
    std::vector<std::uint32_t> Values() const;
    void ClearLog() { m_log.clear(); }

    // The raw value that makes rand_real(lo, hi) give lo + f x (hi - lo) for a fraction
    // f in 0 .. 1.0 (raw 0 .. 65536); 1.0 gives the largest raw draw, which rand_real
    // rounds up to hi.
    static std::uint32_t RawForFraction(mw::FixedPoint f);

private:
    std::uint32_t OnDraw(std::uint32_t n, std::uint32_t generated) override;

    mw::RandomSource::Script* m_pPrevious;
    mw::RandomSource::State m_savedState;
    std::deque<std::uint32_t> m_script;
    std::vector<Draw> m_log;
};

} // namespace testsupport

#endif
