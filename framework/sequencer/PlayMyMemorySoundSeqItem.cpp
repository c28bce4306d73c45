/*
 * Starts, polls and stops a sound that belongs to the caller, which must keep it alive while the
 * step uses it.
 */
#include "framework/sequencer/PlayMyMemorySoundSeqItem.h"

#include "engine/sound/MemorySound.h"
#include "framework/sequencer/PlayInCategory.h"

namespace mwfw {

PlayMyMemorySoundSeqItem::PlayMyMemorySoundSeqItem(mw::MemorySound* sound, std::uint32_t category, bool noWait,
                                                   std::uint32_t id)
    : SequencerItem(id), m_pSound(sound), m_Category(category), m_bNoWait(noWait) {}

void PlayMyMemorySoundSeqItem::Initialize() {
    if (m_pSound) PlayInCategory(*m_pSound, m_Category, false, "PlayMyMemorySoundSeqItem");
}

bool PlayMyMemorySoundSeqItem::Update(std::uint32_t) { return !m_bNoWait && m_pSound && m_pSound->IsPlaying(); }

void PlayMyMemorySoundSeqItem::Terminate() {
    // The sequencer also terminates steps that finish normally, so without the flag a no-wait
    // sound would be stopped in the update that started it.
    if (!m_bNoWait && m_pSound) m_pSound->Stop();
}

} // namespace mwfw
