#include "host/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "tools/cmdline/WriteWhole.h"

namespace host {

namespace {

// Encoded in memory first, so that every failure of the file's own writes keeps its cause.
bool Encode(std::uint16_t width, std::uint16_t height, const std::vector<std::uint8_t>& rgba,
            std::vector<unsigned char>& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    bytes.resize(PNG_IMAGE_PNG_SIZE_MAX(image));
    png_alloc_size_t size = bytes.size();
    const bool ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    bytes.resize(ok ? size : 0);
    return ok;
}

} // namespace

bool WritePng(const std::string& path, std::uint16_t width, std::uint16_t height,
              const std::vector<std::uint8_t>& rgba, int& err) {
    std::vector<unsigned char> bytes;
    if (width == 0 || height == 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4u ||
        !Encode(width, height, rgba, bytes)) {
        err = EINVAL;
        return false;
    }
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        err = errno;
        return false;
    }
    if (!cmdline::WriteWhole(fd, bytes.data(), bytes.size(), err)) {
        ::close(fd);
        ::unlink(path.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        err = errno;
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

} // namespace host
