#include "platform/audio/ClipConversion.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace audio {

namespace {

const std::size_t kBlockFrames = 512;

std::uint64_t Gcd(std::uint64_t a, std::uint64_t b) {
    while (b != 0) {
        const std::uint64_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

std::int16_t ToSample(float v) {
    const float rounded = std::nearbyint(v);
    return static_cast<std::int16_t>(std::max(-32768.0f, std::min(32767.0f, rounded)));
}

} // namespace

ClipConversion::ClipConversion(const MemoryClipSource& source, std::uint32_t outputRate, bool looped)
    : m_source(source),
      m_channels(source.Channels()),
      m_looped(looped && source.FrameCount() > 0),
      m_converter(m_channels, source.Rate(), outputRate),
      m_in(kBlockFrames * m_channels),
      m_out(kBlockFrames * m_channels) {
    const std::uint64_t in = source.Rate();
    const std::uint64_t out = outputRate;
    if (in == 0 || out == 0 || !m_converter.Ok()) return;
    m_length = static_cast<std::size_t>((source.FrameCount() * out + in / 2) / in);
    if (!m_looped) return;
    // A loop starts a whole number of output frames early, fed from the clip's end, so
    // the filter enters the first frame as it does from the last pass.
    const std::uint64_t step = in / Gcd(in, out); // input frames per whole output frames
    std::uint64_t lead = step;
    while (lead < m_converter.InputLatency() + 1u) lead += step;
    m_nextInput = -static_cast<std::int64_t>(lead);
    m_discard = static_cast<std::size_t>(lead * out / in);
}

float ClipConversion::Input(std::int64_t frame, unsigned channel) const {
    const std::int64_t count = static_cast<std::int64_t>(m_source.FrameCount());
    if (m_looped) {
        frame %= count;
        if (frame < 0) frame += count;
    } else if (frame < 0 || frame >= count) {
        return 0.0f;
    }
    return static_cast<float>(m_source.Sample(static_cast<std::size_t>(frame), channel));
}

void ClipConversion::ConvertUpTo(std::size_t frames) {
    frames = std::min(frames, m_length);
    while (m_frames.size() / m_channels < frames) {
        for (std::size_t i = 0; i < kBlockFrames; ++i)
            for (unsigned c = 0; c < m_channels; ++c) m_in[i * m_channels + c] = Input(m_nextInput + i, c);
        std::uint32_t used = static_cast<std::uint32_t>(kBlockFrames);
        std::uint32_t made = static_cast<std::uint32_t>(kBlockFrames);
        m_converter.Process(m_in.data(), used, m_out.data(), made);
        if (used == 0 && made == 0) {
            m_length = m_frames.size() / m_channels; // cannot happen with a working converter
            return;
        }
        m_nextInput += used;
        std::size_t skip = std::min<std::size_t>(m_discard, made);
        m_discard -= skip;
        for (std::size_t i = skip; i < made && m_frames.size() / m_channels < m_length; ++i)
            for (unsigned c = 0; c < m_channels; ++c) m_frames.push_back(ToSample(m_out[i * m_channels + c]));
    }
}

bool ClipConversion::Frame(std::size_t index, std::int32_t& left, std::int32_t& right) {
    if (index >= m_length) return false;
    if (index >= m_frames.size() / m_channels) ConvertUpTo(index + kBlockFrames);
    if (index >= m_frames.size() / m_channels) return false;
    left = m_frames[index * m_channels];
    right = m_frames[index * m_channels + m_channels - 1];
    return true;
}

} // namespace audio
} // namespace platform
