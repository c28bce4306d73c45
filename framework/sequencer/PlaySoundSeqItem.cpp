/*
 * Resolves a name to a sound on starting: one found in a sound group, or else a new streamed
 * sound. m_bOwned records which, and decides both whether the destructor deletes it and whether a
 * no-wait start plays a copy.
 */
#include "framework/sequencer/PlaySoundSeqItem.h"

#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/PlayInCategory.h"

namespace mwfw {

PlaySoundSeqItem::PlaySoundSeqItem(const std::string& name, std::uint32_t category, std::uint32_t id, bool noWait,
                                   std::uint32_t volume)
    : SequencerItem(id), m_pSound(nullptr), m_Category(category), m_bNoWait(noWait), m_bOwned(false),
      m_Volume(volume), m_Name(name) {}

PlaySoundSeqItem::~PlaySoundSeqItem() {
    // A group's sound is only borrowed, so it is left alone here.
    if (m_bOwned) delete m_pSound;
}

void PlaySoundSeqItem::Initialize() {
    if (!m_pSound) {
        m_pSound = mw::SoundGroup::FindSound(m_Name);
        if (!m_pSound) {
            m_pSound = new mw::StreamingSound(m_Name, true);
            m_bOwned = true;
        }
    }
    m_pSound->SetVolume(m_Volume);
    // A copy is needed only for an owned sound that is not waited for, because the sequencer
    // deletes the step, and the original with it, in the same update.
    PlayInCategory(*m_pSound, m_Category, m_bNoWait && m_bOwned, "PlaySoundSeqItem");
}

bool PlaySoundSeqItem::Update(std::uint32_t) {
    if (m_bNoWait) return false;
    return m_pSound && m_pSound->IsPlaying();
}

void PlaySoundSeqItem::Terminate() {
    if (!m_bNoWait && m_pSound) m_pSound->Stop();
}

} // namespace mwfw
