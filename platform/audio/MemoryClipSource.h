#ifndef PLATFORM_MEMORYCLIPSOURCE_H
#define PLATFORM_MEMORYCLIPSOURCE_H

#include <cstddef>
#include <vector>

#include "platform/audio/ClipSource.h"

namespace platform {
namespace audio {

// Signed 16-bit little-endian samples that stay the caller's. A trailing partial frame
// is not played.
class MemoryClipSource : public ClipSource {
public:
    MemoryClipSource(const void* data, std::size_t bytes, unsigned channels, std::uint32_t rate);

    std::size_t FrameCount() const { return m_frames; }
    unsigned Channels() const { return m_channels; }
    const void* Data() const { return m_data; }
    // One sample of a frame below FrameCount(); the one channel of a mono clip is 0.
    std::int32_t Sample(std::size_t frame, unsigned channel) const { return SampleAt(frame * m_channels + channel); }
    // Sample index (frame x channels + channel) below FrameCount() x Channels().
    std::int32_t SampleAt(std::size_t index) const {
        // Byte by byte: the caller's data need not be aligned.
        const unsigned char* p = m_data + index * 2;
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
    }

    std::uint32_t Rate() const override { return m_rate; }
    bool Next(std::int32_t& left, std::int32_t& right) override;
    bool Rewind() override;
    // Copies the frames into a store of its own: a copy made for a clip that plays them
    // keeps no store until it reads this way.
    std::size_t Read(FrameRun& run, std::size_t max) override;

private:

    const unsigned char* m_data;
    std::size_t m_frames = 0;
    unsigned m_channels;
    std::uint32_t m_rate;
    std::size_t m_position = 0;
    std::vector<std::int16_t> m_store;
};

} // namespace audio
} // namespace platform

#endif
