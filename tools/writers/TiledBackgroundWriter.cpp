/*
 * Cuts a picture into 32 x 32 tiles of 16-bit pixels, deflates each stored tile separately and
 * writes a table with an offset and size per tile. Tile data goes into one buffer and the table
 * into another, and both are saved as a pair. Equal tiles can share one stored block, and all-zero
 * tiles can be left out with a size of 0. The accessors read the table back from its bytes, so
 * they also reflect changes made to the buffer afterwards. A grid picture with a colour per cell
 * serves as input whose tiles can be told apart.
 */
#include "tools/writers/TiledBackgroundWriter.h"

#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tools/writers/ByteWriter.h"

namespace testsupport {

namespace {

const int kTileSize = 32;

std::uint32_t ReadLE32(const std::vector<unsigned char>& b, std::size_t at) {
    // Reading past the end gives 0, so a tile whose entry is cut off looks like one with no stored
    // data.
    if (at + 4 > b.size()) return 0;
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Repeats the top bits in the low ones, so 0 stays 0 and 31 becomes 255. It can differ by one from
// Widen5: 3 gives 24 here and 25 there, so a decoded grid colour need not equal the painted one.
std::uint32_t Expand5(std::uint32_t c) { return (c << 3) | (c >> 2); }
// What GL's normalised conversion gives for a 5-bit component: c / 31 rounded to 8 bits.
std::uint32_t Widen5(std::uint32_t c) { return (c * 255 + 15) / 31; }

} // namespace

std::uint32_t TiledBackgroundFiles::TileOffset(int x, int y) const { return ReadLE32(til, EntryOffset(x, y)); }

std::uint32_t TiledBackgroundFiles::TileStoredSize(int x, int y) const {
    return ReadLE32(til, EntryOffset(x, y) + 4);
}

std::size_t TiledBackgroundFiles::StoredTileCount() const {
    // Tiles that share a block have the same offset and are counted once. Entries with size 0 are
    // skipped, since their offset of 0 could be mistaken for the first real block.
    std::set<std::uint32_t> offsets;
    for (int y = 0; y < tilesDown; ++y)
        for (int x = 0; x < tilesAcross; ++x)
            if (TileStoredSize(x, y) != 0) offsets.insert(TileOffset(x, y));
    return offsets.size();
}

std::uint16_t EncodeBackgroundPixel(std::uint32_t rgba, std::uint16_t pixelFormat) {
    const std::uint32_t r = rgba >> 24, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF, a = rgba & 0xFF;
    if (pixelFormat == 2) {
        // Alpha shrinks to one bit with the threshold at 128. Any pixel format other than 2 takes
        // the 4-bit packing below, where 0x336699FF becomes 0x369F.
        return static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >= 128 ? 1 : 0));
    }
    return static_cast<std::uint16_t>(((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
}

std::uint32_t DecodeBackgroundPixel(std::uint16_t p, std::uint16_t pixelFormat) {
    std::uint32_t r, g, b, a;
    if (pixelFormat == 2) {
        r = Widen5((p >> 11) & 31);
        g = Widen5((p >> 6) & 31);
        b = Widen5((p >> 1) & 31);
        a = (p & 1) ? 255 : 0;
    } else {
        // Multiplying by 17 repeats the four bits, so 6 becomes 0x66 and 15 becomes 0xFF. Encoding
        // a decoded pixel in the same format gives the same 16 bits back, while the low bits lost
        // in the first encoding are not recovered.
        r = ((p >> 12) & 15) * 17;
        g = ((p >> 8) & 15) * 17;
        b = ((p >> 4) & 15) * 17;
        a = (p & 15) * 17;
    }
    return (r << 24) | (g << 16) | (b << 8) | a;
}

std::vector<unsigned char> EncodeBackgroundTile(const TileAnimImage& picture, int tileX, int tileY,
                                                std::uint16_t pixelFormat) {
    std::vector<unsigned char> out;
    out.reserve(TiledBackgroundFiles::kTileBytes);
    for (int y = 0; y < kTileSize; ++y) {
        for (int x = 0; x < kTileSize; ++x) {
            const int px = tileX * kTileSize + x, py = tileY * kTileSize + y;
            // Tiles at the right and bottom edges may reach beyond the picture. Those pixels are
            // 0, which encodes to 0 in both packings, so the tile keeps its full 2048 bytes.
            const std::uint32_t rgba = (px < picture.width && py < picture.height) ? picture.At(px, py) : 0u;
            const std::uint16_t v = EncodeBackgroundPixel(rgba, pixelFormat);
            out.push_back(static_cast<unsigned char>(v & 0xFF));
            out.push_back(static_cast<unsigned char>(v >> 8));
        }
    }
    return out;
}

std::vector<unsigned char> DeflateBytes(const std::vector<unsigned char>& raw, int level) {
    // The buffer starts at zlib's worst-case size and is cut to the real length that compress2
    // stores in len.
    uLongf len = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> out(len);
    compress2(out.data(), &len, raw.data(), static_cast<uLong>(raw.size()), level);
    out.resize(len);
    return out;
}

TiledBackgroundFiles WriteTiledBackground(const TiledBackgroundSpec& spec) {
    TiledBackgroundFiles files;
    // Rounded up so that a partial tile still counts: a width of 33 gives 2 tiles across.
    files.tilesAcross = static_cast<std::uint16_t>((spec.picture.width + kTileSize - 1) / kTileSize);
    files.tilesDown = static_cast<std::uint16_t>((spec.picture.height + kTileSize - 1) / kTileSize);
    files.pixelFormat = spec.pixelFormat;

    ByteWriter til;
    // Twelve bytes of header, followed by eight bytes per tile, row by row. A 3 x 2 grid makes a
    // table of 60 bytes.
    til.U16(files.tilesAcross).U16(files.tilesDown).U32(0).U16(spec.pixelFormat).U16(0);
    // Maps encoded tile bytes to their offset and size. Since the key is taken after encoding,
    // tiles that differ only in dropped colour bits share a block.
    std::map<std::vector<unsigned char>, std::pair<std::uint32_t, std::uint32_t>> stored;
    for (int y = 0; y < files.tilesDown; ++y) {
        for (int x = 0; x < files.tilesAcross; ++x) {
            const std::vector<unsigned char> raw = EncodeBackgroundTile(spec.picture, x, y, spec.pixelFormat);
            // The test also works on encoded bytes, so with 4-bit channels a tile whose components
            // are all below 16 counts as zero.
            bool zero = true;
            for (unsigned char c : raw) zero = zero && c == 0;
            if (zero && spec.storeZeroTilesEmpty) {
                til.U32(0).U32(0);
                continue;
            }
            auto it = stored.find(raw);
            // With sharing off, each tile gets its own block even when the bytes are already in
            // the map.
            if (it == stored.end() || !spec.shareIdenticalTiles) {
                const std::vector<unsigned char> packed = DeflateBytes(raw, spec.compressionLevel);
                // The offset is the buffer's size before the insertion below, which makes it the
                // first byte of the new block.
                const std::pair<std::uint32_t, std::uint32_t> where(static_cast<std::uint32_t>(files.tex.size()),
                                                                    static_cast<std::uint32_t>(packed.size()));
                files.tex.insert(files.tex.end(), packed.begin(), packed.end());
                stored[raw] = where;
                til.U32(where.first).U32(where.second);
            } else {
                til.U32(it->second.first).U32(it->second.second);
            }
        }
    }
    files.til = til.Bytes();
    return files;
}

void SaveTiledBackgroundFiles(const std::string& folder, const std::string& name, const TiledBackgroundFiles& files) {
    // The folder must exist before WriteFile opens anything in it.
    std::filesystem::create_directories(folder);
    WriteFile(folder + "/" + name + ".til", files.til);
    WriteFile(folder + "/" + name + "-tiled.tex", files.tex);
}

TiledBackgroundFiles SaveTiledBackground(const std::string& folder, const std::string& name,
                                         const TiledBackgroundSpec& spec) {
    TiledBackgroundFiles files = WriteTiledBackground(spec);
    SaveTiledBackgroundFiles(folder, name, files);
    return files;
}

std::uint32_t TileGridColour(int x, int y) {
    // Column goes into red and row into green, both repeating every 32 tiles. Blue and alpha stay
    // at 255, so no tile encodes to zero. With 4-bit channels, columns 0 and 1 give the same red,
    // so such neighbours can share a block.
    const std::uint32_t r = Expand5(static_cast<std::uint32_t>(x) & 31);
    const std::uint32_t g = Expand5(static_cast<std::uint32_t>(y) & 31);
    return (r << 24) | (g << 16) | (0xFFu << 8) | 0xFFu;
}

TileAnimImage MakeTileGridPicture(int across, int down, bool framed) {
    TileAnimImage picture(across * kTileSize, down * kTileSize);
    for (int y = 0; y < down; ++y) {
        for (int x = 0; x < across; ++x) {
            picture.Fill(x * kTileSize, y * kTileSize, kTileSize, kTileSize, TileGridColour(x, y));
            // The border is painted over the fill, so it has to come second. It lies inside the
            // tile, and adjoining tiles therefore show a line two pixels thick.
            if (framed) {
                const std::uint32_t black = 0x000000FFu;
                picture.Fill(x * kTileSize, y * kTileSize, kTileSize, 1, black);
                picture.Fill(x * kTileSize, y * kTileSize + kTileSize - 1, kTileSize, 1, black);
                picture.Fill(x * kTileSize, y * kTileSize, 1, kTileSize, black);
                picture.Fill(x * kTileSize + kTileSize - 1, y * kTileSize, 1, kTileSize, black);
            }
        }
    }
    return picture;
}

} // namespace testsupport
