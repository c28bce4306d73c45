// Both drawing paths of tile animations, drawn into the headless context and read back:
// placement and pixel snapping, flips, anchors, texel insets, alpha, colour, layers,
// every storage kind and format, and batching by texture.
#include <GLES/gl.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/HashString.h"
#include "engine/anim/AnimationEngine.h"
#include "engine/anim/RectAnimation.h"
#include "engine/gl/RenderBuffer2D.h"
#include "engine/anim/TileAnimData.h"
#include "engine/anim/TileAnimation.h"
#include "tests/engine/anim/GLCallLog.h"
#include "tests/engine/anim/TileAnimTestKit.h"

using namespace testsupport;
using mw::FixedPoint;
using mw::HashConst;
using mw::TileAnimation;

namespace {

// Sequences and points are looked up by the hash of their name, so these strings must stay spelled
// exactly as QuadrantSpec spells them.
const std::uint32_t kQuad = HashConst("Quad");
const std::uint32_t kFeet = HashConst("Feet");

const Rgba kRed = {255, 0, 0, 255};
const Rgba kBlue = {0, 0, 255, 255};
const Rgba kGreen = {0, 255, 0, 255};
const Rgba kWhite = {255, 255, 255, 255};
const Rgba kBlack = {0, 0, 0, 255};

// The case tables hold plain doubles and are converted here. Their fractions are halves and
// quarters, which 16.16 fixed point holds exactly, so the comparisons of raw values further down
// need no allowance for rounding.
FixedPoint F(double v) { return FixedPoint(v); }

// 32 x 32 in four 16 x 16 quadrants: red, blue / green, white. "Feet" at (16, 32).
TileAnimSpec QuadrantSpec(std::uint8_t storage = 2, std::uint8_t format = 22) {
    TileAnimImage img(32, 32, 0xFFFFFFFFu);
    // Colours are written as red, green, blue, alpha from the high byte down. The bottom right
    // quadrant is not filled and keeps the white of the constructor. With four different colours a
    // single pixel tells which quadrant it came from, so a wrong flip or turn shows up at once.
    img.Fill(0, 0, 16, 16, 0xFF0000FFu).Fill(16, 0, 16, 16, 0x0000FFFFu).Fill(0, 16, 16, 16, 0x00FF00FFu);
    TileAnimSpec spec;
    spec.storage = storage;
    spec.format = format;
    // The point lies in the middle of the bottom edge. That is why a picture anchored on it covers
    // the same columns whether or not it is flipped horizontally.
    spec.Sequence("Quad").Frame(img).RectOnAllFrames(kBoundsSeries, {0, 0, 32, 32}).PointOnAllFrames("Feet", {16, 32});
    return spec;
}

// The immediate path is Draw(), which issues its own GL calls. The buffered path is
// DrawBuffered(), which collects vertices in a RenderBuffer2D and may leave them waiting there
// until Flush().
enum Path { eImmediate, eBuffered };
const char* Name(Path p) { return p == eImmediate ? "immediate" : "buffered"; }

// Colour only: the surface's alpha channel is blended too and means nothing here.
::testing::AssertionResult Near(Rgba want, Rgba got, int tolerance = 0) {
    // The differences are kept as signed ints, because a channel may lie on either side of the
    // wanted value. The loop below checks both directions against the tolerance.
    const int d[3] = {want.r - got.r, want.g - got.g, want.b - got.b};
    for (int v : d)
        if (v > tolerance || v < -tolerance)
            return ::testing::AssertionFailure() << "want (" << int(want.r) << "," << int(want.g) << "," << int(want.b)
                                                 << "," << int(want.a) << ") got (" << int(got.r) << "," << int(got.g)
                                                 << "," << int(got.b) << "," << int(got.a) << ")";
    return ::testing::AssertionSuccess();
}

// Shared fixture for the drawing tests. Each test builds its data from a spec, draws through one
// or both paths into the headless context, then reads the screen back and probes single pixels.
class TileAnimDraw : public TileAnimTest {
protected:
    void SetUp() override {
        TileAnimTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test draws without a
        // working context.
        ASSERT_TRUE(s_pGL->Ok());
        Clear();
    }
    // The window manager's 2D projection: virtual pixels, y down, depths 0 to 1000.
    static void Clear() {
        testsupport::UseWindowProjection();
        // With the depth test off, later drawing covers earlier drawing whatever its depth. A test
        // that needs depth must switch the test on after calling Clear, since this line would undo
        // it.
        glDisable(GL_DEPTH_TEST);
        // The fixed-point call takes 16.16 values, so 0x10000 is an alpha of 1.0. The background
        // is opaque black, which is why the probes use kBlack for "nothing was drawn here".
        glClearColorx(0, 0, 0, 0x10000);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Draws one sprite on a freshly cleared screen and returns the picture. Since it clears by
    // itself, a test can call it repeatedly in a loop without traces of the previous case, but
    // cannot use it to put several sprites in one picture.
    static Image DrawOne(TileAnimation& sprite, Path path) {
        Clear();
        if (path == eImmediate) {
            sprite.Draw();
        } else {
            mw::RenderBuffer2D batch;
            sprite.DrawBuffered(batch);
            // One sprite rarely fills a batch, so its vertices are still waiting at this point.
            // Without the flush, ReadScreen would return the bare background.
            batch.Flush();
        }
        return ReadScreen();
    }
};

} // namespace

TEST_F(TileAnimDraw, PlacementAndPixelSnapping) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(QuadrantSpec());
    TileAnimation sprite(data.get());
    sprite.Play(kQuad);
    struct Probe {
        int x, y;
        Rgba colour;
    };
    struct Case {
        Path path;
        double x, y;
        std::vector<Probe> probes;
    };
    // The probes come in pairs on either side of an edge, the last pixel inside and the first one
    // outside. Unsnapped, the left edge at 100.75 misses the centre of pixel 100 at 100.5 and
    // takes in 101.5; the right edge at 132.75 still takes in 132.5 but not 133.5. Vertically,
    // 50.25 to 82.25 covers rows 50 to 81.
    const Case cases[] = {
        // Snapped to (100, 50): exactly 32 x 32 pixels from there.
        {eBuffered, 100.75, 50.25, {{100, 50, kRed}, {99, 50, kBlack}, {131, 81, kWhite}, {132, 81, kBlack}, {131, 82, kBlack}}},
        // Not snapped: the quad covers the pixel centres from 101 and from 50.
        {eImmediate, 100.75, 50.25, {{100, 51, kBlack}, {101, 50, kRed}, {132, 51, kBlue}, {133, 51, kBlack}, {101, 82, kBlack}}},
        // Negative corners go one further down: -0.25 snaps to -2 and 15.75 to 15.
        {eBuffered, -0.25, 10, {{0, 10, kRed}, {14, 10, kRed}, {15, 10, kBlue}, {30, 10, kBlue}, {31, 10, kBlack}}},
        {eBuffered, 3, 3, {{3, 3, kRed}, {2, 3, kBlack}, {34, 34, kWhite}, {35, 34, kBlack}}},
    };
    for (const Case& c : cases) {
        // One sprite serves all the cases, so the position has to take effect on the next draw
        // with no other call in between.
        sprite.SetPosition(F(c.x), F(c.y));
        const Image img = DrawOne(sprite, c.path);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(p.colour, img.At(p.x, p.y))) << Name(c.path) << " at " << c.x << " pixel " << p.x << "," << p.y;
    }
}

TEST_F(TileAnimDraw, FlipsAndAnchorInBothPaths) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(QuadrantSpec());
    struct Probe {
        int x, y;
        Rgba colour;
    };
    struct Case {
        const char* what;
        bool hflip, vflip, anchor;
        std::vector<Probe> probes;
    };
    // Placed at (200, 100).
    const Case cases[] = {
        {"plain", false, false, false, {{200, 100, kRed}, {231, 100, kBlue}, {200, 131, kGreen}, {199, 100, kBlack}}},
        {"hflip", true, false, false, {{199, 100, kRed}, {168, 100, kBlue}, {199, 131, kGreen}, {200, 100, kBlack}, {167, 100, kBlack}}},
        {"vflip", false, true, false, {{200, 99, kRed}, {200, 68, kGreen}, {231, 68, kWhite}, {200, 100, kBlack}}},
        {"both", true, true, false, {{199, 99, kRed}, {168, 68, kWhite}, {200, 100, kBlack}}},
        // "Feet" (16, 32) lands on the position: the picture spans (184, 68) to (216, 100).
        {"anchor", false, false, true, {{184, 68, kRed}, {215, 99, kWhite}, {216, 99, kBlack}, {215, 100, kBlack}, {183, 68, kBlack}}},
        {"anchor hflip", true, false, true, {{215, 68, kRed}, {184, 68, kBlue}, {216, 68, kBlack}, {183, 68, kBlack}}},
    };
    for (Path path : {eImmediate, eBuffered}) {
        for (const Case& c : cases) {
            // A new sprite for each case keeps the flips and the anchor of one case out of the
            // next.
            TileAnimation sprite(data.get());
            sprite.Play(kQuad);
            sprite.SetPosition(F(200), F(100));
            if (c.anchor) sprite.SetAnchor(kFeet);
            sprite.SetHFlip(c.hflip);
            sprite.SetVFlip(c.vflip);
            const Image img = DrawOne(sprite, path);
            for (const Probe& p : c.probes)
                EXPECT_TRUE(Near(p.colour, img.At(p.x, p.y))) << Name(path) << " " << c.what << " pixel " << p.x << "," << p.y;
        }
    }
}

TEST_F(TileAnimDraw, TexelInsetsKeepNeighbouringTexelsOut) {
    // A 256 x 16 texture: columns 128 to 143 green, their neighbours red; one explicit
    // tile whose top-left u is 0.5.
    TileAnimSpec spec;
    // The texture and the tile are given directly instead of being cut from a frame image, so the
    // test decides exactly where the tile lies in the texture and what borders it.
    spec.texture = TileAnimImage(256, 16, 0xFF0000FFu);
    spec.texture.Fill(128, 0, 16, 16, 0x00FF00FFu);
    TileAnimFrameSpec frame;
    frame.layers.resize(1);
    frame.layers[0].layer = "Main";
    // The tile is drawn at (0, 0) and takes its texels from u = 0x8000, which is 0.5 in 16.16, or
    // column 128 of 256. Its v starts at the top of the texture.
    frame.layers[0].tiles.push_back(TileAnimTile{0, 0, 0x8000, 0});
    spec.Sequence("Strip").Frame(frame);
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    ASSERT_EQ(256, data->GetHeader().textureWidth);

    struct Case {
        bool inset;
        std::int32_t uL, uR, vT, vB;
    };
    // uL = 0.5 + 0.5/256, uR = 0.5 + 15.75/256 with the inset; a quarter texel less each
    // way without it. v runs over a 16-pixel-high texture.
    const Case cases[] = {{true, 0x8000 + 128, 0x8000 + 4032, 2048, 64512},
                          {false, 0x8000 + 64, 0x8000 + 64 + 4032, 1024, 1024 + 64512}};
    for (const Case& c : cases) {
        TileAnimation sprite(data.get());
        sprite.m_bTexelInset = c.inset;
        // The batch is deliberately left unflushed, because the test reads the vertices while they
        // are still waiting in it.
        mw::RenderBuffer2D batch;
        sprite.DrawBuffered(batch);
        // A tile is two triangles of three vertices. Vertex 0 is the top left corner and vertex 5
        // the bottom right; vertex 1 lies on the right edge and vertex 2 on the bottom edge, as
        // the checks below rely on.
        ASSERT_EQ(6u, batch.GetVertexCount());
        const mw::RenderBuffer2D::Vertex* v = batch.GetVertices();
        EXPECT_EQ(c.uL, v[0].u) << c.inset;
        EXPECT_EQ(c.vT, v[0].v) << c.inset;
        EXPECT_EQ(c.uR, v[5].u) << c.inset;
        EXPECT_EQ(c.vB, v[5].v) << c.inset;
        EXPECT_EQ(c.uR, v[1].u);
        EXPECT_EQ(c.vB, v[2].v);
    }
    for (Path path : {eImmediate, eBuffered}) {
        TileAnimation sprite(data.get());
        sprite.SetPosition(F(10), F(10));
        const Image img = DrawOne(sprite, path);
        // The first and last rows of the tile are checked across its full width of 16 columns. The
        // tolerance is zero, so even a slight blend with the red texels beside the strip fails the
        // test.
        for (int x = 10; x < 26; ++x) {
            EXPECT_TRUE(Near(kGreen, img.At(x, 10))) << Name(path) << " column " << x;
            EXPECT_TRUE(Near(kGreen, img.At(x, 25))) << Name(path) << " column " << x;
        }
        EXPECT_TRUE(Near(kBlack, img.At(26, 10))) << Name(path);
    }
}

TEST_F(TileAnimDraw, AlphaAndColourModulation) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(MakeSpriteSpec(16, 16, {{"White", 1}}, {0xFFFFFFFFu}));
    const std::uint32_t main = HashConst("Main");
    struct Case {
        const char* what;
        double alpha, layerAlpha;
        double r, g, b;
        Rgba vertex; // the batch's colour bytes
        Rgba pixel;  // over black
    };
    // In the first case 0.5 x 0.5 = 0.25, and 0.25 x 255 = 63.75 is cut to 63. White blended at
    // that alpha over black gives a grey of about 63. Half red is 127.5, cut to 127. In the last
    // case 3 and 2 are held at 255 and -1 at 0 instead of wrapping round in a byte.
    const Case cases[] = {
        {"half of half", 0.5, 0.5, 1, 1, 1, {255, 255, 255, 63}, {63, 63, 63, 255}},
        {"colour", 1, 1, 0.5, 1, 0, {127, 255, 0, 255}, {127, 255, 0, 255}},
        {"over-range colour and alpha clamp", 2, 1, 3, -1, 1, {255, 0, 255, 255}, {255, 0, 255, 255}},
    };
    for (const Case& c : cases) {
        TileAnimation sprite(data.get());
        sprite.SetPosition(F(40), F(40));
        sprite.SetAlpha(F(c.alpha));
        sprite.SetLayerAlpha(main, F(c.layerAlpha));
        sprite.SetModulationColor(mw::Vector3(F(c.r), F(c.g), F(c.b)));
        mw::RenderBuffer2D batch;
        sprite.DrawBuffered(batch);
        ASSERT_EQ(6u, batch.GetVertexCount()) << c.what;
        const mw::RenderBuffer2D::Vertex& v = batch.GetVertices()[0];
        // The batch's bytes are compared exactly, while the pixels below are allowed to be off by
        // one, since GL does its own rounding when it blends.
        EXPECT_EQ(c.vertex, (Rgba{v.r, v.g, v.b, v.a})) << c.what;
        for (Path path : {eImmediate, eBuffered})
            EXPECT_TRUE(Near(c.pixel, DrawOne(sprite, path).At(45, 45), 1)) << Name(path) << " " << c.what;
    }
    // Alpha 0, or a layer alpha of 0, draws nothing.
    for (int i = 0; i < 2; ++i) {
        TileAnimation sprite(data.get());
        sprite.SetPosition(F(40), F(40));
        // The first pass sets the alpha of the whole sprite and the second that of its one layer.
        // Either zero must keep the tiles out of the batch altogether, not add them as transparent
        // ones.
        if (i == 0) sprite.SetAlpha(FixedPoint());
        else sprite.SetLayerAlpha(main, FixedPoint());
        mw::RenderBuffer2D batch;
        sprite.DrawBuffered(batch);
        EXPECT_EQ(0u, batch.GetVertexCount());
        for (Path path : {eImmediate, eBuffered}) EXPECT_TRUE(Near(kBlack, DrawOne(sprite, path).At(45, 45))) << i;
    }
}

TEST_F(TileAnimDraw, LayersDepthsAndVisibility) {
    // "Back": a blue 32 x 32 at depth 0.5; "Front": a red 16 x 16 at (8, 8) at depth 0.
    TileAnimSpec spec;
    // A larger depth lies further back, so "Front" at 0 covers "Back" at 0.5 until the second case
    // moves it to 1.
    spec.Layer("Back", 0x8000).Layer("Front", 0);
    TileAnimFrameSpec frame;
    frame.layers.resize(2);
    frame.layers[0].layer = "Back";
    frame.layers[0].image = TileAnimImage::Solid(32, 32, 0x0000FFFFu);
    frame.layers[1].layer = "Front";
    frame.layers[1].image = TileAnimImage::Solid(16, 16, 0xFF0000FFu);
    frame.layers[1].x = 8;
    frame.layers[1].y = 8;
    spec.Sequence("Stack").Frame(frame).RectOnAllFrames(kBoundsSeries, {0, 0, 32, 32});
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    const std::uint32_t back = HashConst("Back"), front = HashConst("Front");

    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so the two layer hashes
        // are passed in as arguments instead of being captured.
        void (*set)(TileAnimation&, std::uint32_t back, std::uint32_t front);
        Rgba centre, corner;
    };
    const Case cases[] = {
        {"front in front", [](TileAnimation&, std::uint32_t, std::uint32_t) {}, kRed, kBlue},
        {"front pushed behind", [](TileAnimation& s, std::uint32_t, std::uint32_t f) { s.SetLayerDepth(f, F(1)); }, kBlue, kBlue},
        {"front hidden", [](TileAnimation& s, std::uint32_t, std::uint32_t f) { s.SetLayerEnabled(f, false); }, kBlue, kBlue},
        // Leaving a layer out keeps the depth of the others.
        {"back hidden", [](TileAnimation& s, std::uint32_t b, std::uint32_t) { s.SetLayerEnabled(b, false); }, kRed, kBlack},
        {"back transparent", [](TileAnimation& s, std::uint32_t b, std::uint32_t) { s.SetLayerAlpha(b, FixedPoint()); }, kRed, kBlack},
    };
    for (Path path : {eImmediate, eBuffered}) {
        for (const Case& c : cases) {
            TileAnimation sprite(data.get());
            sprite.SetPosition(F(60), F(60), F(10));
            c.set(sprite, back, front);
            Clear();
            // Clear has just switched the depth test off, so it is enabled only now. Depth then
            // decides which layer is seen, regardless of the order in which the two are drawn.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            if (path == eImmediate) {
                sprite.Draw();
            } else {
                // The engine is handed the sprite's address. Being declared later, it is destroyed
                // before the sprite.
                mw::AnimationEngine engine;
                engine.AddAnimation(&sprite);
                engine.Draw();
            }
            glDisable(GL_DEPTH_TEST);
            const Image img = ReadScreen();
            // The sprite stands at (60, 60), so the red square covers 68 to 83 in both directions.
            // Pixel 76 lies inside it, while pixel 61 can only be reached by the blue layer.
            EXPECT_TRUE(Near(c.centre, img.At(76, 76))) << Name(path) << " " << c.what;
            EXPECT_TRUE(Near(c.corner, img.At(61, 61))) << Name(path) << " " << c.what;
        }
    }
}

TEST_F(TileAnimDraw, EveryStorageKindAndFormatDrawsItsPixels) {
    struct Case {
        std::uint8_t storage, format;
        bool inMemory;
    };
    // Storage 2 puts the frames in one whole texture and storage 0 gives each frame its own. The
    // last three cases load per-frame data with the images held in memory.
    const Case cases[] = {{2, 22, false}, {2, 21, false}, {2, 20, false}, {2, 1, false}, {2, 40, false}, {2, 41, false},
                          {2, 42, false}, {0, 22, false}, {0, 21, false}, {0, 20, false}, {0, 40, false}, {0, 41, false},
                          {0, 42, false}, {0, 22, true},  {0, 40, true},  {0, 42, true}};
    for (const Case& c : cases) {
        // The same name is saved again in each case, so the load has to follow the save of its own
        // case.
        Save("Quad", QuadrantSpec(c.storage, c.format));
        std::unique_ptr<mw::TileAnimData> data = Load("Quad", c.inMemory);
        TileAnimation sprite(data.get());
        sprite.SetPosition(F(300), F(150));
        // Luminance-alpha keeps the grey of each colour.
        const bool grey = c.format == 42;
        // The greys are 255 times the usual luma weights, cut to whole numbers: red 0.299 gives
        // 76, green 0.587 gives 149 and blue 0.114 gives 29. White stays 255 in either kind of
        // format.
        const Rgba want[4] = {grey ? Rgba{76, 76, 76, 255} : kRed, grey ? Rgba{29, 29, 29, 255} : kBlue,
                              grey ? Rgba{149, 149, 149, 255} : kGreen, kWhite};
        for (Path path : {eImmediate, eBuffered}) {
            const Image img = DrawOne(sprite, path);
            // These are the four outermost corner pixels of the 32 x 32 picture, in the order of
            // the wanted colours. A picture shifted or cut by a single pixel, or with its rows
            // swapped, would miss at least one.
            const int xs[4] = {300, 331, 300, 331}, ys[4] = {150, 150, 181, 181};
            for (int q = 0; q < 4; ++q)
                EXPECT_TRUE(Near(want[q], img.At(xs[q], ys[q]), 1))
                    << Name(path) << " storage " << int(c.storage) << " format " << int(c.format) << " memory "
                    << c.inMemory << " quadrant " << q;
        }
    }
}

TEST_F(TileAnimDraw, SpritesSharingATextureDrawInOneCall) {
    std::unique_ptr<mw::TileAnimData> shared = FromSpec(QuadrantSpec());
    std::unique_ptr<mw::TileAnimData> other = FromSpec(MakeSpriteSpec(16, 16, {{"White", 1}}, {0xFFFFFFFFu}));
    std::unique_ptr<mw::TileAnimData> perFrame = FromSpec(QuadrantSpec(0, 22));
    struct Case {
        const char* what;
        mw::TileAnimData* a;
        mw::TileAnimData* b;
        std::uint32_t calls;
    };
    // A batch goes on only while the texture stays the same. Two sprites on one whole texture
    // merge although their depths differ, while two sprites with per-frame textures need two calls
    // even though they share a data set.
    const Case cases[] = {{"same whole texture", shared.get(), shared.get(), 1},
                          {"different textures", shared.get(), other.get(), 2},
                          {"per-frame textures of their own", perFrame.get(), perFrame.get(), 2}};
    for (const Case& c : cases) {
        TileAnimation first(c.a), second(c.b);
        first.SetPosition(F(10), F(10), F(1));
        second.SetPosition(F(100), F(10), F(2));
        mw::AnimationEngine engine;
        engine.AddAnimation(&first);
        engine.AddAnimation(&second);
        Clear();
        // Created after Clear and just before drawing, so its list holds only the engine's own
        // draw calls. Comparing it with the engine's counter shows that the counter tells the
        // truth about GL.
        DrawRecorder recorder;
        engine.Draw();
        EXPECT_EQ(c.calls, engine.GetRenderBuffer().GetDrawCallCount()) << c.what;
        EXPECT_EQ(c.calls, recorder.counts.size()) << c.what;
        const Image img = ReadScreen();
        // The sprites differ in colour between cases, so the test asks only whether something was
        // drawn at each place.
        EXPECT_FALSE(Near(kBlack, img.At(12, 12))) << c.what;
        EXPECT_FALSE(Near(kBlack, img.At(102, 12))) << c.what;
    }
}

// Per-frame players of one data set with the deferred-texture flag each show their own
// frame, batched or drawn one by one, and again on a later frame without a new upload.
TEST_F(TileAnimDraw, DeferredPerFramePlayersEachShowTheirOwnFrame) {
    const Rgba colours[3] = {kRed, kBlue, kGreen};
    for (bool inMemory : {false, true}) {
        for (Path path : {eBuffered, eImmediate}) {
            SCOPED_TRACE(std::string(Name(path)) + (inMemory ? ", image in memory" : ", file"));
            // The data is declared first, then the sprites, then the engine. Destruction runs the
            // other way, so the sprites outlive the engine that points to them and the data
            // outlives the sprites.
            std::unique_ptr<mw::TileAnimData> data = FromSpec(
                MakeSpriteSpec(16, 16, {{"Walk", 3}}, {0xFF0000FFu, 0x0000FFFFu, 0x00FF00FFu}, 0, 22), inMemory, true);
            std::vector<std::unique_ptr<TileAnimation>> sprites;
            mw::AnimationEngine engine;
            for (int i = 0; i < 3; ++i) {
                sprites.emplace_back(new TileAnimation(data.get()));
                // Each player is pinned to a frame of its own: 0 is red, 1 is blue and 2 is green.
                // If they shared one texture slot, the last upload would show in all three places.
                sprites[i]->Hold(HashConst("Walk"), i, false, false);
                sprites[i]->SetPosition(F(10 + 40 * i), F(10), F(1 + i));
                engine.AddAnimation(sprites[i].get());
            }
            // The second round draws with nothing changed in between, so each player must still
            // have its own picture from the first.
            for (int round = 0; round < 2; ++round) {
                Clear();
                if (path == eBuffered) {
                    engine.Draw();
                } else {
                    for (auto& s : sprites) s->Draw();
                }
                const Image img = ReadScreen();
                // Sprite i starts at column 10 + 40 * i, and the probe lies 8 pixels further in,
                // in the middle of its 16 x 16 picture.
                for (int i = 0; i < 3; ++i)
                    EXPECT_TRUE(Near(colours[i], img.At(18 + 40 * i, 18))) << "sprite " << i << " round " << round;
            }
        }
    }
}

TEST_F(TileAnimDraw, BatchFlushesWholeTilesAtTheVertexLimit) {
    // 342 tiles of 2 x 2 pixels in 6 rows of 57: 2052 vertices, one tile more than a batch.
    TileAnimSpec spec;
    spec.tileWidth = 2;
    spec.tileHeight = 2;
    // With 2 x 2 tiles, 114 / 2 = 57 columns by 12 / 2 = 6 rows give the 342 tiles.
    TileAnimImage strip(114, 12, 0xFFFFFFFFu);
    spec.Sequence("Strip").Frame(strip);
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    TileAnimation sprite(data.get());
    sprite.SetPosition(F(20), F(20));
    Clear();
    DrawRecorder recorder;
    mw::RenderBuffer2D batch;
    sprite.DrawBuffered(batch);
    // 2046 vertices are 341 tiles of 6. The batch must break between tiles, since a tile split
    // over two calls would have its triangles cut apart.
    EXPECT_EQ(1u, batch.GetDrawCallCount()) << "flushed at 2046 vertices";
    EXPECT_EQ(6u, batch.GetVertexCount()) << "the last tile waits whole";
    batch.Flush();
    // The second flush finds nothing waiting and must not add an entry to the recorder's list.
    batch.Flush();
    EXPECT_EQ((std::vector<GLsizei>{2046, 6}), recorder.counts) << "an empty batch draws nothing";
    const Image img = ReadScreen();
    // ASSERT stops at the first wrong pixel; with EXPECT, a missing strip would report all 1368 of
    // them.
    for (int y = 20; y < 32; ++y)
        for (int x = 20; x < 20 + 114; ++x) ASSERT_TRUE(Near(kWhite, img.At(x, y))) << x << "," << y;
    EXPECT_TRUE(Near(kBlack, img.At(134, 20)));
    EXPECT_TRUE(Near(kBlack, img.At(20, 32)));
}

// Batched sprites around an animation drawn on its own: the batch gives GL its state back
// before it, sets it again after, and every one shows in its own colours.
TEST_F(TileAnimDraw, AnimationDrawnOnItsOwnBetweenBatchedSprites) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(QuadrantSpec());
    TileAnimation back(data.get()), front(data.get());
    // The depths fall from 3 to 1 in the same order in which the animations are added below, so
    // the box comes second by either measure.
    back.SetPosition(F(10), F(10), F(3));
    front.SetPosition(F(110), F(10), F(1));
    mw::RectAnimation box(F(20), F(20));
    box.SetPosition(mw::Vector3(F(70), F(20), F(2)));
    box.SetColor(mw::Vector3(F(0), F(1), F(0)));
    mw::AnimationEngine engine;
    engine.AddAnimation(&back);
    engine.AddAnimation(&box);
    engine.AddAnimation(&front);
    Clear();
    engine.Draw();
    const Image img = ReadScreen();
    // Both sprites must show the same colours. The front one, drawn after the box, would come out
    // green or without its texture if the batch failed to set its state again.
    for (int x : {10, 110}) {
        EXPECT_TRUE(Near(kRed, img.At(x + 2, 12))) << x;
        EXPECT_TRUE(Near(kBlue, img.At(x + 20, 12))) << x;
        EXPECT_TRUE(Near(kWhite, img.At(x + 20, 30))) << x;
    }
    EXPECT_TRUE(Near(kGreen, img.At(70, 20))) << "drawn untextured in its own colour";
    // Once Draw returns, the batch must have handed the GL state back, so that other drawing can
    // follow.
    EXPECT_FALSE(engine.GetRenderBuffer().HoldsState());
}

TEST_F(TileAnimDraw, ImmediatePathDrawsLongLayersInRuns) {
    // 2049 tiles: 2048 stacked at the origin, the last one apart, so the second run shows.
    TileAnimSpec spec;
    spec.tileWidth = 4;
    spec.tileHeight = 4;
    spec.texture = TileAnimImage(4, 4, 0xFFFFFFFFu);
    TileAnimFrameSpec frame;
    frame.layers.resize(1);
    frame.layers[0].layer = "Main";
    for (int i = 0; i < 2048; ++i) frame.layers[0].tiles.push_back(TileAnimTile{0, 0, 0, 0});
    frame.layers[0].tiles.push_back(TileAnimTile{40, 0, 0, 0});
    spec.Sequence("Many").Frame(frame);
    std::unique_ptr<mw::TileAnimData> data = FromSpec(spec);
    TileAnimation sprite(data.get());
    sprite.SetPosition(F(100), F(100));
    DrawRecorder recorder;
    const Image img = DrawOne(sprite, eImmediate);
    // 2048 tiles x 6 vertices = 12288 in the first run, and the single tile left over makes 6. The
    // stacked tiles all cover the same pixels, so only these counts show that none was dropped.
    EXPECT_EQ((std::vector<GLsizei>{12288, 6}), recorder.counts);
    EXPECT_TRUE(Near(kWhite, img.At(101, 101)));
    EXPECT_TRUE(Near(kWhite, img.At(141, 101)));
    // The tiles cover columns 100 to 103 and 140 to 143, so the space between them has to stay
    // black.
    EXPECT_TRUE(Near(kBlack, img.At(120, 101)));
}

TEST_F(TileAnimDraw, BufferedCornersSnapToWholePixels) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(QuadrantSpec());
    struct Case {
        double position;
        double corner; // the first tile's left and top
    };
    // Positive corners drop their fraction. The negative ones here go down to the whole number
    // below, and one further when they lie half or more above it: -0.25 is 0.75 above -1 and gives
    // -2, -0.75 is 0.25 above -1 and gives -1, and -1.5 is 0.5 above -2 and gives -3. Whole
    // numbers stay as they are.
    const Case cases[] = {{10.75, 10}, {3.0, 3}, {-0.25, -2}, {-0.75, -1}, {-1.5, -3}, {-1.0, -1}};
    for (const Case& c : cases) {
        TileAnimation sprite(data.get());
        sprite.SetPosition(F(c.position), F(c.position), F(2.5));
        mw::RenderBuffer2D batch;
        sprite.DrawBuffered(batch);
        ASSERT_LT(0u, batch.GetVertexCount());
        // Raw fixed-point values are compared, so a corner left with even the smallest fraction
        // would fail.
        EXPECT_EQ(F(c.corner).Raw(), batch.GetVertices()[0].x) << c.position;
        EXPECT_EQ(F(c.corner).Raw(), batch.GetVertices()[0].y) << c.position;
        EXPECT_EQ(F(2.5).Raw(), batch.GetVertices()[0].z) << "depth is not snapped";
    }
}

TEST_F(TileAnimDraw, TurnsAgreeUntilAFlipIsAdded) {
    std::unique_ptr<mw::TileAnimData> data = FromSpec(QuadrantSpec());
    struct Probe {
        int x, y;
        Rgba colour;
    };
    struct Case {
        Path path;
        bool hflip;
        std::vector<Probe> probes;
    };
    // A quarter turn at (200, 100): the red quadrant goes above the position. With a flip
    // the immediate path mirrors after turning and the buffered path before.
    const Case cases[] = {
        {eImmediate, false, {{207, 92, kRed}, {207, 75, kBlue}, {224, 92, kGreen}, {224, 75, kWhite}, {207, 101, kBlack}}},
        {eBuffered, false, {{207, 92, kRed}, {207, 75, kBlue}, {224, 92, kGreen}, {224, 75, kWhite}, {207, 101, kBlack}}},
        {eImmediate, true, {{192, 92, kRed}, {207, 92, kBlack}}},
        {eBuffered, true, {{207, 107, kRed}, {192, 92, kBlack}}},
    };
    for (const Case& c : cases) {
        TileAnimation sprite(data.get());
        sprite.Play(kQuad);
        sprite.SetPosition(F(200), F(100));
        sprite.SetZRotation(F(90));
        sprite.SetHFlip(c.hflip);
        const Image img = DrawOne(sprite, c.path);
        for (const Probe& p : c.probes)
            EXPECT_TRUE(Near(p.colour, img.At(p.x, p.y))) << Name(c.path) << " flip " << c.hflip << " pixel " << p.x << "," << p.y;
    }
}
