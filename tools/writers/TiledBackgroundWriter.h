#ifndef TOOLS_WRITERS_TILEDBACKGROUNDWRITER_H
#define TOOLS_WRITERS_TILEDBACKGROUNDWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/TileAnimWriter.h"

namespace testsupport {

// Generates tiled-background file pairs (".til" tile index and "-tiled.tex" tile data)
// from an RGBA picture. The picture is cut into 32 x 32 tiles (a picture whose size is not
// a multiple of 32 is padded with transparent pixels), each tile encoded as 2048 bytes of
// 16-bit pixels and stored as its own zlib stream. Identical tiles are stored once and
// share one offset; an all-zero tile is written with offset 0, size 0 and no data (so
// its offset equals the first stored tile's, as nothing forbids).
//
//   TiledBackgroundSpec spec;
//   spec.picture = MakeTileGridPicture(20, 10);          // 640 x 320, a colour per tile
//   SaveTiledBackground(dir / "Title/Levels", "Park", spec);   // Park.til, Park-tiled.tex
//
// Tests that need damaged files patch the returned bytes (EntryOffset gives where the
// entry of a tile sits) and write them with SaveTiledBackgroundFiles.

struct TiledBackgroundSpec {
    TileAnimImage picture;
    std::uint16_t pixelFormat = 2;      // 2 = 5-5-5-1, 0 or 1 = 4-4-4-4
    bool shareIdenticalTiles = true;    // equal tiles point at one stored copy
    bool storeZeroTilesEmpty = true;    // all-zero tiles get compressed size 0
    int compressionLevel = 9;
};

struct TiledBackgroundFiles {
    std::vector<unsigned char> til;
    std::vector<unsigned char> tex;
    std::uint16_t tilesAcross = 0;
    std::uint16_t tilesDown = 0;
    std::uint16_t pixelFormat = 0;

    static const std::size_t kHeaderSize = 12;
    static const std::size_t kEntrySize = 8;
    static const std::uint32_t kTileBytes = 2048;

    // Where the 8-byte entry of tile (x, y) sits in til.
    std::size_t EntryOffset(int x, int y) const {
        return kHeaderSize + kEntrySize * (static_cast<std::size_t>(y) * tilesAcross + x);
    }
    std::uint32_t TileOffset(int x, int y) const;
    std::uint32_t TileStoredSize(int x, int y) const;
    // Distinct stored tiles (entries of non-zero size with distinct offsets).
    std::size_t StoredTileCount() const;
};

TiledBackgroundFiles WriteTiledBackground(const TiledBackgroundSpec& spec);
// Writes <folder>/<name>.til and <folder>/<name>-tiled.tex (creating the folder).
TiledBackgroundFiles SaveTiledBackground(const std::string& folder, const std::string& name,
                                         const TiledBackgroundSpec& spec);
void SaveTiledBackgroundFiles(const std::string& folder, const std::string& name, const TiledBackgroundFiles& files);

// The 2048 bytes of tile (tileX, tileY) of a picture, 16-bit little-endian pixels.
std::vector<unsigned char> EncodeBackgroundTile(const TileAnimImage& picture, int tileX, int tileY,
                                                std::uint16_t pixelFormat);
// One 0xRRGGBBAA pixel in a tile pixel format, and back to the 8-bit RGBA that GL shows
// for it (each component c of n bits becomes c / (2^n - 1) rounded to 8 bits).
std::uint16_t EncodeBackgroundPixel(std::uint32_t rgba, std::uint16_t pixelFormat);
std::uint32_t DecodeBackgroundPixel(std::uint16_t pixel, std::uint16_t pixelFormat);

// A zlib stream of bytes (for tests that store tiles of their own).
std::vector<unsigned char> DeflateBytes(const std::vector<unsigned char>& raw, int level = 9);

// A picture of across x down tiles, tile (x, y) filled with TileGridColour(x, y), with a
// one-pixel black frame around each tile when framed. The colour's red and green carry
// x and y modulo 32 as 5-bit values (exact in 5-5-5-1); blue and alpha are full, so no
// grid colour equals the red placeholder or a zero tile.
TileAnimImage MakeTileGridPicture(int across, int down, bool framed = false);
std::uint32_t TileGridColour(int x, int y);

} // namespace testsupport

#endif
