// Feeds arbitrary bytes to mw::TextureFile as a stand-alone ".tex" texture and reads every
// pixel byte it keeps. A raw file that holds the image its header announces, within the
// largest texture side, must be read and kept byte for byte; whatever is read holds
// exactly the image's bytes. Every refusal prints a debug line; run with -close_fd_mask=2
// to keep them quiet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/gl/TextureLimits.h"
#include "engine/model/TextureFile.h"

namespace {

volatile std::uint32_t g_sink;

std::uint32_t U32At(const std::uint8_t* data, std::size_t offset) {
    return static_cast<std::uint32_t>(data[offset]) | static_cast<std::uint32_t>(data[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data[offset + 2]) << 16 | static_cast<std::uint32_t>(data[offset + 3]) << 24;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    mw::TextureFile file;
    const bool read = file.LoadFromMemory(data, static_cast<std::uint32_t>(size), "fuzz.tex");

    bool wellFormedRaw = false;
    if (size >= mw::TextureFile::kHeaderSize && U32At(data, 12) == 0) {
        const std::uint32_t width = U32At(data, 4);
        const std::uint32_t height = U32At(data, 8);
        const std::uint64_t count =
            static_cast<std::uint64_t>(width) * height * mw::TextureFile::BytesPerPixel(U32At(data, 0));
        wellFormedRaw = width <= mw::kMaxTextureSide && height <= mw::kMaxTextureSide &&
                        count <= size - mw::TextureFile::kHeaderSize;
    }
    if (!read) {
        if (wellFormedRaw || file.m_pData || file.m_iWidth || file.m_iHeight) std::abort();
        return 0;
    }
    const std::uint64_t expected =
        static_cast<std::uint64_t>(file.m_iWidth) * file.m_iHeight * mw::TextureFile::BytesPerPixel(file.m_Format);
    if (expected != file.m_iDataSize || !file.m_pData) std::abort();
    if (file.m_iWidth != U32At(data, 4) || file.m_iHeight != U32At(data, 8)) std::abort();
    if (wellFormedRaw && std::memcmp(file.m_pData, data + mw::TextureFile::kHeaderSize, file.m_iDataSize) != 0)
        std::abort();
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < file.m_iDataSize; ++i) sum += file.m_pData[i];
    g_sink = sum;
    return 0;
}
