#ifndef MW_SAMPLECONVERTER_H
#define MW_SAMPLECONVERTER_H

#include <cstdint>
#include <string>
#include <vector>

namespace mw {

struct WavClip;

// Turns a clip as its file holds it into what the device is handed for every memory
// clip: signed 16-bit little-endian mono at 16000 Hz. 8-bit samples are widened, 24- and
// 32-bit ones narrowed to their top 16 bits, channels are averaged into one, and the rate
// is changed band-limited (libspeexdsp's resampler), keeping the clip's length.
class SampleConverter {
public:
    static const std::uint32_t kDeviceRate = 16000;
    // Rates outside these are refused: nobody records at them, and a tiny declared rate
    // would make a small file enormous at the device's rate.
    static const std::uint32_t kMinRate = 1000;
    static const std::uint32_t kMaxRate = 384000;
    static const std::size_t kMaxDeviceBytes = 64u << 20;

    // Whether the clip is already in the device's form (its bytes are then used as they are).
    static bool IsDeviceFormat(const WavClip& clip);
    // The clip in the device's form; a debug line names the file and the format it came
    // in. False, with a debug line, for a sample size or rate it cannot convert; out is
    // then empty.
    static bool ToDevice(const WavClip& clip, const std::string& name, std::vector<unsigned char>& out);

    // Mono 16-bit frames resampled from one rate to another with the length kept
    // (frames x to / from, rounded); exposed for the tests.
    static std::vector<std::int16_t> Resample(const std::vector<std::int16_t>& in, std::uint32_t from,
                                              std::uint32_t to);

private:
    static std::vector<std::int16_t> DownMix(const WavClip& clip);
};

} // namespace mw

#endif
