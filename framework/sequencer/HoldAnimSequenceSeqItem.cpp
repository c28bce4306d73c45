/*
 * Freezes an animation on one frame from Initialize. The animation is borrowed, so it must live
 * until the step starts; a null one is skipped.
 */
#include "framework/sequencer/HoldAnimSequenceSeqItem.h"

#include "engine/anim/TileAnimation.h"

namespace mwfw {

HoldAnimSequenceSeqItem::HoldAnimSequenceSeqItem(mw::TileAnimation* animation, std::uint32_t sequence,
                                                 std::uint32_t frame, std::uint32_t id)
    : SequencerItem(id), m_pAnimation(animation), m_Sequence(sequence), m_Frame(frame) {}

void HoldAnimSequenceSeqItem::Initialize() {
    if (m_pAnimation) m_pAnimation->Hold(m_Sequence, static_cast<std::int32_t>(m_Frame), false, false);
}

} // namespace mwfw
