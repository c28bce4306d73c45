// Fixed-point maths against the same work in float, over arrays of varied inputs.
#include "BenchReport.h"
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/math/FixedPoint.h"
#include "engine/math/Real.h"
#include "engine/math/Vector2.h"

namespace {

using mw::FixedPoint;

// 65536 inputs: one benchmark iteration is a pass over all of them.
const std::size_t kCount = 1 << 16;

// Parallel arrays: index i of a fixed-point array and of its float partner come from the same
// drawn double, so both sides of a comparison work on the same values. The arrays must stay
// equally long, as the loops index them up to kCount without a check.
struct Inputs {
    std::vector<FixedPoint> a, b, angle, positive;
    std::vector<std::uint64_t> wide;
    std::vector<mw::Vector2> vec;
    std::vector<float> fa, fb, fangle, fpositive, fvx, fvy;

    Inputs() {
        // The constant seed gives the same inputs on every run. The draws share one generator, so
        // adding or reordering one changes the values that come after it.
        std::mt19937 rng(1234);
        std::uniform_real_distribution<double> small(-100.0, 100.0), deg(-720.0, 720.0), pos(0.0, 30000.0),
            comp(-120.0, 120.0);
        for (std::size_t i = 0; i < kCount; ++i) {
            const double x = small(rng), y = small(rng);
            // A draw of 0.3 becomes 1.0, while 0.5 and -7.2 stay as they are. The same array also
            // serves the multiplications and is the second argument of atan2, which therefore
            // never sees two zeros.
            const double divisor = (y > -0.5 && y < 0.5) ? 1.0 : y;   // keep clear of zero
            a.push_back(FixedPoint(x));
            b.push_back(FixedPoint(divisor));
            fa.push_back(static_cast<float>(x));
            fb.push_back(static_cast<float>(divisor));
            const double d = deg(rng);
            angle.push_back(FixedPoint(d));
            fangle.push_back(static_cast<float>(d));
            const double p = pos(rng);
            positive.push_back(FixedPoint(p));
            fpositive.push_back(static_cast<float>(p));
            // The generator yields 32-bit values, so these stay below 2^32 and their whole roots
            // fit in 16 bits, though the type is 64 bits wide.
            wide.push_back(rng() % (1ull << 32));
            const double vx = comp(rng), vy = comp(rng);
            vec.push_back(mw::Vector2(FixedPoint(vx), FixedPoint(vy)));
            fvx.push_back(static_cast<float>(vx));
            fvy.push_back(static_cast<float>(vy));
        }
    }
};

// Built at the first call and shared after that. Each benchmark calls this before its timed loop,
// so drawing the inputs is not counted in the figures.
const Inputs& Data() {
    static const Inputs inputs;
    return inputs;
}

// 90 degrees becomes about 1.5708.
const float kDegToRad = 3.14159265358979f / 180.0f;

// The pattern the benchmarks below share: DoNotOptimize takes every single result, since a loop
// whose results went unused could be removed by the compiler.
void BM_Multiply_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(in.a[i] * in.b[i]);
    }
    // Ten iterations count as 655360 items, so the rate shown is per operation, while the time
    // shown is for a whole pass.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Multiply_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(in.fa[i] * in.fb[i]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_Divide_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(in.a[i] / in.b[i]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Divide_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(in.fa[i] / in.fb[i]);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// The angles go in as drawn, in degrees from -720 to 720, so inputs outside a single turn and
// below zero are measured too.
void BM_Sin_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(mw::sin(in.angle[i]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Sin_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        // std::sin takes radians, so the conversion's multiplication is part of the time measured
        // on the float side.
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(std::sin(in.fangle[i] * kDegToRad));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_Sqrt_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(mw::sqrt(in.positive[i]));
    }
    // The inputs are drawn from 0 to 30000, so neither square root meets a negative number.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Sqrt_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(std::sqrt(in.fpositive[i]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_U64Sqrt_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(mw::u64_sqrt(in.wide[i]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
// Stands against an integer root, so both conversions are timed with it: 64-bit integer to float,
// and the root cut down to a whole number, as 10 gives 3.16 and then 3. A float holds 24
// significant bits, so large inputs are rounded first: 4294967295 becomes 4294967296 and gives
// 65536, where the exact root rounded down is 65535. The two sides compare in speed, not in every
// result.
void BM_U64Sqrt_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            benchmark::DoNotOptimize(static_cast<std::uint32_t>(std::sqrt(static_cast<float>(in.wide[i]))));
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_Atan2_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        // The argument order is that of std::atan2 below, a as y and b as x, so both sides get the
        // same pairs.
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(mw::atan2(in.a[i], in.b[i]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Atan2_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(std::atan2(in.fa[i], in.fb[i]));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void BM_Normalize_Fixed(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        // The inputs are const and shared, so the call leaves the vector as it was and every pass
        // starts from the same data.
        for (std::size_t i = 0; i < kCount; ++i) benchmark::DoNotOptimize(in.vec[i].normalize());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}
void BM_Normalize_Float(benchmark::State& state) {
    const Inputs& in = Data();
    for (auto _ : state) {
        for (std::size_t i = 0; i < kCount; ++i) {
            const float x = in.fvx[i], y = in.fvy[i];
            // One division and one root, then a multiplication for each component: (3, 4) gives
            // 0.2, then 0.6 and 0.8.
            const float r = 1.0f / std::sqrt(x * x + y * y);
            // Each component is kept by itself; were only one passed on, the compiler could drop
            // the other's multiplication.
            benchmark::DoNotOptimize(x * r);
            benchmark::DoNotOptimize(y * r);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

} // namespace

// Registered in pairs, fixed then float, with no arguments, so each runs under its plain function
// name. Compare within a pair, since both sides make the same number of operations in a pass.
BENCHMARK(BM_Multiply_Fixed);
BENCHMARK(BM_Multiply_Float);
BENCHMARK(BM_Divide_Fixed);
BENCHMARK(BM_Divide_Float);
BENCHMARK(BM_Sin_Fixed);
BENCHMARK(BM_Sin_Float);
BENCHMARK(BM_Sqrt_Fixed);
BENCHMARK(BM_Sqrt_Float);
BENCHMARK(BM_U64Sqrt_Fixed);
BENCHMARK(BM_U64Sqrt_Float);
BENCHMARK(BM_Atan2_Fixed);
BENCHMARK(BM_Atan2_Float);
BENCHMARK(BM_Normalize_Fixed);
BENCHMARK(BM_Normalize_Float);

// Interleaved repetitions, medians (BenchReport.h).
int main(int argc, char** argv) { return benchreport::Run(argc, argv); }
