#ifndef MW_SOUNDCATEGORYDATA_H
#define MW_SOUNDCATEGORYDATA_H

#include <cstdint>
#include <list>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundData.h"

namespace mw {

class SoundManager;
class SoundRule;

// A numbered category of the sound manager: a fixed number of slots, the sounds played
// into it oldest first, its rules and its priority for the global-limit replacement.
// While a sound is listed the category listens to it, and drops it when it stops, fails,
// ends or is destroyed.
class SoundCategoryData : public EventListener<Sound>, public Sound::Holder {
public:
    typedef std::list<SoundData> SoundList;
    typedef std::vector<SoundRule*> RuleList;

    SoundCategoryData(SoundManager* manager, std::uint32_t id, std::uint32_t slots);
    // Lets go of the sounds still listed (deleting owned copies) without stopping them.
    virtual ~SoundCategoryData();

    // Stopped (2), failed (3) and ended (4) sounds leave the list.
    virtual void OnEventOccurred(Sound* sound, const EventData* data) override;
    virtual void OnSoundDestroyed(Sound* sound) override;

    SoundList::iterator FindSound(Sound* sound);
    bool Contains(Sound* sound);
    // Lists the entry and listens to its sound.
    void Add(SoundData& entry);
    // Unlists the sound, deleting it when the entry owns it.
    void Remove(Sound* sound);
    // Stops the listed sounds oldest first until the list is empty.
    void StopSounds();

    bool IsFull() const { return m_Sounds.size() >= m_Slots; }
    std::uint32_t GetId() const { return m_Id; }
    std::uint32_t GetSlots() const { return m_Slots; }
    std::uint32_t GetPriority() const { return m_Priority; }
    void SetPriority(std::uint32_t priority) { m_Priority = priority; }
    SoundList& GetSounds() { return m_Sounds; }
    const SoundList& GetSounds() const { return m_Sounds; }
    RuleList& GetRules() { return m_Rules; }
    const RuleList& GetRules() const { return m_Rules; }
    SoundManager* GetManager() const { return m_pManager; }

private:
    SoundCategoryData(const SoundCategoryData&) = delete;
    SoundCategoryData& operator=(const SoundCategoryData&) = delete;

    // A listed sound leaves: post-play rules, the class count when it had started, then
    // the entry (and an owned copy, unless it is being destroyed already).
    void Leave(Sound* sound, bool started, bool destroyed);
    void Unlist(SoundList::iterator it, bool deleteOwned);

    SoundManager* m_pManager;
    std::uint32_t m_Id;
    std::uint32_t m_Slots;
    SoundList m_Sounds;
    RuleList m_Rules;
    std::uint32_t m_Priority = 50;
};

} // namespace mw

#endif
