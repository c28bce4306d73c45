#ifndef MW_SOUNDPLAYER_PF_H
#define MW_SOUNDPLAYER_PF_H

#include <pthread.h>

#include <cstdint>
#include <list>
#include <string>

#include "platform/audio/CAudioKiv.h"
#include "platform/kernel/CKernelKiv.h"

namespace mw {

// The event types the player listens to: every audio event.
extern const Vornak::Tavi::tEventType kSoundTypes[1];

// Device half of the sound player: the audio and kernel services, and the list of
// finished clip ids that the audio thread fills under the mutex.
class SoundPlayer_pf : public Vornak::Tavi::IEventListener {
public:
    SoundPlayer_pf();
    virtual ~SoundPlayer_pf();

    // Audio service thread only: queues the ended clip's id. Any audio message counts as
    // the end of its clip.
    Vornak::Tavi::tEventStatus Notify(const Vornak::Tavi::IEventMessage& msg) override;

protected:
    // The device answers a refused start with all bits set; the engine knows that as 0.
    static std::uint32_t FromDeviceId(Vornak::Tavi::tAudioID id);

    void AttachDevice(const std::string& directory);
    void DetachDevice();
    // Hands over the ids queued since the last call, oldest first.
    void TakeFinishedIds(std::list<std::uint32_t>& ids);

    std::uint32_t DeviceStartMemory(const void* data, std::uint32_t byteCount, std::uint8_t volume,
                                    std::uint8_t priority, std::int8_t pan, bool loop);
    std::uint32_t DeviceStartFile(const std::string& path, std::uint8_t volume, std::uint8_t priority,
                                  std::int8_t pan, bool loop);
    void DeviceStop(std::uint32_t id);
    void DeviceStopAll();
    void DevicePause(std::uint32_t id);
    void DeviceResume(std::uint32_t id);
    void DevicePauseAll();
    void DeviceResumeAll();
    bool DeviceIsPlaying(std::uint32_t id) const;
    bool DeviceIsAnyPlaying() const;
    std::uint32_t DeviceTime(std::uint32_t id) const;
    std::uint8_t DeviceVolume(std::uint32_t id) const;
    void DeviceSetVolume(std::uint32_t id, std::uint8_t volume);
    std::uint8_t DeviceMasterVolume() const;
    void DeviceSetMasterVolume(std::uint8_t volume);
    std::int8_t DevicePan(std::uint32_t id) const;
    void DeviceSetPan(std::uint32_t id, std::int8_t pan);
    std::uint8_t DevicePriority(std::uint32_t id) const;
    void DeviceSetPriority(std::uint32_t id, std::uint8_t priority);
    // The device's shared clip of that file name, or empty.
    static std::string FindSharedAudio(const std::string& fileName);

    std::string m_AudioDirectory;
    std::list<std::uint32_t> m_FinishedIds;
    pthread_mutex_t m_Mutex;
    Vornak::Tavi::CKernelKiv m_Kernel;
    Vornak::Tavi::CAudioKiv m_Audio;
};

} // namespace mw

#endif
