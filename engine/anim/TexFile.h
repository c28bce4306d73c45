#ifndef MW_TEXFILE_H
#define MW_TEXFILE_H

#include <cstddef>
#include <cstdint>

namespace mw {

class ByteReader;

// The pixel file of a tile animation (".tex"): per frame, one layer block per layer of
// its sequence, each a list of tiles, then (per-frame storage) the frame's own pixels at
// the next 16-byte boundary. Layer blocks are decoded into these records; the tile arrays
// belong to whoever decoded them (the animation data or a frame holder).
struct TexFile {
    struct TilePosition {
        std::int16_t x; // top-left corner in animation pixels
        std::int16_t y;
    };
    struct TileTexCoord {
        std::int32_t u; // 16.16, top-left corner across the texture
        std::int32_t v;
    };
    struct FrameLayer {
        std::uint32_t hash;
        std::uint32_t tileCount;
        const TilePosition* positions;
        const TileTexCoord* texCoords;
    };

    // Where a frame's layer blocks end and what they hold.
    struct FrameExtent {
        std::size_t end;       // offset just past the last layer block
        std::uint64_t tiles;   // tiles over all its layer blocks
        // Where a walk failed: whether the block it stopped in had a whole header, and the
        // layer hash that header gives, so a real block cut short can be told from a place
        // where no block starts.
        bool stoppedInHeader;
        std::uint32_t stoppedHash;
    };

    // Walks layerCount layer blocks from the reader's cursor without keeping them. False when
    // a block runs past the end of the reader's bytes.
    static bool MeasureFrameLayers(ByteReader& r, unsigned layerCount, FrameExtent& out);

    // Decodes layerCount layer blocks from the reader's cursor into layers[0..layerCount),
    // their tiles going to positions and texCoords from index *tilesUsed on (at most
    // tileCapacity tiles in all). False, with nothing usable, when a block runs past the
    // end of the bytes or the tiles do not fit.
    static bool ReadFrameLayers(ByteReader& r, unsigned layerCount, FrameLayer* layers,
                                TilePosition* positions, TileTexCoord* texCoords,
                                std::size_t tileCapacity, std::size_t* tilesUsed);

    // First multiple of 16 at or after offset.
    static std::size_t AlignPixelStart(std::size_t offset) { return (offset + 15u) & ~static_cast<std::size_t>(15u); }

    static constexpr std::size_t kLayerBlockHeaderSize = 8;
    static constexpr std::size_t kTileBytes = 12; // 4 for the position, 8 for the texture coordinate
};

} // namespace mw

#endif
