// Seeds for fuzz_canvas_thumbnail. Input layout: byte 0 = size choice (0x0, 1x1, 1x3, 2x2,
// 3x5, 8x4, 17x1, 30x20); then the file.
#include "tests/support/CanvasFileWriter.h"
#include "tests/support/FuzzSeeds.h"

namespace {

const std::uint16_t kSizes[8][2] = {{0, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 5}, {8, 4}, {17, 1}, {30, 20}};

std::vector<unsigned char> Seed(unsigned choice, int sizeChange) {
    std::vector<std::uint16_t> pixels;
    for (int i = 0; i < kSizes[choice][0] * kSizes[choice][1]; ++i)
        pixels.push_back(static_cast<std::uint16_t>(0xF800u + i * 0x0841u));
    std::vector<unsigned char> file = testsupport::WriteThumbnail(pixels);
    if (sizeChange < 0) file.resize(file.size() - static_cast<std::size_t>(-sizeChange));
    if (sizeChange > 0) file.insert(file.end(), static_cast<std::size_t>(sizeChange), 0xA5);
    file.insert(file.begin(), static_cast<unsigned char>(choice));
    return file;
}

} // namespace

MW_FUZZ_SEEDS(canvas_thumbnail) {
    testsupport::SeedList seeds;
    for (unsigned choice = 0; choice < 8; ++choice) seeds.push_back(Seed(choice, 0));
    seeds.push_back(Seed(7, -1));
    seeds.push_back(Seed(3, 3));
    return seeds;
}
