// Feeds arbitrary files to the paint canvas's thumbnail reader (mwfw::ThumbnailFile) for
// a thumbnail size, from disk and from memory, and checks the pixels it returns.
//
// Input: byte 0 = size choice (bits 0-2, kSizes); the rest is the file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/canvas/ThumbnailFile.h"

namespace {

const std::uint16_t kSizes[8][2] = {{0, 0}, {1, 1}, {1, 3}, {2, 2}, {3, 5}, {8, 4}, {17, 1}, {30, 20}};

const std::string& FilePath() {
    static std::string s_path;
    if (s_path.empty()) {
        const char* folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        s_path = std::string(folder) + "/mw-fuzz-thumbnail-" + std::to_string(getpid()) + ".bin";
        std::atexit([] { std::remove(FilePath().c_str()); });
    }
    return s_path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > 0xFFFFFFFFu) return 0;
    const std::uint16_t width = kSizes[data[0] & 7][0], height = kSizes[data[0] & 7][1];
    const std::uint8_t* file = data + 1;
    const std::uint32_t fileSize = static_cast<std::uint32_t>(size - 1);
    FILE* f = std::fopen(FilePath().c_str(), "wb");
    if (!f) std::abort();
    if (fileSize && std::fwrite(file, 1, fileSize, f) != fileSize) std::abort();
    std::fclose(f);

    std::vector<std::uint16_t> fromDisk, fromMemory(3, 7);
    const bool read = mwfw::ThumbnailFile::Read(FilePath(), width, height, fromDisk);
    const bool decoded = mwfw::ThumbnailFile::Decode(file, fileSize, width, height, fromMemory, "fuzz");
    const bool right = fileSize == mwfw::ThumbnailFile::FileSize(width, height);
    if (read != right || decoded != right || fromDisk != fromMemory) std::abort();
    if (!right) {
        if (!fromDisk.empty()) std::abort();
        return 0;
    }
    if (fromDisk.size() != static_cast<std::size_t>(width) * height) std::abort();
    for (std::size_t i = 0; i < fromDisk.size(); ++i)
        if (fromDisk[i] != static_cast<std::uint16_t>(file[2 * i] | (file[2 * i + 1] << 8))) std::abort();
    return 0;
}
