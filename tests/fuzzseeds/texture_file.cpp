// Seeds for fuzz_texture_file: every pixel format, raw and packed; formats past the table;
// sides at the limit and past it; files cut short; packed streams that do not fill the
// image, overfill it, are damaged or claim too much; bytes after the image.
#include <cstdint>
#include <vector>

#include "tests/support/FuzzSeeds.h"
#include "tests/support/TextureFileWriter.h"

using namespace testsupport;

namespace {

// The largest width or height a texture may have.
const std::uint32_t kMaxSide = 2048;

typedef std::vector<unsigned char> Bytes;

// A picture whose neighbouring pixels differ, so that a packed stream is not trivial.
TileAnimImage Pattern(int width, int height) {
    TileAnimImage picture(width, height);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        const std::uint32_t v = static_cast<std::uint32_t>(i) * 0x9E3779B1u;
        picture.pixels[i] = v ^ (v >> 13);
    }
    return picture;
}

Bytes File(const TileAnimImage& picture, std::uint32_t format, bool packed) {
    return WriteTextureFile(MakeTextureFileSpec(picture, format, packed));
}

Bytes With(Bytes bytes, std::size_t offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
    return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

Bytes Append(Bytes bytes, const Bytes& more) {
    bytes.insert(bytes.end(), more.begin(), more.end());
    return bytes;
}

} // namespace

MW_FUZZ_SEEDS(texture_file) {
    SeedList seeds;
    TileAnimImage picture(3, 2);
    const std::uint32_t colours[6] = {0xFF0000FFu, 0x00FF0080u, 0x0000FF00u, 0xFFFFFFFFu, 0x10203040u, 0x80808080u};
    for (int i = 0; i < 6; ++i) picture.pixels[i] = colours[i];
    for (std::uint32_t format = 0; format <= 9; ++format) {
        for (bool packed : {false, true}) seeds.push_back(File(picture, format, packed));
    }
    seeds.push_back(File(TileAnimImage(16, 16, 0x336699FFu), 3, true));
    seeds.push_back(File(TileAnimImage(), 0, false));

    // Formats without pixels, and those past the last one the enumeration holds.
    for (std::uint32_t format : {12u, 15u, 16u, 0xFFFFFFFFu}) {
        seeds.push_back(File(picture, format, false));
        seeds.push_back(File(picture, format, true));
    }

    // Sides: at the limit, past it, and empty.
    const Bytes wide = File(Pattern(kMaxSide, 1), 4, false);
    seeds.push_back(wide);
    seeds.push_back(File(Pattern(1, kMaxSide), 2, true));
    seeds.push_back(With(wide, kTextureFileWidthOffset, kMaxSide + 1));
    seeds.push_back(With(File(Pattern(1, 2), 4, false), kTextureFileHeightOffset, kMaxSide + 1));
    seeds.push_back(With(With(wide, kTextureFileWidthOffset, 0xFFFFFFFFu), kTextureFileHeightOffset, 0xFFFFFFFFu));
    seeds.push_back(File(TileAnimImage(0, 5), 0, false));
    seeds.push_back(File(TileAnimImage(5, 0), 1, true));
    // Many pixels from a short stream.
    seeds.push_back(File(TileAnimImage(128, 32, 0x20406080u), 0, true));

    // Cut short: in the header, right after it, and one pixel byte early.
    const Bytes raw = File(Pattern(5, 3), 0, false);
    for (std::size_t size : {0u, 4u, 15u, 16u}) seeds.push_back(Cut(raw, size));
    seeds.push_back(Cut(raw, raw.size() - 1));

    // Packed streams that do not match the header.
    const Bytes packed = File(Pattern(5, 3), 1, true);
    const std::uint32_t stream = static_cast<std::uint32_t>(packed.size() - kTextureFileHeaderSize);
    seeds.push_back(Cut(packed, packed.size() - 1));                         // stream cut short
    seeds.push_back(With(packed, kTextureFilePackedSizeOffset, stream - 1)); // its size one short
    seeds.push_back(With(packed, kTextureFileHeightOffset, 4));              // unpacks to too little
    seeds.push_back(With(packed, kTextureFileHeightOffset, 2));              // unpacks to too much
    // No stream of that size could fill the largest image.
    seeds.push_back(With(With(packed, kTextureFileWidthOffset, kMaxSide), kTextureFileHeightOffset, kMaxSide));
    Bytes damaged = packed;
    damaged[kTextureFileHeaderSize + 6] ^= 0x5A;
    seeds.push_back(damaged);
    Bytes badCheck = packed;
    badCheck.back() ^= 0x01; // the stream's check value
    seeds.push_back(badCheck);

    // Bytes after the image: a smaller copy behind a raw image, and after a packed stream.
    seeds.push_back(Append(raw, File(Pattern(2, 1), 0, false)));
    seeds.push_back(Append(packed, Bytes(7, 0xEE)));
    return seeds;
}
