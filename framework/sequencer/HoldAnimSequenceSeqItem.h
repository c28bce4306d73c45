#ifndef MWFW_HOLDANIMSEQUENCESEQITEM_H
#define MWFW_HOLDANIMSEQUENCESEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Shows one frame of a sequence frozen, flips off; done at once.
class HoldAnimSequenceSeqItem : public SequencerItem {
public:
    HoldAnimSequenceSeqItem(mw::TileAnimation* animation, std::uint32_t sequence, std::uint32_t frame,
                            std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;

    // What the step plays, for traces of a scene's steps.
    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }
    std::uint32_t GetSequence() const { return m_Sequence; }

private:
    mw::TileAnimation* m_pAnimation;
    std::uint32_t m_Sequence;
    std::uint32_t m_Frame;
};

} // namespace mwfw

#endif
