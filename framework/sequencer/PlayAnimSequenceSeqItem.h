#ifndef MWFW_PLAYANIMSEQUENCESEQITEM_H
#define MWFW_PLAYANIMSEQUENCESEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Plays a sequence of an animation from a frame and, unless noWait, runs until the
// animation has ended (a looping sequence never ends). Terminating leaves it playing.
class PlayAnimSequenceSeqItem : public SequencerItem {
public:
    PlayAnimSequenceSeqItem(mw::TileAnimation* animation, std::uint32_t sequence, std::int32_t startFrame,
                            bool noWait, std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;

    // What the step plays, for traces of a scene's steps.
    mw::TileAnimation* GetAnimation() const { return m_pAnimation; }
    std::uint32_t GetSequence() const { return m_Sequence; }

private:
    mw::TileAnimation* m_pAnimation;
    std::uint32_t m_Sequence;
    std::int32_t m_StartFrame;
    bool m_bNoWait;
};

} // namespace mwfw

#endif
