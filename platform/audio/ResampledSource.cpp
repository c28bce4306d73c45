#include "platform/audio/ResampledSource.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace audio {

namespace {

const std::size_t kBlockFrames = 512;

// Nearest, ties to even, within the 16-bit range: clamping to the integer bounds first
// gives what rounding first does, and adding and taking away 1.5 x 2^23 rounds a float of
// this size in the default rounding mode without a library call.
std::int16_t ToSample(float v) {
    const float clamped = std::max(-32768.0f, std::min(32767.0f, v));
    return static_cast<std::int16_t>((clamped + 12582912.0f) - 12582912.0f);
}

} // namespace

ResampledSource::ResampledSource(std::unique_ptr<ClipSource> source, std::uint32_t rate)
    : m_source(std::move(source)),
      m_rate(rate),
      m_inputRate(m_source->Rate()),
      m_converter(2, m_inputRate, rate),
      m_in(2 * kBlockFrames),
      m_out(2 * kBlockFrames),
      m_run(2 * kBlockFrames) {}

void ResampledSource::ReadInput() {
    if (m_inFrames > 0) return;
    if (m_sourceEnded) {
        // Silence pushes the filter's last frames out.
        m_inFrames = kBlockFrames;
        std::fill(m_in.begin(), m_in.end(), 0.0f);
        return;
    }
    while (m_inFrames < kBlockFrames) {
        std::int32_t frame[2];
        if (m_holding) {
            frame[0] = m_held[0];
            frame[1] = m_held[1];
            m_holding = false;
        } else if (!m_source->Next(frame[0], frame[1])) {
            m_sourceEnded = true;
            return;
        }
        const std::uint32_t rate = m_source->Rate();
        if (rate != m_inputRate && rate != 0) {
            if (m_inFrames > 0) {
                m_held[0] = frame[0];
                m_held[1] = frame[1];
                m_holding = true;
                return;
            }
            m_inputRate = rate;
            m_converter.SetRates(rate, m_rate);
        }
        m_duration += static_cast<double>(m_rate) / m_inputRate;
        m_in[2 * m_inFrames] = static_cast<float>(frame[0]);
        m_in[2 * m_inFrames + 1] = static_cast<float>(frame[1]);
        ++m_inFrames;
    }
}

bool ResampledSource::Refill() {
    m_outPos = 0;
    m_outFrames = 0;
    while (m_outFrames == 0) {
        if (m_sourceEnded && m_handedOut >= static_cast<std::uint64_t>(std::llround(m_duration))) return false;
        ReadInput();
        if (m_inFrames == 0) return false;
        std::uint32_t used = static_cast<std::uint32_t>(m_inFrames);
        std::uint32_t made = static_cast<std::uint32_t>(kBlockFrames);
        m_converter.Process(m_in.data(), used, m_out.data(), made);
        if (used == 0 && made == 0) return false; // a refused converter makes nothing
        std::copy(m_in.begin() + 2 * static_cast<std::ptrdiff_t>(used),
                  m_in.begin() + 2 * static_cast<std::ptrdiff_t>(m_inFrames), m_in.begin());
        m_inFrames -= used;
        m_outFrames = made;
        if (m_sourceEnded) {
            const std::uint64_t end = static_cast<std::uint64_t>(std::llround(m_duration));
            m_outFrames = static_cast<std::size_t>(std::min<std::uint64_t>(made, end - std::min(end, m_handedOut)));
        }
    }
    return true;
}

bool ResampledSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_outPos >= m_outFrames && !Refill()) return false;
    left = ToSample(m_out[2 * m_outPos]);
    right = ToSample(m_out[2 * m_outPos + 1]);
    ++m_outPos;
    ++m_handedOut;
    return true;
}

std::size_t ResampledSource::Read(FrameRun& run, std::size_t max) {
    if (m_outPos >= m_outFrames && !Refill()) return 0;
    const std::size_t n = std::min(max, m_outFrames - m_outPos);
    const float* from = m_out.data() + 2 * m_outPos;
    for (std::size_t k = 0; k < 2 * n; ++k) m_run[k] = ToSample(from[k]);
    run = FrameRun();
    run.samples = m_run.data();
    run.channels = 2;
    run.frames = n;
    m_outPos += n;
    m_handedOut += n;
    return n;
}

bool ResampledSource::Rewind() {
    if (!m_source->Rewind()) return false;
    m_converter.Reset();
    m_inputRate = m_source->Rate();
    m_converter.SetRates(m_inputRate, m_rate);
    m_inFrames = m_outFrames = m_outPos = 0;
    m_holding = m_sourceEnded = false;
    m_duration = 0.0;
    m_handedOut = 0;
    return true;
}

} // namespace audio
} // namespace platform
