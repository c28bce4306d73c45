// Feeds arbitrary bytes to mw::StreamedFile as a chunked file, loaded whole and through
// two and five cache slots, and walks its chunks.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/files/StreamedFile.h"
#include "fuzz/support/Scratch.h"

namespace {

const std::string& FilePath() {
    static const std::string s_path = fuzzsupport::ScratchPath("input.render");
    return s_path;
}


volatile std::uint32_t g_sink;

void Walk(mw::StreamedFile& file) {
    std::uint32_t count = file.GetChunkCount() < 40 ? file.GetChunkCount() + 1 : 40;
    std::uint32_t sum = 0;
    if (const unsigned char* s = file.GetStaticData()) {
        for (std::uint32_t i = 0; i < file.GetStaticDataSize(); ++i) sum += s[i];
    }
    for (std::uint32_t round = 0; round < 2; ++round) {
        for (std::uint32_t i = 0; i < count; ++i) {
            const unsigned char* chunk = file.LoadChunk(i);
            // A streamed chunk owns a whole slot: all of it must be readable.
            if (chunk && !file.IsWholeFile()) {
                for (std::uint32_t b = 0; b < file.GetCacheSlotSize(); b += 61) sum += chunk[b];
            }
            if (chunk && file.GetLoadedChunk(i) == nullptr && !file.IsWholeFile()) std::abort();
            if ((i + round) % 3 != 0) file.ReleaseChunk(i);
        }
    }
    g_sink = sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::PutFile(FilePath(), data, size);
    for (std::uint32_t slots : {0u, 2u, 5u}) {
        mw::StreamedFile file;
        if (file.Load(FilePath(), slots)) Walk(file);
    }
    return 0;
}
