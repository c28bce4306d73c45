#ifndef TOOLS_WRITERS_TILEANIMWRITER_H
#define TOOLS_WRITERS_TILEANIMWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Generates tile-animation file pairs (".anim" control file and ".tex" pixel file) from a
// small description. Pictures are given as RGBA images; the writer cuts them into tiles,
// packs the tiles into the texture (one for the whole animation, or one per frame),
// encodes the pixels in the chosen format and compresses them for formats 40 to 42.
// Explicit tiles can be given instead, for files that must hold exact values.
//
//   TileAnimSpec spec;                                   // whole texture, format 22
//   spec.Sequence("Walk").Frame(TileAnimImage::Solid(32, 32, 0xFF0000FF))
//                        .Frame(TileAnimImage::Solid(32, 32, 0x00FF00FF))
//                        .Rect(kBoundsSeries, {{0, 0, 32, 32}, {0, 0, 32, 32}});
//   SaveTileAnim(dir / "AnimData", "Hero", spec);

// A name given as text (hashed like mw::HashString) or directly as a hash.
struct TileAnimName {
    std::uint32_t hash;
    TileAnimName() : hash(0) {}
    TileAnimName(const char* text);
    TileAnimName(const std::string& text);
    static TileAnimName Hash(std::uint32_t h) { TileAnimName n; n.hash = h; return n; }
};

// Rectangle series that bounds a frame (the engine's BOUNDS_RECT_SERIES_HASH).
extern const TileAnimName kBoundsSeries;

// RGBA picture, one 0xRRGGBBAA word per pixel, rows from the top.
struct TileAnimImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    TileAnimImage() {}
    TileAnimImage(int w, int h, std::uint32_t rgba = 0);
    static TileAnimImage Solid(int w, int h, std::uint32_t rgba) { return TileAnimImage(w, h, rgba); }
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
    TileAnimImage& Fill(int x, int y, int w, int h, std::uint32_t rgba);
};

// An explicit tile: position in animation pixels and texture coordinate as raw 16.16.
struct TileAnimTile {
    std::int16_t x;
    std::int16_t y;
    std::int32_t u;
    std::int32_t v;
};

// One layer block of a frame: a picture placed at (x, y) in animation pixels, cut into
// tiles of the animation's tile size (fully transparent tiles are left out unless
// keepEmptyTiles), or, when the picture is empty, the explicit tiles as given.
struct TileAnimLayerPicture {
    TileAnimName layer;
    TileAnimImage image;
    int x = 0;
    int y = 0;
    bool keepEmptyTiles = false;
    std::vector<TileAnimTile> tiles;
};

struct TileAnimFrameSpec {
    std::vector<TileAnimLayerPicture> layers;
    // Repeat the ".tex" block of an earlier frame of the same sequence (same offset).
    int sameBlockAs = -1;
    // Per-frame storage: pixels placed at the top-left of this frame's own texture, for
    // explicit tiles to point into. Cut tiles are packed below it.
    TileAnimImage texture;
};

struct TileAnimPoint {
    std::int16_t x;
    std::int16_t y;
    static TileAnimPoint Nil() { return TileAnimPoint{-32768, -32768}; }
};
struct TileAnimRect {
    std::int16_t left;
    std::int16_t top;
    std::int16_t right;
    std::int16_t bottom;
    static TileAnimRect Nil() { return TileAnimRect{-32768, -32768, -32768, -32768}; }
};

struct TileAnimPointSeriesSpec {
    TileAnimName name;
    std::vector<TileAnimPoint> points; // per frame; missing frames are written as Nil
};
struct TileAnimRectSeriesSpec {
    TileAnimName name;
    std::vector<TileAnimRect> rects; // per frame; missing frames are written as Nil
};
struct TileAnimCallbackSeriesSpec {
    TileAnimName name;
    std::vector<std::uint32_t> values; // per frame; missing frames are written as 0
};

struct TileAnimSequenceSpec {
    TileAnimName name;
    std::vector<TileAnimFrameSpec> frames;
    int layersPerFrame = -1; // -1: the layer count of the first frame
    std::vector<TileAnimPointSeriesSpec> points;
    std::vector<TileAnimRectSeriesSpec> rects;
    std::vector<TileAnimCallbackSeriesSpec> callbacks;

    // A frame of one layer ("Main" unless named) holding the picture at (x, y).
    TileAnimSequenceSpec& Frame(const TileAnimImage& image, int x = 0, int y = 0, const TileAnimName& layer = "Main");
    TileAnimSequenceSpec& Frame(const TileAnimFrameSpec& frame);
    // A frame that repeats the block of an earlier frame of this sequence.
    TileAnimSequenceSpec& RepeatFrame(int earlierFrame);
    TileAnimSequenceSpec& Point(const TileAnimName& series, const std::vector<TileAnimPoint>& perFrame);
    TileAnimSequenceSpec& Rect(const TileAnimName& series, const std::vector<TileAnimRect>& perFrame);
    TileAnimSequenceSpec& Callback(const TileAnimName& series, const std::vector<std::uint32_t>& perFrame);
    // The same rectangle on every frame written so far.
    TileAnimSequenceSpec& RectOnAllFrames(const TileAnimName& series, const TileAnimRect& rect);
    TileAnimSequenceSpec& PointOnAllFrames(const TileAnimName& series, const TileAnimPoint& point);
};

struct TileAnimLayerSpec {
    TileAnimName name;
    std::int32_t depth = 0; // raw 16.16
};

struct TileAnimSpec {
    enum Storage { ePerFrame = 0, eWholeTexture = 2 };

    std::uint8_t format = 22; // TADTexFormat byte; 40, 41 and 42 are written compressed
    std::uint8_t storage = eWholeTexture;
    std::uint8_t tileWidth = 16;
    std::uint8_t tileHeight = 16;
    // Layer table; when empty, every layer named by a frame, in first-seen order, depth 0.
    std::vector<TileAnimLayerSpec> layers;
    std::vector<TileAnimSequenceSpec> sequences;
    // Whole texture: pixels placed at its top-left for explicit tiles; cut tiles go below.
    TileAnimImage texture;

    TileAnimSequenceSpec& Sequence(const TileAnimName& name);
    TileAnimSpec& Layer(const TileAnimName& name, std::int32_t rawDepth = 0);
};

// The written pair, with the offsets that tests patch to make malformed files.
struct TileAnimFiles {
    std::vector<unsigned char> anim;
    std::vector<unsigned char> tex;
    std::size_t sequenceEntriesOffset = 0; // in anim
    std::size_t sequenceDataOffset = 0;    // in anim: first sequence's frame entries
    std::uint16_t textureWidth = 0;        // whole texture
    std::uint16_t textureHeight = 0;
    // Per frame entry in file order: where its frame entry sits in anim, and its block.
    struct FrameInfo {
        std::size_t entryOffset;
        std::uint32_t blockOffset;
        std::uint32_t blockSize;
        std::uint16_t width;
        std::uint16_t height;
    };
    std::vector<FrameInfo> frames;
};

TileAnimFiles WriteTileAnim(const TileAnimSpec& spec);
// Writes <folder>/<name>.anim and <folder>/<name>.tex (creating the folder).
TileAnimFiles SaveTileAnim(const std::string& folder, const std::string& name, const TileAnimSpec& spec);

// A placeholder sprite: one layer "Main", and per sequence the given number of frames of
// a width x height picture in colours[frame % colours.size()], with a "Bounds" series
// (kBoundsSeries) covering the picture. For tests and placeholder art.
TileAnimSpec MakeSpriteSpec(int width, int height, const std::vector<std::pair<std::string, int>>& sequences,
                            const std::vector<std::uint32_t>& colours,
                            std::uint8_t storage = TileAnimSpec::eWholeTexture, std::uint8_t format = 22);

// Pixels as the format stores them (rows padded to 4 bytes, as GL unpacks them).
std::vector<unsigned char> EncodeTileAnimPixels(const TileAnimImage& image, std::uint8_t format);

void PatchLE32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value);
void PatchLE16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint16_t value);

} // namespace testsupport

#endif
