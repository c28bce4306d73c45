/*
 * Starts clips on the device and brings each clip's end back to the listener recorded for its id.
 * A start stores its listener under the id the device answers; ended ids collect in the base
 * class's queue until Update drains it and calls the listeners. The mutex of the base class guards
 * only that queue, not the listener map, so starts, stops and Update must share one thread.
 */
#include "engine/sound/SoundPlayer.h"

#include "engine/files/PathRegistry.h"

namespace mw {

SoundPlayer* SoundPlayer::m_pSoundPlayer = nullptr;

void SoundPlayer::Create(int, bool) {
    // The old player goes first, and its destructor takes it off the device's events before the
    // new one exists. Its recorded listeners are not carried over, and the new player still needs
    // Initialize.
    Destroy();
    m_pSoundPlayer = new SoundPlayer();
}

void SoundPlayer::Destroy() {
    // Deleting null does nothing, so a second Destroy is harmless. Shutdown is not called here:
    // ends still queued are dropped undelivered.
    delete m_pSoundPlayer;
    m_pSoundPlayer = nullptr;
}

SoundPlayer::SoundPlayer() {}

SoundPlayer::~SoundPlayer() {}

void SoundPlayer::Initialize(const std::string& directory) {
    AttachDevice(directory);
}

void SoundPlayer::Shutdown() {
    // StopAll leaves the listeners recorded, so the Update after it can still deliver the ends
    // already queued; in the other order those would stay in the queue.
    StopAll();
    Update(0);
    DetachDevice();
}

void SoundPlayer::Update(std::uint32_t) {
    std::list<std::uint32_t> finished;
    // The whole batch is taken at once; a clip that ends while the listeners run waits for the
    // next Update.
    TakeFinishedIds(finished);
    // Each id's listener is looked up only when its turn comes: an earlier listener may
    // stop or delete a sound whose end is further down the batch, and a sound that goes
    // takes its entry with it. The entry goes before the call, so a listener may start
    // or stop clips.
    const EventData ended(0, 0);
    for (std::uint32_t id : finished) {
        auto it = m_Listeners.find(id);
        // Clips started without a listener, or stopped since they ended, have no entry.
        if (it == m_Listeners.end()) continue;
        Listener* listener = it->second;
        m_Listeners.erase(it);
        // The event lives in this call's frame, so a listener must not keep the pointer.
        listener->OnEventOccurred(this, &ended);
    }
}

void SoundPlayer::Record(std::uint32_t id, Listener* listener) {
    if (listener && id != 0) m_Listeners[id] = listener;
}

std::uint32_t SoundPlayer::PlayMemory(const void* data, std::uint32_t byteCount, Listener* listener,
                                      std::uint32_t volume, std::uint32_t priority, std::int32_t pan, bool loop) {
    // The casts keep the low 8 bits only: a volume of 300 arrives as 44 and a pan of 200 as -56.
    // Callers keep to 0..255 for volume and priority, -128..127 for pan.
    const std::uint32_t id = DeviceStartMemory(data, byteCount, static_cast<std::uint8_t>(volume),
                                               static_cast<std::uint8_t>(priority), static_cast<std::int8_t>(pan),
                                               loop);
    // A clip so short that it has ended already still finds its listener, because its id waits in
    // the queue until the next Update.
    Record(id, listener);
    return id;
}

std::uint32_t SoundPlayer::PlayStreaming(const std::string& name, Listener* listener, std::uint32_t volume,
                                         std::uint32_t priority, std::int32_t pan, bool loop) {
    const std::string path = FindStreamingFile(name);
    // Stays 0 when no file is found; Record then ignores it and the caller sees a start that
    // failed.
    std::uint32_t id = 0;
    if (!path.empty())
        id = DeviceStartFile(path, static_cast<std::uint8_t>(volume), static_cast<std::uint8_t>(priority),
                             static_cast<std::int8_t>(pan), loop);
    Record(id, listener);
    return id;
}

std::string SoundPlayer::FindStreamingFile(const std::string& name) {
    std::string path;
    PathRegistry* registry = PathRegistry::sm_pInstance;
    if (registry) {
        std::string file = name;
        // The extension counts wherever it stands in the name, not just at the end.
        if (file.find(registry->m_StreamingAudioExtension) == std::string::npos)
            file += registry->m_StreamingAudioExtension;
        registry->FindFile(registry->m_AudioPaths, file, path);
    }
    // Reached without a registry or when its search left nothing, so a title's own file wins over
    // a shared clip. The name is built afresh, since the registry's extension may differ: "beep"
    // becomes "beep.ogg", while "beep.ogg" stays.
    if (path.empty()) {
        std::string file = name;
        if (file.find(".ogg") == std::string::npos) file += ".ogg";
        path = FindSharedAudio(file);
    }
    return path;
}

void SoundPlayer::Stop(std::uint32_t id) {
    RemoveSoundListener(id);
    DeviceStop(id);
}

void SoundPlayer::StopAll() {
    DeviceStopAll();
}

void SoundPlayer::Pause(std::uint32_t id) {
    DevicePause(id);
}

void SoundPlayer::Resume(std::uint32_t id) {
    DeviceResume(id);
}

void SoundPlayer::Pause() {
    DevicePauseAll();
}

void SoundPlayer::Resume() {
    DeviceResumeAll();
}

bool SoundPlayer::IsPlaying(std::uint32_t id) {
    return DeviceIsPlaying(id);
}

bool SoundPlayer::IsPlaying() {
    return DeviceIsAnyPlaying();
}

std::uint32_t SoundPlayer::GetTime(std::uint32_t id) {
    return DeviceTime(id);
}

std::uint8_t SoundPlayer::Volume(std::uint32_t id) {
    return DeviceVolume(id);
}

std::uint8_t SoundPlayer::Volume(std::uint32_t id, std::uint8_t volume) {
    DeviceSetVolume(id, volume);
    return DeviceVolume(id);
}

std::uint8_t SoundPlayer::Volume() {
    return DeviceMasterVolume();
}

// The argument's type picks the overload: an 8-bit value sets the master volume, a 32-bit one is
// taken as a clip id and only reads.
std::uint8_t SoundPlayer::Volume(std::uint8_t masterVolume) {
    DeviceSetMasterVolume(masterVolume);
    return DeviceMasterVolume();
}

std::int8_t SoundPlayer::Pan(std::uint32_t id) {
    return DevicePan(id);
}

std::int8_t SoundPlayer::Pan(std::uint32_t id, std::int8_t pan) {
    DeviceSetPan(id, pan);
    return DevicePan(id);
}

std::int8_t SoundPlayer::Priority(std::uint32_t id) {
    return static_cast<std::int8_t>(DevicePriority(id));
}

// The device's priority is unsigned: -1 goes out as 255, and 255 read back is -1 again.
std::int8_t SoundPlayer::Priority(std::uint32_t id, std::int8_t priority) {
    DeviceSetPriority(id, static_cast<std::uint8_t>(priority));
    return static_cast<std::int8_t>(DevicePriority(id));
}

void SoundPlayer::RemoveSoundListener(std::uint32_t id) {
    m_Listeners.erase(id);
}

void SoundPlayer::RemoveSoundListener(Listener*, std::uint32_t id) {
    m_Listeners.erase(id);
}

SoundPlayer::Listener* SoundPlayer::GetSoundListener(std::uint32_t id) const {
    auto it = m_Listeners.find(id);
    return it == m_Listeners.end() ? nullptr : it->second;
}

} // namespace mw
