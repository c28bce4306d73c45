/*
 * Holds a streamed sound as a member and starts, polls and stops it. Since that sound dies with
 * the step, a no-wait start asks for a copy instead.
 */
#include "framework/sequencer/PlayStreamingSoundSeqItem.h"

#include "framework/sequencer/PlayInCategory.h"

namespace mwfw {

// A null name becomes an empty string before it reaches the sound.
PlayStreamingSoundSeqItem::PlayStreamingSoundSeqItem(const char* name, std::uint32_t category, std::uint32_t id,
                                                     bool noWait, std::uint32_t priority)
    : SequencerItem(id), m_Sound(name ? name : "", true), m_Category(category), m_bNoWait(noWait),
      m_Priority(priority) {}

void PlayStreamingSoundSeqItem::Initialize() {
    m_Sound.SetPriority(m_Priority);
    PlayInCategory(m_Sound, m_Category, m_bNoWait, "PlayStreamingSoundSeqItem");
}

bool PlayStreamingSoundSeqItem::Update(std::uint32_t) { return !m_bNoWait && m_Sound.IsPlaying(); }

void PlayStreamingSoundSeqItem::Terminate() {
    // With no wait it is the copy that plays, so the member has nothing to stop.
    if (!m_bNoWait) m_Sound.Stop();
}

} // namespace mwfw
