/*
 * Marks the other category's listed sounds as ducked, then the background music, which it reaches
 * through the manager of its own category. The two parts are independent: a null other skips only
 * the loop, and a missing manager skips only the music.
 */
#include "framework/sound/DuckMusicForNarratorSoundRule.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"

namespace mwfw {

DuckMusicForNarratorSoundRule::DuckMusicForNarratorSoundRule()
    : mw::SoundRule(mw::SoundRule::kAll, 1, 0, mw::SoundRule::ePrePlay) {}

DuckMusicForNarratorSoundRule::~DuckMusicForNarratorSoundRule() {}

bool DuckMusicForNarratorSoundRule::Apply(mw::Sound*, mw::SoundCategoryData* own, mw::SoundCategoryData* other,
                                          mw::SoundRuleResult& result) {
    result.veto = false;
    if (other)
        for (const mw::SoundData& entry : other->GetSounds()) entry.sound->SetIsDucked(true);
    mw::SoundManager* manager = ManagerOf(own);
    mw::StreamingSound* music = manager ? manager->GetBackgroundMusic() : nullptr;
    // Music that is not playing keeps its flag unchanged.
    if (music && music->IsPlaying()) music->SetIsDucked(true);
    return false;
}

} // namespace mwfw
