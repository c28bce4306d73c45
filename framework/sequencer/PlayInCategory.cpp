/*
 * Common start for the sound steps: finds the shared sound manager and asks it to play, or logs
 * the step and sound names and returns false.
 */
#include "framework/sequencer/PlayInCategory.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"

namespace mwfw {

bool PlayInCategory(mw::Sound& sound, std::uint32_t category, bool copy, const char* item) {
    mw::SoundManager* manager = mw::SoundManager::sm_pInstance;
    if (!manager) {
        mw::AutomationPrintf("%s::Initialize: no sound manager [%s]\n", item, sound.GetName().c_str());
        return false;
    }
    return manager->Play(&sound, category, copy);
}

} // namespace mwfw
