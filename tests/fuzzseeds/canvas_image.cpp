// Seeds for fuzz_canvas_image. Input layout: byte 0 = layout choice (bits 0-1: 0, 1, 3) |
// size choice << 2 (1x1, 2x3, 4x4, 6x5, 8x8, 16x9, 33x7, 64x48) | 32 when only the ".bak"
// copy exists; bytes 1 and 2 = the fill's seed; then the file.
#include "tests/support/CanvasFileWriter.h"
#include "tests/support/FuzzSeeds.h"

namespace {

const std::uint16_t kSizes[8][2] = {{1, 1}, {2, 3}, {4, 4}, {6, 5}, {8, 8}, {16, 9}, {33, 7}, {64, 48}};
const std::uint32_t kLayouts[3] = {0, 1, 3};

// A picture of two colours in stripes, so that fills stop at edges.
std::vector<unsigned char> Seed(unsigned layoutChoice, unsigned sizeChoice, bool onlyCopy, std::uint8_t x,
                                std::uint8_t y, int sizeChange) {
    const std::uint16_t w = kSizes[sizeChoice][0], h = kSizes[sizeChoice][1];
    const std::uint32_t format = kLayouts[layoutChoice];
    std::vector<std::uint32_t> pixels;
    for (std::uint16_t j = 0; j < h; ++j)
        for (std::uint16_t i = 0; i < w; ++i)
            pixels.push_back(testsupport::CanvasPixel((i / 3 + j) % 2 ? 0xFFFFFFFFu : 0x204080FFu, format));
    std::vector<unsigned char> file = testsupport::WriteCanvasImage(format, w, h, pixels);
    if (sizeChange < 0) file.resize(file.size() - static_cast<std::size_t>(-sizeChange));
    if (sizeChange > 0) file.insert(file.end(), static_cast<std::size_t>(sizeChange), 0x5A);
    std::vector<unsigned char> s;
    s.push_back(static_cast<unsigned char>(layoutChoice | (sizeChoice << 2) | (onlyCopy ? 32u : 0u)));
    s.push_back(x);
    s.push_back(y);
    s.insert(s.end(), file.begin(), file.end());
    return s;
}

} // namespace

MW_FUZZ_SEEDS(canvas_image) {
    testsupport::SeedList seeds;
    for (unsigned layout = 0; layout < 3; ++layout)
        for (unsigned size = 0; size < 8; ++size) seeds.push_back(Seed(layout, size, false, 1, 1, 0));
    seeds.push_back(Seed(2, 7, true, 10, 10, 0));  // only the copy
    seeds.push_back(Seed(1, 5, false, 20, 0, 0)); // seed outside
    seeds.push_back(Seed(0, 4, false, 0, 0, -1)); // a byte short
    seeds.push_back(Seed(2, 3, false, 0, 0, 2));  // two bytes long
    return seeds;
}
