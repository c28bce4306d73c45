/*
 * Turns the newcomer away instead of stopping a listed sound, the opposite choice to
 * OverrideSameWithLowestVolumeSoundRule, which matches on the same type and name. Volume plays no
 * part here.
 */
#include "framework/sound/VaryEnemySoundsSoundRule.h"

#include <string>

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "framework/sound/FrameworkSoundType.h"

namespace mwfw {

VaryEnemySoundsSoundRule::VaryEnemySoundsSoundRule()
    : mw::SoundRule(FrameworkSoundType::Action, 4, 4, mw::SoundRule::ePreSlotCheck) {}

VaryEnemySoundsSoundRule::~VaryEnemySoundsSoundRule() {}

bool VaryEnemySoundsSoundRule::Apply(mw::Sound* sound, mw::SoundCategoryData*, mw::SoundCategoryData* other,
                                     mw::SoundRuleResult& result) {
    result.veto = false;
    if (!sound || !other) return false;
    const std::string name = sound->GetName();
    for (const mw::SoundData& entry : other->GetSounds()) {
        if (entry.sound->GetType() == sound->GetType() && entry.sound->GetName() == name) {
            // One match settles it, so the search ends here. The veto and the true answer go
            // together; the other exits return false with the veto cleared.
            result.veto = true;
            return true;
        }
    }
    return false;
}

} // namespace mwfw
