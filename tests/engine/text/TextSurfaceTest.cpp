// Text surfaces: capacity, alignment and snapping of blocks, hit tests, and text drawn
// into the headless context and read back (snapped origins, shadows, spaces, alpha).
#include <GLES/gl.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/text/Font.h"
#include "engine/gl/GLBuffer.h"
#include "engine/text/TextSurface.h"
#include "tests/support/FontWriter.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::TextProperties;
using mw::TextSurface;

namespace {

const Rgba kBlack = {0, 0, 0, 255};
const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};

FixedPoint F(double v) { return FixedPoint(v); }

// Line height 6: 'A' a 4-pixel box advancing 5, 'X' 31 pixels wide, the space advancing 3
// with spacing 1, 'S' a one-pixel column of alternating rows in a 2-pixel-wide texture
// (rows padded for GL) when striped.
std::unique_ptr<mw::Font> MakeFont(const FontSpec& spec) {
    const FontFiles files = WriteFont(spec);
    std::unique_ptr<mw::Font> font(new mw::Font());
    EXPECT_TRUE(font->SetGlyphData(files.fdata.data(), files.fdata.size(), "Test_6.fdata"));
    EXPECT_TRUE(font->SetTexturePixels(files.ftex.data(), files.ftex.size(), "Test_6.ftex"));
    return font;
}

FontSpec BoxSpec() {
    FontSpec spec;
    spec.lineHeight = 6;
    spec.Box('A', 4, 5).Box('X', 31, 31).Box(' ', 0, 3, 1).Box('h', 4, 5, 0, 128);
    return spec;
}

TextProperties Red() {
    TextProperties p;
    p.colour = mw::Vector3(F(1), F(0), F(0));
    return p;
}

class TextSurfaceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(gl.Ok()); }

    // The window manager's 2D set-up: virtual pixels, y down, black.
    static Image Frame(TextSurface& surface) {
        testsupport::UseWindowProjection();
        glDisable(GL_DEPTH_TEST);
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        surface.Draw();
        return ReadScreen();
    }

    // The box [x0, x1) x [y0, y1) is colour c and its one-pixel surround is not.
    static ::testing::AssertionResult Box(const Image& img, int x0, int y0, int x1, int y1, Rgba c) {
        for (int y = y0 - 1; y <= y1; ++y) {
            for (int x = x0 - 1; x <= x1; ++x) {
                const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
                if ((img.At(x, y) == c) != inside)
                    return ::testing::AssertionFailure() << "at (" << x << "," << y << ") "
                                                         << (inside ? "missing" : "stray");
            }
        }
        return ::testing::AssertionSuccess();
    }

    ProfileScope profile;
    HeadlessGL gl;
};

TEST_F(TextSurfaceTest, CapacityIsTwoTrianglesPerGlyphAndOverflowingTextIsDropped) {
    std::unique_ptr<mw::Font> font = MakeFont(BoxSpec());
    TextSurface surface;
    surface.Initialise(200, 20, 24);
    struct Step {
        const char* text;
        bool kept;
        unsigned used;
    };
    const Step steps[] = {
        {"AAAAAAAAAA", true, 20},
        {"AAAAAAAAAA", true, 40},
        {"AAAAA", false, 40},   // 50 would pass 48
        {"A A A A", true, 48},  // spaces take nothing: exactly full
        {"A", false, 48},
        {"   ", true, 48},      // no triangles at all
        {"", true, 48},
    };
    std::size_t blocks = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.text);
        surface.DrawText(s.text, font.get(), F(0), F(0), Red());
        if (s.kept) ++blocks;
        EXPECT_EQ(blocks, surface.GetBlocks().size());
        EXPECT_EQ(s.used, surface.GetTrianglesUsed());
    }
    // Each block starts three vertices per triangle used before it.
    std::vector<unsigned> firsts;
    for (const mw::TextBlock& b : surface.GetBlocks()) firsts.push_back(b.firstVertex);
    EXPECT_EQ((std::vector<unsigned>{0, 60, 120, 144, 144}), firsts);

    // Clear keeps the arrays and starts again from the first vertex.
    surface.Clear();
    EXPECT_TRUE(surface.GetBlocks().empty());
    surface.DrawText("AA", font.get(), F(0), F(0), Red());
    EXPECT_EQ(0u, surface.GetBlocks().front().firstVertex);
    EXPECT_EQ(4u, surface.GetTrianglesUsed());

    // A second Initialise replaces the arrays and the blocks laid out in them.
    surface.Initialise(50, 10, 2);
    EXPECT_TRUE(surface.GetBlocks().empty());
    EXPECT_EQ(0u, surface.GetTrianglesUsed());
    surface.DrawText("AAA", font.get(), F(0), F(0), Red());
    EXPECT_TRUE(surface.GetBlocks().empty());
    surface.DrawText("AA", font.get(), F(0), F(0), Red());
    EXPECT_EQ(1u, surface.GetBlocks().size());

    // Before Initialise nothing with glyphs fits; a null font is ignored.
    TextSurface fresh;
    fresh.DrawText("A", font.get(), F(0), F(0), Red());
    fresh.DrawText(" ", font.get(), F(0), F(0), Red());
    fresh.DrawText("A", nullptr, F(0), F(0), Red());
    EXPECT_EQ(1u, fresh.GetBlocks().size());
    EXPECT_EQ(0u, fresh.GetTrianglesUsed());
}

struct AlignCase {
    const char* text;
    double left, top, right, bottom;
    int horizontal, vertical;
    double x, y;
};

TEST_F(TextSurfaceTest, AlignmentPlacesAndSnapsTheOrigin) {
    std::unique_ptr<mw::Font> font = MakeFont(BoxSpec());
    const AlignCase cases[] = {
        {"X", 0, 0, 100, 25, 2, 2, 34, 9},        // (0 + 100 - 31) / 2 = 34.5 -> 34; (25 - 6) / 2 = 9.5 -> 9
        {"X", 100, 50, 100, 50, 1, 1, 69, 44},    // right of a point: 100 - 31; bottom: 50 - 6
        {"X", 10.75, 20.25, 0, 0, 0, 0, 10, 20},  // left and top drop the fraction
        {"A", -0.25, -0.75, 0, 0, 0, 0, -2, -1},  // the snap rule for negatives
        {"A", -1.5, -1.0, 0, 0, 7, -3, -3, -1},   // unknown alignments act as left and top
        {"AB", 0, 0, 11, 0, 2, 0, 3, 0},          // only laid-out glyphs count: (11 - 5) / 2
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.text << " at " << c.left << "," << c.top);
        TextSurface surface;
        surface.Initialise(480, 272, 8);
        TextProperties style = Red();
        style.horizontalAlign = c.horizontal;
        style.verticalAlign = c.vertical;
        surface.DrawText(c.text, font.get(), mw::Rectangle(F(c.left), F(c.top), F(c.right), F(c.bottom)), style);
        ASSERT_EQ(1u, surface.GetBlocks().size());
        const mw::TextBlock& block = surface.GetBlocks().front();
        EXPECT_EQ(F(c.x), block.originX);
        EXPECT_EQ(F(c.y), block.originY);
        EXPECT_EQ(F(6), block.extentHeight);
        EXPECT_EQ(font.get(), block.font);
    }
}

TEST_F(TextSurfaceTest, HitTestCountsAllFourEdgesAsInside) {
    TextSurface surface;
    surface.Initialise(100, 30, 1);
    surface.SetPosition(F(10.5), F(20));
    const FixedPoint step = FixedPoint::FromRaw(1);
    struct HitCase {
        FixedPoint x, y;
        bool inside;
    };
    const HitCase cases[] = {
        {F(10.5), F(20), true},          {F(110.5), F(50), true},        {F(60), F(35), true},
        {F(110.5) + step, F(50), false}, {F(10.5) - step, F(20), false}, {F(60), F(50) + step, false},
        {F(60), F(20) - step, false},
    };
    for (const HitCase& c : cases) {
        EXPECT_EQ(c.inside, surface.HitTest(mw::Vector2(c.x, c.y))) << c.x.ToDouble() << "," << c.y.ToDouble();
        EXPECT_EQ(c.inside, surface.HitTestBounds(mw::Vector2(c.x, c.y)));
    }
    surface.SetClearColor(mw::Vector3(F(0.5), F(0.25), F(1)));
    surface.SetClearAlpha(F(0.75));
    EXPECT_EQ(mw::Vector3(F(0.5), F(0.25), F(1)), surface.GetClearColor());
    EXPECT_EQ(F(0.75), surface.GetClearAlpha());
    EXPECT_EQ(100u, surface.GetWidth());
    EXPECT_EQ(30u, surface.GetHeight());
}

TEST_F(TextSurfaceTest, TextRendersAtSnappedOrigins) {
    std::unique_ptr<mw::Font> font = MakeFont(BoxSpec());
    TextSurface surface;
    surface.Initialise(480, 272, 16);
    surface.SetPosition(mw::Vector3(F(5.5), F(3.25), F(0)));
    surface.DrawText("A", font.get(), F(10.75), F(20.25), Red());
    // Position snaps to (5, 3), origin to (10, 20): a 4 x 6 box at (15, 23).
    Image img = Frame(surface);
    EXPECT_TRUE(Box(img, 15, 23, 19, 29, kRed));
    EXPECT_EQ(24u, img.Count(kRed));

    // A negative origin: -0.25 draws at -2, -0.75 at -1.
    surface.Clear();
    surface.DrawText("A", font.get(), F(-0.25), F(-0.75), Red());
    img = Frame(surface);
    EXPECT_TRUE(Box(img, 5 - 2, 3 - 1, 5 - 2 + 4, 3 - 1 + 6, kRed));

    // Spaces take no glyph but move the next one: "A A" puts the second A at
    // 5 (A) + 3 (space) + 0 = 8 from the origin.
    surface.Clear();
    surface.SetPosition(F(0), F(0));
    surface.DrawText("A A", font.get(), F(40), F(40), Red());
    img = Frame(surface);
    EXPECT_TRUE(Box(img, 40, 40, 44, 46, kRed));
    EXPECT_TRUE(Box(img, 48, 40, 52, 46, kRed));
    EXPECT_EQ(48u, img.Count(kRed));

    // Invisible or empty: nothing drawn.
    surface.SetVisible(false);
    EXPECT_EQ(0u, Frame(surface).Count(kRed));
    surface.SetVisible(true);
    surface.Clear();
    EXPECT_EQ(0u, Frame(surface).Count(kRed));
}

TEST_F(TextSurfaceTest, ShadowOffsetsAreSignedAndTheShadowGoesFirst) {
    std::unique_ptr<mw::Font> font = MakeFont(BoxSpec());
    TextSurface surface;
    surface.Initialise(480, 272, 4);
    TextProperties style = Red();
    style.shadow = 1;
    style.shadowColour = mw::Vector3(F(0), F(0), F(1));
    style.shadowOffsetX = -1;
    style.shadowOffsetY = 2;
    surface.DrawText("A", font.get(), F(100), F(100), style);
    const Image img = Frame(surface);
    EXPECT_TRUE(Box(img, 100, 100, 104, 106, kRed)) << "the text covers its shadow";
    // Shadow at (99, 102) to (103, 108): its left column and bottom two rows show.
    EXPECT_EQ(kBlue, img.At(99, 102));
    EXPECT_EQ(kBlue, img.At(99, 107));
    EXPECT_EQ(kBlue, img.At(102, 107));
    EXPECT_EQ(kBlack, img.At(103, 107));
    EXPECT_EQ(kBlack, img.At(99, 101));
    EXPECT_EQ(4u * 6 - 3u * 4, img.Count(kBlue));
}

TEST_F(TextSurfaceTest, GlyphAlphaBlendsAndOddTextureRowsArePadded) {
    // A texture 2 texels wide: GL reads rows of 4 bytes, the file stores rows of 2.
    FontSpec spec;
    spec.lineHeight = 6;
    spec.textureWidth = 2;
    std::vector<std::uint8_t> stripes = {255, 0, 255, 0, 255, 0};
    spec.Glyph('S', 1, 2, 0, stripes).Glyph('T', 1, 2, 0, {0, 255, 0, 255, 0, 255});
    std::unique_ptr<mw::Font> font = MakeFont(spec);
    std::unique_ptr<mw::Font> boxes = MakeFont(BoxSpec());
    TextSurface surface;
    surface.Initialise(480, 272, 8);
    surface.DrawText("ST", font.get(), F(10), F(10), Red());
    surface.DrawText("h", boxes.get(), F(30), F(10), Red());
    const Image img = Frame(surface);
    for (int row = 0; row < 6; ++row) {
        EXPECT_EQ(row % 2 == 0 ? kRed : kBlack, img.At(10, 10 + row)) << "S row " << row;
        EXPECT_EQ(row % 2 == 0 ? kBlack : kRed, img.At(12, 10 + row)) << "T row " << row;
    }
    const Rgba half = img.At(31, 12);
    EXPECT_NEAR(128, half.r, 2) << "alpha 128 over black";
    EXPECT_EQ(0, half.g);
}

TEST_F(TextSurfaceTest, FontLaysOutIntoGLBuffersAsIntoArrays) {
    std::unique_ptr<mw::Font> font = MakeFont(BoxSpec());
    mw::GLBuffer positions;
    mw::GLBuffer texCoords;
    positions.SetKind(1);
    texCoords.SetKind(1);
    std::uint32_t triangles = 0;
    mw::Vector2 extent;
    EXPECT_EQ(13, font->FormatText("A A?", positions, texCoords, triangles, &extent));
    EXPECT_EQ(4u, triangles);
    EXPECT_EQ(F(13), extent.x);
    // Both buffers hold every character's share (spaces and missing glyphs included).
    GLint size = 0;
    positions.Bind();
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(4 * 24, size);
    texCoords.Bind();
    glGetBufferParameteriv(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    EXPECT_EQ(4 * 48, size);
    texCoords.UnBind();

    // Drawn from the buffers: the same two boxes the surface draws.
    TextSurface empty;
    Frame(empty);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    font->GetTexture().Bind();
    glColor4x(0x10000, 0, 0, 0x10000);
    positions.Bind();
    glVertexPointer(2, GL_SHORT, 0, nullptr);
    texCoords.Bind();
    glTexCoordPointer(2, GL_FIXED, 0, nullptr);
    glPushMatrix();
    glTranslatex(40 << 16, 40 << 16, 0);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(3 * triangles));
    glPopMatrix();
    texCoords.UnBind();
    mw::GLTexture::UnBind();
    glDisable(GL_TEXTURE_2D);
    const Image img = ReadScreen();
    EXPECT_TRUE(Box(img, 40, 40, 44, 46, kRed));
    EXPECT_TRUE(Box(img, 48, 40, 52, 46, kRed));
}

TEST_F(TextSurfaceTest, FontWithoutItsTextureIsRefused) {
    const FontFiles files = WriteFont(BoxSpec());
    mw::Font font;
    ASSERT_TRUE(font.SetGlyphData(files.fdata.data(), files.fdata.size(), "Test_6.fdata"));
    EXPECT_FALSE(font.SetTexturePixels(files.ftex.data(), files.ftex.size() - 1, "Test_6.ftex"));
    EXPECT_EQ(0u, font.GetTexture().GetTextureId());
    mw::Font empty;
    EXPECT_FALSE(empty.SetTexturePixels(files.ftex.data(), files.ftex.size(), "Test_6.ftex"))
        << "no glyph data, no texture size";
}

} // namespace
