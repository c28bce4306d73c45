/*
 * Turns colours and pixel values into the bytes of canvas image and thumbnail files. CanvasPixel
 * packs a colour first; the writers then store the packed values low byte first, except in layout
 * 0, whose bytes run from red to alpha.
 */
#include "tests/support/CanvasFileWriter.h"

namespace testsupport {

std::uint32_t CanvasPixel(std::uint32_t rgba, std::uint32_t format) {
    const std::uint32_t r = rgba >> 24, g = (rgba >> 16) & 255u, b = (rgba >> 8) & 255u, a = rgba & 255u;
    // Pure red, 0xFF0000FF, becomes 0xF00F in layout 1 and 0xF800 in layout 3, which drops alpha;
    // a format not listed gives 0.
    switch (format) {
    case 0: return rgba;
    case 1: return ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4);
    case 3: return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
    default: return 0;
    }
}

std::vector<unsigned char> WriteCanvasImage(std::uint32_t format, std::uint16_t width, std::uint16_t height,
                                            const std::vector<std::uint32_t>& pixels) {
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::vector<unsigned char> bytes(count * 4u, 0);
    // Pixels beyond the picture's size are ignored, and missing ones stay zero.
    for (std::size_t i = 0; i < count && i < pixels.size(); ++i) {
        const std::uint32_t v = pixels[i];
        if (format == 0) {
            bytes[i * 4] = static_cast<unsigned char>(v >> 24);
            bytes[i * 4 + 1] = static_cast<unsigned char>(v >> 16);
            bytes[i * 4 + 2] = static_cast<unsigned char>(v >> 8);
            bytes[i * 4 + 3] = static_cast<unsigned char>(v);
        } else {
            // Any format other than 0 is stored as 16 bits a pixel.
            bytes[i * 2] = static_cast<unsigned char>(v);
            bytes[i * 2 + 1] = static_cast<unsigned char>(v >> 8);
        }
    }
    return bytes;
}

std::vector<unsigned char> WriteThumbnail(const std::vector<std::uint16_t>& pixels) {
    std::vector<unsigned char> bytes;
    bytes.reserve(pixels.size() * 2u);
    for (std::uint16_t p : pixels) {
        bytes.push_back(static_cast<unsigned char>(p));
        bytes.push_back(static_cast<unsigned char>(p >> 8));
    }
    return bytes;
}

} // namespace testsupport
