// Seeds for fuzz_canvas_thumbnail. Input layout: byte 0 = where the reader looks (0 the
// file, 2 no file, 3 a folder); bytes 1-4 = width and height (little endian); then the file.
#include "tests/support/CanvasFileWriter.h"
#include "tests/support/FuzzSeeds.h"

namespace {

std::vector<unsigned char> Seed(unsigned where, std::uint16_t width, std::uint16_t height, int sizeChange) {
    std::vector<std::uint16_t> pixels;
    for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(width) * height && i < 4096; ++i)
        pixels.push_back(static_cast<std::uint16_t>(0xF800u + i * 0x0841u));
    std::vector<unsigned char> file = testsupport::WriteThumbnail(pixels);
    if (sizeChange < 0) file.resize(file.size() - static_cast<std::size_t>(-sizeChange));
    if (sizeChange > 0) file.insert(file.end(), static_cast<std::size_t>(sizeChange), 0xA5);
    const unsigned char head[5] = {static_cast<unsigned char>(where), static_cast<unsigned char>(width),
                                   static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(height),
                                   static_cast<unsigned char>(height >> 8)};
    file.insert(file.begin(), head, head + 5);
    return file;
}

} // namespace

MW_FUZZ_SEEDS(canvas_thumbnail) {
    testsupport::SeedList seeds;
    const std::uint16_t sizes[][2] = {{0, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 5}, {8, 4}, {17, 1}, {30, 20}, {120, 68}};
    for (const auto& s : sizes) seeds.push_back(Seed(0, s[0], s[1], 0));
    seeds.push_back(Seed(0, 30, 20, -1));
    seeds.push_back(Seed(0, 2, 2, 3));
    seeds.push_back(Seed(2, 2, 2, 0));
    seeds.push_back(Seed(3, 1, 1, 0));
    // 33025 x 65026 x 2 is 4 past 2^32: a size that must not wrap onto a 4-byte file.
    seeds.push_back(Seed(0, 1, 2, 0));
    seeds.back()[1] = 33025 & 0xFF;
    seeds.back()[2] = 33025 >> 8;
    seeds.back()[3] = 65026 & 0xFF;
    seeds.back()[4] = 65026 >> 8;
    return seeds;
}
