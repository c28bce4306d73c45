#ifndef MW_SOUNDMANAGER_H
#define MW_SOUNDMANAGER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundClass.h"

namespace mw {

class SoundCategoryData;
class SoundRule;
class StreamingSound;

// Decides whether a sound may play and what it displaces. Every sound is played into a
// numbered category with a fixed number of slots: a full category stops its oldest
// sound of no higher priority; each sound class has a global limit beyond which the
// quietest sound of that class in a category of no higher priority is stopped; rules
// attached to a category act before the slot check, as replacement, before the start
// and after the stop. The background music plays outside the categories. Update ends
// the listed sounds whose clips ended unheard (an unbound sound has no listener at the
// player), runs every listed sound's ducking step and recounts the classes, once per
// frame.
class SoundManager : private Sound::Holder {
public:
    typedef std::map<std::uint32_t, SoundCategoryData*> CategoryMap;
    typedef std::vector<SoundCategoryData*> CategoryList;

    static SoundManager* sm_pInstance;
    // No effect when an instance exists.
    static void Create(std::uint32_t count, const std::uint32_t* ids, const std::uint32_t* slots);
    static void Destroy();
    static bool CategoryPriorityCompare(const SoundCategoryData* a, const SoundCategoryData* b);

    SoundManager();
    // Stops every category, deletes the rules still attached and the categories. The
    // music, groups and sounds that are not copies stay.
    virtual ~SoundManager();

    // Categories of priority 50, in the order given; a repeated id replaces the earlier
    // one in the id map.
    void Initialise(std::uint32_t count, const std::uint32_t* ids, const std::uint32_t* slots);
    SoundCategoryData* GetCategory(std::uint32_t categoryId) const;
    // The oldest listed sound of the category, or null.
    Sound* GetSound(std::uint32_t categoryId) const;

    // Whether the sound (or, with copy, a copy the category owns) started in the
    // category. A refusal leaves the sound as it was.
    bool Play(Sound* sound, std::uint32_t categoryId, bool copy);
    // The group sound of that name itself, else an owned copy of a streamed sound.
    bool Play(const std::string& name, std::uint32_t categoryId, std::uint32_t volume);
    // An owned copy of the group sound of that name, so plays of one effect overlap.
    bool PlayFromGroup(const std::string& name, std::uint32_t categoryId, std::uint32_t volume);
    bool PlayFromGroup(const char* name, std::uint32_t categoryId, std::uint32_t volume);

    void Stop(std::uint32_t categoryId);
    // Every category; the music keeps playing.
    void StopAll();
    void Pause(std::uint32_t categoryId);
    void Resume(std::uint32_t categoryId);
    bool IsPlaying(std::uint32_t categoryId) const;

    // Not owned; forgotten when that sound is destroyed.
    void SetBackgroundMusic(StreamingSound* music);
    StreamingSound* GetBackgroundMusic() const { return m_pBackgroundMusic; }
    // At the "Background Music Level" volume, not ducked; the music's own name resumes
    // or keeps it, another name loads it, an empty name stops it.
    void PlayBackgroundMusic(const std::string& name, bool restart);
    void StopBackgroundMusic();

    // Attached to the rule's category (every category for kAll); the manager deletes
    // the rules still attached when it goes.
    void AddRule(SoundRule* rule);
    void RemoveRule(SoundRule* rule);
    void SetCategoryPriority(std::uint32_t categoryId, std::uint32_t priority);

    void Update(std::uint32_t ms);

    bool ExecutePreSlotCheckRules(Sound* sound, SoundCategoryData* category);
    bool ExecuteReplacementCheckRules(Sound* sound, SoundCategoryData* category);
    bool ExecuteGlobalLimitReplacement(Sound* sound, SoundCategoryData* category);
    void ExecutePrePlayRules(Sound* sound, SoundCategoryData* category);
    void ExecutePostPlayRules(Sound* sound, SoundCategoryData* category);

    // A started sound left a list.
    void LowerClassCount(SoundClass::eSoundClasses soundClass);
    std::uint32_t GetClassCount(SoundClass::eSoundClasses soundClass) const;
    std::uint32_t GetClassLimit(SoundClass::eSoundClasses soundClass) const;
    // 0 is no limit.
    void SetClassLimit(SoundClass::eSoundClasses soundClass, std::uint32_t limit);

    const CategoryMap& GetCategories() const { return m_Categories; }
    const CategoryList& GetPriorityOrder() const { return m_PriorityOrder; }

private:
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    virtual void OnSoundDestroyed(Sound* sound) override;
    // Listed sounds whose clip has ended without their hearing of it leave as ended.
    void EndFinishedUnboundSounds();
    // Applies the category's rules of one kind; false when any result vetoed.
    bool ExecuteRules(std::uint32_t kind, Sound* sound, SoundCategoryData* category);
    bool IsOwnedCopy(Sound* sound) const;
    bool PlayListed(Sound* sound, SoundCategoryData* category, bool copy, Sound* original);

    CategoryMap m_Categories;
    StreamingSound* m_pBackgroundMusic = nullptr;
    // Memory and streamed sounds: 5 and 3 at once.
    std::uint32_t m_ClassLimits[SoundClass::eNumClasses] = {5, 3};
    std::uint32_t m_ClassCounts[SoundClass::eNumClasses] = {0, 0};
    CategoryList m_PriorityOrder;
};

} // namespace mw

#endif
