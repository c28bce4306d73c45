#include "platform/audio/MemoryClipSource.h"

namespace platform {
namespace audio {

MemoryClipSource::MemoryClipSource(const void* data, std::size_t bytes, unsigned channels, std::uint32_t rate)
    : m_data(static_cast<const unsigned char*>(data)), m_channels(channels == 2 ? 2 : 1), m_rate(rate) {
    if (m_data) m_frames = bytes / (2 * m_channels);
}

std::int32_t MemoryClipSource::SampleAt(std::size_t index) const {
    // Byte by byte: the caller's data need not be aligned.
    const unsigned char* p = m_data + index * 2;
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
}

bool MemoryClipSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_position >= m_frames) return false;
    if (m_channels == 2) {
        left = SampleAt(m_position * 2);
        right = SampleAt(m_position * 2 + 1);
    } else {
        left = right = SampleAt(m_position);
    }
    ++m_position;
    return true;
}

bool MemoryClipSource::Rewind() {
    m_position = 0;
    return true;
}

} // namespace audio
} // namespace platform
