/*
 * Polls the animation's ended state on each update.
 */
#include "framework/sequencer/WaitOnAnimSeqItem.h"

#include "engine/anim/TileAnimation.h"

namespace mwfw {

WaitOnAnimSeqItem::WaitOnAnimSeqItem(mw::TileAnimation* animation, std::uint32_t id)
    : SequencerItem(id), m_pAnimation(animation) {}

// A null animation counts as ended, so the step finishes on its first update.
bool WaitOnAnimSeqItem::Update(std::uint32_t) { return m_pAnimation && !m_pAnimation->IsAnimEnded(); }

} // namespace mwfw
