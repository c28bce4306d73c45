#ifndef MWFW_THUMBNAILFILE_H
#define MWFW_THUMBNAILFILE_H

#include <cstdint>
#include <string>
#include <vector>

namespace mwfw {

// A canvas thumbnail on disk: exactly width x height 16-bit little-endian pixels in the
// canvas's layout, row 0 (the bottom of the picture) first, no header. The size of the
// picture is the reader's to know; a file of any other length is not its thumbnail.
class ThumbnailFile {
public:
    // 64 bits: the largest sizes do not fit 32, and must not wrap onto a small file.
    static std::uint64_t FileSize(std::uint16_t width, std::uint16_t height) {
        return static_cast<std::uint64_t>(width) * height * 2u;
    }

    // Replaces the file crash-safely; false (the old file kept) when that fails.
    static bool Write(const std::string& path, const std::vector<std::uint16_t>& pixels);
    // Reads a thumbnail of width x height; false, pixels emptied and a debug line naming
    // the file, when it cannot be opened or is not exactly that long.
    static bool Read(const std::string& path, std::uint16_t width, std::uint16_t height,
                     std::vector<std::uint16_t>& pixels);
    // The same from bytes in memory; name is only for the debug line.
    static bool Decode(const unsigned char* bytes, std::uint32_t size, std::uint16_t width, std::uint16_t height,
                       std::vector<std::uint16_t>& pixels, const std::string& name);
};

} // namespace mwfw

#endif
