/*
 * Ducks the arriving sound and the background music, but only while category 1 is playing. Unlike
 * DuckMusicForNarratorSoundRule, it leaves the sounds already listed in the other category alone.
 */
#include "framework/sound/DuckMusicIfNarratorPlayingSoundRule.h"

#include "engine/sound/Sound.h"
#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/StreamingSound.h"

namespace mwfw {

DuckMusicIfNarratorPlayingSoundRule::DuckMusicIfNarratorPlayingSoundRule()
    : mw::SoundRule(mw::SoundRule::kAll, 0, 0, mw::SoundRule::ePrePlay) {}

DuckMusicIfNarratorPlayingSoundRule::~DuckMusicIfNarratorPlayingSoundRule() {}

bool DuckMusicIfNarratorPlayingSoundRule::Apply(mw::Sound* sound, mw::SoundCategoryData* own,
                                                mw::SoundCategoryData*, mw::SoundRuleResult& result) {
    result.veto = false;
    mw::SoundManager* manager = ManagerOf(own);
    // Category 1 holds the narrator's lines.
    if (!manager || !manager->IsPlaying(1)) return false;
    // A null sound does not end the rule; the music below is still ducked.
    if (sound) sound->SetIsDucked(true);
    mw::StreamingSound* music = manager->GetBackgroundMusic();
    if (music && music->IsPlaying()) music->SetIsDucked(true);
    return false;
}

} // namespace mwfw
