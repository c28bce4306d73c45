/*
 * Turns a description of sequences, frames and layers into the bytes of a control file and a pixel
 * file. Pictures are cut into tiles, equal tiles are merged in an atlas, and the atlas is laid out
 * before texture coordinates can be computed. The pixel file is built first, because the control
 * file records block offsets and sizes that are known only afterwards. Storage decides whether one
 * atlas serves the whole animation or each newly written frame block has its own. The remaining
 * functions build descriptions, patch finished bytes or save the pair to disk.
 */
#include "tools/writers/TileAnimWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>

#include "engine/core/HashString.h"
#include "tools/writers/ByteWriter.h"

namespace testsupport {

TileAnimName::TileAnimName(const char* text) : hash(mw::HashString(text)) {}
TileAnimName::TileAnimName(const std::string& text) : hash(mw::HashString(text.c_str())) {}

const TileAnimName kBoundsSeries = TileAnimName::Hash(0x8150602Fu);

// Negative sizes count as zero for the pixel buffer, but width and height keep the values given,
// so Empty() must be checked before At() is used. The cast comes first so that the product is
// computed in size_t rather than int.
TileAnimImage::TileAnimImage(int w, int h, std::uint32_t rgba)
    : width(w), height(h), pixels(static_cast<std::size_t>(std::max(w, 0)) * std::max(h, 0), rgba) {}

TileAnimImage& TileAnimImage::Fill(int x, int y, int w, int h, std::uint32_t rgba) {
    // Both loops are clipped to the picture, so a rectangle may hang over an edge or miss the
    // picture entirely. Fill(-4, 0, 8, 1, c) on a picture 16 wide sets columns 0 to 3.
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i) At(i, j) = rgba;
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::Frame(const TileAnimImage& image, int x, int y, const TileAnimName& layer) {
    TileAnimFrameSpec f;
    TileAnimLayerPicture p;
    p.layer = layer;
    p.image = image;
    p.x = x;
    p.y = y;
    f.layers.push_back(p);
    frames.push_back(f);
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::Frame(const TileAnimFrameSpec& frame) {
    frames.push_back(frame);
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::RepeatFrame(int earlierFrame) {
    TileAnimFrameSpec f;
    // The layers are copied so that the repeated frame still counts when layers are collected and
    // tiles are cut. An index outside the existing frames leaves the layers empty, and
    // WriteTileAnim then gives the frame a block of its own instead of a repeated one.
    if (earlierFrame >= 0 && earlierFrame < static_cast<int>(frames.size())) f.layers = frames[earlierFrame].layers;
    f.sameBlockAs = earlierFrame;
    frames.push_back(f);
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::Point(const TileAnimName& series, const std::vector<TileAnimPoint>& perFrame) {
    points.push_back(TileAnimPointSeriesSpec{series, perFrame});
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::Rect(const TileAnimName& series, const std::vector<TileAnimRect>& perFrame) {
    rects.push_back(TileAnimRectSeriesSpec{series, perFrame});
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::Callback(const TileAnimName& series, const std::vector<std::uint32_t>& perFrame) {
    callbacks.push_back(TileAnimCallbackSeriesSpec{series, perFrame});
    return *this;
}

TileAnimSequenceSpec& TileAnimSequenceSpec::RectOnAllFrames(const TileAnimName& series, const TileAnimRect& rect) {
    // The frame count is read at the time of the call. Frames added later have no value in this
    // series and are written as Nil, so call this after the last frame.
    return Rect(series, std::vector<TileAnimRect>(frames.size(), rect));
}

TileAnimSequenceSpec& TileAnimSequenceSpec::PointOnAllFrames(const TileAnimName& series, const TileAnimPoint& point) {
    return Point(series, std::vector<TileAnimPoint>(frames.size(), point));
}

TileAnimSequenceSpec& TileAnimSpec::Sequence(const TileAnimName& name) {
    sequences.push_back(TileAnimSequenceSpec());
    sequences.back().name = name;
    // The reference points into the sequences vector, and the next call may reallocate it. Finish
    // one sequence before starting another, or fetch it again from the vector.
    return sequences.back();
}

TileAnimSpec& TileAnimSpec::Layer(const TileAnimName& name, std::int32_t rawDepth) {
    // A single entry here turns off the automatic layer table in WriteTileAnim, so once one layer
    // is listed, every layer that should appear in the table has to be listed.
    layers.push_back(TileAnimLayerSpec{name, rawDepth});
    return *this;
}

void PatchLE32(std::vector<unsigned char>& bytes, std::size_t offset, std::uint32_t value) {
    // Least significant byte first: 0x11223344 is stored as 44 33 22 11. at() throws
    // std::out_of_range when the offset runs past the end, and bytes written before that point
    // stay changed.
    for (int i = 0; i < 4; ++i) bytes.at(offset + i) = static_cast<unsigned char>(value >> (8 * i));
}

void PatchLE16(std::vector<unsigned char>& bytes, std::size_t offset, std::uint16_t value) {
    bytes.at(offset) = static_cast<unsigned char>(value);
    bytes.at(offset + 1) = static_cast<unsigned char>(value >> 8);
}

namespace {

bool IsCompressed(std::uint8_t format) { return format >= 40 && format <= 42; }

// Mirrors the engine's format table: the GL pixel type decides the stored layout.
std::uint32_t PixelFormatOf(std::uint8_t format) {
    // EncodeTileAnimPixels tells only three cases apart in the result: 2 and 3 pick their own
    // 16-bit packing, 4 to 8 mean whole bytes, and everything else is packed with 4 bits per
    // channel. Format 0 wraps to 0xFFFFFFFF in the default case and so also lands in the 4-bit
    // packing.
    switch (format) {
    case 1: return 5;
    case 3: return 7;
    case 4: return 8;
    case 5: return 6;
    case 20: return 2;
    case 21: return 1;
    case 22: return 4;
    case 40: return 2;
    case 41: return 1;
    case 42: return 4;
    default: return static_cast<std::uint32_t>(format) - 1u;
    }
}

// Smallest power of two that is not below v: 0 and 1 give 1, 33 gives 64, and 64 stays 64. v must
// not exceed 0x80000000, the largest power that fits.
std::uint32_t NextPow2(std::uint32_t v) {
    std::uint32_t p = 1;
    while (p < v) p <<= 1;
    return p;
}

std::vector<unsigned char> Compress(const std::vector<unsigned char>& raw) {
    // compressBound gives the worst-case size, so the buffer can hold the result even when the
    // data grows. compress2 then replaces len with the real length, to which the buffer is
    // trimmed.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> out(len);
    compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), 9);
    out.resize(len);
    return out;
}

// A tile cut from a picture, before it has a place in a texture.
struct CutTile {
    // Position in animation pixels, held in 16 bits because that is how the layer block stores it.
    std::int16_t x, y;
    std::vector<std::uint32_t> pixels; // tileWidth x tileHeight
};

// One layer of one frame after cutting. Both tile lists may be filled at once; WriteLayerBlocks
// puts the explicit tiles ahead of the cut ones.
struct CutLayer {
    std::uint32_t hash;
    std::vector<CutTile> cut;             // from the picture
    std::vector<TileAnimTile> explicitTiles;
};

// Texture being assembled: an optional base picture at the top-left, then cut tiles
// packed in rows below it, identical tiles sharing one place.
class Atlas {
public:
    // Calls have to come in order: Add for every tile, then Layout once, and only then the slot
    // positions, U, V and Render, which all depend on the sizes Layout sets.
    Atlas(const TileAnimImage& base, int tileWidth, int tileHeight)
        : m_base(base), m_tw(tileWidth), m_th(tileHeight) {}

    int Add(const std::vector<std::uint32_t>& pixels) {
        // The map is keyed by the complete pixel contents, so two tiles share a slot only when
        // every pixel matches. The returned slot is a running number and gets coordinates only
        // through Layout.
        auto it = m_index.find(pixels);
        if (it != m_index.end()) return it->second;
        const int slot = static_cast<int>(m_slots.size());
        m_slots.push_back(pixels);
        m_index[pixels] = slot;
        return slot;
    }

    // Aims for a roughly square block of tiles. Five 16x16 tiles without a base give 3 columns, so
    // the width is 48 raised to 64; that holds 4 columns, hence 2 rows and a height of 32.
    void Layout() {
        const int n = static_cast<int>(m_slots.size());
        const int baseW = m_base.Empty() ? 0 : m_base.width;
        const int baseH = m_base.Empty() ? 0 : m_base.height;
        // With neither tiles nor a base the texture is 0 x 0. U and V then return 0 instead of
        // dividing by zero, and per-frame storage writes no pixels.
        if (n == 0 && baseW == 0) { m_width = m_height = 0; return; }
        const int cols = n ? static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n)))) : 0;
        m_width = static_cast<int>(NextPow2(static_cast<std::uint32_t>(std::max(std::max(baseW, cols * m_tw), 1))));
        // Columns are counted again because rounding the width up may have made room for more. The
        // minimum of 1 matters when there are no tiles and the base is narrower than one tile;
        // otherwise the row count would divide by zero.
        m_cols = std::max(1, m_width / m_tw);
        // The base height is rounded up to whole tiles so that no cut tile overlaps the base. A
        // base 20 high with tiles 16 high puts the first row at 32.
        m_top = (baseH + m_th - 1) / m_th * m_th;
        const int rows = (n + m_cols - 1) / m_cols;
        m_height = static_cast<int>(NextPow2(static_cast<std::uint32_t>(std::max(m_top + rows * m_th, 1))));
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int SlotX(int slot) const { return (slot % m_cols) * m_tw; }
    int SlotY(int slot) const { return m_top + (slot / m_cols) * m_th; }
    // Pixel position as a 16.16 fraction of the texture width: pixel 16 of 64 gives 16384, which
    // is 0.25. The shift is done in 64 bits because it would overflow 32 signed bits from pixel
    // 32768 on.
    std::int32_t U(int px) const { return m_width ? static_cast<std::int32_t>((static_cast<std::int64_t>(px) << 16) / m_width) : 0; }
    std::int32_t V(int py) const { return m_height ? static_cast<std::int32_t>((static_cast<std::int64_t>(py) << 16) / m_height) : 0; }

    TileAnimImage Render() const {
        // Starting from 0 leaves unused places and the gap under the base fully transparent.
        TileAnimImage img(m_width, m_height, 0);
        for (int y = 0; y < std::min(m_base.height, m_height); ++y)
            for (int x = 0; x < std::min(m_base.width, m_width); ++x) img.At(x, y) = m_base.At(x, y);
        for (std::size_t s = 0; s < m_slots.size(); ++s) {
            const int sx = SlotX(static_cast<int>(s)), sy = SlotY(static_cast<int>(s));
            for (int y = 0; y < m_th; ++y)
                for (int x = 0; x < m_tw; ++x) img.At(sx + x, sy + y) = m_slots[s][static_cast<std::size_t>(y) * m_tw + x];
        }
        return img;
    }

private:
    TileAnimImage m_base;
    int m_tw, m_th;
    int m_width = 0, m_height = 0, m_cols = 1, m_top = 0;
    std::vector<std::vector<std::uint32_t>> m_slots;
    std::map<std::vector<std::uint32_t>, int> m_index;
};

// Returns one entry per picture in the frame's order, even if no tile survives, because PlaceTiles
// and WriteLayerBlocks match layers by index.
std::vector<CutLayer> CutFrame(const TileAnimFrameSpec& frame, int tw, int th) {
    std::vector<CutLayer> out;
    for (const TileAnimLayerPicture& p : frame.layers) {
        CutLayer layer;
        layer.hash = p.layer.hash;
        layer.explicitTiles = p.tiles;
        if (!p.image.Empty()) {
            // The grid starts at the picture's own corner, not at a multiple of the tile size in
            // the animation. A picture 40 wide with tiles 16 wide gives columns at 0, 16 and 32,
            // the last with 8 columns of picture pixels.
            for (int ty = 0; ty < p.image.height; ty += th) {
                for (int tx = 0; tx < p.image.width; tx += tw) {
                    CutTile t;
                    t.x = static_cast<std::int16_t>(p.x + tx);
                    t.y = static_cast<std::int16_t>(p.y + ty);
                    t.pixels.assign(static_cast<std::size_t>(tw) * th, 0u);
                    bool any = false;
                    for (int y = 0; y < th; ++y) {
                        for (int x = 0; x < tw; ++x) {
                            // Pixels beyond the right or bottom edge keep the 0 assigned above, so
                            // edge tiles are still full size.
                            if (tx + x >= p.image.width || ty + y >= p.image.height) continue;
                            const std::uint32_t px = p.image.At(tx + x, ty + y);
                            t.pixels[static_cast<std::size_t>(y) * tw + x] = px;
                            // The low byte is alpha. A tile whose pixels all have alpha 0 counts
                            // as empty even if they carry colour.
                            if (px & 0xFFu) any = true;
                        }
                    }
                    if (any || p.keepEmptyTiles) layer.cut.push_back(t);
                }
            }
        }
        out.push_back(layer);
    }
    return out;
}

// Layer blocks of one frame, with the cut tiles placed in the atlas.
void WriteLayerBlocks(ByteWriter& w, const std::vector<CutLayer>& layers, const std::vector<std::vector<int>>& slots,
                      const Atlas& atlas) {
    // All positions of a layer come first and all texture coordinates after them. Both runs must
    // keep the same order, explicit then cut, since the nth position belongs to the nth coordinate
    // pair.
    for (std::size_t l = 0; l < layers.size(); ++l) {
        const CutLayer& layer = layers[l];
        w.U32(layer.hash);
        w.U32(static_cast<std::uint32_t>(layer.explicitTiles.size() + layer.cut.size()));
        for (const TileAnimTile& t : layer.explicitTiles) w.S16(t.x).S16(t.y);
        for (const CutTile& t : layer.cut) w.S16(t.x).S16(t.y);
        for (const TileAnimTile& t : layer.explicitTiles) w.S32(t.u).S32(t.v);
        for (std::size_t i = 0; i < layer.cut.size(); ++i) {
            // slots has the same shape as the cut lists, as PlaceTiles built it, and the atlas
            // must already be laid out here.
            const int slot = slots[l][i];
            w.S32(atlas.U(atlas.SlotX(slot))).S32(atlas.V(atlas.SlotY(slot)));
        }
    }
}

// Adds the tiles of one frame and returns slot numbers indexed by layer and then by cut tile. It
// may run for many frames on one atlas, as long as that happens before Layout.
std::vector<std::vector<int>> PlaceTiles(Atlas& atlas, const std::vector<CutLayer>& layers) {
    std::vector<std::vector<int>> slots;
    for (const CutLayer& layer : layers) {
        slots.emplace_back();
        for (const CutTile& t : layer.cut) slots.back().push_back(atlas.Add(t.pixels));
    }
    return slots;
}

} // namespace

std::vector<unsigned char> EncodeTileAnimPixels(const TileAnimImage& image, std::uint8_t format) {
    std::vector<unsigned char> out;
    if (image.Empty()) return out;
    const std::uint32_t pixel = PixelFormatOf(format);
    const bool bytes = pixel >= 4 && pixel <= 8;
    // Formats 22 and 42 share pixel type 4, so the pixel type alone cannot pick the two-byte
    // layout and the format itself is tested.
    const bool luminanceAlpha = format == 42;
    // Every row ends on a multiple of 4, so padding the total size pads just the current row.
    // Three 16-bit pixels take 6 bytes and get 2 more.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.At(x, y);
            const unsigned r = c >> 24, g = (c >> 16) & 0xFF, b = (c >> 8) & 0xFF, a = c & 0xFF;
            if (bytes && luminanceAlpha) {
                // The weights add up to 1000, so white stays 255 and no result can exceed a byte.
                // Pure red gives 76.
                out.push_back(static_cast<unsigned char>((r * 299 + g * 587 + b * 114) / 1000));
                out.push_back(static_cast<unsigned char>(a));
            } else if (bytes) {
                out.push_back(static_cast<unsigned char>(r));
                out.push_back(static_cast<unsigned char>(g));
                out.push_back(static_cast<unsigned char>(b));
                out.push_back(static_cast<unsigned char>(a));
            } else {
                std::uint16_t v;
                // Channels are cut to their top bits, with red highest. In this first packing
                // alpha is a single bit, set from 128 upwards: 0xFF0000FF becomes 0xF801.
                if (pixel == 2) v = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
                else if (pixel == 3) v = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
                else v = static_cast<std::uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
                out.push_back(static_cast<unsigned char>(v));
                out.push_back(static_cast<unsigned char>(v >> 8));
            }
        }
        while (out.size() % 4) out.push_back(0);
    }
    return out;
}

TileAnimFiles WriteTileAnim(const TileAnimSpec& spec) {
    TileAnimFiles files;
    // A tile size of 0 is raised to 1, since it would keep the cutting loops from advancing and
    // make the atlas divide by zero.
    const int tw = std::max<int>(spec.tileWidth, 1), th = std::max<int>(spec.tileHeight, 1);
    const bool compressed = IsCompressed(spec.format);
    const bool whole = spec.storage == TileAnimSpec::eWholeTexture;

    std::vector<TileAnimLayerSpec> layers = spec.layers;
    if (layers.empty()) {
        for (const TileAnimSequenceSpec& s : spec.sequences)
            for (const TileAnimFrameSpec& f : s.frames)
                for (const TileAnimLayerPicture& p : f.layers) {
                    bool known = false;
                    for (const TileAnimLayerSpec& l : layers) known = known || l.name.hash == p.layer.hash;
                    if (!known) layers.push_back(TileAnimLayerSpec{p.layer, 0});
                }
    }

    // Cut every frame's pictures; a whole texture collects every tile of the animation.
    std::vector<std::vector<std::vector<CutLayer>>> cut(spec.sequences.size());
    // Indexed by sequence, frame and layer. Repeated frames are cut as well, which keeps the frame
    // index in step with the sequence.
    for (std::size_t s = 0; s < spec.sequences.size(); ++s)
        for (const TileAnimFrameSpec& f : spec.sequences[s].frames) cut[s].push_back(CutFrame(f, tw, th));

    Atlas wholeAtlas(spec.texture, tw, th);
    std::vector<std::vector<std::vector<std::vector<int>>>> wholeSlots(spec.sequences.size());
    if (whole) {
        for (std::size_t s = 0; s < cut.size(); ++s)
            for (const std::vector<CutLayer>& f : cut[s]) wholeSlots[s].push_back(PlaceTiles(wholeAtlas, f));
        // Layout has to wait for the tiles of all sequences, because texture coordinates are
        // fractions of the final size. A tile added later could invalidate coordinates already
        // written.
        wholeAtlas.Layout();
        files.textureWidth = static_cast<std::uint16_t>(wholeAtlas.Width());
        files.textureHeight = static_cast<std::uint16_t>(wholeAtlas.Height());
    }

    // ".tex" first: the frame entries need its offsets and sizes.
    ByteWriter tex;
    std::uint32_t maxStored = 0, maxInflated = 0, pixelOffset = 0;
    struct Entry { std::uint32_t offset, size; std::uint16_t width, height; };
    std::vector<std::vector<Entry>> entries(spec.sequences.size());
    for (std::size_t s = 0; s < spec.sequences.size(); ++s) {
        const TileAnimSequenceSpec& seq = spec.sequences[s];
        for (std::size_t f = 0; f < seq.frames.size(); ++f) {
            const TileAnimFrameSpec& frame = seq.frames[f];
            // Only a strictly earlier frame has an entry to copy. A repeat of a repeat copies the
            // same entry again, so a chain ends at the first block.
            if (frame.sameBlockAs >= 0 && static_cast<std::size_t>(frame.sameBlockAs) < f) {
                entries[s].push_back(entries[s][frame.sameBlockAs]);
                continue;
            }
            // Aligning comes before the offset is taken, so the entry points at the block itself
            // and not at padding in front of it.
            tex.AlignTo(16);
            Entry e = {static_cast<std::uint32_t>(tex.Size()), 0, 0, 0};
            ByteWriter block;
            if (whole) {
                WriteLayerBlocks(block, cut[s][f], wholeSlots[s][f], wholeAtlas);
            } else {
                // A fresh atlas per block means that equal tiles are shared inside this frame but
                // stored again in other frames.
                Atlas atlas(frame.texture, tw, th);
                std::vector<std::vector<int>> slots = PlaceTiles(atlas, cut[s][f]);
                atlas.Layout();
                WriteLayerBlocks(block, cut[s][f], slots, atlas);
                e.width = static_cast<std::uint16_t>(atlas.Width());
                e.height = static_cast<std::uint16_t>(atlas.Height());
                // A frame without cut tiles or a base picture keeps size 0 x 0 and its block ends
                // after the layer data.
                if (e.width && e.height) {
                    block.AlignTo(16);
                    block.Raw(EncodeTileAnimPixels(atlas.Render(), spec.format));
                }
            }
            std::vector<unsigned char> stored = block.Bytes();
            // Measured before compression, so a reader can size one buffer for the largest
            // unpacked block. maxStored below is the matching figure for the bytes in the file.
            maxInflated = std::max<std::uint32_t>(maxInflated, static_cast<std::uint32_t>(stored.size()));
            // With per-frame storage each block is a separate zlib stream and can be unpacked
            // alone. A whole texture is compressed once, after its pixels have been appended.
            if (!whole && compressed) stored = Compress(stored);
            e.size = static_cast<std::uint32_t>(stored.size());
            maxStored = std::max(maxStored, e.size);
            tex.Raw(stored);
            entries[s].push_back(e);
        }
    }
    if (whole) {
        tex.AlignTo(16);
        pixelOffset = static_cast<std::uint32_t>(tex.Size());
        tex.Raw(EncodeTileAnimPixels(wholeAtlas.Render(), spec.format));
        // The per-block maximums apply to per-frame storage only, so they are cleared here.
        maxStored = maxInflated = 0;
    }
    // Taken before compression. For a compressed whole texture, the block offsets and pixelOffset
    // likewise count in the unpacked data, not in the file as stored.
    const std::uint32_t texInflated = static_cast<std::uint32_t>(tex.Size());
    files.tex = (whole && compressed) ? Compress(tex.Bytes()) : tex.Bytes();

    ByteWriter anim;
    anim.U32(0);
    anim.U32(whole ? texInflated : 0);
    anim.U32(maxStored);
    anim.U32(maxInflated);
    anim.U32(static_cast<std::uint32_t>(spec.sequences.size()));
    anim.U32(pixelOffset);
    anim.U16(static_cast<std::uint16_t>(layers.size()));
    anim.U16(files.textureWidth);
    anim.U16(files.textureHeight);
    anim.U8(static_cast<std::uint8_t>(tw)).U8(0).U8(static_cast<std::uint8_t>(th)).U8(0);
    anim.U8(spec.format).U8(spec.storage);
    for (const TileAnimLayerSpec& l : layers) anim.U32(l.name.hash).S32(l.depth);
    // Start of the sequence table. Each entry is three 32-bit values and four single bytes, 16
    // bytes in all, so entry i lies 16 * i further on.
    files.sequenceEntriesOffset = anim.Size();
    for (const TileAnimSequenceSpec& s : spec.sequences) {
        const int layersPerFrame = s.layersPerFrame >= 0 ? s.layersPerFrame
                                   : (s.frames.empty() ? 0 : static_cast<int>(s.frames[0].layers.size()));
        anim.U32(s.name.hash).U32(0).U32(static_cast<std::uint32_t>(s.frames.size()));
        // The layer count and the three series counts take one byte each, so none may exceed 255.
        anim.U8(static_cast<std::uint8_t>(layersPerFrame));
        anim.U8(static_cast<std::uint8_t>(s.points.size()));
        anim.U8(static_cast<std::uint8_t>(s.rects.size()));
        anim.U8(static_cast<std::uint8_t>(s.callbacks.size()));
    }
    // The data that follows carries no counts of its own; its extent comes from the table above,
    // so both loops must visit sequences in the same order. Two frames and one rectangle series
    // take 24 + 4 + 16 = 44 bytes.
    files.sequenceDataOffset = anim.Size();
    for (std::size_t si = 0; si < spec.sequences.size(); ++si) {
        const TileAnimSequenceSpec& s = spec.sequences[si];
        const std::size_t n = s.frames.size();
        for (const Entry& e : entries[si]) {
            // The position is recorded before the entry is written, so it is the entry's first
            // byte.
            files.frames.push_back(TileAnimFiles::FrameInfo{anim.Size(), e.offset, e.size, e.width, e.height});
            anim.U32(e.offset).U32(e.size).U16(e.width).U16(e.height);
        }
        for (const TileAnimPointSeriesSpec& p : s.points) {
            anim.U32(p.name.hash);
            // The frame count drives the loop, not the length of the list: surplus values are
            // dropped and the series keeps its fixed size.
            for (std::size_t f = 0; f < n; ++f) {
                const TileAnimPoint pt = f < p.points.size() ? p.points[f] : TileAnimPoint::Nil();
                anim.S16(pt.x).S16(pt.y);
            }
        }
        for (const TileAnimRectSeriesSpec& r : s.rects) {
            anim.U32(r.name.hash);
            for (std::size_t f = 0; f < n; ++f) {
                const TileAnimRect rc = f < r.rects.size() ? r.rects[f] : TileAnimRect::Nil();
                anim.S16(rc.left).S16(rc.top).S16(rc.right).S16(rc.bottom);
            }
        }
        for (const TileAnimCallbackSeriesSpec& c : s.callbacks) {
            anim.U32(c.name.hash);
            for (std::size_t f = 0; f < n; ++f) anim.U32(f < c.values.size() ? c.values[f] : 0u);
        }
    }
    files.anim = anim.Bytes();
    return files;
}

TileAnimFiles SaveTileAnim(const std::string& folder, const std::string& name, const TileAnimSpec& spec) {
    TileAnimFiles files = WriteTileAnim(spec);
    // Opening an output file does not create missing folders, so this has to come first. Each
    // stream below is a temporary that closes at the end of its statement.
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/" + name + ".anim", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(files.anim.data()), static_cast<std::streamsize>(files.anim.size()));
    std::ofstream(folder + "/" + name + ".tex", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(files.tex.data()), static_cast<std::streamsize>(files.tex.size()));
    return files;
}

TileAnimSpec MakeSpriteSpec(int width, int height, const std::vector<std::pair<std::string, int>>& sequences,
                            const std::vector<std::uint32_t>& colours, std::uint8_t storage, std::uint8_t format) {
    TileAnimSpec spec;
    spec.storage = storage;
    spec.format = format;
    for (const auto& s : sequences) {
        TileAnimSequenceSpec& seq = spec.Sequence(s.first);
        for (int f = 0; f < s.second; ++f) {
            // Colours cycle when there are more frames than colours. An empty list gives opaque
            // white and avoids a modulo by zero.
            const std::uint32_t colour = colours.empty() ? 0xFFFFFFFFu : colours[static_cast<std::size_t>(f) % colours.size()];
            seq.Frame(TileAnimImage::Solid(width, height, colour));
        }
        // Must follow the frame loop, because the series gets one rectangle per frame present at
        // this moment. Width and height should fit in 16 signed bits.
        seq.RectOnAllFrames(kBoundsSeries, TileAnimRect{0, 0, static_cast<std::int16_t>(width), static_cast<std::int16_t>(height)});
    }
    return spec;
}

} // namespace testsupport
