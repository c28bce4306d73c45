/*
 * Looks through the other category for one sound to give up for the new one, and answers true only
 * when it has stopped one.
 */
#include "framework/sound/OverrideAnyWithLowestVolumeSoundRule.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"

namespace mwfw {

OverrideAnyWithLowestVolumeSoundRule::OverrideAnyWithLowestVolumeSoundRule()
    : mw::SoundRule(mw::SoundRule::kAll, 4, 4, mw::SoundRule::eReplacementCheck) {}

OverrideAnyWithLowestVolumeSoundRule::~OverrideAnyWithLowestVolumeSoundRule() {}

bool OverrideAnyWithLowestVolumeSoundRule::Apply(mw::Sound* sound, mw::SoundCategoryData*,
                                                 mw::SoundCategoryData* other, mw::SoundRuleResult& result) {
    result.veto = false;
    if (!sound || !other) return false;
    // The new sound is the first candidate, so a listed one must be strictly quieter to replace
    // it: for a new volume of 5 and listed 3, 7, 3, the first 3 is stopped.
    mw::Sound* candidate = sound;
    for (const mw::SoundData& entry : other->GetSounds())
        if (entry.sound->GetVolume() < candidate->GetVolume()) candidate = entry.sound;
    if (candidate == sound) return false;
    // Stopped after the loop, because a stop changes the list being walked.
    candidate->Stop();
    ++result.stopped;
    return true;
}

} // namespace mwfw
