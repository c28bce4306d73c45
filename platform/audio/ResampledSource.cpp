#include "platform/audio/ResampledSource.h"

#include <algorithm>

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
      m_in(2 * kBlockFrames),
      m_out(2 * kBlockFrames),
      m_run(2 * kBlockFrames),
      m_through(2 * kBlockFrames) {
    BeginStretch(m_source->Rate());
}

void ResampledSource::BeginStretch(std::uint32_t inputRate) {
    m_inputRate = inputRate;
    // Each stretch is converted on its own: the links of a chain are separate sounds, and
    // a filter fresh at every change keeps each link's length exact.
    m_converter.reset(inputRate != m_rate ? new RateConverter(2, inputRate, m_rate) : nullptr);
    m_inFrames = m_outFrames = m_outPos = 0;
    m_stretchEnded = false;
    m_stretchIn = m_stretchOut = 0;
}

bool ResampledSource::NextInput(std::int32_t frame[2]) {
    if (m_holding) {
        frame[0] = m_held[0];
        frame[1] = m_held[1];
        m_holding = false;
    } else {
        if (!m_source->Next(frame[0], frame[1])) return false;
        const std::uint32_t rate = m_source->Rate();
        if (rate != m_inputRate && rate != 0) {
            m_held[0] = frame[0];
            m_held[1] = frame[1];
            m_heldRate = rate;
            m_holding = true;
            return false;
        }
    }
    ++m_stretchIn;
    return true;
}

void ResampledSource::ReadInput() {
    if (m_inFrames > 0) return;
    std::int32_t frame[2];
    while (!m_stretchEnded && m_inFrames < kBlockFrames) {
        if (!NextInput(frame)) {
            m_stretchEnded = true;
            break;
        }
        m_in[2 * m_inFrames] = static_cast<float>(frame[0]);
        m_in[2 * m_inFrames + 1] = static_cast<float>(frame[1]);
        ++m_inFrames;
    }
    if (m_inFrames == 0) {
        // Silence pushes the filter's last frames out.
        m_inFrames = kBlockFrames;
        std::fill(m_in.begin(), m_in.end(), 0.0f);
    }
}

bool ResampledSource::Refill() {
    m_outPos = 0;
    m_outFrames = 0;
    // What the stretch lasts once its input is all read.
    const auto length = [this] {
        return m_inputRate ? (m_stretchIn * m_rate + m_inputRate / 2) / m_inputRate : 0;
    };
    while (m_outFrames == 0) {
        if (m_stretchEnded && m_stretchOut >= length()) return false;
        ReadInput();
        std::uint32_t used = static_cast<std::uint32_t>(m_inFrames);
        std::uint32_t made = static_cast<std::uint32_t>(kBlockFrames);
        m_converter->Process(m_in.data(), used, m_out.data(), made);
        if (used == 0 && made == 0) return false; // a refused converter makes nothing
        std::copy(m_in.begin() + 2 * static_cast<std::ptrdiff_t>(used),
                  m_in.begin() + 2 * static_cast<std::ptrdiff_t>(m_inFrames), m_in.begin());
        m_inFrames -= used;
        m_outFrames = made;
        if (m_stretchEnded) {
            const std::uint64_t end = length();
            m_outFrames = static_cast<std::size_t>(std::min<std::uint64_t>(made, end - std::min(end, m_stretchOut)));
        }
    }
    return true;
}

std::size_t ResampledSource::ReadThrough(FrameRun& run, std::size_t max) {
    max = std::min(max, kBlockFrames);
    std::size_t n = 0;
    std::int32_t frame[2];
    while (n < max && !m_stretchEnded) {
        if (!NextInput(frame)) {
            m_stretchEnded = true;
            break;
        }
        m_through[2 * n] = frame[0];
        m_through[2 * n + 1] = frame[1];
        ++n;
    }
    run = FrameRun();
    run.wideSamples = m_through.data();
    run.channels = 2;
    run.frames = n;
    m_stretchOut += n;
    return n;
}

std::size_t ResampledSource::Read(FrameRun& run, std::size_t max) {
    for (;;) {
        if (!m_converter) {
            const std::size_t n = ReadThrough(run, max);
            if (n > 0) return n;
        } else if (m_outPos < m_outFrames || Refill()) {
            const std::size_t n = std::min(max, m_outFrames - m_outPos);
            const float* from = m_out.data() + 2 * m_outPos;
            for (std::size_t k = 0; k < 2 * n; ++k) m_run[k] = ToSample(from[k]);
            run = FrameRun();
            run.samples = m_run.data();
            run.channels = 2;
            run.frames = n;
            m_outPos += n;
            m_stretchOut += n;
            return n;
        }
        // The stretch is over; the source went on at another rate, or ended.
        if (!m_holding) return 0;
        BeginStretch(m_heldRate);
    }
}

bool ResampledSource::Next(std::int32_t& left, std::int32_t& right) {
    FrameRun run;
    if (Read(run, 1) == 0) return false;
    left = run.samples ? run.samples[0] : run.wideSamples[0];
    right = run.samples ? run.samples[1] : run.wideSamples[1];
    return true;
}

bool ResampledSource::Rewind() {
    if (!m_source->Rewind()) return false;
    m_holding = false;
    BeginStretch(m_source->Rate());
    return true;
}

} // namespace audio
} // namespace platform
