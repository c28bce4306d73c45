#ifndef MWFW_FADERSEQITEM_H
#define MWFW_FADERSEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Fades the screen through the screen transition, in or out, and runs until the
// transition is complete. Without a transition it is done at once.
class FaderSeqItem : public SequencerItem {
public:
    FaderSeqItem(std::uint16_t durationMs, bool fadeIn, std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;

private:
    std::uint16_t m_Duration;
    bool m_bFadeIn;
};

} // namespace mwfw

#endif
