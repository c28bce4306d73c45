#include "platform/audio/ClipConversion.h"

#include <algorithm>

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

// Nearest, ties to even, within the 16-bit range. Clamping to the integer bounds first
// gives what rounding first does; adding and taking away 1.5 x 2^23 rounds a float of this
// size to a whole number in the default rounding mode, without a library call per sample.
std::int16_t ToSample(float v) {
    const float clamped = std::max(-32768.0f, std::min(32767.0f, v));
    const float rounded = (clamped + 12582912.0f) - 12582912.0f;
    return static_cast<std::int16_t>(rounded);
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

void ClipConversion::FillInput() {
    const std::int64_t count = static_cast<std::int64_t>(m_source.FrameCount());
    std::int64_t frame = m_nextInput;
    if (m_looped) {
        frame %= count;
        if (frame < 0) frame += count;
    }
    float* in = m_in.data();
    for (std::size_t i = 0; i < kBlockFrames;) {
        // A stretch that reads the clip, or one of silence before or after a one-off.
        if (frame < 0 || frame >= count) {
            const std::int64_t silence = frame < 0 ? -frame : static_cast<std::int64_t>(kBlockFrames);
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(silence, static_cast<std::int64_t>(kBlockFrames - i)));
            std::fill(in + i * m_channels, in + (i + n) * m_channels, 0.0f);
            i += n;
            frame += static_cast<std::int64_t>(n);
            continue;
        }
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(count - frame, static_cast<std::int64_t>(kBlockFrames - i)));
        const std::size_t first = static_cast<std::size_t>(frame) * m_channels;
        for (std::size_t k = 0; k < n * m_channels; ++k) in[i * m_channels + k] = static_cast<float>(m_source.SampleAt(first + k));
        i += n;
        frame += static_cast<std::int64_t>(n);
        if (m_looped && frame == count) frame = 0;
    }
}

void ClipConversion::ConvertUpTo(std::size_t frames) {
    frames = std::min(frames, m_length);
    if (m_kept >= frames) return;
    if (!m_frames) m_frames.reset(new std::int16_t[m_length * m_channels]);
    while (m_kept < frames) {
        FillInput();
        std::uint32_t used = static_cast<std::uint32_t>(kBlockFrames);
        std::uint32_t made = static_cast<std::uint32_t>(kBlockFrames);
        m_converter.Process(m_in.data(), used, m_out.data(), made);
        if (used == 0 && made == 0) {
            m_length = m_kept; // cannot happen with a working converter
            return;
        }
        m_nextInput += used;
        const std::size_t skip = std::min<std::size_t>(m_discard, made);
        m_discard -= skip;
        const std::size_t take = std::min<std::size_t>(made - skip, m_length - m_kept);
        const float* from = m_out.data() + skip * m_channels;
        std::int16_t* to = m_frames.get() + m_kept * m_channels;
        for (std::size_t k = 0; k < take * m_channels; ++k) to[k] = ToSample(from[k]);
        m_kept += take;
    }
}

std::size_t ClipConversion::KeepUpTo(std::size_t end) {
    if (end > m_kept) ConvertUpTo(end + kBlockFrames);
    return m_kept;
}

bool ClipConversion::Frame(std::size_t index, std::int32_t& left, std::int32_t& right) {
    if (index >= m_length) return false;
    if (index >= KeepUpTo(index + 1)) return false;
    left = m_frames[index * m_channels];
    right = m_frames[index * m_channels + m_channels - 1];
    return true;
}

} // namespace audio
} // namespace platform
