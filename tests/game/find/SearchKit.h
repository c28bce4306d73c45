// What the search tests share: the placeholder title's art and sounds of a search, on the
// game's stack, and waiting for a scene's queue and clips to settle.
#ifndef TESTS_GAME_FIND_SEARCHKIT_H
#define TESTS_GAME_FIND_SEARCHKIT_H

#include <algorithm>
#include <string>
#include <vector>

#include "engine/sound/SoundManager.h"
#include "framework/question/QuestionManager.h"
#include "game/activities/GameActivityScene.h"
#include "game/app/GameSoundManager.h"
#include "tests/support/GameActivityKit.h"

namespace findtest {

// The effects are resident sounds, loaded when the sound manager starts: they are loaded
// again once written.
inline bool WriteSearchAssets(testsupport::GameActivityKit& kit, const std::vector<std::string>& names) {
    if (!kit.WriteFromManifest(names)) return false;
    auto* sounds = static_cast<game::GameSoundManager*>(mw::SoundManager::sm_pInstance);
    sounds->UnloadResidentSFX();
    sounds->LoadResidentSFX();
    return true;
}

inline long Count(const std::vector<std::string>& names, const std::string& name) {
    return std::count(names.begin(), names.end(), name);
}

// Until nothing is queued and no clip plays: a voice line holds the queue only for its
// gestures, and a sound may not cut in on a line of higher priority.
// A tap or a button given just before lands first (down, then up the frame after).
inline bool Settle(testsupport::GameActivityKit& kit, int frames = 3000) {
    kit.Pump(3);
    return kit.PumpUntil(
        [&] {
            if (!kit.Scene()->GetQuestionManager()->GetSequencer().IsEmpty()) return false;
            for (const std::string& clip : kit.StartedClips())
                if (kit.Kit().IsClipPlaying(clip)) return false;
            return true;
        },
        frames);
}

// The started clips among names, in order.
inline std::vector<std::string> Among(const std::vector<std::string>& clips, const std::vector<std::string>& names) {
    std::vector<std::string> kept;
    for (const std::string& c : clips)
        if (std::find(names.begin(), names.end(), c) != names.end()) kept.push_back(c);
    return kept;
}

} // namespace findtest

#endif
