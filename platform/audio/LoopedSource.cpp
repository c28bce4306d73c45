/*
 * Reads the source to its end, then rewinds it for each further pass, both ways of reading sharing
 * m_left.
 */
#include "platform/audio/LoopedSource.h"

namespace platform {
namespace audio {

bool LoopedSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_source->Next(left, right)) return true;
    if (m_left == 0) return false;
    --m_left;
    return m_source->Rewind() && m_source->Next(left, right);
}

std::size_t LoopedSource::Read(FrameRun& run, std::size_t max) {
    const std::size_t n = m_source->Read(run, max);
    // A short run is returned as it is; only an empty read starts the next pass.
    if (n > 0 || m_left == 0) return n;
    --m_left;
    return m_source->Rewind() ? m_source->Read(run, max) : 0;
}

bool LoopedSource::Rewind() {
    m_left = m_passes;
    return m_source->Rewind();
}

} // namespace audio
} // namespace platform
