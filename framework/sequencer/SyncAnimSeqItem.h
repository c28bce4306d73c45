#ifndef MWFW_SYNCANIMSEQITEM_H
#define MWFW_SYNCANIMSEQITEM_H

#include <cstdint>
#include <vector>

#include "framework/sequencer/SequencerItem.h"
#include "framework/sequencer/SyncAnimPlayer.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// Plays a list of sequences of one animation in step with the clock and ends when the
// last has played. Time passes from the frame the sequencer starts it; cutting it short
// leaves the animation at its current frame.
class SyncAnimSeqItem : public SequencerItem {
public:
    SyncAnimSeqItem(mw::TileAnimation* animation, const std::vector<std::uint32_t>& sequences,
                    std::uint32_t id = kSeqIdUntagged);

    bool Update(std::uint32_t ms) override;

    const SyncAnimPlayer& GetPlayer() const { return m_Player; }

private:
    SyncAnimPlayer m_Player;
    mw::TileAnimation* m_pAnimation;
    std::vector<std::uint32_t> m_Sequences;
};

} // namespace mwfw

#endif
