#ifndef MWFW_PLAYMEMORYSOUNDSEQITEM_H
#define MWFW_PLAYMEMORYSOUNDSEQITEM_H

#include <cstdint>

#include "engine/sound/MemorySound.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Plays a ".wav" clip by name from memory (a group's samples when a group holds the
// name) in a category at a priority. Unless noWait it runs while the clip plays and
// terminating it stops the clip; with noWait the category plays a copy of its own.
class PlayMemorySoundSeqItem : public SequencerItem {
public:
    PlayMemorySoundSeqItem(const char* name, std::uint32_t category, std::uint32_t id, bool noWait,
                           std::uint32_t priority);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

    mw::MemorySound& GetSound() { return m_Sound; }

private:
    mw::MemorySound m_Sound;
    std::uint32_t m_Category;
    bool m_bNoWait;
    std::uint32_t m_Priority;
};

} // namespace mwfw

#endif
