#include "platform/audio/RateConverter.h"

#include <speex/speex_resampler.h>

namespace platform {
namespace audio {

namespace {

// Speex's default: aliasing of tones above the output's limit far below hearing, at a
// cost that only matters while a clip is converted for the first time (AudioMixer).
const int kQuality = SPEEX_RESAMPLER_QUALITY_DEFAULT;

} // namespace

void RateConverter::Deleter::operator()(SpeexResamplerState_* state) const {
    speex_resampler_destroy(state);
}

RateConverter::RateConverter(unsigned channels, std::uint32_t from, std::uint32_t to)
    : m_channels(channels == 2 ? 2 : 1) {
    int error = 0;
    if (from == 0 || to == 0) return;
    m_state.reset(speex_resampler_init(m_channels, from, to, kQuality, &error));
    if (m_state) speex_resampler_skip_zeros(m_state.get());
}

RateConverter::~RateConverter() {}

std::uint32_t RateConverter::InputLatency() const {
    return m_state ? static_cast<std::uint32_t>(speex_resampler_get_input_latency(m_state.get())) : 0;
}

void RateConverter::Process(const float* in, std::uint32_t& inFrames, float* out, std::uint32_t& outFrames) {
    if (!m_state) {
        inFrames = outFrames = 0;
        return;
    }
    spx_uint32_t inLen = inFrames;
    spx_uint32_t outLen = outFrames;
    if (m_channels == 1) {
        speex_resampler_process_float(m_state.get(), 0, in, &inLen, out, &outLen);
    } else {
        speex_resampler_process_interleaved_float(m_state.get(), in, &inLen, out, &outLen);
    }
    inFrames = inLen;
    outFrames = outLen;
}

} // namespace audio
} // namespace platform
