#ifndef PLATFORM_CAUDIOKIV_H
#define PLATFORM_CAUDIOKIV_H

#include <glibmm/ustring.h>

#include <cstdint>

#include "platform/audio/AudioTypes.h"
#include "platform/audio/CAudioEventMessage.h"
#include "platform/audio/IEventListener.h"

namespace platform {
namespace audio {
class AudioService;
}
} // namespace platform

namespace Vornak {
namespace Tavi {

// The audio service: plays clips from memory (signed 16-bit samples) and streamed
// ".ogg" files, mixed into one output chosen from the device profile (platform/audio/
// Audio.h). The mixer runs while at least one CAudioKiv object exists.
//
// When a clip ends (played out, stopped, or pushed out by a clip of higher priority)
// and it was started with kAudioOptionsDoneMsgAfterComplete, its listener (or, when it
// named none, the default listener) gets exactly one Notify with a CAudioEventMessage of
// type kAudioCompletedEvent, on the service's own thread. StopAudio and StopAllAudio
// return once those messages have been handed over, so a caller must not hold a lock
// that its listener's Notify takes. A looping clip wraps without a message.
//
// Ids are unique per clip and never 0; calls with an id that is unknown or has ended
// do nothing and read back 0.
class CAudioKiv {
public:
    explicit CAudioKiv(IEventListener* pDefaultListener = nullptr);
    ~CAudioKiv();
    CAudioKiv(const CAudioKiv&) = delete;
    CAudioKiv& operator=(const CAudioKiv&) = delete;

    void SetDefaultAudioEventListener(IEventListener* pListener);
    IEventListener* GetDefaultAudioEventListener() const;
    // After this returns the listener gets no further Notify from any clip, and a Notify
    // to it that was running on the service's thread has finished.
    void UnregisterAudioEventListener(const IEventListener* pListener);

    // Kept for the title; paths handed to StartAudio are opened as given.
    void SetAudioResourcePath(const Glib::ustring& path);
    Glib::ustring GetAudioResourcePath() const;

    // A streamed ".ogg" file. kNoAudioID when it cannot be opened or decoded.
    tAudioID StartAudio(const Glib::ustring& path, std::uint8_t volume, tAudioPriority priority, std::int8_t pan,
                        IEventListener* pListener, tAudioPayload payload, tAudioOptionsFlags flags);
    // Samples in memory, which stay the caller's and must live until the clip ends.
    // kNoAudioID for no data, a rate of 0, an unknown type or a fill callback.
    tAudioID StartAudio(const tAudioHeader& header, const void* pData, tGetAudioDataFn callback,
                        std::uint8_t volume, tAudioPriority priority, std::int8_t pan, IEventListener* pListener,
                        tAudioPayload payload, tAudioOptionsFlags flags);

    // suppressDoneMessage: end the clip without its Notify.
    void StopAudio(tAudioID id, bool suppressDoneMessage);
    void StopAllAudio();
    void PauseAudio(tAudioID id);
    void ResumeAudio(tAudioID id);
    void PauseAudioSystem();
    void ResumeAudioSystem();

    // A clip plays from its start until it ends or is stopped, paused or not.
    bool IsAudioPlaying(tAudioID id) const;
    bool IsAudioPlaying() const;
    // Milliseconds of the clip played so far (paused time not counted).
    std::uint32_t GetAudioTime(tAudioID id) const;

    // Volumes run 0 to 100 (above counts as 100) and read back as written.
    void SetAudioVolume(tAudioID id, std::uint8_t volume);
    std::uint8_t GetAudioVolume(tAudioID id) const;
    // -100 full left, 0 centre, 100 full right (beyond counts as the end).
    void SetAudioPan(tAudioID id, std::int8_t pan);
    std::int8_t GetAudioPan(tAudioID id) const;
    // When all voices are taken a new clip pushes out the lowest priority clip (the
    // oldest of equals) whose priority is not above its own.
    void SetAudioPriority(tAudioID id, tAudioPriority priority);
    tAudioPriority GetAudioPriority(tAudioID id) const;
    void SetMasterVolume(std::uint8_t volume);
    std::uint8_t GetMasterVolume() const;

private:
    // Open for as long as this object holds its user.
    platform::audio::AudioService* m_pService;
};

} // namespace Tavi
} // namespace Vornak

#endif
