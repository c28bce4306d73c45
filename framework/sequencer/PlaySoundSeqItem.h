#ifndef MWFW_PLAYSOUNDSEQITEM_H
#define MWFW_PLAYSOUNDSEQITEM_H

#include <cstdint>
#include <string>

#include "framework/sequencer/SequencerItem.h"

namespace mw {
class Sound;
}

namespace mwfw {

// Plays a sound by name: the sound a registered sound group holds under that name, or
// else a streamed sound of that name that the item makes and owns. Unless noWait it
// runs while the sound plays, and terminating it stops the sound. A sound the item made
// and does not wait for plays as a copy the category owns, so it outlives the item.
class PlaySoundSeqItem : public SequencerItem {
public:
    PlaySoundSeqItem(const std::string& name, std::uint32_t category, std::uint32_t id, bool noWait,
                     std::uint32_t volume);
    ~PlaySoundSeqItem() override;

    void Initialize() override;
    bool Update(std::uint32_t ms) override;
    void Terminate() override;

    mw::Sound* GetSound() const { return m_pSound; }
    bool IsOwned() const { return m_bOwned; }

private:
    mw::Sound* m_pSound;
    std::uint32_t m_Category;
    bool m_bNoWait;
    bool m_bOwned;
    std::uint32_t m_Volume;
    std::string m_Name;
};

} // namespace mwfw

#endif
