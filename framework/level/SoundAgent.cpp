/*
 * Turns attribute and action keys into calls on one borrowed sound. The name key has to arrive
 * first, because it resolves the sound that the other keys act on; a setting sent earlier is
 * consumed and not remembered. Playback keys also need the agent to be enabled, while pan,
 * priority, volume and loop do not.
 */
#include "framework/level/SoundAgent.h"

#include "engine/scene/ContextPool.h"
#include "engine/sound/MemorySound.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundManager.h"
#include "framework/level/ScrollerScene.h"

namespace mwfw {

SoundAgent::SoundAgent(mw::ContextPool& pool) : mw::Agent(pool), m_pSound(nullptr) {}

SoundAgent::~SoundAgent() {}

void SoundAgent::Update(std::uint32_t) {}

void SoundAgent::FindSound(std::uint32_t line) {
    ScrollerScene* scene = mw::TypeCast<ScrollerScene>(m_Pool.m_pScene);
    // Without a scroller scene there is no string table to read, so the former name and sound stay
    // as they were.
    if (!scene) return;
    // The line index comes from level data: the table answers an empty name past its end.
    m_SoundName = scene->GetStringTable().GetString(line);
    m_pSound = mw::SoundGroup::FindSound(m_SoundName);
}

bool SoundAgent::HandleAction(std::uint32_t key, std::uint32_t value) {
    switch (key) {
    case kKeySoundName:
        FindSound(value);
        return true;
    case kKeyPan:
        // The value travels as an unsigned word but pan is signed: 0xFFFFFFFF arrives here as -1.
        if (m_pSound) m_pSound->SetPan(static_cast<std::int32_t>(value));
        return true;
    case kKeyPriority:
        if (m_pSound) m_pSound->SetPriority(value);
        return true;
    case kKeyVolume:
        if (m_pSound) m_pSound->SetVolume(value);
        return true;
    case kKeyLoop:
        if (m_pSound) m_pSound->SetLoop(value != 0);
        return true;
    case kKeyPlay:
        // Playing goes through the sound manager, so it needs a live instance as well; stop, pause
        // and resume call the sound directly.
        if (m_pSound && m_bEnabled && mw::SoundManager::sm_pInstance) {
            mw::SoundManager::sm_pInstance->Play(m_pSound, kCategory, false);
        }
        return true;
    case kKeyStop:
        if (m_pSound && m_bEnabled) m_pSound->Stop();
        return true;
    case kKeyPause:
        if (m_pSound && m_bEnabled) m_pSound->Pause();
        return true;
    case kKeyResume:
        if (m_pSound && m_bEnabled) m_pSound->Resume();
        return true;
    default:
        return mw::Agent::HandleAction(key, value);
    }
}

void SoundAgent::EnableImpl() {}

void SoundAgent::DisableImpl() {
    // Calls the sound itself instead of sending the stop key, whose test of m_bEnabled would make
    // the result depend on when that flag is cleared.
    if (m_pSound) m_pSound->Stop();
}

} // namespace mwfw
