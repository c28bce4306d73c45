/*
 * Empties the other category in two passes, first copying its sound pointers and then stopping
 * them one at a time. The arriving sound is neither examined nor vetoed.
 */
#include "framework/sound/PlayerDeathSoundRule.h"

#include <vector>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "framework/sound/FrameworkSoundType.h"

namespace mwfw {

PlayerDeathSoundRule::PlayerDeathSoundRule()
    : mw::SoundRule(FrameworkSoundType::Death, 2, 1, mw::SoundRule::ePreSlotCheck) {}

PlayerDeathSoundRule::~PlayerDeathSoundRule() {}

bool PlayerDeathSoundRule::Apply(mw::Sound*, mw::SoundCategoryData*, mw::SoundCategoryData* other,
                                 mw::SoundRuleResult& result) {
    result.veto = false;
    // Without another category there is nothing to stop, yet the answer is true, as it is after a
    // full pass.
    if (!other) return true;
    // The sounds listed when the rule starts; each stop changes the list.
    std::vector<mw::Sound*> listed;
    for (const mw::SoundData& entry : other->GetSounds()) listed.push_back(entry.sound);
    for (mw::Sound* listedSound : listed) {
        // A sound that has left the list since it was copied is neither stopped nor counted.
        if (!other->Contains(listedSound)) continue;
        listedSound->Stop();
        ++result.stopped;
    }
    return true;
}

} // namespace mwfw
