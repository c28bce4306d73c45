/*
 * Loads a file into the caller's streamed sound, then starts, polls and stops it. The sound is
 * borrowed and must outlive the step.
 */
#include "framework/sequencer/PlayMyStreamingSoundSeqItem.h"

#include "engine/sound/StreamingSound.h"
#include "framework/sequencer/PlayInCategory.h"

namespace mwfw {

PlayMyStreamingSoundSeqItem::PlayMyStreamingSoundSeqItem(mw::StreamingSound* sound, std::uint32_t category,
                                                         const std::string& fileName, bool noWait, std::uint32_t id)
    : SequencerItem(id), m_pSound(sound), m_Category(category), m_FileName(fileName), m_bNoWait(noWait) {}

void PlayMyStreamingSoundSeqItem::Initialize() {
    if (!m_pSound) return;
    // Loaded at the start rather than in the constructor, so queued steps can share one sound and
    // each load its own file in turn.
    m_pSound->Load(m_FileName);
    PlayInCategory(*m_pSound, m_Category, false, "PlayMyStreamingSoundSeqItem");
}

bool PlayMyStreamingSoundSeqItem::Update(std::uint32_t) { return !m_bNoWait && m_pSound && m_pSound->IsPlaying(); }

void PlayMyStreamingSoundSeqItem::Terminate() {
    // A no-wait step is terminated in its first update, which must not cut the sound off.
    if (!m_bNoWait && m_pSound) m_pSound->Stop();
}

} // namespace mwfw
