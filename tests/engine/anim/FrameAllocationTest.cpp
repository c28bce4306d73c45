// A sprite frame (the animation engine's update and draw) allocates nothing once warm:
// every operator new of the test binary is counted.
#include <GLES/gl.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/AnimationEngine.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "tests/engine/anim/TileAnimTestKit.h"

#if !MW_SANITIZE_BUILD
namespace {
std::atomic<unsigned long> g_Allocations{0};
} // namespace

// The sanitizer build keeps its own operator new (it checks new against delete).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_Allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif

TEST_F(TileAnimTest, SpriteFrameAllocatesNothingOnceWarm) {
#if MW_SANITIZE_BUILD
    GTEST_SKIP() << "allocations are counted by the normal build's operator new";
#else
    testsupport::UseWindowProjection();
    // Whole-texture and per-frame storage, a sprite per depth of each, more quads than
    // one batch holds.
    const std::vector<std::uint32_t> colours = {0xFF0000FFu, 0x00FF00FFu, 0x0000FFFFu, 0xFFFFFFFFu};
    std::vector<std::unique_ptr<mw::TileAnimData>> data;
    data.push_back(FromSpec(testsupport::MakeSpriteSpec(32, 32, {{"Walk", 4}}, colours)));
    data.push_back(FromSpec(testsupport::MakeSpriteSpec(32, 32, {{"Walk", 4}}, colours, 0, 40)));
    std::vector<std::unique_ptr<mw::TileAnimation>> sprites;
    mw::AnimationEngine engine;
    for (int i = 0; i < 600; ++i) {
        sprites.emplace_back(new mw::TileAnimation(data[i % 2].get()));
        sprites.back()->SetLoop(true);
        sprites.back()->Play(mw::HashConst("Walk"), i % 4);
        sprites.back()->SetPosition(mw::FixedPoint(i % 440), mw::FixedPoint(i % 230), mw::FixedPoint(i % 5));
        engine.AddAnimation(sprites.back().get());
    }
    // Each sprite steps a frame per update (12 frames a second, 100 ms updates).
    for (int frame = 0; frame < 8; ++frame) {
        engine.Update(100);
        engine.Draw();
    }
    const unsigned long before = g_Allocations.load();
    for (int frame = 0; frame < 16; ++frame) {
        engine.Update(100);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        engine.Draw();
    }
    EXPECT_EQ(0ul, g_Allocations.load() - before);
    EXPECT_LT(1u, engine.GetRenderBuffer().GetDrawCallCount());
#endif
}
