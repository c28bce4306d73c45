// Update of N playing sprites through an animation engine (depth filing, frame timing, callback
// refills on frame changes), N = 100, 1,000 and 10,000. Reports the cost per sprite.
#include "BenchReport.h"
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "tests/support/TileAnimWriter.h"

namespace {

std::unique_ptr<mw::TileAnimData> MakeData() {
    testsupport::TileAnimSpec spec = testsupport::MakeSpriteSpec(
        32, 32, {{"Idle", 4}, {"Walk", 8}}, {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu});
    spec.sequences[1].Callback("Step", {0, 1, 0, 0, 0, 1, 0, 0}).PointOnAllFrames("Feet", {16, 32});
    const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
    // No GL context here: the deferred flag skips the upload, which this does not measure.
    return std::unique_ptr<mw::TileAnimData>(new mw::TileAnimData(
        "Bench", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()), f.tex.data(),
        static_cast<std::uint32_t>(f.tex.size()), false, true));
}

void BM_SpriteUpdate(benchmark::State& state) {
    std::unique_ptr<mw::TileAnimData> data = MakeData();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<mw::TileAnimation>> sprites;
    mw::AnimationEngine engine;
    for (int i = 0; i < n; ++i) {
        sprites.emplace_back(new mw::TileAnimation(data.get()));
        mw::TileAnimation& s = *sprites.back();
        s.SetLoop(true);
        s.SetAnchor(mw::HashConst("Feet"));
        s.Play(i % 3 ? mw::HashConst("Walk") : mw::HashConst("Idle"), i % 8);
        s.SetPosition(mw::FixedPoint(i % 480), mw::FixedPoint(i % 272), mw::FixedPoint(i % 7));
        engine.AddAnimation(&s);
    }
    for (auto _ : state) {
        engine.Update(33);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["time_per_sprite"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_SpriteUpdate)->Arg(100)->Arg(1000)->Arg(10000);

// Interleaved repetitions, medians (BenchReport.h).
int main(int argc, char** argv) { return benchreport::Run(argc, argv); }
