#include "host/PngWriter.h"

#include <png.h>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "platform/atomic/AtomicFile.h"
#include "platform/files/RegularFile.h"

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
    // Put in place by a rename, as the title's own files are: a link standing at the name
    // (planted in a shared folder such as /tmp) is replaced, never written through, and a
    // folder or a device there is refused. One that cannot be written leaves no file: an
    // earlier run's capture at the name would read as this run's.
    std::FILE* file = fopenAtomic(path.c_str(), "wb");
    if (!file) {
        err = errno;
        return false;
    }
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size()) {
        err = errno != 0 ? errno : EIO;
        fabandonAtomic(file);
    } else if (fcloseAtomic(file) == 0) {
        return true;
    } else {
        err = errno;
    }
    struct stat there;
    if (::lstat(path.c_str(), &there) == 0 && platform::MayReplace(platform::KindOf(there.st_mode)))
        ::unlink(path.c_str());
    return false;
}

} // namespace host
