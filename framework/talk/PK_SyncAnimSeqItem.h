#ifndef MWFW_PK_SYNCANIMSEQITEM_H
#define MWFW_PK_SYNCANIMSEQITEM_H

#include <cstdint>
#include <vector>

#include "framework/sequencer/SequencerItem.h"
#include "framework/talk/PK_SyncAnimPlayer.h"
#include "framework/talk/hashlip.h"

namespace mw {
class TileAnimation;
}

namespace mwfw {

// The gesture performance of one voice line: plays the line's segments on a talker's
// gesture and lip-flap animations and ends in the update in which the last one ends, so
// the line holds its queue for the sum of its segment lengths. The player starts at
// construction; its clock moves from the item's first update. Cutting the item short
// stops the player and leaves both animations as they are; none is owned.
class PK_SyncAnimSeqItem : public SequencerItem {
public:
    PK_SyncAnimSeqItem(mw::TileAnimation* body, mw::TileAnimation* mouth, const std::vector<hashlip>& segments,
                       bool facingRight, std::uint32_t id = kSeqIdUntagged);
    ~PK_SyncAnimSeqItem() override;

    // True while segments remain.
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

    const PK_SyncAnimPlayer& GetPlayer() const { return m_Player; }
    const std::vector<hashlip>& GetSegments() const { return m_Segments; }

private:
    PK_SyncAnimPlayer m_Player;
    mw::TileAnimation* m_pBodyAnim;
    mw::TileAnimation* m_pMouthAnim;
    std::vector<hashlip> m_Segments;
};

} // namespace mwfw

#endif
