#ifndef MWFW_PLAYSTREAMINGSOUNDSEQITEM_H
#define MWFW_PLAYSTREAMINGSOUNDSEQITEM_H

#include <cstdint>

#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/SequencerItem.h"

namespace mwfw {

// Streams a clip by name (a voice line) in a category at a priority. Unless noWait it
// runs while the clip plays and terminating it stops the clip; with noWait the category
// plays a copy of its own, which outlives the item.
class PlayStreamingSoundSeqItem : public SequencerItem {
public:
    PlayStreamingSoundSeqItem(const char* name, std::uint32_t category, std::uint32_t id, bool noWait,
                              std::uint32_t priority);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

    mw::StreamingSound& GetSound() { return m_Sound; }

private:
    mw::StreamingSound m_Sound;
    std::uint32_t m_Category;
    bool m_bNoWait;
    std::uint32_t m_Priority;
};

} // namespace mwfw

#endif
