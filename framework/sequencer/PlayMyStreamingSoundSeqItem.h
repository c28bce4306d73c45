#ifndef MWFW_PLAYMYSTREAMINGSOUNDSEQITEM_H
#define MWFW_PLAYMYSTREAMINGSOUNDSEQITEM_H

#include <cstdint>
#include <string>

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class StreamingSound;
}

namespace mwfw {

// Loads a file name into the caller's streamed sound and plays that sound itself (never
// a copy). Unless noWait it runs while the sound plays and terminating it stops the sound.
class PlayMyStreamingSoundSeqItem : public SequencerItem {
public:
    PlayMyStreamingSoundSeqItem(mw::StreamingSound* sound, std::uint32_t category, const std::string& fileName,
                                bool noWait, std::uint32_t id = kSeqIdUntagged);

    void Initialize() override;
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

private:
    mw::StreamingSound* m_pSound;
    std::uint32_t m_Category;
    std::string m_FileName;
    bool m_bNoWait;
};

} // namespace mwfw

#endif
