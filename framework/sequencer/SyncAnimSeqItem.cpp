/*
 * Adapts a SyncAnimPlayer to the step interface.
 */
#include "framework/sequencer/SyncAnimSeqItem.h"

namespace mwfw {

SyncAnimSeqItem::SyncAnimSeqItem(mw::TileAnimation* animation, const std::vector<std::uint32_t>& sequences,
                                 std::uint32_t id)
    : SequencerItem(id), m_pAnimation(animation), m_Sequences(sequences) {
    // Given a null animation the fresh player stays stopped, so the first Update ends the step.
    m_Player.Play(m_pAnimation, m_Sequences);
}

bool SyncAnimSeqItem::Update(std::uint32_t ms) {
    m_Player.Update(ms);
    return m_Player.IsPlaying();
}

} // namespace mwfw
