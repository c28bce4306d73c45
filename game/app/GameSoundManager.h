#ifndef GAME_GAMESOUNDMANAGER_H
#define GAME_GAMESOUNDMANAGER_H

#include <cstdint>

#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "framework/sound/DuckMusicForNarratorSoundRule.h"
#include "framework/sound/OverrideAnyWithLowestVolumeSoundRule.h"
#include "framework/sound/OverrideSameWithLowestVolumeSoundRule.h"
#include "framework/sound/RestoreMusicAfterNarratorSoundRule.h"
#include "game/sound/SoundCategory.h"

namespace game {

// The title's sound manager: thirteen categories, the narrator's ducking of category 0
// and the music, the action sounds' overrides in category 4, and the resident effects,
// short clips loaded once and played by name for as long as the title runs.
class GameSoundManager : public mw::SoundManager {
public:
    // A category and how many sounds it holds at once.
    struct CategorySlots {
        SoundCategory::eSoundCategory id;
        std::uint32_t slots;
    };

    static constexpr std::uint32_t kResidentSFXCount = 137;
    static const CategorySlots s_Categories[SoundCategory::eNumCategories];
    static const char* const s_ResidentSFX[kResidentSFXCount];

    // Fills mw::SoundManager::sm_pInstance; no effect when it is set. Destroyed through
    // mw::SoundManager::Destroy.
    static void Create();

    GameSoundManager();
    virtual ~GameSoundManager();

    // Each effect found in the Audio search list, as an action sound of priority 301.
    void LoadResidentSFX();
    void UnloadResidentSFX();

    mw::SoundGroup& GetResidentSFX() { return m_ResidentSFX; }

private:
    mwfw::OverrideSameWithLowestVolumeSoundRule m_OverrideSameRule;
    mwfw::OverrideAnyWithLowestVolumeSoundRule m_OverrideAnyRule;
    mwfw::DuckMusicForNarratorSoundRule m_DuckRule;
    mwfw::RestoreMusicAfterNarratorSoundRule m_RestoreRule;
    mw::SoundGroup m_ResidentSFX;
};

} // namespace game

#endif
