#ifndef PLATFORM_RATECONVERTER_H
#define PLATFORM_RATECONVERTER_H

#include <cstdint>
#include <memory>

struct SpeexResamplerState_;

namespace platform {
namespace audio {

// One band-limited change of sample rate (libspeexdsp's resampler) over interleaved
// float frames of one or two channels. Its output starts with the first input frame
// (the filter's delay is skipped), so n input frames give about n x to / from output
// frames once InputLatency() more frames (silence, or what follows) have gone in.
class RateConverter {
public:
    RateConverter(unsigned channels, std::uint32_t from, std::uint32_t to);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // False when the library refused the rates; nothing is produced then.
    bool Ok() const { return m_state != nullptr; }
    unsigned Channels() const { return m_channels; }
    std::uint32_t InputLatency() const;
    // Consumes up to inFrames and produces up to outFrames; both come back as done.
    void Process(const float* in, std::uint32_t& inFrames, float* out, std::uint32_t& outFrames);

private:
    struct Deleter {
        void operator()(SpeexResamplerState_* state) const;
    };
    std::unique_ptr<SpeexResamplerState_, Deleter> m_state;
    unsigned m_channels;
};

} // namespace audio
} // namespace platform

#endif
