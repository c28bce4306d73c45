#ifndef MWFW_WAITSEQITEM_H
#define MWFW_WAITSEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Runs until its duration has passed, counting the frame it starts in: 1000 ms at 33 ms
// a frame ends on its 31st update.
class WaitSeqItem : public SequencerItem {
public:
    WaitSeqItem(std::uint32_t durationMs, std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;

    std::uint32_t GetElapsed() const { return m_Elapsed; }
    std::uint32_t GetDuration() const { return m_Duration; }

private:
    std::uint32_t m_Elapsed;
    std::uint32_t m_Duration;
};

} // namespace mwfw

#endif
