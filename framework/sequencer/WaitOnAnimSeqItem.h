#ifndef MWFW_WAITONANIMSEQITEM_H
#define MWFW_WAITONANIMSEQITEM_H

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Starts nothing; runs until the animation's current sequence has ended.
class WaitOnAnimSeqItem : public SequencerItem {
public:
    explicit WaitOnAnimSeqItem(mw::TileAnimation* animation, std::uint32_t id = kSeqIdUntagged);

    bool Update(std::uint32_t ms) override;

    // What the step plays, for traces of a scene's steps.
    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }

private:
    mw::TileAnimation* m_pAnimation;
};

} // namespace mwfw

#endif
