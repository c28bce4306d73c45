// Feeds arbitrary main and ".bak" files to mw::BackupFile::Read, then writes a changed
// block and checks that a fresh reader gets exactly that block back.
//
// Input: byte 0 picks the block size (bits 0-1: 1, 8, 64 or 600 bytes) and which files
// exist (bit 2 main, bit 3 ".bak"); byte 1 is how many of the remaining bytes go to the
// main file; the rest is the ".bak" file.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/files/BackupFile.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::string& MainPath() {
    static const std::string s_path = fuzzsupport::ScratchPath("file.bin");
    return s_path;
}

void Put(const std::string& path, bool present, const std::uint8_t* data, std::size_t size) {
    std::remove(path.c_str());
    if (present) fuzzsupport::PutFile(path, data, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const std::uint32_t kSizes[4] = {1, 8, 64, 600};
    const std::uint32_t blockSize = kSizes[data[0] & 3];
    const bool hasMain = (data[0] & 4) != 0;
    const bool hasBak = (data[0] & 8) != 0;
    const std::size_t rest = size - 2;
    const std::size_t mainSize = data[1] * 4 < rest ? data[1] * 4 : rest;
    const std::uint8_t* mainBytes = data + 2;
    const std::uint8_t* bakBytes = mainBytes + mainSize;
    const std::size_t bakSize = rest - mainSize;
    Put(MainPath(), hasMain, mainBytes, mainSize);
    Put(MainPath() + ".bak", hasBak, bakBytes, bakSize);

    std::vector<unsigned char> block(blockSize, 0x5A);
    mw::BackupFile file(MainPath(), blockSize, block.data());
    bool read = file.Read();
    bool mainGood = hasMain && mainSize == blockSize;
    bool bakGood = hasBak && bakSize == blockSize;
    // Read takes the main file when it has the right size, else the copy, else nothing.
    if (read != (mainGood || bakGood)) std::abort();
    if (mainGood && std::memcmp(block.data(), mainBytes, blockSize) != 0) std::abort();
    if (!mainGood && bakGood && std::memcmp(block.data(), bakBytes, blockSize) != 0) std::abort();
    if (!read && std::vector<unsigned char>(blockSize, 0x5A) != block) std::abort();

    block[0] ^= 0xFF;
    if (!file.Write()) std::abort();
    std::vector<unsigned char> again(blockSize, 0);
    mw::BackupFile reader(MainPath(), blockSize, again.data());
    if (!reader.Read() || again != block) std::abort();
    return 0;
}
