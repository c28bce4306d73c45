// A 480 x 272 view scrolling across a large generated tiled background: time per
// scrolled frame (update, draw and the GL finish) and tiles loaded per frame, at several
// scroll speeds; the update alone beside it; and the floor for a scrolled frame, the same
// GL work done directly: the tiles that come into view uploaded from pixels inflated
// beforehand, the texture coordinates refilled, the same mesh drawn. The ratio of frame
// to floor is printed after the runs, from the medians when repeated:
//   bench_background_scroll --benchmark_repetitions=7 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <GLES/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/files/PathRegistry.h"
#include "engine/gl/GLBuffer.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/ScrollableQuad.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiledBackgroundWriter.h"

#include "BenchReport.h"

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

// The tile region a view at (x, y) covers, one tile of border each way (as the quad keeps).
struct Region {
    int left, top, right, bottom;
    static Region At(const mw::Vector2& p, int across, int down) {
        const int tx = p.x.ToInt() / 32 - (p.x.Raw() < 0 ? 1 : 0), ty = p.y.ToInt() / 32 - (p.y.Raw() < 0 ? 1 : 0);
        return Region{tx - 1, ty - 1, tx - 1 + across, ty - 1 + down};
    }
    int Area() const { return (right - left) * (bottom - top); }
    int Overlap(const Region& o) const {
        const int w = std::min(right, o.right) - std::max(left, o.left);
        const int h = std::min(bottom, o.bottom) - std::max(top, o.top);
        return w > 0 && h > 0 ? w * h : 0;
    }
    bool operator!=(const Region& o) const { return left != o.left || top != o.top; }
};

void BM_ScrollFloor(benchmark::State& state) {
    TheWorld();
    testsupport::UseWindowProjection();
    mw::ScrollableQuad quad(32, 0);
    quad.Initialize("Large");
    const int across = static_cast<int>(quad.GetScreenTilesAcross()), down = static_cast<int>(quad.GetScreenTilesDown());
    // A pool of distinct tiles inflated beforehand, uploaded into the quad's own master
    // texture (the one drawn), as the quad's loads are.
    mw::TileResourceFile file;
    file.Initialize("Large");
    const int kPool = 256;
    std::vector<unsigned char> pool(static_cast<std::size_t>(kPool) * mw::TileResourceFile::kTileBytes);
    for (int i = 0; i < kPool; ++i)
        file.LoadTile(static_cast<std::uint16_t>(i % kTilesAcross), static_cast<std::uint16_t>(i / kTilesAcross),
                      &pool[static_cast<std::size_t>(i) * mw::TileResourceFile::kTileBytes],
                      mw::TileResourceFile::kTileBytes);
    const GLenum type = mw::GLTexture::GLTypeOf(file.GetPixelFormat());
    const std::uint32_t slotsAcross = quad.GetMasterWidth() / 32, slots = quad.GetSlotCount();
    std::vector<mw::FixedPoint> texCoords(static_cast<std::size_t>(quad.GetVertexCount()) * 2);
    mw::GLBuffer texCoordBuffer;
    texCoordBuffer.SetKind(1);

    Scroller scroller(static_cast<int>(state.range(0)));
    Region current = Region::At(scroller.Next(), across, down);
    std::uint32_t nextTile = 0, nextSlot = 1;
    std::uint64_t uploads = 0;
    for (auto _ : state) {
        const Region next = Region::At(scroller.Next(), across, down);
        if (next != current) {
            const int entering = next.Area() - next.Overlap(current);
            for (int i = 0; i < entering; ++i) {
                const std::uint32_t slot = nextSlot;
                nextSlot = nextSlot + 1 < slots ? nextSlot + 1 : 1;
                glBindTexture(GL_TEXTURE_2D, quad.GetMasterTexture().GetTextureId());
                glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(slot % slotsAcross * 32),
                                static_cast<GLint>(slot / slotsAcross * 32), 32, 32, GL_RGBA, type,
                                &pool[nextTile * mw::TileResourceFile::kTileBytes]);
                mw::GLTexture::UnBind(); // as every upload of the engine ends
                nextTile = (nextTile + 1) % kPool;
                ++uploads;
            }
            texCoordBuffer.Update(static_cast<std::uint32_t>(texCoords.size() * sizeof(mw::FixedPoint)),
                                  texCoords.data());
            texCoordBuffer.UnBind();
            current = next;
        }
        quad.Draw();
        glFinish();
    }
    state.counters["tiles_loaded_per_frame"] =
        benchmark::Counter(static_cast<double>(uploads), benchmark::Counter::kAvgIterations);
}

// Speeds in pixels per frame: a slow drift, a walk, a run, a tile per frame, a dash.
BENCHMARK(BM_ScrolledFrame)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollUpdateOnly)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScrollFloor)->Arg(1)->Arg(4)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

void Summary(const benchreport::Reporter& r) {
    std::printf("\nscrolled frame / floor (the same uploads from inflated pixels, the same draw), medians (quantile spread):\n");
    // With LP_NUM_THREADS=0 llvmpipe draws on this thread, and the processor-time ratio is
    // the steadier one on a busy machine.
    for (int speed : {1, 4, 8, 32, 64}) {
        const std::string arg = "/" + std::to_string(speed);
        const benchreport::Spread e = r.Real("BM_ScrolledFrame" + arg), f = r.Real("BM_ScrollFloor" + arg);
        if (e.Empty() || f.Empty()) continue;
        const benchreport::Ratio cpu = benchreport::Divide(r.Cpu("BM_ScrolledFrame" + arg), r.Cpu("BM_ScrollFloor" + arg));
        std::printf("  %2d px a frame: %s  (%.1f us against %.1f us); processor time %s\n", speed,
                    benchreport::Format(benchreport::Divide(e, f)).c_str(), e.Median(), f.Median(),
                    benchreport::Format(cpu).c_str());
    }
}

} // namespace

int main(int argc, char** argv) { return benchreport::Run(argc, argv, Summary); }
