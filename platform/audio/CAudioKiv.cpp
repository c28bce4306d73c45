/*
 * Passes calls on CAudioKiv objects to the one AudioService they share. Each object takes a user
 * of the service in its constructor and gives it back in its destructor, so the pointer it keeps
 * stays usable in between. Both StartAudio forms pack their arguments into a ClipParams first, and
 * the other calls go straight through. No call tells the service which object made it, so the
 * default listener, master volume and system-wide pause belong to all objects together.
 */
#include "platform/audio/CAudioKiv.h"

#include "platform/audio/AudioService.h"

namespace Vornak {
namespace Tavi {

using platform::audio::AudioService;
using platform::audio::ClipParams;

namespace {

// Volume and priority are both unsigned bytes, so a swapped pair at a call would still compile;
// keep the argument order the same as in StartAudio. Nothing is clamped here: a volume of 150 is
// passed on as 150.
ClipParams Params(std::uint8_t volume, tAudioPriority priority, std::int8_t pan, IEventListener* pListener,
                  tAudioPayload payload, tAudioOptionsFlags flags) {
    ClipParams params;
    params.volume = volume;
    params.priority = priority;
    params.pan = pan;
    params.listener = pListener;
    params.payload = payload;
    params.options = flags;
    return params;
}

} // namespace

CAudioKiv::CAudioKiv(IEventListener* pDefaultListener) : m_pService(AudioService::Acquire()) {
    // A null argument leaves the current default listener in place, so a second object built
    // without one does not clear what the first had set.
    if (pDefaultListener) m_pService->SetDefaultListener(pDefaultListener);
}

CAudioKiv::~CAudioKiv() {
    AudioService::Release();
}

void CAudioKiv::SetDefaultAudioEventListener(IEventListener* pListener) { m_pService->SetDefaultListener(pListener); }

IEventListener* CAudioKiv::GetDefaultAudioEventListener() const { return m_pService->DefaultListener(); }

void CAudioKiv::UnregisterAudioEventListener(const IEventListener* pListener) { m_pService->ForgetListener(pListener); }

void CAudioKiv::SetAudioResourcePath(const Glib::ustring& path) { m_pService->SetResourcePath(path.raw()); }

Glib::ustring CAudioKiv::GetAudioResourcePath() const { return Glib::ustring(m_pService->ResourcePath()); }

tAudioID CAudioKiv::StartAudio(const Glib::ustring& path, std::uint8_t volume, tAudioPriority priority,
                               std::int8_t pan, IEventListener* pListener, tAudioPayload payload,
                               tAudioOptionsFlags flags) {
    return m_pService->StartFile(path.raw(), Params(volume, priority, pan, pListener, payload, flags));
}

tAudioID CAudioKiv::StartAudio(const tAudioHeader& header, const void* pData, tGetAudioDataFn callback,
                               std::uint8_t volume, tAudioPriority priority, std::int8_t pan,
                               IEventListener* pListener, tAudioPayload payload, tAudioOptionsFlags flags) {
    // Refused before the service is asked, even when pData is valid, so no clip exists and no
    // message follows. Callers must compare with kNoAudioID, which is 0xFFFFFFFF; a test for 0
    // would miss the failure.
    if (callback) return kNoAudioID;
    return m_pService->StartMemory(header, pData, Params(volume, priority, pan, pListener, payload, flags));
}

void CAudioKiv::StopAudio(tAudioID id, bool suppressDoneMessage) { m_pService->Stop(id, suppressDoneMessage); }
// Reaches clips started through other CAudioKiv objects too.
void CAudioKiv::StopAllAudio() { m_pService->StopAll(); }
void CAudioKiv::PauseAudio(tAudioID id) { m_pService->Pause(id); }
void CAudioKiv::ResumeAudio(tAudioID id) { m_pService->Resume(id); }
void CAudioKiv::PauseAudioSystem() { m_pService->PauseAll(); }
void CAudioKiv::ResumeAudioSystem() { m_pService->ResumeAll(); }
bool CAudioKiv::IsAudioPlaying(tAudioID id) const { return m_pService->IsPlaying(id); }
bool CAudioKiv::IsAudioPlaying() const { return m_pService->IsAnyPlaying(); }
std::uint32_t CAudioKiv::GetAudioTime(tAudioID id) const { return m_pService->TimeMs(id); }
void CAudioKiv::SetAudioVolume(tAudioID id, std::uint8_t volume) { m_pService->SetVolume(id, volume); }
std::uint8_t CAudioKiv::GetAudioVolume(tAudioID id) const { return m_pService->Volume(id); }
void CAudioKiv::SetAudioPan(tAudioID id, std::int8_t pan) { m_pService->SetPan(id, pan); }
std::int8_t CAudioKiv::GetAudioPan(tAudioID id) const { return m_pService->Pan(id); }
void CAudioKiv::SetAudioPriority(tAudioID id, tAudioPriority priority) { m_pService->SetPriority(id, priority); }
tAudioPriority CAudioKiv::GetAudioPriority(tAudioID id) const { return m_pService->Priority(id); }
void CAudioKiv::SetMasterVolume(std::uint8_t volume) { m_pService->SetMasterVolume(volume); }
std::uint8_t CAudioKiv::GetMasterVolume() const { return m_pService->MasterVolume(); }

} // namespace Tavi
} // namespace Vornak
