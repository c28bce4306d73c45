// A 480 x 272 view scrolling across a large generated tiled background: time per
// scrolled frame (update, draw and the GL finish) and tiles loaded per frame, at several
// scroll speeds; the update alone beside it.
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <cstdint>
#include <memory>

#include "engine/files/PathRegistry.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/ScrollableQuad.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiledBackgroundWriter.h"

namespace {

using mw::FixedPoint;

const int kTilesAcross = 240;
const int kTilesDown = 60;

// One background for the whole run: written once, opened by every benchmark.
struct World {
    testsupport::ProfileScope profile;
    testsupport::TempDir dir;

    World() {
        profile->titlePath = dir / "Title";
        profile->screenWidth = 480;
        profile->screenHeight = 272;
        testsupport::TiledBackgroundSpec spec;
        spec.compressionLevel = 6;
        spec.picture = testsupport::TileAnimImage(kTilesAcross * 32, kTilesDown * 32);
        // Distinct tiles with detail inside, as painted art has.
        for (int y = 0; y < spec.picture.height; ++y) {
            for (int x = 0; x < spec.picture.width; ++x) {
                const std::uint32_t r = static_cast<std::uint32_t>((x / 32) * 9 + (x % 32)) & 0xFF;
                const std::uint32_t g = static_cast<std::uint32_t>((y / 32) * 13 + (y % 32) * 3) & 0xFF;
                const std::uint32_t b = static_cast<std::uint32_t>((x * y) >> 4) & 0xF8;
                spec.picture.At(x, y) = (r << 24) | (g << 16) | (b << 8) | 0xFF;
            }
        }
        testsupport::SaveTiledBackground(dir / "Title/Levels", "Large", spec);
        mw::ScreenManager::Create();
        mw::PathRegistry::Create();
    }
    ~World() {
        mw::PathRegistry::Destroy();
        mw::ScreenManager::Destroy();
    }
};

World& TheWorld() {
    static World s_world;
    return s_world;
}

// Back and forth across the picture (and a little down and up), speed pixels per frame.
class Scroller {
public:
    explicit Scroller(int speed) : m_x(0), m_y(0), m_dx(speed), m_dy(speed / 4 ? speed / 4 : 1) {}
    mw::Vector2 Next() {
        const int maxX = kTilesAcross * 32 - 480, maxY = kTilesDown * 32 - 272;
        if (m_x + m_dx < 0 || m_x + m_dx > maxX) m_dx = -m_dx;
        if (m_y + m_dy < 0 || m_y + m_dy > maxY) m_dy = -m_dy;
        m_x += m_dx;
        m_y += m_dy;
        return mw::Vector2(FixedPoint(m_x), FixedPoint(m_y));
    }

private:
    int m_x, m_y, m_dx, m_dy;
};

void ScrolledFrame(benchmark::State& state, bool draw) {
    TheWorld();
    testsupport::UseWindowProjection();
    mw::ScrollableQuad quad(32, 0);
    quad.Initialize("Large");
    Scroller scroller(static_cast<int>(state.range(0)));
    quad.SetScrollPosition(scroller.Next());
    quad.Update();
    const std::uint64_t uploadsBefore = quad.GetTilesUploaded();
    for (auto _ : state) {
        quad.SetScrollPosition(scroller.Next());
        quad.Update();
        if (draw) {
            quad.Draw();
            glFinish();
        }
    }
    state.counters["tiles_loaded_per_frame"] =
        benchmark::Counter(static_cast<double>(quad.GetTilesUploaded() - uploadsBefore),
                           benchmark::Counter::kAvgIterations);
    state.counters["screen_tiles"] = quad.GetScreenTileCount();
}

void BM_ScrolledFrame(benchmark::State& state) { ScrolledFrame(state, true); }
void BM_ScrollUpdateOnly(benchmark::State& state) { ScrolledFrame(state, false); }

// Speeds in pixels per frame: a slow drift, a walk, a run, a tile per frame, a dash.
BENCHMARK(BM_ScrolledFrame)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollUpdateOnly)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

} // namespace
