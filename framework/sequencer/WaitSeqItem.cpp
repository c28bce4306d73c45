#include "framework/sequencer/WaitSeqItem.h"

namespace mwfw {

WaitSeqItem::WaitSeqItem(std::uint32_t durationMs, std::uint32_t id)
    : SequencerItem(id), m_Elapsed(0), m_Duration(durationMs) {}

void WaitSeqItem::Initialize() { m_Elapsed = 0; }

bool WaitSeqItem::Update(std::uint32_t ms) {
    // Saturates rather than wrapping back below the duration.
    m_Elapsed = ms > 0xFFFFFFFFu - m_Elapsed ? 0xFFFFFFFFu : m_Elapsed + ms;
    return m_Elapsed < m_Duration;
}

} // namespace mwfw
