// The quad batch: flushing rules, draw-call counts and the vertex records GL reads.
#include <GLES/gl.h>

#include <gtest/gtest.h>

#include "engine/gl/GLTexture.h"
#include "engine/gl/RenderBuffer2D.h"
#include "tests/engine/anim/TileAnimTestKit.h"

using mw::RenderBuffer2D;

namespace {

RenderBuffer2D::Vertex V(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return RenderBuffer2D::Vertex{x << 16, y << 16, 0, 0, 0, r, g, b, 255};
}

void Quad(RenderBuffer2D& batch, int x0, int y0, int x1, int y1, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    const RenderBuffer2D::Vertex v[6] = {V(x0, y0, r, g, b), V(x1, y0, r, g, b), V(x0, y1, r, g, b),
                                         V(x0, y1, r, g, b), V(x1, y0, r, g, b), V(x1, y1, r, g, b)};
    RenderBuffer2D::Vertex* out = batch.ReserveQuad();
    for (const RenderBuffer2D::Vertex& vertex : v) *out++ = vertex;
}

class RenderBuffer2DTest : public TileAnimTest {
protected:
    void SetUp() override {
        TileAnimTest::SetUp();
        testsupport::UseWindowProjection();
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
    }
};

} // namespace

TEST_F(RenderBuffer2DTest, FlushDrawsOnlyWhatWasBatchedAndKeepsTheTexture) {
    RenderBuffer2D batch;
    batch.Flush();
    EXPECT_EQ(0u, batch.GetDrawCallCount()) << "an empty batch draws nothing";

    mw::GLTexture a(mw::TextureFormat::eRGBA), b(mw::TextureFormat::eRGBA);
    batch.SetTexture(&a);
    Quad(batch, 10, 10, 20, 20, 255, 0, 0);
    batch.SetTexture(&a);
    EXPECT_EQ(6u, batch.GetVertexCount()) << "the same texture does not flush";
    batch.SetTexture(&b);
    EXPECT_EQ(1u, batch.GetDrawCallCount()) << "a new texture flushes the old one's vertices";
    EXPECT_EQ(0u, batch.GetVertexCount());
    Quad(batch, 30, 10, 40, 20, 0, 255, 0);
    batch.Flush();
    EXPECT_EQ(2u, batch.GetDrawCallCount());
    EXPECT_EQ(&b, batch.GetTexture());

    // Neither texture has storage, so the vertex colours show as they are.
    const testsupport::Image img = testsupport::ReadScreen();
    EXPECT_EQ((testsupport::Rgba{255, 0, 0, 255}), img.At(15, 15));
    EXPECT_EQ((testsupport::Rgba{0, 255, 0, 255}), img.At(35, 15));
    EXPECT_EQ((testsupport::Rgba{0, 0, 0, 255}), img.At(25, 15));
}

TEST_F(RenderBuffer2DTest, QuadsFlushWholeWhenTheStoreIsFull) {
    RenderBuffer2D batch;
    // 341 quads fill the store; the next quad flushes it first.
    const std::uint32_t quads = RenderBuffer2D::kCapacity / 6;
    for (std::uint32_t i = 0; i < quads; ++i) Quad(batch, 0, 100, 1, 101, 255, 255, 255);
    EXPECT_EQ(2046u, batch.GetVertexCount());
    EXPECT_EQ(0u, batch.GetDrawCallCount());
    Quad(batch, 60, 100, 61, 101, 255, 255, 255);
    EXPECT_EQ(1u, batch.GetDrawCallCount());
    EXPECT_EQ(6u, batch.GetVertexCount());
    // A store part-filled by single vertices still takes a quad only whole.
    RenderBuffer2D odd;
    for (std::uint32_t i = 0; i < RenderBuffer2D::kCapacity - 5; ++i) odd.Append(V(0, 0, 0, 0, 0));
    Quad(odd, 0, 0, 1, 1, 0, 0, 0);
    EXPECT_EQ(1u, odd.GetDrawCallCount());
    EXPECT_EQ(6u, odd.GetVertexCount());
    // Even without the test an append never runs past the store.
    RenderBuffer2D raw;
    for (std::uint32_t i = 0; i < RenderBuffer2D::kCapacity + 5; ++i) raw.Append(V(0, 0, 0, 0, 0));
    EXPECT_EQ(1u, raw.GetDrawCallCount());
    EXPECT_EQ(5u, raw.GetVertexCount());
}

// The batch sets its GL state on its first flush and keeps it across flushes; Release (and
// the batch going) gives GL its state back.
TEST_F(RenderBuffer2DTest, StateIsSetOnceAndGivenBackOnRelease) {
    auto on = [](GLenum cap) { return glIsEnabled(cap) == GL_TRUE; };
    {
        RenderBuffer2D batch;
        batch.Release();
        EXPECT_FALSE(batch.HoldsState()) << "an idle batch touches nothing";
        Quad(batch, 10, 10, 20, 20, 255, 0, 0);
        batch.Flush();
        EXPECT_TRUE(batch.HoldsState());
        EXPECT_TRUE(on(GL_COLOR_ARRAY) && on(GL_TEXTURE_2D) && on(GL_BLEND));
        Quad(batch, 30, 10, 40, 20, 0, 255, 0);
        batch.Flush();
        EXPECT_EQ(2u, batch.GetDrawCallCount());
        batch.Release();
        EXPECT_FALSE(batch.HoldsState());
        EXPECT_FALSE(on(GL_COLOR_ARRAY) || on(GL_VERTEX_ARRAY) || on(GL_TEXTURE_COORD_ARRAY) || on(GL_TEXTURE_2D) ||
                     on(GL_BLEND));

        // A second batch takes the state over (its own pointers); the first sets it again.
        RenderBuffer2D other;
        Quad(batch, 50, 10, 60, 20, 0, 0, 255);
        batch.Flush();
        Quad(other, 70, 10, 80, 20, 255, 255, 0);
        other.Flush();
        EXPECT_FALSE(batch.HoldsState());
        EXPECT_TRUE(other.HoldsState());
    }
    EXPECT_FALSE(on(GL_COLOR_ARRAY) || on(GL_TEXTURE_2D)) << "the batch holding the state released it as it went";
    const testsupport::Image img = testsupport::ReadScreen();
    EXPECT_EQ((testsupport::Rgba{255, 0, 0, 255}), img.At(15, 15));
    EXPECT_EQ((testsupport::Rgba{0, 255, 0, 255}), img.At(35, 15));
    EXPECT_EQ((testsupport::Rgba{0, 0, 255, 255}), img.At(55, 15));
    EXPECT_EQ((testsupport::Rgba{255, 255, 0, 255}), img.At(75, 15));
}
