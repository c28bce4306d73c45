// Feeds arbitrary bytes to the wave-file reader, reads every sample it hands back, and
// converts what it read to the device's form as a sound buffer does.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/sound/SampleConverter.h"
#include "engine/sound/WavReader.h"

namespace {
volatile std::uint32_t g_sink;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    mw::WavClip clip;
    if (!mw::WavReader::Read(data, size, "fuzz.wav", clip)) return 0;
    std::uint32_t sum = clip.rate + clip.FormatCode();
    for (unsigned char b : clip.samples) sum += b;
    std::vector<unsigned char> device;
    if (mw::SampleConverter::ToDevice(clip, "fuzz.wav", device)) {
        for (unsigned char b : device) sum += b;
    }
    g_sink = sum;
    return 0;
}
