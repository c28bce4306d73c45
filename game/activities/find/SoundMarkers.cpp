/*
 * Carries sound cues from animations to the sound manager: TakeSoundMarkers collects the pending
 * name hashes, SoundMarkerName turns a hash back into a name from a given list, and
 * PlaySoundEffect plays it if a sound manager exists.
 */
#include "game/activities/find/SoundMarkers.h"

#include "engine/anim/AnimInfo.h"
#include "engine/anim/TileAnimation.h"
#include "engine/core/HashString.h"
#include "engine/sound/SoundManager.h"
#include "game/sound/SoundCategory.h"

namespace game {

namespace {

constexpr std::uint32_t kEffectVolume = 100;

} // namespace

// values needs room for count entries. Results are packed, so values[0] may come from
// animations[2] when the first two are null or have nothing pending.
std::size_t TakeSoundMarkers(mw::TileAnimation* const* animations, std::size_t count, std::uint32_t* values) {
    const std::uint32_t series = mw::HashConst("SoundFX");
    std::size_t taken = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!animations[i]) continue;
        mw::AnimInfo* info = animations[i]->GetAnimInfo();
        const std::uint32_t value = info->GetCallback(series);
        if (value == 0) continue;
        info->ClearPendingCallback(series);
        values[taken++] = value;
    }
    return taken;
}

const char* SoundMarkerName(std::uint32_t value, const char* const* names, std::size_t count, const char* fallback) {
    for (std::size_t i = 0; i < count; ++i)
        if (mw::HashString(names[i]) == value) return names[i];
    return fallback;
}

void PlaySoundEffect(const char* name) {
    if (!name) return;
    if (mw::SoundManager* sounds = mw::SoundManager::sm_pInstance) sounds->Play(name, SoundCategory::eEffect, kEffectVolume);
}

} // namespace game
