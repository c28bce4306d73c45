/*
 * Lets several clips read one shared ClipConversion, each at its own position. Next and Read
 * advance the same position, so calls to them can be mixed, and Rewind replays frames already kept
 * without converting them again.
 */
#ifndef PLATFORM_CONVERTEDCLIPSOURCE_H
#define PLATFORM_CONVERTEDCLIPSOURCE_H

#include <memory>

#include "platform/audio/ClipConversion.h"
#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// One clip's place in a shared conversion of its samples.
class ConvertedClipSource : public ClipSource {
public:
    ConvertedClipSource(std::shared_ptr<ClipConversion> conversion, std::uint32_t rate)
        : m_conversion(std::move(conversion)), m_rate(rate) {}

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override {
        if (!m_conversion->Frame(m_position, left, right)) return false;
        ++m_position;
        return true;
    }
    bool Rewind() override {
        m_position = 0;
        return true;
    }
    // The kept frames in place.
    std::size_t Read(FrameRun& run, std::size_t max) override {
        // This must come before Samples(), since the buffer is only allocated by the first
        // conversion. Near the end fewer frames come back: at position 100 of a 300-frame pass
        // with max 256, kept is 300 and n is 200, and the next call gives 0.
        const std::size_t kept = m_conversion->KeepUpTo(m_position + max);
        const std::size_t n = kept > m_position ? std::min(max, kept - m_position) : 0;
        run = FrameRun();
        run.channels = m_conversion->Channels();
        run.samples = m_conversion->Samples() + m_position * run.channels;
        run.frames = n;
        m_position += n;
        return n;
    }

private:
    std::shared_ptr<ClipConversion> m_conversion;
    std::uint32_t m_rate;
    std::size_t m_position = 0;
};

} // namespace audio
} // namespace platform

#endif
