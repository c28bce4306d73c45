/*
 * Starts an animation in Initialize and polls it in Update to learn when the step is over. The
 * animation is borrowed and must outlive the wait.
 */
#include "framework/sequencer/PlayAnimSequenceSeqItem.h"

#include "engine/anim/TileAnimation.h"

namespace mwfw {

PlayAnimSequenceSeqItem::PlayAnimSequenceSeqItem(mw::TileAnimation* animation, std::uint32_t sequence,
                                                 std::int32_t startFrame, bool noWait, std::uint32_t id)
    : SequencerItem(id), m_pAnimation(animation), m_Sequence(sequence), m_StartFrame(startFrame), m_bNoWait(noWait) {}

void PlayAnimSequenceSeqItem::Initialize() {
    if (m_pAnimation) m_pAnimation->Play(m_Sequence, m_StartFrame);
}

bool PlayAnimSequenceSeqItem::Update(std::uint32_t) {
    // Tested before the poll, so a null animation ends the step instead of being dereferenced.
    if (m_bNoWait || !m_pAnimation) return false;
    return !m_pAnimation->IsAnimEnded();
}

} // namespace mwfw
