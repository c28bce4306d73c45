/*
 * Decides which sounds may play in which category and counts those playing per class. Initialise
 * builds the categories; Play then leads a sound through the pre-slot rules, the slot check, the
 * class limit and the pre-play rules before it is listed and started. Categories call back as
 * sounds leave, to run post-play rules and lower the count. Update ends finished sounds that the
 * player will not report, then recounts from the lists. Background music is held apart from the
 * categories and is not owned here, while categories and the rules attached to them are deleted
 * with the manager.
 */
#include "engine/sound/SoundManager.h"

#include <algorithm>
#include <set>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Settings.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundRule.h"
#include "engine/sound/SoundRuleResult.h"
#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundPlayer.h"
#include "engine/sound/StreamingSound.h"

namespace mw {

SoundManager* SoundManager::sm_pInstance = nullptr;

namespace {

// Guards the per-class arrays. The cast makes a negative value very large, so one comparison
// rejects both ends: -1 becomes 4294967295, which is not below 2.
bool ValidClass(SoundClass::eSoundClasses soundClass) {
    return static_cast<unsigned>(soundClass) < static_cast<unsigned>(SoundClass::eNumClasses);
}

} // namespace

void SoundManager::Create(std::uint32_t count, const std::uint32_t* ids, const std::uint32_t* slots) {
    // A second Create changes nothing: the first set of categories stays until Destroy.
    if (sm_pInstance) return;
    sm_pInstance = new SoundManager();
    sm_pInstance->Initialise(count, ids, slots);
}

void SoundManager::Destroy() {
    SoundManager* manager = sm_pInstance;
    // The pointer stays set while the destructor stops the sounds, so code reached from their
    // events can still find the manager.
    delete manager;
    sm_pInstance = nullptr;
}

bool SoundManager::CategoryPriorityCompare(const SoundCategoryData* a, const SoundCategoryData* b) {
    return a->GetPriority() < b->GetPriority();
}

SoundManager::SoundManager() {}

SoundManager::~SoundManager() {
    // Comes first because each sound that leaves runs post-play rules, which need the categories
    // and rules still alive.
    StopAll();
    SetBackgroundMusic(nullptr);
    // A rule attached to several categories is deleted once.
    std::set<SoundRule*> rules;
    for (SoundCategoryData* category : m_PriorityOrder)
        rules.insert(category->GetRules().begin(), category->GetRules().end());
    // The priority order also holds categories whose id was given again.
    for (SoundCategoryData* category : m_PriorityOrder) delete category;
    m_PriorityOrder.clear();
    m_Categories.clear();
    for (SoundRule* rule : rules) delete rule;
    if (sm_pInstance == this) sm_pInstance = nullptr;
}

void SoundManager::Initialise(std::uint32_t count, const std::uint32_t* ids, const std::uint32_t* slots) {
    if (count == 0 || !ids || !slots) return;
    for (std::uint32_t i = 0; i < count; ++i) {
        SoundCategoryData* category = new SoundCategoryData(this, ids[i], slots[i]);
        // A repeated id overwrites the map entry but not the priority order: ids 3 and 3 give one
        // category in the map and two in the order, which is therefore the full list for cleaning
        // up.
        m_Categories[ids[i]] = category;
        m_PriorityOrder.push_back(category);
    }
}

SoundCategoryData* SoundManager::GetCategory(std::uint32_t categoryId) const {
    auto it = m_Categories.find(categoryId);
    return it == m_Categories.end() ? nullptr : it->second;
}

Sound* SoundManager::GetSound(std::uint32_t categoryId) const {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category || category->GetSounds().empty()) return nullptr;
    // Add appends, so the front is the sound listed longest.
    return category->GetSounds().front().sound;
}

// Looks through all mapped categories, because a sound may be played into a different one from
// where it is listed. Ownership is a flag of the entry, not of the sound.
bool SoundManager::IsOwnedCopy(Sound* sound) const {
    for (const auto& entry : m_Categories)
        for (const SoundData& data : entry.second->GetSounds())
            if (data.sound == sound && data.owned) return true;
    return false;
}

bool SoundManager::Play(Sound* sound, std::uint32_t categoryId, bool copy) {
    // Volume 0 is refused before any rule runs or any other sound is stopped to make room.
    if (!sound || sound->GetVolume() == 0) return false;
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return false;
    if (!IsOwnedCopy(sound)) return PlayListed(sound, category, copy, nullptr);
    // A copy the categories own is deleted by its own stop, which any step may cause: a
    // fresh copy takes its place, and the listed one is stopped where it would have been.
    Sound* fresh = sound->Copy();
    // copy is false because fresh is a copy already; passing the original makes PlayListed mark
    // the new entry as owned.
    return PlayListed(fresh, category, false, sound);
}

bool SoundManager::PlayListed(Sound* sound, SoundCategoryData* category, bool copy, Sound* original) {
    if (!ExecutePreSlotCheckRules(sound, category)) {
        // Until it is listed no category owns the fresh copy, so each refusal on the way has to
        // delete it.
        if (original) delete sound;
        return false;
    }
    // Replacement is tried only when no slot is free. It comes before the class limit because a
    // victim that leaves also lowers its class count: with a limit of 8 and 8 counted, losing one
    // of the same class leaves 7 and the next check passes.
    if (category->IsFull() && !ExecuteReplacementCheckRules(sound, category)) {
        AutomationPrintf("SoundManager::Play: Lower priority sound skipped [%s]\n", sound->GetName().c_str());
        if (original) delete sound;
        return false;
    }
    if (!ExecuteGlobalLimitReplacement(sound, category)) {
        AutomationPrintf("SoundManager::Play: Global limit reached, sound skipped [%s]\n", sound->GetName().c_str());
        if (original) delete sound;
        return false;
    }
    // All checks are passed by now, so a veto from a pre-play rule has no effect.
    ExecutePrePlayRules(sound, category);
    // A sound played again is stopped before it is added, so that its old entry leaves first. An
    // original may have been deleted by a step above; IsOwnedCopy only compares its address and
    // does not follow it.
    if (!original) {
        sound->Stop();
    } else if (IsOwnedCopy(original)) {
        original->Stop();
    }
    Sound* toPlay = copy ? sound->Copy() : sound;
    SoundData entry(toPlay, copy || original != nullptr);
    // Listed before it is started, so that an event sent during Play finds the entry and can take
    // it off again.
    category->Add(entry);
    // An owned copy that fails is deleted during its Play: the class is taken first.
    const SoundClass::eSoundClasses soundClass = toPlay->GetClass();
    const bool started = toPlay->Play();
    // Counted at once, so that several plays between two updates still meet the limit.
    if (started && ValidClass(soundClass)) ++m_ClassCounts[soundClass];
    return started;
}

bool SoundManager::Play(const std::string& name, std::uint32_t categoryId, std::uint32_t volume) {
    if (MemorySound* groupSound = SoundGroup::FindSound(name)) {
        groupSound->SetVolume(volume);
        // The group's own sound is played, not a copy: asking for the name again while it plays
        // stops it and starts it over.
        return Play(groupSound, categoryId, false);
    }
    StreamingSound temporary(name, true);
    temporary.SetVolume(volume);
    // The temporary ends with this function, so copy must be true: the category lists and owns a
    // separate copy.
    return Play(&temporary, categoryId, true);
}

bool SoundManager::PlayFromGroup(const std::string& name, std::uint32_t categoryId, std::uint32_t volume) {
    MemorySound* groupSound = SoundGroup::FindSound(name);
    if (!groupSound) {
        AutomationPrintf("SoundManager::PlaySoundFromGroup: Sound not found in any group [%s]\n", name.c_str());
        return false;
    }
    groupSound->SetVolume(volume);
    // Plays a new copy on each call, so one group sound can overlap itself, unlike in Play by
    // name.
    return Play(groupSound, categoryId, true);
}

bool SoundManager::PlayFromGroup(const char* name, std::uint32_t categoryId, std::uint32_t volume) {
    return PlayFromGroup(std::string(name ? name : ""), categoryId, volume);
}

bool SoundManager::ExecuteRules(std::uint32_t kind, Sound* sound, SoundCategoryData* category) {
    // A veto does not end the walk. The remaining rules still run and have their effects; only the
    // combined answer turns false.
    bool pass = true;
    // Copied: a rule may be removed while it runs.
    const SoundCategoryData::RuleList rules = category->GetRules();
    for (SoundRule* rule : rules) {
        if (!rule->Matches(kind, sound->GetType())) continue;
        SoundRuleResult result;
        // kAll applies the rule once against each mapped category, the sound's own included: four
        // categories mean four calls. A single other category that does not exist skips the rule.
        if (rule->GetOtherCategory() == SoundRule::kAll) {
            for (const auto& entry : m_Categories) {
                // Cleared for each category, so that one veto or stop count does not carry over to
                // the next.
                result.Clear();
                rule->Apply(sound, category, entry.second, result);
                if (result.veto) pass = false;
            }
        } else if (SoundCategoryData* other = GetCategory(rule->GetOtherCategory())) {
            result.Clear();
            rule->Apply(sound, category, other, result);
            if (result.veto) pass = false;
        }
    }
    return pass;
}

bool SoundManager::ExecutePreSlotCheckRules(Sound* sound, SoundCategoryData* category) {
    if (!sound || !category) return false;
    return ExecuteRules(SoundRule::ePreSlotCheck, sound, category);
}

bool SoundManager::ExecuteReplacementCheckRules(Sound* sound, SoundCategoryData* category) {
    if (!sound || !category) return false;
    SoundCategoryData::SoundList& sounds = category->GetSounds();
    Sound* victim = nullptr;
    // The list is oldest first, so this finds the oldest sound whose priority is not above the new
    // one's. With 70, 50 and 40 listed and a new sound of 50, the second is chosen, although the
    // third is lower.
    for (const SoundData& entry : sounds) {
        if (entry.sound->GetPriority() <= sound->GetPriority()) {
            victim = entry.sound;
            break;
        }
    }
    // Stopped after the loop, because its stop can erase the entry the loop stands on.
    if (victim) victim->Stop();
    // Measured again rather than taken from the stop. With 0 slots this test and the one below
    // both fail, so such a category accepts nothing.
    if (sounds.size() < category->GetSlots()) return true;

    // A replacement rule is given its own category as other.
    const SoundCategoryData::RuleList rules = category->GetRules();
    for (SoundRule* rule : rules) {
        if (!rule->Matches(SoundRule::eReplacementCheck, sound->GetType())) continue;
        SoundRuleResult result;
        rule->Apply(sound, category, category, result);
        if (result.stopped > 0 && sounds.size() < category->GetSlots()) return true;
    }
    return false;
}

bool SoundManager::ExecuteGlobalLimitReplacement(Sound* sound, SoundCategoryData* category) {
    if (!sound || !category) return false;
    const SoundClass::eSoundClasses soundClass = sound->GetClass();
    if (!ValidClass(soundClass)) return true;
    const std::uint32_t limit = m_ClassLimits[soundClass];
    // A limit of 0 means no limit. With a limit of 4, a count of 3 passes and a count of 4 goes on
    // to look for a sound to stop.
    if (limit == 0 || m_ClassCounts[soundClass] < limit) return true;

    for (SoundCategoryData* candidateCategory : m_PriorityOrder) {
        // The order runs from the lowest priority up, so lower categories give up a sound first.
        // For a new sound in a category of 50, categories of 30 and 50 are tried and one of 70 is
        // passed over.
        if (candidateCategory->GetPriority() > category->GetPriority()) continue;
        // The quietest sound of the class not louder than the new one; the newest of equals.
        Sound* candidate = sound;
        // Tells a real find from the starting value, which is the new sound itself. With a new
        // volume of 60 and 80, 50, 40, 40 listed, 80 is passed over, then 50 and each 40 take the
        // place in turn, leaving the last 40.
        bool listed = false;
        for (const SoundData& entry : candidateCategory->GetSounds()) {
            if (entry.sound->GetClass() == soundClass && entry.sound->GetVolume() <= candidate->GetVolume()) {
                candidate = entry.sound;
                listed = true;
            }
        }
        if (!listed) continue;
        AutomationPrintf("SoundManager::Play: Global limit reached, stopping lower priority sound [%s]\n",
                         candidate->GetName().c_str());
        candidate->Stop();
        return true;
    }
    return false;
}

void SoundManager::ExecutePrePlayRules(Sound* sound, SoundCategoryData* category) {
    if (sound && category) ExecuteRules(SoundRule::ePrePlay, sound, category);
}

void SoundManager::ExecutePostPlayRules(Sound* sound, SoundCategoryData* category) {
    // Called from Leave while the sound is still listed, so rules see it in its category. The
    // answer is dropped, as the sound leaves either way.
    if (sound && category) ExecuteRules(SoundRule::ePostPlay, sound, category);
}

void SoundManager::Stop(std::uint32_t categoryId) {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return;
    AutomationPrintf("SoundManager::Stop: [category:%u]\n", categoryId);
    category->StopSounds();
}

void SoundManager::StopAll() {
    AutomationPrintf("SoundManager::StopAll\n");
    // Ids taken first: the map does not change, but this keeps the walk independent of it.
    std::vector<std::uint32_t> ids;
    for (const auto& entry : m_Categories) ids.push_back(entry.first);
    for (std::uint32_t id : ids) Stop(id);
}

void SoundManager::Pause(std::uint32_t categoryId) {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return;
    // A snapshot, because pausing one sound may make others leave the list. Contains compares
    // addresses only, so a sound deleted meanwhile is skipped without being touched.
    std::vector<Sound*> sounds;
    for (const SoundData& entry : category->GetSounds()) sounds.push_back(entry.sound);
    for (Sound* sound : sounds)
        if (category->Contains(sound)) sound->Pause();
}

void SoundManager::Resume(std::uint32_t categoryId) {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return;
    // A snapshot as in Pause; IsPaused is asked only once Contains has found the sound still
    // listed.
    std::vector<Sound*> sounds;
    for (const SoundData& entry : category->GetSounds()) sounds.push_back(entry.sound);
    for (Sound* sound : sounds)
        if (category->Contains(sound) && sound->IsPaused()) sound->Resume();
}

bool SoundManager::IsPlaying(std::uint32_t categoryId) const {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return false;
    for (const SoundData& entry : category->GetSounds())
        if (entry.sound->IsPlaying()) return true;
    return false;
}

void SoundManager::SetBackgroundMusic(StreamingSound* music) {
    if (m_pBackgroundMusic == music) return;
    // The manager is a holder of the music, not its owner: OnSoundDestroyed clears the pointer
    // when the music goes. The old music is let go first, so its later end no longer concerns the
    // manager.
    if (m_pBackgroundMusic) m_pBackgroundMusic->RemoveHolder(this);
    m_pBackgroundMusic = music;
    if (m_pBackgroundMusic) m_pBackgroundMusic->AddHolder(this);
}

void SoundManager::OnSoundDestroyed(Sound* sound) {
    if (sound == m_pBackgroundMusic) m_pBackgroundMusic = nullptr;
}

void SoundManager::PlayBackgroundMusic(const std::string& name, bool restart) {
    StreamingSound* music = m_pBackgroundMusic;
    if (!music) return;
    const Settings* settings = Settings::s_pSettings;
    // Read on each call, so a changed setting takes effect here; without a settings object the
    // volume is 0.
    music->SetVolume(settings ? settings->GetU32Value("Background Music Level") : 0);
    music->SetIsDucked(false);
    // Comes before the name is compared, so restart also works on the piece that is already
    // loaded.
    if (restart || name.empty()) music->Stop();
    if (name == music->GetName()) {
        // An empty name is a stop, also for a music that never had a name.
        if (name.empty()) return;
        if (music->IsPaused()) {
            music->Resume();
        } else if (!music->IsPlaying()) {
            music->Play();
        }
        return;
    }
    music->Load(name);
    // An empty name that differs from the old one is still passed to Load, but nothing is started.
    if (name.empty()) return;
    music->Play();
}

void SoundManager::StopBackgroundMusic() {
    if (m_pBackgroundMusic) m_pBackgroundMusic->Stop();
}

void SoundManager::AddRule(SoundRule* rule) {
    if (!rule) return;
    if (rule->GetCategory() == SoundRule::kAll) {
        // Each list gets the same pointer, which is why the destructor gathers rules in a set
        // before deleting them.
        for (auto& entry : m_Categories) entry.second->GetRules().push_back(rule);
    } else if (SoundCategoryData* category = GetCategory(rule->GetCategory())) {
        category->GetRules().push_back(rule);
    }
}

// Detaches the rule without deleting it; the destructor deletes only rules still attached, so this
// one is then the caller's. Walking the priority order also reaches categories whose id was given
// again.
void SoundManager::RemoveRule(SoundRule* rule) {
    for (SoundCategoryData* category : m_PriorityOrder) {
        SoundCategoryData::RuleList& rules = category->GetRules();
        rules.erase(std::remove(rules.begin(), rules.end(), rule), rules.end());
    }
}

void SoundManager::SetCategoryPriority(std::uint32_t categoryId, std::uint32_t priority) {
    SoundCategoryData* category = GetCategory(categoryId);
    if (!category) return;
    category->SetPriority(priority);
    // ExecuteGlobalLimitReplacement relies on this ascending order. The stable sort lets
    // categories of equal priority keep the order they had.
    std::stable_sort(m_PriorityOrder.begin(), m_PriorityOrder.end(), CategoryPriorityCompare);
}

void SoundManager::EndFinishedUnboundSounds() {
    SoundPlayer* player = SoundPlayer::m_pSoundPlayer;
    if (!player) return;
    struct Finished {
        SoundCategoryData* category;
        Sound* sound;
        std::uint32_t id;
    };
    // Gathered first and told after the walk, since an ending can erase entries from the lists
    // being walked.
    std::vector<Finished> finished;
    for (const auto& entry : m_Categories) {
        for (const SoundData& data : entry.second->GetSounds()) {
            Sound* sound = data.sound;
            const std::uint32_t id = sound->GetId();
            // A sound the player will tell hears of its end by itself.
            if (!sound->IsPlaying() || id == 0 || player->GetSoundListener(id) == sound) continue;
            // The sound still says it is playing while the player no longer plays its clip. The id
            // is kept so that a sound started again in the meantime, under another id, is not
            // ended by mistake.
            if (!player->IsPlaying(id)) finished.push_back(Finished{entry.second, sound, id});
        }
    }
    // Told as the player would tell a bound sound; each ending may stop or delete others
    // (rules, owned copies), so each is checked to be still listed with the same clip.
    const EventData ended(0, 0);
    for (const Finished& f : finished)
        if (f.category->Contains(f.sound) && f.sound->GetId() == f.id) f.sound->OnEventOccurred(player, &ended);
}

void SoundManager::Update(std::uint32_t ms) {
    // Goes before the recount, so that sounds found finished here no longer take up room under the
    // class limit.
    EndFinishedUnboundSounds();
    // Rebuilt from the lists on each update, which puts right any drift from the raising and
    // lowering in between.
    m_ClassCounts[SoundClass::eMemory] = 0;
    m_ClassCounts[SoundClass::eStreaming] = 0;
    for (const auto& entry : m_Categories) {
        for (const SoundData& data : entry.second->GetSounds()) {
            data.sound->Update(ms);
            const SoundClass::eSoundClasses soundClass = data.sound->GetClass();
            if (ValidClass(soundClass)) ++m_ClassCounts[soundClass];
        }
    }
    if (m_pBackgroundMusic) {
        m_pBackgroundMusic->Update(ms);
        // Counts as one streamed sound while it is set, playing or not. With a streaming limit of
        // 1, a new streamed sound then gets in only by replacing a listed one.
        ++m_ClassCounts[SoundClass::eStreaming];
    }
}

void SoundManager::LowerClassCount(SoundClass::eSoundClasses soundClass) {
    // Never below 0: a sound stopped while it was being started has not been counted yet.
    if (ValidClass(soundClass) && m_ClassCounts[soundClass] > 0) --m_ClassCounts[soundClass];
}

std::uint32_t SoundManager::GetClassCount(SoundClass::eSoundClasses soundClass) const {
    return ValidClass(soundClass) ? m_ClassCounts[soundClass] : 0;
}

std::uint32_t SoundManager::GetClassLimit(SoundClass::eSoundClasses soundClass) const {
    // The 0 for an invalid class also reads as no limit, which agrees with
    // ExecuteGlobalLimitReplacement letting such a class pass.
    return ValidClass(soundClass) ? m_ClassLimits[soundClass] : 0;
}

void SoundManager::SetClassLimit(SoundClass::eSoundClasses soundClass, std::uint32_t limit) {
    // Stops nothing that already plays; a lower limit is first felt by the next sound of the class
    // to be played.
    if (ValidClass(soundClass)) m_ClassLimits[soundClass] = limit;
}

} // namespace mw
