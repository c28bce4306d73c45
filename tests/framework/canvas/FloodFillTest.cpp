// Flood fills on the canvas's buffer, checked against a brute-force fill of the same
// picture, and what the texture shows afterwards.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "CanvasFixture.h"
#include "tests/support/DebugCapture.h"

using namespace canvastest;
using mw::PixelFormat;
using mwfw::Canvas;

namespace {

// A picture drawn in text, top row first: '#' white, '.' black, 'r' red.
struct Picture {
    // Needs at least one row, and rows of equal length, because the width is taken from the first.
    // In a picture 6 high, y = 5 is rows[0] and y = 0 is rows[5].
    std::vector<std::string> rows;
    int Width() const { return static_cast<int>(rows[0].size()); }
    int Height() const { return static_cast<int>(rows.size()); }
    // Canvas (x, y) with y up.
    char At(int x, int y) const { return rows[static_cast<std::size_t>(Height() - 1 - y)][static_cast<std::size_t>(x)]; }
};

// Any character other than '#' and 'r' counts as black.
std::uint16_t Pixel565(char c) { return c == '#' ? 0xFFFF : c == 'r' ? 0xF800 : 0x0000; }

// The 4-connected region of the seed's colour, found the slow way.
std::vector<bool> Region(const Picture& p, int sx, int sy) {
    // One flag per pixel, indexed y * width + x with the bottom row first; the tests index the
    // result the same way.
    std::vector<bool> in(static_cast<std::size_t>(p.Width() * p.Height()), false);
    std::deque<std::pair<int, int>> todo{{sx, sy}};
    const char target = p.At(sx, sy);
    while (!todo.empty()) {
        const auto [x, y] = todo.front();
        todo.pop_front();
        // Neighbours are queued unchecked, so the bounds test has to come before the index and
        // At() are used.
        if (x < 0 || y < 0 || x >= p.Width() || y >= p.Height()) continue;
        const std::size_t i = static_cast<std::size_t>(y * p.Width() + x);
        // A pixel can be queued by several neighbours; skipping those already marked is what makes
        // the loop end.
        if (in[i] || p.At(x, y) != target) continue;
        in[i] = true;
        todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    return in;
}

class FloodFillTest : public CanvasFixture {
protected:
    // Creates a canvas of the picture's size and loads the pixels through the canvas's own copy
    // routine, so the fill starts from known buffer contents.
    Canvas& MakeWith(const Picture& p) {
        Canvas& canvas = Make(PixelFormat::eRGB565, static_cast<std::uint16_t>(p.Width()), static_cast<std::uint16_t>(p.Height()));
        std::vector<unsigned char> src;
        for (int y = 0; y < p.Height(); ++y)
            for (int x = 0; x < p.Width(); ++x) {
                const std::uint16_t v = Pixel565(p.At(x, y));
                // Low byte first and bottom row first: red, 0xF800, goes in as 00 F8.
                src.push_back(static_cast<unsigned char>(v));
                src.push_back(static_cast<unsigned char>(v >> 8));
            }
        EXPECT_TRUE(canvas.CopyRGB565ToRGB565(static_cast<std::uint32_t>(p.Width()), static_cast<std::uint32_t>(p.Height()),
                                              src.data(), 0, 0, 0, 0, 0, 0));
        return canvas;
    }
};

const Picture kRing{{
    "........",
    ".####...",
    ".#..#...",
    ".####.#.",
    "......#.",
    "#.....##",
}};

const Picture kHoles{{
    "#.#..#",
    ".#.##.",
    "#.#..#",
    "..##..",
    "#....#",
}};

} // namespace

TEST_F(FloodFillTest, FillsExactlyTheFourConnectedRegionOfTheSeed) {
    const struct {
        const char* what;
        const Picture& picture;
        int x, y;
    } cases[] = {
        {"outside of a ring, from a corner", kRing, 0, 5},
        {"inside of a ring", kRing, 2, 3},
        {"the ring itself", kRing, 1, 2},
        {"a bar on the right edge", kRing, 6, 1},
        {"a corner pixel", kRing, 0, 0},
        {"one-pixel hole enclosed on four sides", kHoles, 1, 3},
        {"diagonal gaps do not connect", kHoles, 0, 4},
        {"the largest black region", kHoles, 2, 1},
        {"top right corner", kHoles, 5, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeWith(c.picture);
        const char seedColour = c.picture.At(c.x, c.y);
        // The fill always differs from the seed in the red channel: white turns blue (255 to 0)
        // and black turns red (0 to 255). That lets the texture check below look at red alone.
        const Vector3 fill = seedColour == '#' ? kBlue : kRed;
        const std::uint16_t fillValue = seedColour == '#' ? 0x001F : 0xF800;
        // The fractions check that any point within a pixel selects that pixel: (2.5, 3.25) seeds
        // pixel (2, 3).
        canvas.FloodFillSolid(V(c.x + 0.5, c.y + 0.25), fill);
        // The expected region comes from the text picture, not from the canvas, so it does not
        // depend on the code under test.
        const std::vector<bool> region = Region(c.picture, c.x, c.y);
        const Shown shown = Show(*canvas.GetCurrentTexture());
        for (int y = 0; y < c.picture.Height(); ++y) {
            for (int x = 0; x < c.picture.Width(); ++x) {
                const bool in = region[static_cast<std::size_t>(y * c.picture.Width() + x)];
                const std::uint32_t expected = in ? fillValue : Pixel565(c.picture.At(x, y));
                EXPECT_EQ(expected, Value(x, y)) << x << "," << y;
                // Uploaded: the texture shows the same.
                EXPECT_EQ(in ? (seedColour == '#' ? 0 : 255) : (c.picture.At(x, y) == '.' ? 0 : 255), shown.At(x, y).r)
                    << x << "," << y;
            }
        }
    }
}

// Red with full alpha is a different number in each layout: 0xF800 has the five red bits on top,
// and 0xF00F has red in the top nibble and alpha in the lowest. The eRGBA4444 row is compared as a
// 32-bit value.
TEST_F(FloodFillTest, FillsPackTheColourInTheCanvasLayout) {
    const struct {
        PixelFormat::ePixelFormat format;
        std::uint32_t red;
    } cases[] = {{PixelFormat::eRGB565, 0xF800u}, {PixelFormat::eRGBA4444_1, 0xF00Fu}, {PixelFormat::eRGBA4444, 0xFF0000FFu}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        Canvas& canvas = Make(c.format);
        // The seed is mid-canvas and the checks are at opposite corners, so the fill has to spread
        // over the whole blank canvas.
        canvas.FloodFillSolid(V(240, 136), kRed);
        EXPECT_EQ(c.red, Value(0, 0));
        EXPECT_EQ(c.red, Value(479, 271));
        // Read back from the texture, the fill is what was written.
        canvas.Undo();
        // The second undo has to bring the fill back, so it acts as a redo of the first.
        canvas.Undo();
        EXPECT_EQ(c.red, Value(0, 271));
        EXPECT_EQ(kRed, canvas.GetPixelColor(300, 3));
    }
}

TEST_F(FloodFillTest, FillsTheBufferStraightAfterDrawing) {
    Canvas& canvas = Make(PixelFormat::eRGB565);
    canvas.BeginPaint();
    // The line runs the full height at x = 100 and cuts the canvas in two. A fill from (10, 10)
    // may reach (50, 200) but not (200, 100), which holds only if the buffer already contains the
    // line when the fill starts.
    canvas.DrawLine(V(100, 0), V(100, 272), FixedPoint(4), kWhite, kOpaque, false);
    canvas.EndPaint();
    canvas.FloodFill(mw::Vector2(FixedPoint(10), FixedPoint(10)), kGreen);
    EXPECT_EQ(0x07E0u, Value(50, 200));
    EXPECT_EQ(0xFFFFu, Value(100, 100));
    EXPECT_EQ(0x0000u, Value(200, 100));
}

TEST_F(FloodFillTest, SeedsOfTheFillColourOrOutsideTheCanvasChangeNothing) {
    Canvas& canvas = MakeWith(kRing);
    // A copy of the bytes, because the buffer itself is what the calls below could change.
    const std::vector<unsigned char> before(canvas.GetBuffer().Bytes(),
                                            canvas.GetBuffer().Bytes() + canvas.GetBuffer().ByteSize());
    // Pixel (1, 1) of the ring picture is black, so this fills black with black.
    canvas.FloodFillSolid(V(1, 1), V(0, 0, 0));
    canvas.FloodFillTexture(V(1, 1), *canvas.GetUndoTexture());
    testsupport::DebugCapture debug;
    // Valid seeds are x 0 to 7 and y 0 to 5, so (8, 0) and (0, 6) are the first positions past
    // each edge.
    for (const Vector3& seed : {V(8, 0), V(0, 6), V(-1, 2), V(3, -0.5), V(30000, 3)}) canvas.FloodFillSolid(seed, kRed);
    EXPECT_TRUE(debug.Contains("Canvas::FloodFill: seed (8, 0) outside the 8x6 canvas"));
    // Seeds are rounded down, not towards zero: -0.5 becomes row -1 and is rejected, where
    // truncation would have made it row 0.
    EXPECT_TRUE(debug.Contains("Canvas::FloodFill: seed (3, -1) outside the 8x6 canvas"));
    const std::vector<unsigned char> after(canvas.GetBuffer().Bytes(),
                                           canvas.GetBuffer().Bytes() + canvas.GetBuffer().ByteSize());
    EXPECT_EQ(before, after);
}

namespace {

class LargeScreenFillTest : public CanvasFixture {
protected:
    void SetUp() override { OpenScreen(510, 510); }
};

} // namespace

// A frontier of more pixels than a queue sized from the screen's bounds would hold: the
// fill still reaches everything.
TEST_F(LargeScreenFillTest, AWholeLargeCanvasIsFilled) {
    Canvas& canvas = Make(PixelFormat::eRGB565, 510, 510);
    canvas.FloodFillSolid(V(255, 255), kRed);
    // Counted rather than checked pixel by pixel, so a failure prints one line instead of up to
    // 260,100.
    std::size_t unfilled = 0;
    for (int y = 0; y < 510; ++y)
        for (int x = 0; x < 510; ++x) unfilled += Value(x, y) != 0xF800u;
    EXPECT_EQ(0u, unfilled);
}
