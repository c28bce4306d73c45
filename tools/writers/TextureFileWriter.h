#ifndef TOOLS_WRITERS_TEXTUREFILEWRITER_H
#define TOOLS_WRITERS_TEXTUREFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/TileAnimWriter.h"

namespace testsupport {

// Generates stand-alone ".tex" textures: a 16-byte little-endian header (pixel format,
// width, height, packed size) and the pixels, raw or as one zlib stream.
//
//   TextureFileSpec spec = MakeTextureFileSpec(picture, 3, true);   // 5-6-5, packed
//   SaveTextureFile(dir / "Title/Textures", "water", spec);        // water.tex
//
// Pixel formats and the bytes of one pixel: 0 = 8-bit RGBA (4), 1 = 4-4-4-4 (2),
// 2 = 5-5-5-1 (2), 3 = 5-6-5 (2), 4 to 8 = one byte, taken from the picture's alpha (1);
// any other format stores no pixels. 16-bit pixels are little endian, red in the top bits.
// Tests that need damaged files patch the bytes WriteTextureFile returns.
struct TextureFileSpec {
    std::uint32_t format = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<unsigned char> pixels; // as stored unpacked: width x height x bytes per pixel
    bool packed = false;
    int compressionLevel = 9;
};

std::uint32_t TextureFileBytesPerPixel(std::uint32_t format);
// The picture (0xRRGGBBAA pixels, rows from the top) in a pixel format.
std::vector<unsigned char> EncodeTexturePixels(const TileAnimImage& picture, std::uint32_t format);
TextureFileSpec MakeTextureFileSpec(const TileAnimImage& picture, std::uint32_t format, bool packed = false);

std::vector<unsigned char> WriteTextureFile(const TextureFileSpec& spec);
// Writes <folder>/<name>.tex (creating the folder) and returns its path.
std::string SaveTextureFile(const std::string& folder, const std::string& name, const TextureFileSpec& spec);

// The 0xRRGGBBAA colour a pixel keeps through a pixel format: each component cut to the
// format's bits and widened back as GL widens it (c / (2^n - 1) to 8 bits). 5-6-5 has
// alpha 255; the one-byte formats keep only alpha (red, green and blue 0).
std::uint32_t TexturePixelThroughFormat(std::uint32_t rgba, std::uint32_t format);

// Offsets of the header words, for tests that patch them.
const std::size_t kTextureFileFormatOffset = 0;
const std::size_t kTextureFileWidthOffset = 4;
const std::size_t kTextureFileHeightOffset = 8;
const std::size_t kTextureFilePackedSizeOffset = 12;
const std::size_t kTextureFileHeaderSize = 16;

} // namespace testsupport

#endif
