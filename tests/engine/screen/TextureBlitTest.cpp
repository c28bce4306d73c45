// Texture quads, screen capture and copying a texture through the back buffer, read
// back from the headless GL context.
#include <GLES/gl.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/screen/CaptureScreen.h"
#include "engine/screen/CopyTexture.h"
#include "engine/gl/DrawTexture.h"
#include "engine/gl/GLBuffer.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/OrthographicProjection.h"
#include "engine/screen/ScreenManager.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using mw::CopyPiece;
using mw::FixedPoint;
using mw::GLTexture;
using mw::Vector2;
using mw::Vector3;
using testsupport::Image;
using testsupport::Rgba;

namespace {

// A different colour for every texel of a 1024 x 1024 texture.
Rgba Pattern(int x, int y) {
    // Red and green hold the low eight bits of x and y; blue holds bits 8 and 9 of both, so
    // positions 256 apart still differ. For (300, 5): red 300 - 256 = 44, green 5, blue 1 x 16 + 7
    // = 23. Blue peaks at 15 x 16 + 7 = 247 and fits a byte.
    return Rgba{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y),
                static_cast<std::uint8_t>((((x >> 8) & 3) | (((y >> 8) & 3) << 2)) * 16 + 7), 255};
}

// Rows go in from y = 0 up, four bytes a texel, so texture coordinate v = 0 lies at pattern row 0.
// The tests rely on that when they predict which row appears where.
void UploadPattern(GLTexture& texture, int width, int height) {
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgba c = Pattern(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    texture.Update(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height),
                   mw::PixelFormat::eUnsignedByte, pixels.data());
}

Vector3 P(int x, int y) { return Vector3(FixedPoint(x), FixedPoint(y), FixedPoint()); }
Vector2 T(double u, double v) { return Vector2(FixedPoint(u), FixedPoint(v)); }

// The device screen through the screen manager, drawn under the 2D projection.
class TextureBlitTest : public ::testing::Test {
protected:
    // The profile must hold the size before the manager is created. Afterwards the screen is
    // cleared to opaque black (0x10000 is 1.0), which is what the tests expect wherever nothing
    // was drawn.
    void Open(std::uint16_t width, std::uint16_t height) {
        m_profile->screenWidth = width;
        m_profile->screenHeight = height;
        mw::ScreenManager::Create();
        ASSERT_NE(nullptr, mw::ScreenManager::Get());
        GLTexture::UnBind();
        mw::ScreenManager::GetPtr()->SetActiveScreen(0);
        mw::ApplyOrthographicProjection(mw::ScreenManager::Get(), FixedPoint(), FixedPoint(-1000));
        glLoadIdentity();
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Textures and buffers are locals of the test bodies, so they are gone before the display and
    // its GL context are closed here.
    void TearDown() override { mw::ScreenManager::Destroy(); }

    testsupport::ProfileScope m_profile;
};

} // namespace

TEST(CopyPieces, RoundUpToPowerOf2) {
    // 0 stays 0 and powers of two stay as they are. The largest result is 32768; anything above it
    // gives 0, so a caller has to treat 0 as no usable size.
    const struct {
        std::uint32_t in, out;
    } cases[] = {{0, 0},         {1, 1},         {3, 4},     {100, 128}, {128, 128}, {256, 256},
                 {257, 512},     {32767, 32768}, {32768, 32768}, {32769, 0}, {40000, 0}, {0x80000001u, 0}};
    for (const auto& c : cases) EXPECT_EQ(c.out, mw::RoundUpToPowerOf2(c.in)) << c.in;
}

TEST(CopyPieces, CoverTheAreaInPowerOfTwoPiecesInsideTheBounds) {
    struct Case {
        const char* what;
        int x, y, w, h, boundW, boundH;
        std::vector<CopyPiece> pieces;
    };
    // In "moved back inside", 70 x 20 rounds up to 128 x 32; 400 + 128 passes 480, so x becomes
    // 352, and 250 + 32 passes 272, so y becomes 240. In the 320 x 240 case the 112 rows left
    // after the first 128 round up to 128 again and start at 112, overlapping the first piece.
    // Pieces run down each column before moving right. A bound smaller than the rounded size cuts
    // the piece, which then need not be a power of two.
    const Case cases[] = {
        {"small", 0, 0, 100, 20, 480, 272, {{0, 0, 128, 32}}},
        {"moved back inside", 400, 250, 70, 20, 480, 272, {{352, 240, 128, 32}}},
        {"320 x 240 as four pieces", 0, 0, 320, 240, 320, 240,
         {{0, 0, 256, 128}, {0, 112, 256, 128}, {256, 0, 64, 128}, {256, 112, 64, 128}}},
        {"480 x 272 whole", 0, 0, 480, 272, 480, 272,
         {{0, 0, 256, 128}, {0, 128, 256, 128}, {0, 256, 256, 16},
          {224, 0, 256, 128}, {224, 128, 256, 128}, {224, 256, 256, 16}}},
        {"cut to a small bound", 0, 0, 100, 50, 100, 50, {{0, 0, 100, 50}}},
        {"nothing to copy", 5, 5, 0, 10, 480, 272, {}},
        {"no bound", 5, 5, 10, 10, 0, 272, {}},
    };
    for (const Case& c : cases) {
        std::vector<CopyPiece> got;
        mw::AddCopyPieces(c.x, c.y, c.w, c.h, c.boundW, c.boundH, got);
        // Stops the test on a wrong count, because the loop below indexes both lists with one
        // counter.
        ASSERT_EQ(c.pieces.size(), got.size()) << c.what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(c.pieces[i].x, got[i].x) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].y, got[i].y) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].width, got[i].width) << c.what << " piece " << i;
            EXPECT_EQ(c.pieces[i].height, got[i].height) << c.what << " piece " << i;
        }
    }
}

TEST_F(TextureBlitTest, DrawTextureMapsTheCornersAndLeavesItsState) {
    Open(64, 48);
    GLTexture texture(mw::TextureFormat::eRGBA);
    UploadPattern(texture, 4, 4);
    // A vertex buffer left bound by text drawing must not take the place of the arrays.
    mw::GLBuffer stray;
    // With a buffer bound, GL reads array pointers as offsets into that buffer. The quad would
    // then take its corners from these bytes or beyond them, and not from its own arrays.
    std::vector<std::uint8_t> junk(256, 0xEE);
    stray.Update(static_cast<std::uint32_t>(junk.size()), junk.data());

    // Four texels stretched over eight pixels: each texel covers 2 x 2 pixels, hence the halved
    // indices below.
    mw::DrawTexture(texture, P(10, 20), P(18, 28), T(0, 0), T(1, 1));
    Image img = testsupport::ReadScreen();
    for (int j = 0; j < 8; ++j)
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Pattern(i / 2, j / 2), img.At(10 + i, 20 + j)) << i << "," << j;
    // One pixel left of the quad and one past its lower right corner: the second corner itself is
    // not filled.
    EXPECT_EQ((Rgba{0, 0, 0, 255}), img.At(9, 20));
    EXPECT_EQ((Rgba{0, 0, 0, 255}), img.At(18, 28));

    // Code that draws next depends on this state: blending on, depth test, texturing and both
    // arrays off, and no texture bound.
    EXPECT_TRUE(glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_FALSE(glIsEnabled(GL_VERTEX_ARRAY));
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_COORD_ARRAY));
    EXPECT_EQ(0u, GLTexture::m_iBoundTexture);

    // Texture coordinates from ta to tb: swapped, the picture turns upside down.
    glClear(GL_COLOR_BUFFER_BIT);
    mw::DrawTexture(texture, P(0, 0), P(4, 4), T(0, 1), T(1, 0));
    img = testsupport::ReadScreen();
    // v runs from 1 at the top to 0 at the bottom, so screen row 0 shows texture row 3.
    EXPECT_EQ(Pattern(0, 3), img.At(0, 0));
    EXPECT_EQ(Pattern(3, 0), img.At(3, 3));
}

TEST_F(TextureBlitTest, CaptureScreenTurnsTheRectangleIntoBottomUpRows) {
    Open(480, 272);
    GLTexture texture(mw::TextureFormat::eRGBA);
    // Drawn at one texel a pixel, so screen pixel (x, y) shows Pattern(x, y). The part beyond 480
    // x 272 falls off the screen.
    UploadPattern(texture, 512, 512);
    mw::DrawTexture(texture, P(0, 0), P(512, 512), T(0, 0), T(1, 1));

    const struct {
        int left, top, right, bottom;
    } rects[] = {{0, 0, 10, 10}, {100, 50, 130, 60}, {470, 262, 480, 272}};
    for (const auto& r : rects) {
        const int w = r.right - r.left;
        const int h = r.bottom - r.top;
        // The caller supplies the memory, four bytes a pixel with no padding between rows.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4), 0);
        mw::CaptureScreen(*mw::ScreenManager::Get(),
                          mw::Rectangle(FixedPoint(r.left), FixedPoint(r.top), FixedPoint(r.right), FixedPoint(r.bottom)),
                          pixels.data());
        // (0, 0, 10, 10) on a 272-high screen reads rows 262 to 271 from the bottom.
        for (int k = 0; k < h; ++k)
            for (int i = 0; i < w; ++i) {
                const std::uint8_t* p = &pixels[static_cast<std::size_t>((k * w + i) * 4)];
                // Buffer row 0 is the rectangle's lowest screen row. For (100, 50, 130, 60), row 0
                // holds y = 59 and row 9 holds y = 50.
                ASSERT_EQ(Pattern(r.left + i, r.bottom - 1 - k), (Rgba{p[0], p[1], p[2], p[3]}))
                    << r.left << "," << r.top << " row " << k << " column " << i;
            }
    }
}

TEST_F(TextureBlitTest, CopyTextureCopiesAllTheScreenShowsOfTheSource) {
    Open(480, 272);
    GLTexture source(mw::TextureFormat::eRGBA);
    UploadPattern(source, 512, 512);
    GLTexture destination(mw::TextureFormat::eRGBA);
    mw::GLBuffer stray;
    std::vector<std::uint8_t> junk(256, 0xEE);
    stray.Update(static_cast<std::uint32_t>(junk.size()), junk.data());

    // The source is larger than the 480 x 272 back buffer the copy passes through, so just that
    // much of it can arrive, although the destination takes on the full 512 x 512 size.
    mw::CopyTexture(source, destination);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    EXPECT_EQ(512, destination.GetWidth());
    EXPECT_EQ(512, destination.GetHeight());
    EXPECT_EQ(0u, GLTexture::m_iBoundTexture);

    // Show the destination bottom-aligned: screen row j shows texture row 271 - j.
    glClear(GL_COLOR_BUFFER_BIT);
    // The quad runs from y = -240 to 272 with v from 1 to 0, which puts texture row 0 on the
    // bottom screen row, 271, and row 271 on the top one.
    mw::DrawTexture(destination, P(0, 272 - 512), P(512, 272), T(0, 1), T(1, 0));
    const Image img = testsupport::ReadScreen();
    // Every mismatch is counted, but the first four alone are printed, so a failed copy does not
    // flood the output with up to 480 x 272 messages.
    int wrong = 0;
    for (int j = 0; j < 272; ++j)
        for (int x = 0; x < 480; ++x)
            if (img.At(x, j) != Pattern(x, 271 - j) && ++wrong < 5)
                ADD_FAILURE() << "texel " << x << "," << 271 - j << " not copied";
    EXPECT_EQ(0, wrong);
}

TEST_F(TextureBlitTest, CopyTextureGivesAnRgbDestinationItsOwnStorage) {
    Open(480, 272);
    GLTexture source(mw::TextureFormat::eRGBA);
    std::vector<std::uint8_t> red(256 * 128 * 4);
    for (std::size_t i = 0; i < red.size(); i += 4) red[i] = 255, red[i + 3] = 255;
    source.Update(256, 128, mw::PixelFormat::eUnsignedByte, red.data());
    GLTexture destination(mw::TextureFormat::eRGB);
    // The destination starts with small 16-bit storage of another format, so the copy has to give
    // it new storage of 256 x 128 and cannot write into what is there.
    destination.Update(16, 16, mw::PixelFormat::eRGB565, nullptr);

    mw::CopyTexture(source, destination);
    EXPECT_EQ(static_cast<GLenum>(GL_NO_ERROR), glGetError());
    EXPECT_EQ(256, destination.GetWidth());
    EXPECT_EQ(128, destination.GetHeight());
    glClear(GL_COLOR_BUFFER_BIT);
    mw::DrawTexture(destination, P(0, 0), P(256, 128), T(0, 0), T(1, 1));
    // Exactly 32768 red pixels: fewer would mean a piece is missing or its colour changed, more
    // would mean drawing outside the quad.
    EXPECT_EQ(256u * 128u, testsupport::ReadScreen().Count(Rgba{255, 0, 0, 255}));
}
