/*
 * Plays 16-bit samples straight from the caller's memory, one frame at a time or in runs, both
 * advancing the same m_position.
 */
#include "platform/audio/MemoryClipSource.h"

#include <algorithm>

namespace platform {
namespace audio {

MemoryClipSource::MemoryClipSource(const void* data, std::size_t bytes, unsigned channels, std::uint32_t rate)
    : m_data(static_cast<const unsigned char*>(data)), m_channels(channels == 2 ? 2 : 1), m_rate(rate) {
    // Two bytes a sample: 10 bytes of stereo give 10 / 4 = 2 frames. Null data leaves the count at
    // 0, so nothing is read.
    if (m_data) m_frames = bytes / (2 * m_channels);
}

namespace {

// Frames one Read copies at most.
const std::size_t kStoreFrames = 1024;

} // namespace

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

std::size_t MemoryClipSource::Read(FrameRun& run, std::size_t max) {
    const std::size_t n = std::min(std::min(max, kStoreFrames), m_frames - std::min(m_position, m_frames));
    // The first read that gives frames sizes the store in full, so no later one moves it.
    if (m_store.size() < n * m_channels) m_store.resize(kStoreFrames * m_channels);
    const std::size_t first = m_position * m_channels;
    for (std::size_t k = 0; k < n * m_channels; ++k) m_store[k] = static_cast<std::int16_t>(SampleAt(first + k));
    run = FrameRun();
    // The run points into m_store, so the next Read that gives frames overwrites its samples.
    run.samples = m_store.data();
    run.channels = m_channels;
    run.frames = n;
    m_position += n;
    return n;
}

bool MemoryClipSource::Rewind() {
    m_position = 0;
    return true;
}

} // namespace audio
} // namespace platform
