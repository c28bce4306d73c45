#ifndef GAME_HIDETILEANIMTRANSITIONSEQITEM_H
#define GAME_HIDETILEANIMTRANSITIONSEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace game {

// Hides the bubble transition once the next scene shows; done at once.
class HideTileAnimTransitionSeqItem : public mwfw::SequencerItem {
public:
    explicit HideTileAnimTransitionSeqItem(std::uint32_t id = mwfw::kSeqIdUntagged);

    void Initialize() override;
};

} // namespace game

#endif
