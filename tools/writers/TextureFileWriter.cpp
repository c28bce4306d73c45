/*
 * Turns a picture of 0xRRGGBBAA pixels into the bytes of a texture file, and can save them to
 * disk. The pixels are first packed into the chosen format, then carried in a spec with the size
 * and the packing choice, and last written behind four 32-bit header words. A separate function
 * works out the colour a pixel has left after that trip. It has to cut the same bits as the
 * encoder, so a change to one format's layout belongs in both places.
 */
#include "tools/writers/TextureFileWriter.h"

#include <filesystem>
#include <fstream>

#include "tools/writers/ByteWriter.h"
#include "tools/writers/TiledBackgroundWriter.h"

namespace testsupport {

namespace {

struct Components {
    std::uint32_t r, g, b, a;
};

Components Split(std::uint32_t rgba) { return {rgba >> 24, (rgba >> 16) & 0xFF, (rgba >> 8) & 0xFF, rgba & 0xFF}; }

// Nothing is masked here: a component above 255 would spill into its neighbour.
std::uint32_t Join(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return (r << 24) | (g << 16) | (b << 8) | a;
}

// n-bit value widened to 8 bits as GL does: round(v * 255 / (2^n - 1)).
std::uint32_t Widen(std::uint32_t v, unsigned bits) {
    const std::uint32_t max = (1u << bits) - 1;
    // Adding max / 2 before the division rounds to nearest: 16 in 5 bits gives (4080 + 15) / 31 =
    // 132.
    return (v * 255 + max / 2) / max;
}

// Only the two-byte formats come here, so the default case is format 1. In format 3, 0xFF8040FF
// gives 31 << 11, 32 << 5 and 8, together 0xFC08.
std::uint16_t Encode16(std::uint32_t rgba, std::uint32_t format) {
    const Components c = Split(rgba);
    switch (format) {
    case 2: return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 3) << 6) | ((c.b >> 3) << 1) | (c.a >> 7));
    case 3: return static_cast<std::uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3));
    default: return static_cast<std::uint16_t>(((c.r >> 4) << 12) | ((c.g >> 4) << 8) | ((c.b >> 4) << 4) | (c.a >> 4));
    }
}

} // namespace

std::uint32_t TextureFileBytesPerPixel(std::uint32_t format) {
    if (format == 0) return 4;
    if (format <= 3) return 2;
    if (format <= 8) return 1;
    // Zero makes EncodeTexturePixels leave the pixels out, so an unknown format gives a file of
    // just the header.
    return 0;
}

std::vector<unsigned char> EncodeTexturePixels(const TileAnimImage& picture, std::uint32_t format) {
    ByteWriter out;
    const std::uint32_t bytes = TextureFileBytesPerPixel(format);
    for (std::uint32_t rgba : picture.pixels) {
        const Components c = Split(rgba);
        if (bytes == 4) {
            out.U8(static_cast<std::uint8_t>(c.r)).U8(static_cast<std::uint8_t>(c.g));
            out.U8(static_cast<std::uint8_t>(c.b)).U8(static_cast<std::uint8_t>(c.a));
        } else if (bytes == 2) {
            out.U16(Encode16(rgba, format));
        } else if (bytes == 1) {
            out.U8(static_cast<std::uint8_t>(c.a));
        }
    }
    return out.Bytes();
}

TextureFileSpec MakeTextureFileSpec(const TileAnimImage& picture, std::uint32_t format, bool packed) {
    TextureFileSpec spec;
    spec.format = format;
    spec.width = static_cast<std::uint32_t>(picture.width);
    spec.height = static_cast<std::uint32_t>(picture.height);
    spec.pixels = EncodeTexturePixels(picture, format);
    spec.packed = packed;
    return spec;
}

std::vector<unsigned char> WriteTextureFile(const TextureFileSpec& spec) {
    const std::vector<unsigned char> stored = spec.packed ? DeflateBytes(spec.pixels, spec.compressionLevel) : spec.pixels;
    ByteWriter out;
    out.U32(spec.format).U32(spec.width).U32(spec.height);
    // A packed size of 0 marks raw pixels; otherwise it is the length of the compressed bytes, not
    // of the pixels.
    out.U32(spec.packed ? static_cast<std::uint32_t>(stored.size()) : 0u);
    out.Raw(stored);
    return out.Bytes();
}

std::string SaveTextureFile(const std::string& folder, const std::string& name, const TextureFileSpec& spec) {
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name + ".tex";
    const std::vector<unsigned char> bytes = WriteTextureFile(spec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

std::uint32_t TexturePixelThroughFormat(std::uint32_t rgba, std::uint32_t format) {
    const Components c = Split(rgba);
    switch (format) {
    case 0: return rgba;
    // The single alpha bit is set from 128 up and widens to 0 or 255.
    case 2: return Join(Widen(c.r >> 3, 5), Widen(c.g >> 3, 5), Widen(c.b >> 3, 5), (c.a >> 7) ? 255 : 0);
    case 3: return Join(Widen(c.r >> 3, 5), Widen(c.g >> 2, 6), Widen(c.b >> 3, 5), 255);
    case 1: return Join(Widen(c.r >> 4, 4), Widen(c.g >> 4, 4), Widen(c.b >> 4, 4), Widen(c.a >> 4, 4));
    default: return TextureFileBytesPerPixel(format) == 1 ? c.a : 0;
    }
}

} // namespace testsupport
