// Scrolling tiled backgrounds drawn into the headless context and read back: the right
// tiles under every scroll position, the red placeholder outside the picture, the slot
// cache's loads and frees, shared and empty tiles, damaged files, and the sampling of
// the master texture.
#include <GLES/gl.h>

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/files/PathRegistry.h"
#include "engine/gl/GLTexture.h"
#include "engine/screen/ScreenManager.h"
#include "engine/view/ScrollableQuad.h"
#include "tests/support/DebugCapture.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ProfileScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TiledBackgroundWriter.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::ScrollableQuad;
using mw::Vector2;

namespace {

const Rgba kRed = {255, 0, 0, 255};
// What Frame's clear colour reads back as: 0x8080 in 16.16 is about 0.502, which times 255 is 128.
// Finding it on screen means nothing was drawn there.
const Rgba kClear = {128, 128, 128, 255};
const Rgba kNothing = {0, 0, 0, 0};

// Colours are packed with red in the top byte and alpha in the lowest; each cast keeps the low
// eight bits of its shifted value.
Rgba ToRgba(std::uint32_t c) {
    return Rgba{static_cast<std::uint8_t>(c >> 24), static_cast<std::uint8_t>(c >> 16),
                static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c)};
}

// Allows each channel to be off by one for rounding on the way through GL. The bytes are promoted
// to int before the subtraction, so negative differences come out right.
bool Near(Rgba a, Rgba b) {
    const int d[4] = {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
    for (int v : d)
        if (v > 1 || v < -1) return false;
    return true;
}

// Each test gets its own title directory and a 320 x 240 screen, which is 10 x 7.5 tiles of 32
// pixels. Tests write a background with Save, open it by name in a ScrollableQuad and compare the
// drawn screen with the picture they wrote.
class ScrollableQuadTest : public ::testing::Test {
protected:
    // The profile is filled in before the managers are created, so that they start with this
    // directory and screen size. Width and height are also kept for Frame and Mismatches.
    void Open(std::uint16_t width, std::uint16_t height) {
        profile->titlePath = dir / "Title";
        profile->screenWidth = width;
        profile->screenHeight = height;
        mw::ScreenManager::Create();
        mw::PathRegistry::Create();
        m_width = width;
        m_height = height;
    }
    void SetUp() override { Open(320, 240); }
    void TearDown() override {
        mw::PathRegistry::Destroy();
        mw::ScreenManager::Destroy();
    }
    // A new screen size needs new managers. Call this before making a quad, because a quad takes
    // its tile counts and master texture size when it is constructed.
    void Reopen(std::uint16_t width, std::uint16_t height) {
        TearDown();
        Open(width, height);
    }

    TiledBackgroundFiles Save(const std::string& name, const TiledBackgroundSpec& spec) {
        return SaveTiledBackground(dir / "Title/Levels", name, spec);
    }

    // The window manager's 2D set-up: virtual pixels, y down; no blending, so an empty
    // tile writes its zeros.
    Image Frame(ScrollableQuad& quad) {
        testsupport::UseWindowProjection(m_width, m_height);
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_ALPHA_TEST);
        glClearColorx(0x8080, 0x8080, 0x8080, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        quad.Draw();
        return ReadScreen();
    }

    // Scrolls to (x, y) and counts the screen pixels that differ from the picture there
    // (the placeholder's red outside it).
    std::size_t Mismatches(ScrollableQuad& quad, const TiledBackgroundSpec& spec, int x, int y,
                           std::string* first = nullptr) {
        // Update has to follow the new position and come before the draw, since it is what brings
        // the tiles of the new view into the cache.
        quad.SetScrollPosition(Vector2(FixedPoint(x), FixedPoint(y)));
        quad.Update();
        const Image img = Frame(quad);
        std::size_t bad = 0;
        for (int py = 0; py < m_height; ++py) {
            for (int px = 0; px < m_width; ++px) {
                const int wx = x + px, wy = y + py;
                // The picture is stored in whole tiles, so its size is rounded up to a multiple of
                // 32: a width of 33 covers 64 pixels. Pixels in the last tiles but beyond the
                // picture are expected as 0, and only those outside all tiles as red.
                const int across = (spec.picture.width + 31) / 32 * 32, down = (spec.picture.height + 31) / 32 * 32;
                Rgba want = kRed;
                if (wx >= 0 && wy >= 0 && wx < across && wy < down) {
                    const std::uint32_t c = wx < spec.picture.width && wy < spec.picture.height ? spec.picture.At(wx, wy) : 0;
                    // Encoding and decoding the expected colour loses the same bits as the stored
                    // pixel format, so that loss does not count as a mismatch.
                    want = ToRgba(DecodeBackgroundPixel(EncodeBackgroundPixel(c, spec.pixelFormat), spec.pixelFormat));
                }
                const Rgba got = img.At(px, py);
                if (!Near(want, got)) {
                    // Only the first wrong pixel is described; the rest are just counted, which
                    // keeps a failure message short when a whole tile is wrong.
                    if (bad == 0 && first) {
                        char text[160];
                        std::snprintf(text, sizeof text, "first at (%d,%d): want %d,%d,%d,%d got %d,%d,%d,%d", px, py,
                                      want.r, want.g, want.b, want.a, got.r, got.g, got.b, got.a);
                        *first = text;
                    }
                    ++bad;
                }
            }
        }
        return bad;
    }

    ProfileScope profile;
    TempDir dir;
    int m_width = 0;
    int m_height = 0;
};

// Every pixel differs from its neighbours, so sampling faults show anywhere, and every
// tile is distinct: green carries the tile's column and row in four bands of rows.
TiledBackgroundSpec BusySpec(int across, int down, std::uint16_t format = 2) {
    TiledBackgroundSpec spec;
    spec.pixelFormat = format;
    spec.picture = TileAnimImage(across * 32, down * 32);
    for (int y = 0; y < spec.picture.height; ++y) {
        for (int x = 0; x < spec.picture.width; ++x) {
            // The 32 rows of a tile fall into four bands of eight. Green holds the low five bits
            // of the column in band 0, the higher bits in band 1, and the row likewise in bands 2
            // and 3. Columns 1 and 33 agree in band 0 but differ in band 1, with 0 and 1.
            const int tx = x / 32, ty = y / 32, band = (y % 32) / 8;
            const int id = band == 0 ? tx : band == 1 ? tx >> 5 : band == 2 ? ty : ty >> 5;
            // Red and green are five-bit values shifted up by three. Red changes by 7 steps from
            // one column to the next and by 3 from one row to the next, modulo 32.
            const std::uint32_t r = static_cast<std::uint32_t>((x * 7 + y * 3) & 31) << 3;
            const std::uint32_t g = static_cast<std::uint32_t>(id & 31) << 3;
            // A checkerboard: direct neighbours differ in blue, and blue is never 0, so no pixel
            // of the picture can be taken for the red placeholder.
            const std::uint32_t b = ((x ^ y) & 1) ? 0xF8u : 0x40u;
            spec.picture.At(x, y) = (r << 24) | (g << 16) | (b << 8) | 0xFFu;
        }
    }
    return spec;
}

struct SizeCase {
    std::uint16_t width, height;
    std::uint32_t orientation;
    std::uint32_t across, down, masterWidth, masterHeight;
};

// The tile counts are the screen in tiles, rounded up, plus two: 320 / 32 + 2 = 12 across and 240
// / 32 = 7.5, so 8 + 2 = 10 down. Those 120 cells and the placeholder fit the 16 x 8 = 128 slots
// of a 512 x 256 master, while 17 x 11 + 1 = 188 need 512 x 512. Orientation 1 swaps across and
// down.
TEST_F(ScrollableQuadTest, SizesFollowTheScreen) {
    const SizeCase cases[] = {
        {320, 240, 0, 12, 10, 512, 256},
        {480, 272, 0, 17, 11, 512, 512},
        {480, 272, 1, 11, 17, 512, 512},
        // 16 x 8 screen tiles fill 128 slots exactly; the placeholder needs one more.
        {448, 192, 0, 16, 8, 512, 512},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " orientation " << c.orientation);
        Reopen(c.width, c.height);
        mw::ScreenManager::Get()->SetOrientation(c.orientation);
        ScrollableQuad quad(32, 0);
        EXPECT_EQ(c.across, quad.GetScreenTilesAcross());
        EXPECT_EQ(c.down, quad.GetScreenTilesDown());
        // Two triangles with six indices and four vertices per screen tile; no vertex is shared
        // between tiles, as each one needs its own texture coordinates.
        EXPECT_EQ(6 * c.across * c.down, quad.GetIndexCount());
        EXPECT_EQ(4 * c.across * c.down, quad.GetVertexCount());
        EXPECT_EQ(c.masterWidth, quad.GetMasterWidth());
        EXPECT_EQ(c.masterHeight, quad.GetMasterHeight());
        EXPECT_EQ(c.masterWidth / 32 * (c.masterHeight / 32), quad.GetSlotCount());
        EXPECT_EQ(mw::PRect(-static_cast<int>(c.across), -static_cast<int>(c.down), 0, 0), quad.GetCurrentRegion());
    }
    Reopen(320, 240);
    Save("Grid", BusySpec(4, 4));
    ScrollableQuad quad(32, 0);
    quad.Initialize("Grid");
    EXPECT_EQ(720u, quad.GetIndexCount());
    EXPECT_EQ(480u, quad.GetVertexCount());
    EXPECT_EQ(128u, quad.GetSlotCount());
    // One of the 128 slots belongs to the placeholder for good, so 127 are left for picture tiles.
    EXPECT_EQ(127u, quad.GetFreeSlotCount());
    EXPECT_EQ(121, quad.GetPlaceholder()->referenceCount) << "every cell, plus its own";
    EXPECT_EQ(4u, quad.GetPictureTilesAcross());
}

TEST_F(ScrollableQuadTest, ExactFitScreenShowsEveryTileWithoutThePlaceholder) {
    Reopen(448, 192);
    const TiledBackgroundSpec spec = BusySpec(40, 20);
    Save("Busy", spec);
    ScrollableQuad quad(32, 0);
    quad.Initialize("Busy");
    std::string first;
    // Interior view: all 128 screen tiles are distinct picture tiles.
    EXPECT_EQ(0u, Mismatches(quad, spec, 320, 160, &first)) << first;
    // The screen shows only 14 x 6 tiles, so the pixel comparison cannot see the border. The cache
    // count and the loop over all 16 x 8 cells check the border tiles too.
    EXPECT_EQ(128u, quad.GetCachedTileCount());
    for (std::uint32_t r = 0; r < quad.GetScreenTilesDown(); ++r)
        for (std::uint32_t c = 0; c < quad.GetScreenTilesAcross(); ++c)
            EXPECT_NE(quad.GetPlaceholder(), quad.GetScreenTile(c, r)) << c << "," << r;
}

struct ScrollCase {
    int x, y;
    const char* what;
};

// The picture is 448 x 352 pixels. One quad goes through the positions in order, so each case also
// tests the change from the view before it, including the return after everything had scrolled
// out. At (130, 120) the last 2 columns and 8 rows of the screen lie outside and must be red.
TEST_F(ScrollableQuadTest, EveryScrollPositionShowsThePictureAndRedOutside) {
    for (std::uint16_t format : {2, 0}) {
        SCOPED_TRACE(format);
        const TiledBackgroundSpec spec = BusySpec(14, 11, format);
        Save("Busy", spec);
        ScrollableQuad quad(32, 0);
        quad.Initialize("Busy");
        const ScrollCase cases[] = {
            {0, 0, "origin"},
            {10, 5, "inside the first tile"},
            {39, 67, "a tile and a bit"},
            {32, 64, "on tile edges"},
            {-32, 0, "one tile left of the picture"},
            {-5, -40, "above and left"},
            {130, 120, "past the right and bottom edges"},
            {400, 300, "beyond the picture: all red"},
            {-500, -500, "far before the picture"},
            {64, 32, "back inside"},
        };
        for (const ScrollCase& c : cases) {
            std::string first;
            EXPECT_EQ(0u, Mismatches(quad, spec, c.x, c.y, &first)) << c.what << ": " << first;
        }
    }
}

// The whole-pixel scroll equals 32 * tile - fractional offset. At -32 the tile is -2 and the
// offset -32, since -64 + 32 = -32. The 12 columns then run from -3 to 8, and column 8 is the last
// one visible, so nothing is left over on the right.
TEST_F(ScrollableQuadTest, NegativeScrollGivesTileMinusTwoAndAFullFractionalOffset) {
    const TiledBackgroundSpec spec = BusySpec(14, 11);
    Save("Busy", spec);
    ScrollableQuad quad(32, 0);
    quad.Initialize("Busy");
    quad.SetScrollPosition(Vector2(FixedPoint(-32), FixedPoint(0)));
    quad.Update();
    EXPECT_EQ(FixedPoint(-32), quad.GetFractionalX());
    EXPECT_EQ(FixedPoint(0), quad.GetFractionalY());
    EXPECT_EQ(-3, quad.GetCurrentRegion().topLeft.x) << "tile -2, less the one-tile border";
    EXPECT_EQ(-1, quad.GetCurrentRegion().topLeft.y);
    const Image img = Frame(quad);
    // Screen x 0 to 31 shows picture x -32 to -1, outside the picture; x = 32 shows its first
    // column.
    EXPECT_EQ(kRed, img.At(0, 100));
    EXPECT_EQ(kRed, img.At(31, 100));
    EXPECT_NE(kRed, img.At(32, 100));
    // A view a fraction left of 0: whole pixels drop the fraction toward minus infinity.
    quad.SetScrollPosition(Vector2(FixedPoint(-0.5), FixedPoint(0)));
    quad.Update();
    // -0.5 counts as whole pixel -1, which is tile -1 with offset -31: -32 + 31 = -1.
    EXPECT_EQ(FixedPoint(-31), quad.GetFractionalX());
    EXPECT_EQ(-2, quad.GetCurrentRegion().topLeft.x);
}

// The view starts at tile (10, 10) and the cached region one tile before it, at (9, 9). It stays
// inside the 40 x 30 picture in each step, so the placeholder never takes part and the load and
// free counts are exact.
TEST_F(ScrollableQuadTest, LoadsAndFreesOnlyTheTilesThatCrossTheView) {
    const TiledBackgroundSpec spec = BusySpec(40, 30);
    Save("Busy", spec);
    ScrollableQuad quad(32, 0);
    quad.Initialize("Busy");
    quad.SetScrollPosition(Vector2(FixedPoint(320), FixedPoint(320)));
    quad.Update();
    EXPECT_EQ(120u, quad.GetTilesUploaded()) << "12 x 10 distinct tiles";
    EXPECT_EQ(0u, quad.GetSlotsFreed());

    struct Step {
        int x, y;
        std::uint64_t loads, frees;
        const char* what;
    };
    const Step steps[] = {
        {330, 331, 0, 0, "less than a tile: only the fractional offset moves"},
        {352, 320, 10, 10, "one tile right: a column of 10 in and out"},
        {352, 352, 12, 12, "one tile down: a row of 12"},
        {320, 320, 21, 21, "back diagonally: a row of 12 and a column of 9 (the corner is in the row)"},
        {720, 640, 120, 120, "a whole screen at once: no overlap"},
    };
    // The quad's counters only add up over its life, so each step is judged by the difference from
    // the values saved after the step before.
    std::uint64_t loaded = quad.GetTilesUploaded(), freed = quad.GetSlotsFreed();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        std::string first;
        EXPECT_EQ(0u, Mismatches(quad, spec, s.x, s.y, &first)) << first;
        EXPECT_EQ(s.loads, quad.GetTilesUploaded() - loaded);
        EXPECT_EQ(s.frees, quad.GetSlotsFreed() - freed);
        EXPECT_EQ(120u, quad.GetCachedTileCount());
        // With 120 tiles held only 7 slots are free. The last step replaces all 120, which can
        // work only if old tiles give up their slots before the new ones need them.
        EXPECT_EQ(127u - 120u, quad.GetFreeSlotCount());
        EXPECT_EQ(1, quad.GetPlaceholder()->referenceCount) << "only its own reference inside the picture";
        loaded = quad.GetTilesUploaded();
        freed = quad.GetSlotsFreed();
    }
}

// Tiles are cached by where their data lies in the file, not by their place in the picture. Cells
// with the same data therefore share an entry, which counts how many cells use it and must stay
// loaded until the last of them leaves the view.
TEST_F(ScrollableQuadTest, IdenticalTilesShareOneSlotCountedPerCell) {
    TiledBackgroundSpec spec;
    spec.picture = TileAnimImage(6 * 32, 4 * 32, 0x00FF00FFu);
    spec.picture.Fill(0, 0, 32, 32, 0xFF00FFFFu);
    const TiledBackgroundFiles files = Save("Same", spec);
    ASSERT_EQ(2u, files.StoredTileCount());
    ScrollableQuad quad(32, 0);
    quad.Initialize("Same");
    EXPECT_EQ(0u, Mismatches(quad, spec, 0, 0));
    // Region (-1, -1) to (11, 9): 6 x 4 picture cells, one of them the magenta tile.
    const mw::TileCacheEntry* green = quad.FindCachedTile(files.TileOffset(1, 0));
    const mw::TileCacheEntry* magenta = quad.FindCachedTile(files.TileOffset(0, 0));
    ASSERT_NE(nullptr, green);
    ASSERT_NE(nullptr, magenta);
    EXPECT_EQ(23, green->referenceCount);
    EXPECT_EQ(1, magenta->referenceCount);
    // Of the 120 cells 24 lie in the picture, 23 green and 1 magenta. The other 96 use the
    // placeholder, which with its own reference makes 97.
    EXPECT_EQ(120 - 24 + 1, quad.GetPlaceholder()->referenceCount);
    EXPECT_EQ(2u, quad.GetTilesUploaded());
    EXPECT_EQ(2u, quad.GetCachedTileCount());
}

TEST_F(ScrollableQuadTest, EmptyAndDamagedTilesAreTransparent) {
    TiledBackgroundSpec spec = BusySpec(12, 10);
    // Clears tile (2, 1), as 64 / 32 = 2 and 32 / 32 = 1. An all-zero tile is stored with size 0
    // and no data.
    spec.picture.Fill(64, 32, 32, 32, 0);
    TiledBackgroundFiles files = WriteTiledBackground(spec);
    ASSERT_EQ(0u, files.TileStoredSize(2, 1));
    // Nothing ties an empty tile's offset to anything: here it equals tile (0, 0)'s, and
    // the empty tile must still not show tile (0, 0).
    ASSERT_EQ(files.TileOffset(0, 0), files.TileOffset(2, 1));
    // Tile (5, 5) points at bytes that do not inflate; (6, 5) claims 3000 bytes.
    PatchLE32(files.til, files.EntryOffset(5, 5) + 4, files.TileStoredSize(5, 5) - 7);
    // The field four bytes into a tile's entry is its stored size. The patch before this one makes
    // it 7 bytes too short, so the compressed data is cut off; this one puts it over the limit of
    // 2048.
    PatchLE32(files.til, files.EntryOffset(6, 5) + 4, 3000);
    SaveTiledBackgroundFiles(dir / "Title/Levels", "Damaged", files);
    DebugCapture lines;
    ScrollableQuad quad(32, 0);
    quad.Initialize("Damaged");
    // The empty tile is cached first, then tile (0, 0) comes into view.
    quad.SetScrollPosition(Vector2(FixedPoint(96), FixedPoint(0)));
    // At x = 96 the region starts at column 2, so tile (2, 1) is cached from the border column
    // while tile (0, 0) is still out of reach. Going back to 0 loads tile (0, 0), which has the
    // same offset and must get an entry of its own.
    quad.Update();
    EXPECT_EQ(kNothing, Frame(quad).At(64 + 5 - 96, 32 + 9));
    quad.SetScrollPosition(Vector2(FixedPoint(0), FixedPoint(0)));
    quad.Update();
    const Image img = Frame(quad);
    EXPECT_EQ(kNothing, img.At(64 + 5, 32 + 9)) << "size 0: zero pixels";
    EXPECT_EQ(ToRgba(DecodeBackgroundPixel(EncodeBackgroundPixel(spec.picture.At(5, 9), 2), 2)), img.At(5, 9))
        << "tile (0, 0) is itself";
    EXPECT_EQ(kNothing, img.At(5 * 32 + 3, 5 * 32 + 3)) << "failed inflate";
    EXPECT_EQ(kNothing, img.At(6 * 32 + 3, 5 * 32 + 3)) << "stored size over 2048";
    // The undamaged neighbour still loads, so one bad tile does not stop those after it.
    EXPECT_NE(kNothing, img.At(7 * 32 + 3, 5 * 32 + 3));
    EXPECT_TRUE(lines.Contains("TileResourceFile::LoadTile: Damaged-tiled.tex: Tile (5,5) failed to inflate"));
    EXPECT_TRUE(lines.Contains("TileResourceFile::LoadTile: Damaged.til: Tile (6,5) stored size over 2048 bytes: 3000"));
}

TEST_F(ScrollableQuadTest, MissingFilesShowThePlaceholderEverywhere) {
    // Capturing starts before the quad is set up, because the message about the missing file is
    // written during Initialize.
    DebugCapture lines;
    ScrollableQuad quad(32, 0);
    quad.Initialize("Nowhere");
    EXPECT_TRUE(lines.Contains("TileResourceFile::Initialize: Cannot find [Nowhere.til]"));
    quad.SetScrollPosition(Vector2(FixedPoint(50), FixedPoint(50)));
    quad.Update();
    const Image img = Frame(quad);
    EXPECT_EQ(static_cast<std::size_t>(320 * 240), img.Count(kRed));
    // The placeholder fills the screen, but its own pixels do not count as an uploaded tile.
    EXPECT_EQ(0u, quad.GetTilesUploaded());
}

TEST_F(ScrollableQuadTest, DrawIsOneMeshThatIgnoresTheCameraAndCanBeHidden) {
    const TiledBackgroundSpec spec = BusySpec(14, 11);
    Save("Busy", spec);
    ScrollableQuad quad(32, 0);
    quad.Initialize("Busy");
    quad.SetScrollPosition(Vector2(FixedPoint(40), FixedPoint(40)));
    quad.Update();
    // A camera translation left on the model-view does not move the background.
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatex(100 << 16, 50 << 16, 0);
    quad.Draw();
    GLfixed m[16];
    glGetFixedv(GL_MODELVIEW_MATRIX, m);
    // Element 12 is the x translation. Draw may change the model-view for its own use but has to
    // restore it for whatever is drawn next.
    EXPECT_EQ(100 << 16, m[12]) << "the model-view comes back as it was";
    std::string first;
    EXPECT_EQ(0u, Mismatches(quad, spec, 40, 40, &first)) << first;
    EXPECT_EQ(0u, mw::GLTexture::m_iBoundTexture) << "the texture is unbound after drawing";

    quad.SetVisible(false);
    // A hidden quad draws nothing at all, not even the red placeholder, so every pixel keeps the
    // clear colour.
    EXPECT_EQ(static_cast<std::size_t>(320 * 240), Frame(quad).Count(kClear));
}

TEST_F(ScrollableQuadTest, DebugViewDrawsTheMasterTextureAtHalfSize) {
    const TiledBackgroundSpec spec = BusySpec(14, 11);
    Save("Busy", spec);
    ScrollableQuad quad(32, 0);
    quad.Initialize("Busy");
    quad.SetDebugDrawMasterTexture(true);
    quad.SetScrollPosition(Vector2(FixedPoint(0), FixedPoint(0)));
    quad.Update();
    const Image img = Frame(quad);
    // The placeholder slot sits at the master's top-left: red from (30, 30) for 16 pixels.
    EXPECT_EQ(kRed, img.At(31, 31));
    EXPECT_EQ(kRed, img.At(45, 45));
    // The slots after it hold the loaded tiles, which are not red.
    bool loadedSlotShown = false;
    // The 512-pixel master is 256 wide at half size, which gives the end of the search. Row 35
    // runs through the first row of slots, and one pixel that is not red is enough.
    for (int x = 47; x < 30 + 256 && !loadedSlotShown; ++x) loadedSlotShown = img.At(x, 35) != kRed;
    EXPECT_TRUE(loadedSlotShown);
}

// The master texture's sampling. As written, the background's set-up sets a linear
// filter before the master texture exists, so it lands on texture 0 and the master keeps
// the nearest filter it is created with. Drawing both ways decides which is meant.
TEST_F(ScrollableQuadTest, NearestSamplingIsExactWhereLinearBlursAndSeams) {
    const TiledBackgroundSpec busy = BusySpec(14, 11);
    Save("Busy", busy);
    TiledBackgroundSpec grid;
    grid.picture = MakeTileGridPicture(14, 11, true);
    Save("Grid", grid);

    for (const char* name : {"Busy", "Grid"}) {
        SCOPED_TRACE(name);
        const TiledBackgroundSpec& spec = std::string(name) == "Busy" ? busy : grid;
        ScrollableQuad quad(32, 0);
        quad.Initialize(name);
        GLint filter = 0;
        // Filters belong to the texture object that is bound, so the master has to be bound before
        // they can be read or set.
        glBindTexture(GL_TEXTURE_2D, quad.GetMasterTexture().GetTextureId());
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
        EXPECT_EQ(GL_NEAREST, filter);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &filter);
        EXPECT_EQ(GL_NEAREST, filter);
        mw::GLTexture::UnBind();
        std::string first;
        // At (45, 37) the view ends at (365, 277), inside the 448 x 352 picture, so no placeholder
        // is in sight. Neither number is a multiple of 32, which puts tile edges well inside the
        // screen.
        EXPECT_EQ(0u, Mismatches(quad, spec, 45, 37, &first)) << "nearest: " << first;

        // The other reading: linear on the master texture itself.
        glBindTexture(GL_TEXTURE_2D, quad.GetMasterTexture().GetTextureId());
        // This changes only the current quad's master. The quad is built anew for each picture, so
        // the next one starts with the nearest filter again.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        mw::GLTexture::UnBind();
        const std::size_t linear = Mismatches(quad, spec, 45, 37, &first);
        // Tile edges in the picture: the frame lines of the grid, where a seam shows.
        quad.SetScrollPosition(Vector2(FixedPoint(45), FixedPoint(37)));
        // No Update is needed here, because Mismatches has just scrolled to the same position and
        // loaded its tiles.
        const Image img = Frame(quad);
        std::size_t seams = 0;
        for (int py = 0; py < 240; ++py) {
            for (int px = 0; px < 320; ++px) {
                const int wx = 45 + px, wy = 37 + py;
                // Keeps only the outermost pixels of a tile, columns or rows 0 and 31. There
                // linear sampling can mix in texels from the next slot of the master, which may
                // hold an unrelated tile.
                if (wx % 32 != 0 && wx % 32 != 31 && wy % 32 != 0 && wy % 32 != 31) continue;
                const Rgba want =
                    ToRgba(DecodeBackgroundPixel(EncodeBackgroundPixel(spec.picture.At(wx, wy), 2), 2));
                if (!Near(want, img.At(px, py))) ++seams;
            }
        }
        std::printf("[ linear sampling of %s: %zu of %d pixels wrong, %zu of them on tile edges ]\n", name, linear,
                    320 * 240, seams);
        // The printed counts are for reading only. The checks are set far below a full screen of
        // 76800 pixels, so they do not depend on the exact rounding of the GL in use.
        EXPECT_GT(linear, 1000u) << "linear filtering blurs the tiles";
        EXPECT_GT(seams, 100u) << "and shows at the tile edges";
    }
}

TEST_F(ScrollableQuadTest, MasterTooBigForGLIsReportedAndKept) {
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    // A mapping with more screen tiles than a maximum-size master holds.
    const int side = static_cast<int>(static_cast<double>(maxSize) / 32.0 * 32.0) - 32;
    // Setting the mapping directly gives the quad a screen of any size. With a limit of 2048, side
    // is 2016, or 63 tiles; two more make 65 x 65 = 4225 cells, over the 64 x 64 = 4096 slots of
    // the largest texture.
    mw::ScreenManager::Get()->m_VirtualPixelMapping = mw::Rectangle(FixedPoint(0), FixedPoint(0), FixedPoint(side),
                                                                    FixedPoint(side));
    DebugCapture lines;
    ScrollableQuad quad(32, 0);
    // The constructor alone works out the size and reports it, without Initialize. The oversized
    // width is kept and not cut down to the limit.
    EXPECT_GT(quad.GetMasterWidth(), static_cast<std::uint32_t>(maxSize));
    EXPECT_TRUE(lines.Contains("MAX_PLATFORM_TEXTURE_SIZE=" + std::to_string(maxSize)));
    EXPECT_TRUE(lines.Contains("ScrollableQuad master texture too big (" + std::to_string(quad.GetMasterWidth()) + "," +
                               std::to_string(quad.GetMasterHeight()) + ")"));
}

} // namespace
