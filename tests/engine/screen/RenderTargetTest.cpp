// Rendering into a texture through the back buffer: the dirty rectangle, the pieces of
// the copy back, and what the texture holds afterwards, read back from headless GL.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/gl/DrawTexture.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/RenderTarget.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::CopyPiece;
using mw::FixedPoint;
using mw::GLTexture;
using mw::Rectangle;
using mw::RenderTarget;
using testsupport::Image;
using testsupport::Rgba;

namespace {

// Marks texels that nothing was copied to. Pattern's blue is at most 15 * 16 + 7 = 247, so no
// pattern colour can be mistaken for this one.
const Rgba kBlue{0, 0, 255, 255};

// Gives a different colour to each position below 1024 x 1024: red and green hold the low eight
// bits of x and y, and blue holds bits 8 and 9 of both. For (479, 271), red is 223, green is 15
// and blue is (1 | 4) * 16 + 7 = 87. A texel copied from the wrong place therefore shows up.
Rgba Pattern(int x, int y) {
    return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>((((x >> 8) & 3) | (((y >> 8) & 3) << 2)) * 16 + 7), 255};
}

Rectangle R(int l, int t, int r, int b) { return Rectangle(FixedPoint(l), FixedPoint(t), FixedPoint(r), FixedPoint(b)); }

// Row 0 goes in first, so with the pattern on, texel (x, y) holds Pattern(x, y).
void Upload(GLTexture& texture, int width, int height, bool pattern) {
    std::vector<std::uint8_t> pixels;
    pixels.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = pattern ? Pattern(x, y) : kBlue;
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    texture.Update(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                   mw::PixelFormat::eUnsignedByte, pixels.data());
}

// Right and bottom edges are exclusive, so pieces that touch do not share a pixel.
bool Covered(const std::vector<CopyPiece>& pieces, int x, int y) {
    for (const CopyPiece& p : pieces)
        if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height) return true;
    return false;
}

class RenderTargetTest : public ::testing::Test {
protected:
    // Starts a screen of the given size. The size has to be in the profile before the screen
    // manager is created. Tests that loop over several sizes destroy the manager at the end of
    // each round, so TearDown's Destroy must also cope with there being none.
    void Open(std::uint16_t width, std::uint16_t height) {
        m_profile->screenWidth = width;
        m_profile->screenHeight = height;
        mw::ScreenManager::Create();
        ASSERT_NE(nullptr, mw::ScreenManager::Get());
        GLTexture::UnBind();
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        WindowProjection();
        glClearColorx(0, 0, 0, 0x10000);
        glClearDepthx(0x10000);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    void TearDown() override {
        // The textures go while the screen they were created under still exists; the looping tests
        // keep the same order.
        m_textures.clear();
        mw::ScreenManager::Destroy();
    }

    void WindowProjection() {
        mw::ApplyOrthographicProjection(mw::ScreenManager::Get(), FixedPoint(), FixedPoint(-1000));
        // Relies on the projection call leaving the modelview matrix current; otherwise this would
        // wipe the projection just set.
        glLoadIdentity();
    }
    // What a render target's user draws under: target row y is framebuffer row y.
    void TargetProjection(int width, int height) {
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // Bottom is 0 and top is the height, so y grows upwards, the reverse of the window
        // projection. The shifts turn whole pixels into 16.16.
        glOrthox(0, width << 16, 0, height << 16, -(1000 << 16), 1000 << 16);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
    }
    // The fixture owns the texture through a pointer, so the returned reference stays valid while
    // more textures are added, until m_textures is cleared.
    GLTexture& Texture(int width, int height, bool pattern) {
        m_textures.emplace_back(new GLTexture(mw::TextureFormat::eRGBA));
        Upload(*m_textures.back(), width, height, pattern);
        return *m_textures.back();
    }
    // The texture's rows as the canvas shows them: image row j is texture row height - 1 - j.
    Image ShowTexture(RenderTarget& target, GLTexture& texture) {
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
        WindowProjection();
        // Bind paints the texture onto the screen. Nothing is invalidated before UnBind, so
        // showing a texture does not alter it.
        target.Bind(&texture, false);
        target.UnBind();
        return testsupport::ReadScreen();
    }

    testsupport::ProfileScope m_profile;
    std::vector<std::unique_ptr<GLTexture>> m_textures;
};

} // namespace

TEST_F(RenderTargetTest, SizeComesFromTheScreenAndOtherScreensHaveNone) {
    Open(480, 272);
    RenderTarget target(0);
    EXPECT_EQ(480u, target.GetWidth());
    EXPECT_EQ(272u, target.GetHeight());
    EXPECT_EQ(nullptr, target.GetTargetTexture());

    // Has to be in place before the next constructor runs, since that is where the message is
    // produced.
    testsupport::DebugCapture debug;
    RenderTarget other(1);
    EXPECT_EQ(0u, other.GetWidth());
    EXPECT_TRUE(debug.Contains("RenderTarget: no screen 1"));
    GLTexture& texture = Texture(64, 64, false);
    // With no screen behind it the target has size 0, and the whole cycle of bind, invalidate and
    // unbind has to pass without producing a piece.
    other.Bind(&texture, false);
    other.Invalidate(R(0, 0, 10, 10));
    std::vector<CopyPiece> pieces;
    other.GetCopyPieces(texture, pieces);
    EXPECT_TRUE(pieces.empty());
    other.UnBind();
}

// Marked areas merge into the smallest rectangle around them, which is cut to the 480 x 272
// target: reaching to (500, 290) ends at (480, 272). An empty rectangle must not take part in the
// union, or R(5, 5, 5, 30) would stretch the last case to (5, 5, 9, 30).
TEST_F(RenderTargetTest, InvalidateKeepsOneBoundingRectangleInsideTheTarget) {
    Open(480, 272);
    const struct {
        const char* what;
        std::vector<Rectangle> rects;
        Rectangle dirty;
    } cases[] = {
        {"union", {R(10, 10, 50, 40), R(30, 5, 70, 20)}, R(10, 5, 70, 40)},
        {"clipped", {R(-20, -5, 600, 300)}, R(0, 0, 480, 272)},
        {"union then clipped", {R(10, 10, 20, 20), R(470, 260, 500, 290)}, R(10, 10, 480, 272)},
        {"an empty first rectangle is replaced", {R(5, 5, 5, 30), R(7, 8, 9, 10)}, R(7, 8, 9, 10)},
    };
    for (const auto& c : cases) {
        // A fresh target for each case, so no dirty rectangle carries over from the one before.
        RenderTarget target(0);
        GLTexture& texture = Texture(16, 16, false);
        target.Bind(&texture, false);
        for (const Rectangle& r : c.rects) target.Invalidate(r);
        const Rectangle& d = target.GetDirtyRect();
        EXPECT_EQ(c.dirty.left, d.left) << c.what;
        EXPECT_EQ(c.dirty.top, d.top) << c.what;
        EXPECT_EQ(c.dirty.right, d.right) << c.what;
        EXPECT_EQ(c.dirty.bottom, d.bottom) << c.what;
        target.UnBind();
        EXPECT_EQ(nullptr, target.GetTargetTexture());
    }
}

// The pieces may cover more than was marked and may overlap, but must leave no marked pixel out
// and must stay inside both the target and the texture.
TEST_F(RenderTargetTest, CopyPiecesCoverTheWholeDirtyRectangle) {
    struct Case {
        const char* what;
        std::uint16_t screenW, screenH;
        int textureW, textureH;
        Rectangle dirty;
        std::vector<CopyPiece> pieces; // checked when given
        std::size_t count;
    };
    // Sides are rounded up to a power of two, at most 256 wide and 128 high, and a piece that
    // would stick out is moved back: at x = 400 a width of 128 ends at 528, so it starts at 480 -
    // 128 = 352. For 400 columns, the 144 left after the first 256 need another 256, moved to 480
    // - 256 = 224. The 510 tiles are 30 across and 17 down, 16 pixels a side. In the 100 x 50
    // target, 128 x 64 cannot fit and is cut to the target.
    const Case cases[] = {
        {"100 x 20: one piece of 128 x 32", 480, 272, 512, 512, R(10, 10, 110, 30), {{10, 10, 128, 32}}, 1},
        {"moved left and up", 480, 272, 512, 512, R(400, 250, 470, 270), {{352, 240, 128, 32}}, 1},
        {"300 x 100: 256 and 64 wide", 480, 272, 512, 512, R(20, 30, 320, 130),
         {{20, 30, 256, 128}, {276, 30, 64, 128}}, 2},
        {"400 x 100: all 400 columns", 480, 272, 512, 512, R(40, 20, 440, 120),
         {{40, 20, 256, 128}, {224, 20, 256, 128}}, 2},
        {"100 x 260: all 260 rows", 480, 272, 512, 512, R(300, 4, 400, 264),
         {{300, 4, 128, 128}, {300, 132, 128, 128}, {300, 260, 128, 4}}, 3},
        {"300 x 200: the whole target in 510 tiles", 480, 272, 512, 512, R(0, 0, 300, 200), {}, 510},
        {"texture smaller than the target", 480, 272, 256, 256, R(200, 200, 250, 250), {{192, 192, 64, 64}}, 1},
        {"a row of part tiles at the bottom", 480, 270, 512, 512, R(0, 0, 480, 270), {}, 30 * 17},
        {"larger screen: pieces, not 1500 tiles", 800, 480, 1024, 512, R(50, 40, 750, 440), {}, 12},
        {"target too small for the pieces", 100, 50, 128, 64, R(0, 0, 100, 50), {{0, 0, 100, 50}}, 1},
        {"empty", 480, 272, 512, 512, R(10, 10, 10, 40), {}, 0},
    };
    for (const Case& c : cases) {
        Open(c.screenW, c.screenH);
        RenderTarget target(0);
        GLTexture& texture = Texture(c.textureW, c.textureH, false);
        target.Bind(&texture, false);
        target.Invalidate(c.dirty);
        std::vector<CopyPiece> pieces;
        target.GetCopyPieces(texture, pieces);
        EXPECT_EQ(c.count, pieces.size()) << c.what;
        // Bounded by both lists, so a wrong count is reported above without reading past the end
        // here.
        for (std::size_t i = 0; i < c.pieces.size() && i < pieces.size(); ++i) {
            EXPECT_EQ(c.pieces[i].x, pieces[i].x) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].y, pieces[i].y) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].width, pieces[i].width) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].height, pieces[i].height) << c.what << " piece " << i;
        }
        // The limit is the smaller of target and texture: for the 256 x 256 texture, a 64-pixel
        // piece at 200 would end at 264 and is moved to 192.
        const int boundW = std::min<int>(c.screenW, c.textureW);
        const int boundH = std::min<int>(c.screenH, c.textureH);
        for (const CopyPiece& p : pieces) {
            EXPECT_TRUE(p.x >= 0 && p.y >= 0 && p.x + p.width <= boundW && p.y + p.height <= boundH)
                << c.what << ": piece " << p.x << "," << p.y << " " << p.width << "x" << p.height;
            EXPECT_TRUE(p.width <= 256 && p.height <= 128) << c.what;
        }
        // Counted pixel by pixel, because overlapping pieces make a comparison of areas useless.
        // Marked pixels beyond the texture are left out, as there is nowhere to copy them.
        int uncovered = 0;
        for (int y = c.dirty.top.ToInt(); y < std::min(c.dirty.bottom.ToInt(), boundH); ++y)
            for (int x = c.dirty.left.ToInt(); x < std::min(c.dirty.right.ToInt(), boundW); ++x)
                if (!Covered(pieces, x, y)) ++uncovered;
        EXPECT_EQ(0, uncovered) << c.what;
        target.UnBind();
        m_textures.clear();
        mw::ScreenManager::Destroy();
    }
}

TEST_F(RenderTargetTest, BindDrawsTheTextureBottomAlignedAsTheCanvas) {
    Open(480, 272);
    RenderTarget target(0);
    GLTexture& texture = Texture(512, 512, true);
    // The second argument decides the depth test, as the later Bind with false shows. The other
    // states checked here are what drawing code finds after Bind.
    target.Bind(&texture, true);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_TRUE(glIsEnabled(GL_DITHER));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_EQ(&texture, target.GetTargetTexture());
    // Images count rows from the top and the texture from the bottom, so texture row 45 is image
    // row 271 - 45 = 226. The exact colours also show that the texture is drawn unscaled; its rows
    // from 272 up fall off the screen.
    const Image img = testsupport::ReadScreen();
    // Texture row 0 on the framebuffer's bottom row.
    EXPECT_EQ(Pattern(0, 0), img.At(0, 271));
    EXPECT_EQ(Pattern(479, 271), img.At(479, 0));
    EXPECT_EQ(Pattern(123, 45), img.At(123, 271 - 45));
    target.Bind(&texture, false);
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    target.UnBind();
}

TEST_F(RenderTargetTest, TheTextureHoldsWhatWasDrawnInTheDirtyRectangle) {
    struct Case {
        const char* what;
        std::uint16_t screenW, screenH;
        int textureW, textureH;
        Rectangle dirty;
    };
    const Case cases[] = {
        {"whole 480 x 272 screen", 480, 272, 512, 512, R(0, 0, 480, 272)},
        {"400 x 100", 480, 272, 512, 512, R(40, 20, 440, 120)},
        {"100 x 260", 480, 272, 512, 512, R(300, 4, 400, 264)},
        {"texture smaller than the target", 480, 272, 256, 256, R(200, 200, 250, 250)},
        {"whole 800 x 480 screen", 800, 480, 1024, 512, R(0, 0, 800, 480)},
    };
    for (const Case& c : cases) {
        Open(c.screenW, c.screenH);
        RenderTarget target(0);
        GLTexture& canvas = Texture(c.textureW, c.textureH, false);
        GLTexture& picture = Texture(1024, 1024, true);
        target.Bind(&canvas, false);
        // Draw the pattern over the whole target, framebuffer pixel (x, y) = Pattern(x, y),
        // but mark only the dirty rectangle.
        TargetProjection(c.screenW, c.screenH);
        // Drawn at one texel per pixel, so that framebuffer pixel (x, y) holds exactly Pattern(x,
        // y).
        mw::DrawTexture(picture, mw::Vector3(), mw::Vector3(FixedPoint(1024), FixedPoint(1024), FixedPoint()),
                        mw::Vector2(), mw::Vector2(FixedPoint(1), FixedPoint(1)));
        target.Invalidate(c.dirty);
        std::vector<CopyPiece> pieces;
        // Asked for while the canvas is still bound, to learn which areas the UnBind below should
        // copy.
        target.GetCopyPieces(canvas, pieces);
        target.UnBind();
        EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError()) << c.what;

        const Image img = ShowTexture(target, canvas);
        // Where the texture is smaller than the screen, the part of the image beyond it shows no
        // texel and is not compared.
        const int w = std::min<int>(c.screenW, c.textureW);
        const int h = std::min<int>(c.screenH, c.textureH);
        int wrong = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool dirty = x >= c.dirty.left.ToInt() && x < c.dirty.right.ToInt() &&
                                   y >= c.dirty.top.ToInt() && y < c.dirty.bottom.ToInt();
                ASSERT_TRUE(!dirty || Covered(pieces, x, y)) << c.what;
                // A piece copies all it covers, not just the marked part. In the 400 x 100 case
                // the pieces reach from row 20 to row 147, so row 130 holds the pattern although
                // the marking ends at 120. Texels outside the pieces must still be blue.
                const Rgba expected = Covered(pieces, x, y) ? Pattern(x, y) : kBlue;
                // The row is flipped because the image counts from the top. The counter goes up on
                // a mismatch alone, and the first three are reported one by one.
                if (img.At(x, c.screenH - 1 - y) != expected && ++wrong < 4)
                    ADD_FAILURE() << c.what << ": texel " << x << "," << y;
            }
        EXPECT_EQ(0, wrong) << c.what;
        m_textures.clear();
        mw::ScreenManager::Destroy();
    }
}

TEST_F(RenderTargetTest, UnBindRightAfterBindCopiesNothing) {
    Open(480, 272);
    RenderTarget target(0);
    GLTexture& canvas = Texture(512, 512, false);
    GLTexture& picture = Texture(512, 512, true);
    target.Bind(&canvas, false);
    TargetProjection(480, 272);
    // Fills the framebuffer with something other than blue, so a copy made by mistake would show
    // in the canvas.
    mw::DrawTexture(picture, mw::Vector3(), mw::Vector3(FixedPoint(512), FixedPoint(512), FixedPoint()), mw::Vector2(),
                    mw::Vector2(FixedPoint(1), FixedPoint(1)));
    target.UnBind();
    // The canvas is larger than the screen, so blue in all 480 * 272 pixels means that no visible
    // texel changed.
    EXPECT_EQ(480u * 272u, ShowTexture(target, canvas).Count(kBlue));
    // Without a texture there is nothing to draw or copy into.
    target.Bind(nullptr, false);
    target.Invalidate(R(0, 0, 50, 50));
    target.UnBind();
}
