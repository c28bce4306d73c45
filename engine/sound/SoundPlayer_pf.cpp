/*
 * Puts the platform's audio and kernel services behind plain calls on numeric clip ids. Each start
 * names this object as the clip's listener, so the audio thread calls Notify, which queues the id;
 * TakeFinishedIds later moves the queue to the caller's thread. The mutex guards that queue alone,
 * and it must exist for as long as the device can call Notify.
 */
#include "engine/sound/SoundPlayer_pf.h"

#include "platform/system/CSystemData.h"

namespace mw {

// The extern declaration in the header gives this constant external linkage; without it a const
// here would be private to this file. The constructor passes the array's length as 1, so the two
// change together.
const Vornak::Tavi::tEventType kSoundTypes[1] = {Vornak::Tavi::kAllAudioEvents};

namespace {

// Payload and option words of a start: looping clips run as good as for ever.
const Vornak::Tavi::tAudioPayload kLoopPayload = 0x40000000;
const Vornak::Tavi::tAudioOptionsFlags kLoopOptions = 3;
const Vornak::Tavi::tAudioOptionsFlags kOnceOptions = 1;
// Every memory clip goes to the device as 16 kHz mono: sound buffers convert their files
// to it as they load.
const std::uint16_t kMemoryRate = 16000;

} // namespace

// The mutex has to be ready before AttachDevice or a first start names this object as a listener,
// because Notify locks it.
SoundPlayer_pf::SoundPlayer_pf() : Vornak::Tavi::IEventListener(kSoundTypes, 1), m_Audio(nullptr) {
    pthread_mutexattr_t attributes;
    m_Kernel.InitMutexAttributeObject(attributes);
    m_Kernel.InitMutex(m_Mutex, attributes);
}

SoundPlayer_pf::~SoundPlayer_pf() {
    // Before the mutex goes: a clip that ends from now on must not reach Notify (the
    // player may be deleted without Shutdown, when it is replaced).
    m_Audio.UnregisterAudioEventListener(this);
    m_Kernel.DeInitMutex(m_Mutex);
}

Vornak::Tavi::tEventStatus SoundPlayer_pf::Notify(const Vornak::Tavi::IEventMessage& msg) {
    const Vornak::Tavi::CAudioEventMessage* audio = dynamic_cast<const Vornak::Tavi::CAudioEventMessage*>(&msg);
    // Messages of another type are acknowledged and queue nothing.
    if (!audio) return Vornak::Tavi::kEventStatusOK;
    // The lock covers just the append; no listener runs on the audio thread.
    m_Kernel.LockMutex(m_Mutex);
    m_FinishedIds.push_back(audio->GetAudioID());
    m_Kernel.UnlockMutex(m_Mutex);
    return Vornak::Tavi::kEventStatusOK;
}

// Every other id passes unchanged and can go straight back into the device calls.
std::uint32_t SoundPlayer_pf::FromDeviceId(Vornak::Tavi::tAudioID id) {
    return id == Vornak::Tavi::kNoAudioID ? 0 : id;
}

// Keeps the directory as given, but hands the device the title path joined with it: "/title" and
// "audio" give "/title/audio", and "/audio" gets no second slash. When either part is empty, the
// other is used alone.
void SoundPlayer_pf::AttachDevice(const std::string& directory) {
    m_AudioDirectory = directory;
    m_Audio.SetDefaultAudioEventListener(this);
    std::string path = CSystemData::Instance()->GetCurrentTitlePath().raw();
    // The title path has no trailing slash.
    if (!path.empty() && path.back() != '/' && !directory.empty() && directory.front() != '/') path += '/';
    m_Audio.SetAudioResourcePath(Glib::ustring(path + directory));
}

void SoundPlayer_pf::DetachDevice() {
    // Clips started earlier were given this object as their own listener, so the destructor still
    // unregisters it.
    m_Audio.SetDefaultAudioEventListener(nullptr);
}

void SoundPlayer_pf::TakeFinishedIds(std::list<std::uint32_t>& ids) {
    m_Kernel.LockMutex(m_Mutex);
    // The splice relinks the nodes without copying or allocating, which keeps the lock short for
    // the audio thread. It leaves the queue empty, so no id is handed over twice.
    ids.splice(ids.end(), m_FinishedIds);
    m_Kernel.UnlockMutex(m_Mutex);
}

std::uint32_t SoundPlayer_pf::DeviceStartMemory(const void* data, std::uint32_t byteCount, std::uint8_t volume,
                                                std::uint8_t priority, std::int8_t pan, bool loop) {
    // The samples must already be 16-bit mono at 16000 a second, so 32000 bytes last one second;
    // nothing is converted here.
    const Vornak::Tavi::tAudioHeader header = {0, Vornak::Tavi::kAudioHeaderMono16, kMemoryRate, byteCount};
    return FromDeviceId(m_Audio.StartAudio(header, data, nullptr, volume, priority, pan, this,
                                           loop ? kLoopPayload : 0, loop ? kLoopOptions : kOnceOptions));
}

std::uint32_t SoundPlayer_pf::DeviceStartFile(const std::string& path, std::uint8_t volume, std::uint8_t priority,
                                              std::int8_t pan, bool loop) {
    // Glib::ustring takes the path's bytes as UTF-8 without checking them. The payload and option
    // words are chosen together, as in DeviceStartMemory.
    return FromDeviceId(m_Audio.StartAudio(Glib::ustring(path), volume, priority, pan, this,
                                           loop ? kLoopPayload : 0, loop ? kLoopOptions : kOnceOptions));
}

void SoundPlayer_pf::DeviceStop(std::uint32_t id) { m_Audio.StopAudio(id, false); }
void SoundPlayer_pf::DeviceStopAll() { m_Audio.StopAllAudio(); }
void SoundPlayer_pf::DevicePause(std::uint32_t id) { m_Audio.PauseAudio(id); }
void SoundPlayer_pf::DeviceResume(std::uint32_t id) { m_Audio.ResumeAudio(id); }
// Pausing by id and pausing the whole system are separate device calls. No pause state is kept
// here, so matching each pause with its resume is up to the caller.
void SoundPlayer_pf::DevicePauseAll() { m_Audio.PauseAudioSystem(); }
void SoundPlayer_pf::DeviceResumeAll() { m_Audio.ResumeAudioSystem(); }
bool SoundPlayer_pf::DeviceIsPlaying(std::uint32_t id) const { return m_Audio.IsAudioPlaying(id); }
bool SoundPlayer_pf::DeviceIsAnyPlaying() const { return m_Audio.IsAudioPlaying(); }
std::uint32_t SoundPlayer_pf::DeviceTime(std::uint32_t id) const { return m_Audio.GetAudioTime(id); }
std::uint8_t SoundPlayer_pf::DeviceVolume(std::uint32_t id) const { return m_Audio.GetAudioVolume(id); }
void SoundPlayer_pf::DeviceSetVolume(std::uint32_t id, std::uint8_t volume) { m_Audio.SetAudioVolume(id, volume); }
std::uint8_t SoundPlayer_pf::DeviceMasterVolume() const { return m_Audio.GetMasterVolume(); }
void SoundPlayer_pf::DeviceSetMasterVolume(std::uint8_t volume) { m_Audio.SetMasterVolume(volume); }
std::int8_t SoundPlayer_pf::DevicePan(std::uint32_t id) const { return m_Audio.GetAudioPan(id); }
void SoundPlayer_pf::DeviceSetPan(std::uint32_t id, std::int8_t pan) { m_Audio.SetAudioPan(id, pan); }
std::uint8_t SoundPlayer_pf::DevicePriority(std::uint32_t id) const { return m_Audio.GetAudioPriority(id); }
void SoundPlayer_pf::DeviceSetPriority(std::uint32_t id, std::uint8_t priority) {
    m_Audio.SetAudioPriority(id, priority);
}

// The name must carry its extension already, which FindStreamingFile sees to.
std::string SoundPlayer_pf::FindSharedAudio(const std::string& fileName) {
    return CSystemData::Instance()->FindAudio(Glib::ustring(fileName)).raw();
}

} // namespace mw
