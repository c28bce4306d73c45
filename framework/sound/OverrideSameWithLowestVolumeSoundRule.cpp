/*
 * Runs the same search as OverrideAnyWithLowestVolumeSoundRule, but only among sounds matching the
 * new one in type and name, and at the pre-slot check instead of the replacement check.
 */
#include "framework/sound/OverrideSameWithLowestVolumeSoundRule.h"

#include <string>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "framework/sound/FrameworkSoundType.h"

namespace mwfw {

OverrideSameWithLowestVolumeSoundRule::OverrideSameWithLowestVolumeSoundRule()
    : mw::SoundRule(FrameworkSoundType::Action, 4, 4, mw::SoundRule::ePreSlotCheck) {}

OverrideSameWithLowestVolumeSoundRule::~OverrideSameWithLowestVolumeSoundRule() {}

bool OverrideSameWithLowestVolumeSoundRule::Apply(mw::Sound* sound, mw::SoundCategoryData*,
                                                  mw::SoundCategoryData* other, mw::SoundRuleResult& result) {
    result.veto = false;
    if (!sound || !other) return false;
    const std::string name = sound->GetName();
    mw::Sound* candidate = sound;
    for (const mw::SoundData& entry : other->GetSounds()) {
        // Volume is compared with the quietest match so far, not with the new sound. With a new
        // volume of 5 and matches at 4 and 2, the candidate moves to 4, then 2; matches all at 5
        // leave it unchanged and nothing stops.
        if (entry.sound->GetType() == sound->GetType() && entry.sound->GetName() == name &&
            entry.sound->GetVolume() < candidate->GetVolume())
            candidate = entry.sound;
    }
    if (candidate == sound) return false;
    candidate->Stop();
    ++result.stopped;
    return true;
}

} // namespace mwfw
