/*
 * Runs one voice line's gestures as a sequencer step: the constructor starts the player, Update
 * advances it and Terminate stops it early.
 */
#include "framework/talk/PK_SyncAnimSeqItem.h"

namespace mwfw {

PK_SyncAnimSeqItem::PK_SyncAnimSeqItem(mw::TileAnimation* body, mw::TileAnimation* mouth,
                                       const std::vector<hashlip>& segments, bool facingRight, std::uint32_t id)
    : SequencerItem(id), m_pBodyAnim(body), m_pMouthAnim(mouth), m_Segments(segments) {
    m_Player.Play(m_pBodyAnim, m_pMouthAnim, m_Segments, facingRight);
}

PK_SyncAnimSeqItem::~PK_SyncAnimSeqItem() {}

bool PK_SyncAnimSeqItem::Update(std::uint32_t ms) {
    // Advancing comes first, so the answer already counts this update's time.
    m_Player.Update(ms);
    return m_Player.IsPlaying();
}

void PK_SyncAnimSeqItem::Terminate() { m_Player.Stop(); }

} // namespace mwfw
