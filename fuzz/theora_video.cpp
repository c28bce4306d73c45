// Feeds arbitrary bytes to the video reader: the headers, every frame with its place in
// time, and the picture of the first frames and of the last. The sound track (and what
// follows its lost pages) is the Ogg sound source's: fuzz_ogg_sound.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/video/OggTheoraReader.h"

namespace {
volatile std::uint32_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::unique_ptr<platform::video::OggTheoraReader> reader =
        platform::video::OggTheoraReader::OpenMemory(data, size, "fuzz.ogg");
    if (!reader) return 0;
    std::vector<std::uint8_t> rgba;
    std::uint32_t sum = 0;
    auto take = [&] {
        if (!reader->ReadPicture(rgba)) return;
        for (std::size_t i = 0; i < rgba.size(); i += 61) sum += rgba[i];
    };
    for (;;) {
        // Frames keep their order in time, however the granule positions lie.
        std::uint64_t slot = 0;
        if (!reader->NextFrameSlot(slot)) break;
        if (slot < reader->EndSlot()) std::abort();
        if (!reader->NextFrame() || reader->EndSlot() != slot + 1) std::abort();
        // Turning every frame into RGB adds nothing the first few do not reach.
        if (reader->FramesRead() <= 3) take();
    }
    if (reader->NextFrame()) std::abort();
    take();
    g_sink = sum + reader->FramesRead();
    return 0;
}
