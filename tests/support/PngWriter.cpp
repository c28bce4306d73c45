/*
 * Moves images between memory and PNG files through libpng's simplified API, with four bytes per
 * pixel in RGBA order. Failures come back as false. ReadCapture builds a file name from a frame
 * number and leaves the rest to ReadPng.
 */
#include "tests/support/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace testsupport {

bool WritePng(const std::string& path, const Image& img) {
    // A 2 x 3 image must hold 24 bytes, because libpng reads that many whatever the vector's size.
    if (img.Empty() || img.rgba.size() != static_cast<std::size_t>(img.width) * img.height * 4u) return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = img.width;
    image.height = img.height;
    image.format = PNG_FORMAT_RGBA;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, img.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

bool ReadPng(const std::string& path, Image& img) {
    img = Image();
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The sizes go into 16-bit fields: a width of 65536 would become 0.
    if (image.width > 0xFFFFu || image.height > 0xFFFFu) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // PNG_IMAGE_SIZE depends on the format, which must be set first.
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    img.width = static_cast<std::uint16_t>(image.width);
    img.height = static_cast<std::uint16_t>(image.height);
    img.rgba.swap(pixels);
    return true;
}

bool ReadCapture(const std::string& dir, unsigned frame, Image& img) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame_%04u.png", frame);
    return ReadPng(dir + name, img);
}

} // namespace testsupport
