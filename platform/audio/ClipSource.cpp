#include "platform/audio/ClipSource.h"

#include <algorithm>

namespace platform {
namespace audio {

namespace {

// Frames the default Read gathers at most per call.
const std::size_t kStoreFrames = 256;

} // namespace

std::size_t ClipSource::Read(FrameRun& run, std::size_t max) {
    if (m_store.empty()) m_store.resize(2 * kStoreFrames);
    max = std::min(max, kStoreFrames);
    std::size_t n = 0;
    while (n < max && Next(m_store[2 * n], m_store[2 * n + 1])) ++n;
    run = FrameRun();
    run.wideSamples = m_store.data();
    run.channels = 2;
    run.frames = n;
    return n;
}

} // namespace audio
} // namespace platform
