// Feeds arbitrary bytes to mw::TileResourceFile as a tiled background: the input is a
// u32 (little-endian) length of the ".til" index, the index, then the "-tiled.tex" data.
// Every tile of the index (up to 256) is inflated into exact-size heap buffers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/view/TileResourceFile.h"
#include "fuzz/support/Scratch.h"

namespace {

std::string TempPath(const char* suffix) { return fuzzsupport::ScratchPath(std::string("tiles") + suffix); }

const std::string& IndexPath() {
    static const std::string s_path = TempPath(".til");
    return s_path;
}

const std::string& TilePath() {
    static const std::string s_path = TempPath("-tiled.tex");
    return s_path;
}

volatile std::uint32_t g_sink;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    // The first four bytes are put together by hand, low byte first, so the split is the same on
    // any host.
    std::size_t indexSize = static_cast<std::size_t>(data[0]) | (static_cast<std::size_t>(data[1]) << 8) |
                            (static_cast<std::size_t>(data[2]) << 16) | (static_cast<std::size_t>(data[3]) << 24);
    // A length beyond the input is cut to what is left: with 10 bytes in all and a length of 100,
    // the index gets 6 and the tile file is written empty.
    if (indexSize > size - 4) indexSize = size - 4;
    fuzzsupport::PutFile(IndexPath(), data + 4, indexSize);
    fuzzsupport::PutFile(TilePath(), data + 4 + indexSize, size - 4 - indexSize);

    mw::TileResourceFile file;
    file.Open(IndexPath(), TilePath());
    std::uint32_t sum = 0;
    std::uint32_t visited = 0;
    // Both bounds are inclusive, so one row and one column past the index are asked for too. The
    // shared count stops both loops at 256 lookups.
    for (std::uint32_t y = 0; y <= file.GetTilesDown() && visited < 256; ++y) {
        for (std::uint32_t x = 0; x <= file.GetTilesAcross() && visited < 256; ++x, ++visited) {
            // The vector starts zeroed, so the sum below reads defined bytes even when nothing is
            // loaded.
            std::vector<unsigned char> tile(mw::TileResourceFile::kTileBytes);
            file.LoadTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), tile.data(),
                          static_cast<std::uint32_t>(tile.size()));
            // The same tile again with room for only 37 bytes; a write past them leaves the heap
            // block, where the address sanitizer sees it.
            std::vector<unsigned char> part(37);
            file.LoadTile(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), part.data(),
                          static_cast<std::uint32_t>(part.size()));
            sum += tile[visited % tile.size()] + part[visited % part.size()] + file.GetTileKey(x, y);
        }
    }
    // The volatile store keeps the compiler from dropping the reads.
    g_sink = sum;
    return 0;
}
