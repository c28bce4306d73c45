// One frame of N sprites (N = 100, 1,000, 10,000) sharing four textures, updated and drawn
// through an animation engine into the headless context, beside the floor for the same
// work: the same quads submitted directly the way the engine draws them (back to front
// in its draw order, depth test LEQUAL, alpha test, blending), one glDrawArrays per run
// of one texture, with the GL state set once. The ratio of the two is the engine's
// overhead. Each runs with the pixel fill (fill:1) and without it (fill:0: a 1 x 1
// scissor on both sides), the work a device's processor does while its GPU fills, where
// the fill no longer hides the engine's own cost. The ratios are printed after the runs,
// from the medians of interleaved repetitions (BenchReport.h).
// The engine frame also counts the allocations it makes (operator new) after warm-up.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/HashString.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/gl/GLTexture.h"
#include "engine/gl/RenderBuffer2D.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimFrame.h"
#include "engine/anim/TileAnimation.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/TileAnimWriter.h"

#include "BenchReport.h"

namespace {

std::atomic<unsigned long> g_Allocations{0};

} // namespace

// Counts every allocation made through operator new in this program. (GCC takes the
// replacement pair, inlined, for a mismatched one.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

const int kTextures = 4;
const int kSizes[] = {100, 1000, 10000};

void SetUp2D() {
    testsupport::UseWindowProjection();
    glClearColorx(0, 0, 0, 0x10000);
    glDisable(GL_SCISSOR_TEST);
}

// Without fill every triangle (and the clear) is cut to one pixel.
void SetFill(bool fill) {
    if (fill) {
        glDisable(GL_SCISSOR_TEST);
    } else {
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 1, 1);
    }
}

// Four animations of 32 x 32 pictures (four 16 x 16 tiles), each its own whole texture.
struct World {
    testsupport::HeadlessGL gl;
    std::vector<std::unique_ptr<mw::TileAnimData>> data;

    World() {
        SetUp2D();
        const std::uint32_t colours[kTextures] = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFF00FFu};
        for (int t = 0; t < kTextures; ++t) {
            const testsupport::TileAnimSpec spec = testsupport::MakeSpriteSpec(
                32, 32, {{"Walk", 4}}, {colours[t], colours[(t + 1) % kTextures], colours[t], 0xFFFFFFFFu});
            const testsupport::TileAnimFiles f = testsupport::WriteTileAnim(spec);
            data.emplace_back(new mw::TileAnimData("Bench", f.anim.data(), static_cast<std::uint32_t>(f.anim.size()),
                                                   f.tex.data(), static_cast<std::uint32_t>(f.tex.size()), false, false));
        }
    }
};

World& GetWorld() {
    static World s_world;
    return s_world;
}

// N sprites spread over the screen, texture by texture in depth so each texture's sprites
// are consecutive in the draw order.
struct Crowd {
    std::vector<std::unique_ptr<mw::TileAnimation>> sprites;
    mw::AnimationEngine engine;

    explicit Crowd(int n) {
        World& w = GetWorld();
        for (int i = 0; i < n; ++i) {
            const int t = i % kTextures;
            sprites.emplace_back(new mw::TileAnimation(w.data[t].get()));
            mw::TileAnimation& s = *sprites.back();
            s.SetLoop(true);
            s.Play(mw::HashConst("Walk"), i % 4);
            s.SetPosition(mw::FixedPoint((i * 37) % 448), mw::FixedPoint((i * 53) % 240), mw::FixedPoint(1 + t));
            engine.AddAnimation(&s);
        }
    }
};

void BM_EngineFrame(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    SetUp2D();
    SetFill(state.range(1) != 0);
    // Warm-up: the first frames load every frame of the sequence.
    for (int i = 0; i < 8; ++i) {
        crowd.engine.Update(33);
        crowd.engine.Draw();
    }
    glFinish();
    const unsigned long allocationsBefore = g_Allocations.load();
    for (auto _ : state) {
        crowd.engine.Update(33);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        crowd.engine.Draw();
        glFinish();
    }
    state.counters["allocs_per_frame"] = benchmark::Counter(
        static_cast<double>(g_Allocations.load() - allocationsBefore), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SetFill(true);
}

// One run of quads of one texture, in draw order.
struct TextureRun {
    mw::GLTexture* texture;
    std::vector<mw::RenderBuffer2D::Vertex> vertices;
};

// The quads of every run, in the state the engine draws in, set once.
void DrawRuns(const std::vector<TextureRun>& runs) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_ALPHA_TEST);
    glAlphaFuncx(GL_GREATER, 655);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    for (const TextureRun& run : runs) {
        run.texture->Bind();
        const unsigned char* base = reinterpret_cast<const unsigned char*>(run.vertices.data());
        glVertexPointer(3, GL_FIXED, sizeof(mw::RenderBuffer2D::Vertex), base);
        glTexCoordPointer(2, GL_FIXED, sizeof(mw::RenderBuffer2D::Vertex), base + 12);
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(mw::RenderBuffer2D::Vertex), base + 20);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(run.vertices.size()));
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    mw::GLTexture::UnBind();
}

// The floor: every sprite's current quads, worked out once in the engine's draw order
// (its list walked back to front), in one array per run of one texture.
void BM_DirectFloor(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    crowd.engine.Update(33);
    std::vector<TextureRun> runs;
    const auto& list = crowd.engine.GetAnimations();
    for (auto it = std::rbegin(list); it != std::rend(list); ++it) {
        mw::TileAnimation& s = *static_cast<mw::TileAnimation*>(*it);
        mw::TileAnimFrame& holder = *s.GetFrameHolder();
        mw::TileAnimData& d = *s.GetTileAnimData();
        if (!holder.LoadFrame(s.GetCurrentSequenceIndex(), s.GetCurrentFrame())) continue;
        if (runs.empty() || runs.back().texture != &d.GetTexture()) runs.push_back(TextureRun{&d.GetTexture(), {}});
        std::vector<mw::RenderBuffer2D::Vertex>& quads = runs.back().vertices;
        const mw::FixedPoint qu = d.GetTexelInsetU(), qv = d.GetTexelInsetV();
        const mw::FixedPoint su = holder.GetTileUSize(), sv = holder.GetTileVSize();
        for (holder.ResetLayerCursor(); !holder.IsLayerCursorDone(); holder.NextLayer()) {
            const mw::TexFile::FrameLayer* layer = holder.GetCurrentLayer();
            for (std::uint32_t k = 0; k < layer->tileCount; ++k) {
                const std::int32_t x0 = s.GetPosition().x.Raw() + (layer->positions[k].x << 16);
                const std::int32_t y0 = s.GetPosition().y.Raw() + (layer->positions[k].y << 16);
                const std::int32_t x1 = x0 + (16 << 16), y1 = y0 + (16 << 16), z = s.GetDepth().Raw();
                const std::int32_t uL = layer->texCoords[k].u + (qu + qu).Raw(), vT = layer->texCoords[k].v + (qv + qv).Raw();
                const std::int32_t uR = layer->texCoords[k].u + su.Raw(), vB = layer->texCoords[k].v + sv.Raw();
                const mw::RenderBuffer2D::Vertex v[6] = {
                    {x0, y0, z, uL, vT, 255, 255, 255, 255}, {x1, y0, z, uR, vT, 255, 255, 255, 255},
                    {x0, y1, z, uL, vB, 255, 255, 255, 255}, {x0, y1, z, uL, vB, 255, 255, 255, 255},
                    {x1, y0, z, uR, vT, 255, 255, 255, 255}, {x1, y1, z, uR, vB, 255, 255, 255, 255}};
                quads.insert(quads.end(), v, v + 6);
            }
        }
    }
    SetUp2D();
    SetFill(state.range(1) != 0);
    // Warm-up as for the engine frame: the renderer builds its code for this state first.
    for (int i = 0; i < 8; ++i) DrawRuns(runs);
    glFinish();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawRuns(runs);
        glFinish();
    }
    state.counters["runs"] = static_cast<double>(runs.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
    SetFill(true);
}

const std::vector<std::int64_t> kSizeArgs(std::begin(kSizes), std::end(kSizes));
BENCHMARK(BM_EngineFrame)->ArgsProduct({kSizeArgs, {1, 0}})->ArgNames({"n", "fill"})->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFloor)->ArgsProduct({kSizeArgs, {1, 0}})->ArgNames({"n", "fill"})->UseRealTime()->Unit(benchmark::kMicrosecond);

void Summary(const benchreport::Reporter& r) {
    // The processor time counts llvmpipe's own threads too; with LP_NUM_THREADS=0 it draws on
    // this thread, and the processor-time ratio is the steadier one on a busy machine.
    std::printf("\nengine frame / direct floor (the engine's order and state, one glDrawArrays per texture run),"
                " medians (quantile spread):\n");
    for (int fill : {1, 0}) {
        std::printf("  %s:\n", fill ? "with fill" : "fill excluded (1 x 1 scissor on both sides)");
        for (int n : kSizes) {
            const std::string name = "/n:" + std::to_string(n) + "/fill:" + std::to_string(fill) + "/real_time";
            const benchreport::Spread e = r.Real("BM_EngineFrame" + name), f = r.Real("BM_DirectFloor" + name);
            if (e.Empty() || f.Empty()) continue;
            const benchreport::Ratio cpu = benchreport::Divide(r.Cpu("BM_EngineFrame" + name), r.Cpu("BM_DirectFloor" + name));
            std::printf("    N = %5d: %s  (%.1f us against %.1f us); processor time %s\n", n,
                        benchreport::Format(benchreport::Divide(e, f)).c_str(), e.Median(), f.Median(),
                        benchreport::Format(cpu).c_str());
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // glibc hands memory back when the top of its heap holds more free bytes than the trim
    // threshold, and raises that threshold on its own after large blocks are freed. The
    // GL driver allocates and frees per draw, so with the threshold as glibc sets it the
    // frame pays for page faults or not depending on which benchmark ran before (the
    // floor's few large draws raise it). Pinned high, both sides run in the same regime.
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    return benchreport::Run(argc, argv, Summary);
}
