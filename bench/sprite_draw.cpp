// One frame of N sprites (N = 100, 1,000, 10,000) sharing four textures, updated and drawn
// through an animation engine into the headless context, beside the floor for the same
// work: the same quads submitted directly, one glDrawArrays per texture. The ratio of the
// two is the engine's overhead; it is printed after the runs.
#include <GLES/gl.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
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

namespace {

const int kTextures = 4;
const int kSizes[] = {100, 1000, 10000};

void SetUp2D() {
    testsupport::UseWindowProjection();
    glClearColorx(0, 0, 0, 0x10000);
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
    for (auto _ : state) {
        crowd.engine.Update(33);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        crowd.engine.Draw();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The floor: every sprite's current quads, worked out once, in one array per texture.
void BM_DirectFloor(benchmark::State& state) {
    Crowd crowd(static_cast<int>(state.range(0)));
    crowd.engine.Update(33);
    std::vector<std::vector<mw::RenderBuffer2D::Vertex>> quads(kTextures);
    std::vector<mw::GLTexture*> textures(kTextures);
    World& w = GetWorld();
    for (int t = 0; t < kTextures; ++t) textures[t] = &w.data[t]->GetTexture();
    for (std::size_t i = 0; i < crowd.sprites.size(); ++i) {
        mw::TileAnimation& s = *crowd.sprites[i];
        mw::TileAnimFrame& holder = *s.GetFrameHolder();
        mw::TileAnimData& d = *s.GetTileAnimData();
        if (!holder.LoadFrame(s.GetCurrentSequenceIndex(), s.GetCurrentFrame())) continue;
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
                quads[i % kTextures].insert(quads[i % kTextures].end(), v, v + 6);
            }
        }
    }
    SetUp2D();
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_TEXTURE_2D);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (int t = 0; t < kTextures; ++t) {
            if (quads[t].empty()) continue;
            textures[t]->Bind();
            const unsigned char* base = reinterpret_cast<const unsigned char*>(quads[t].data());
            glVertexPointer(3, GL_FIXED, sizeof(mw::RenderBuffer2D::Vertex), base);
            glTexCoordPointer(2, GL_FIXED, sizeof(mw::RenderBuffer2D::Vertex), base + 12);
            glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(mw::RenderBuffer2D::Vertex), base + 20);
            glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads[t].size()));
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
        glDisableClientState(GL_COLOR_ARRAY);
        glDisable(GL_DEPTH_TEST);
        mw::GLTexture::UnBind();
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(BM_EngineFrame)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DirectFloor)->Arg(100)->Arg(1000)->Arg(10000)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) times[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nengine frame / direct floor (same quads, one glDrawArrays per texture):\n");
    for (int n : kSizes) {
        const std::string suffix = "/" + std::to_string(n) + "/real_time";
        auto e = reporter.times.find("BM_EngineFrame" + suffix), f = reporter.times.find("BM_DirectFloor" + suffix);
        if (e != reporter.times.end() && f != reporter.times.end() && f->second > 0)
            std::printf("  N = %5d: %.2fx  (%.1f us against %.1f us)\n", n, e->second / f->second, e->second, f->second);
    }
    benchmark::Shutdown();
    return 0;
}
