#include "platform/audio/LoopedSource.h"

namespace platform {
namespace audio {

bool LoopedSource::Next(std::int32_t& left, std::int32_t& right) {
    if (m_source->Next(left, right)) return true;
    if (m_left == 0) return false;
    --m_left;
    return m_source->Rewind() && m_source->Next(left, right);
}

bool LoopedSource::Rewind() {
    m_left = m_passes;
    return m_source->Rewind();
}

} // namespace audio
} // namespace platform
