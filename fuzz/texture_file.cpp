// Feeds arbitrary bytes to mw::TextureFile as a stand-alone ".tex" texture and reads every
// pixel byte it keeps. Every refusal prints a debug line; run with -close_fd_mask=2 to keep
// them quiet.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/model/TextureFile.h"

namespace {
volatile std::uint32_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 0xFFFFFFFFu) return 0;
    mw::TextureFile file;
    if (!file.LoadFromMemory(data, static_cast<std::uint32_t>(size), "fuzz.tex")) {
        if (file.m_pData || file.m_iWidth || file.m_iHeight) std::abort();
        return 0;
    }
    const std::uint64_t expected =
        static_cast<std::uint64_t>(file.m_iWidth) * file.m_iHeight * mw::TextureFile::BytesPerPixel(file.m_Format);
    if (expected != file.m_iDataSize || !file.m_pData) std::abort();
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < file.m_iDataSize; ++i) sum += file.m_pData[i];
    g_sink = sum;
    return 0;
}
