#ifndef MWFW_PLAYMYMEMORYSOUNDSEQITEM_H
#define MWFW_PLAYMYMEMORYSOUNDSEQITEM_H

#include <cstdint>

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class MemorySound;
}

namespace mwfw {

// Plays the caller's memory sound itself (never a copy). Unless noWait it runs while the
// sound plays and terminating it stops the sound.
class PlayMyMemorySoundSeqItem : public SequencerItem {
public:
    PlayMyMemorySoundSeqItem(mw::MemorySound* sound, std::uint32_t category, bool noWait,
                             std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

private:
    mw::MemorySound* m_pSound;
    std::uint32_t m_Category;
    bool m_bNoWait;
};

} // namespace mwfw

#endif
