// Feeds arbitrary files to the paint canvas's thumbnail reader (mwfw::ThumbnailFile) for
// any thumbnail size, from disk and from memory, and checks what it accepts and returns.
//
// Input: byte 0 = where the reader looks (bits 0-1: 0 and 1 the file, 2 a path with no
// file, 3 a folder); bytes 1-2 and 3-4 = width and height (little endian); the rest is
// the file.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/canvas/ThumbnailFile.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::string& Folder() {
    static const std::string& s_folder = [] () -> const std::string& {
        mkdir((fuzzsupport::ScratchFolder() + "/folder").c_str(), 0700);
        return fuzzsupport::ScratchFolder();
    }();
    return s_folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5 || size > 0xFFFFFFFFu) return 0;
    const unsigned where = data[0] & 3u;
    const std::uint16_t width = static_cast<std::uint16_t>(data[1] | (data[2] << 8));
    const std::uint16_t height = static_cast<std::uint16_t>(data[3] | (data[4] << 8));
    const std::uint8_t* file = data + 5;
    const std::uint32_t fileSize = static_cast<std::uint32_t>(size - 5);
    const std::string path = Folder() + (where == 2 ? "/missing.bin" : where == 3 ? "/folder" : "/thumb.bin");
    if (where < 2) fuzzsupport::PutFile(path, file, fileSize);

    std::vector<std::uint16_t> fromDisk(2, 5), fromMemory(3, 7);
    const bool read = mwfw::ThumbnailFile::Read(path, width, height, fromDisk);
    const bool decoded = mwfw::ThumbnailFile::Decode(file, fileSize, width, height, fromMemory, "fuzz");
    const bool right = fileSize == mwfw::ThumbnailFile::FileSize(width, height);
    if (decoded != right) std::abort();
    if (where < 2 && (read != right || fromDisk != fromMemory)) std::abort();
    if (where >= 2 && (read || !fromDisk.empty())) std::abort();
    if (!right) {
        if (!fromMemory.empty()) std::abort();
        return 0;
    }
    if (fromMemory.size() != static_cast<std::size_t>(width) * height) std::abort();
    for (std::size_t i = 0; i < fromMemory.size(); ++i)
        if (fromMemory[i] != static_cast<std::uint16_t>(file[2 * i] | (file[2 * i + 1] << 8))) std::abort();
    return 0;
}
