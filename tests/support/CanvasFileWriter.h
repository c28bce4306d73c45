#ifndef TESTS_SUPPORT_CANVASFILEWRITER_H
#define TESTS_SUPPORT_CANVASFILEWRITER_H

#include <cstdint>
#include <vector>

namespace testsupport {

// Generates the paint canvas's files: canvas image files (the canvas's memory picture,
// width x height x 4 bytes, row 0 the bottom of the picture) and thumbnail files (16-bit
// little-endian pixels, no header).
//
//   std::vector<std::uint32_t> pixels(w * h, CanvasPixel(0xFF0000FFu, 3));   // red 5-6-5
//   dir.Write("picture.bin", WriteCanvasImage(3, w, h, pixels));
//
// Layouts: 0 = bytes red, green, blue, alpha (a pixel value 0xRRGGBBAA); 1 = 4-4-4-4 and
// 3 = 5-6-5 (red in the top bits), stored in the first half of the file, the second half
// zero.

// A 0xRRGGBBAA colour as a pixel value of a layout, each channel cut to the layout's bits.
std::uint32_t CanvasPixel(std::uint32_t rgba, std::uint32_t format);

// The image file of a width x height picture of pixel values (row 0 first).
std::vector<unsigned char> WriteCanvasImage(std::uint32_t format, std::uint16_t width, std::uint16_t height,
                                            const std::vector<std::uint32_t>& pixels);

// A thumbnail file of 16-bit pixel values (row 0 first).
std::vector<unsigned char> WriteThumbnail(const std::vector<std::uint16_t>& pixels);

} // namespace testsupport

#endif
