// Seeds for fuzz_tiled_background: a u32 index length, the ".til" index, then the
// "-tiled.tex" tile data; good backgrounds in both pixel formats, shared and empty tiles,
// and a few damaged entries and headers.
#include "tests/support/FuzzSeeds.h"
#include "tests/support/TiledBackgroundWriter.h"

using namespace testsupport;

namespace {

// A seed is n, the index's length, in four bytes with the low one first, then the index and the
// tile data back to back. For n = 300 the bytes are 2C 01 00 00.
std::vector<unsigned char> Seed(const TiledBackgroundFiles& files) {
    std::vector<unsigned char> s;
    const std::uint32_t n = static_cast<std::uint32_t>(files.til.size());
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<unsigned char>(n >> (8 * i)));
    s.insert(s.end(), files.til.begin(), files.til.end());
    s.insert(s.end(), files.tex.begin(), files.tex.end());
    return s;
}

} // namespace

// Each format gives one good seed and five damaged ones, so with the last single tile there are
// 13.
MW_FUZZ_SEEDS(tiled_background) {
    SeedList seeds;
    for (std::uint16_t format : {2, 0}) {
        TiledBackgroundSpec spec;
        spec.pixelFormat = format;
        spec.picture = MakeTileGridPicture(3, 2, true);
        // The middle tile of the lower row is emptied, and the one to its right takes the colour
        // of tile (0, 0).
        spec.picture.Fill(32, 32, 32, 32, 0);
        spec.picture.Fill(64, 32, 32, 32, TileGridColour(0, 0));
        spec.picture.Fill(64, 32, 1, 1, 0x000000FFu);
        const TiledBackgroundFiles good = WriteTiledBackground(spec);
        seeds.push_back(Seed(good));

        TiledBackgroundFiles bad = good;
        // Only the second 32-bit word of the entry changes.
        PatchLE32(bad.til, bad.EntryOffset(1, 0) + 4, 4000);
        seeds.push_back(Seed(bad));
        bad = good;
        // Three less than the tile data's size: 4093 for 4096 bytes.
        PatchLE32(bad.til, bad.EntryOffset(2, 1), static_cast<std::uint32_t>(good.tex.size()) - 3);
        seeds.push_back(Seed(bad));
        bad = good;
        PatchLE16(bad.til, 0, 200);
        seeds.push_back(Seed(bad));
        bad = good;
        PatchLE16(bad.til, 8, 5);
        seeds.push_back(Seed(bad));
        bad = good;
        // The index stays whole and still describes the full tile data.
        bad.tex.resize(bad.tex.size() / 2);
        seeds.push_back(Seed(bad));
    }
    TiledBackgroundSpec one;
    one.picture = TileAnimImage::Solid(32, 32, 0xFF00FFFFu);
    seeds.push_back(Seed(WriteTiledBackground(one)));
    return seeds;
}
