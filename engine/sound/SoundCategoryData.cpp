/*
 * Keeps the sounds playing in one category and takes them off as they finish. Add lists an entry
 * and registers the category with its sound, so a stopped, ended or failed event, or the sound's
 * destruction, comes back here and goes through Leave. Leave runs the manager's post-play rules
 * and settles the class count while the sound is still listed; Unlist then drops the entry, the
 * registrations and an owned copy. The destructor goes straight to Unlist, without rules or
 * counting.
 */
#include "engine/sound/SoundCategoryData.h"

#include <cstdint>

#include "engine/core/AutomationPrintf.h"
#include "engine/sound/SoundManager.h"

namespace mw {

namespace {

// The device is 32-bit; the line keeps the low word of an address here.
unsigned AddressWord(const void* p) {
    // On a 64-bit build 0x123456789 becomes 0x23456789.
    return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xFFFFFFFFu);
}

} // namespace

SoundCategoryData::SoundCategoryData(SoundManager* manager, std::uint32_t id, std::uint32_t slots)
    : m_pManager(manager), m_Id(id), m_Slots(slots) {}

SoundCategoryData::~SoundCategoryData() {
    while (!m_Sounds.empty()) Unlist(m_Sounds.begin(), true);
}

SoundCategoryData::SoundList::iterator SoundCategoryData::FindSound(Sound* sound) {
    for (auto it = m_Sounds.begin(); it != m_Sounds.end(); ++it)
        if (it->sound == sound) return it;
    return m_Sounds.end();
}

bool SoundCategoryData::Contains(Sound* sound) {
    return FindSound(sound) != m_Sounds.end();
}

void SoundCategoryData::Add(SoundData& entry) {
    if (!entry.sound) return;
    AutomationPrintf("SoundCategoryData::Add %s [0x%x]\n", entry.sound->GetName().c_str(), AddressWord(entry.sound));
    entry.sound->AddListener(this);
    entry.sound->AddHolder(this);
    m_Sounds.push_back(entry);
}

void SoundCategoryData::Remove(Sound* sound) {
    auto it = FindSound(sound);
    if (it == m_Sounds.end()) {
        AutomationPrintf("SoundCategoryData::Remove: sound already removed from list - %s [0x%x]\n",
                         sound ? sound->GetName().c_str() : "", AddressWord(sound));
        return;
    }
    AutomationPrintf("SoundCategoryData::Remove %s [0x%x]\n", sound->GetName().c_str(), AddressWord(sound));
    Unlist(it, true);
}

void SoundCategoryData::Unlist(SoundList::iterator it, bool deleteOwned) {
    // Copied out because erase invalidates the iterator. Entry and registrations go before the
    // delete, so the sound's destruction finds nothing listed here.
    Sound* sound = it->sound;
    const bool owned = it->owned;
    m_Sounds.erase(it);
    sound->RemoveListener(this);
    sound->RemoveHolder(this);
    if (owned && deleteOwned) delete sound;
}

void SoundCategoryData::OnEventOccurred(Sound* sound, const EventData* data) {
    if (!sound || !data) return;
    switch (data->type) {
    case Sound::eStopped:
    case Sound::eEnded:
        Leave(sound, true, false);
        break;
    case Sound::eFailed:
        // PlayListed raises the count only after Play succeeds, so a sound failing inside Play has
        // nothing to give back.
        Leave(sound, false, false);
        break;
    default:
        break;
    }
}

void SoundCategoryData::OnSoundDestroyed(Sound* sound) {
    // Listed sounds are playing: it leaves as if stopped, but it is already going.
    if (Contains(sound)) Leave(sound, true, true);
}

void SoundCategoryData::Leave(Sound* sound, bool started, bool destroyed) {
    if (!Contains(sound)) {
        Remove(sound);
        return;
    }
    // Read before the rules run, since they may stop or delete this very sound.
    const SoundClass::eSoundClasses soundClass = sound->GetClass();
    if (m_pManager) {
        m_pManager->ExecutePostPlayRules(sound, this);
        if (started) m_pManager->LowerClassCount(soundClass);
    }
    if (destroyed) {
        // Searched again: a post-play rule may have unlisted it meanwhile.
        auto it = FindSound(sound);
        if (it != m_Sounds.end()) {
            AutomationPrintf("SoundCategoryData::Remove %s [0x%x]\n", sound->GetName().c_str(), AddressWord(sound));
            Unlist(it, false);
        }
    } else {
        Remove(sound);
    }
}

void SoundCategoryData::StopSounds() {
    while (!m_Sounds.empty()) {
        Sound* sound = m_Sounds.front().sound;
        // If size and front are unchanged after Stop, no event took the sound off; without the
        // Leave below the loop would stay on it for ever.
        const std::size_t before = m_Sounds.size();
        sound->Stop();
        // One that sends no stopped event is taken off as that event would have done.
        if (m_Sounds.size() == before && !m_Sounds.empty() && m_Sounds.front().sound == sound)
            Leave(sound, true, false);
    }
}

} // namespace mw
