// Feeds arbitrary bytes to the wave-file reader and reads every sample it hands back.
#include <cstddef>
#include <cstdint>

#include "engine/sound/SoundBuffer.h"

namespace {
volatile std::uint32_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    void* samples = nullptr;
    std::uint32_t bytes = 0;
    std::uint32_t rate = 0;
    std::uint8_t format = 0;
    if (mw::SoundBuffer::ParseWavBuffer(data, size, "fuzz.wav", &samples, &bytes, &rate, &format)) {
        std::uint32_t sum = rate + format;
        const unsigned char* p = static_cast<const unsigned char*>(samples);
        for (std::uint32_t i = 0; i < bytes; ++i) sum += p[i];
        g_sink = sum;
        mw::SoundBuffer::ReleaseWavBuffer(samples);
    }
    return 0;
}
