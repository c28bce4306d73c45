#ifndef PLATFORM_AUDIOSERVICE_H
#define PLATFORM_AUDIOSERVICE_H

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/AudioDriver.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/OggClipSource.h"
#include "platform/audio/WavCapture.h"

namespace platform {
namespace audio {

// The process-wide audio service behind every CAudioKiv: the mixer, the output backend
// and the service thread that hands finished-clip messages to listeners (and, for the
// headless backend, mixes as the clock advances). Opened by the first user, closed by
// the last.
class AudioService {
public:
    // Adds a user, opening the service for the first.
    static AudioService* Acquire();
    // Adds a user only when the service is open; null otherwise.
    static AudioService* AcquireIfOpen();
    // Drops a user; the last one closes the service (except on the service thread
    // itself, which cannot wait for itself: then it stays open for the next user).
    static void Release();

    void SetDefaultListener(Vornak::Tavi::IEventListener* listener);
    Vornak::Tavi::IEventListener* DefaultListener();
    void ForgetListener(const Vornak::Tavi::IEventListener* listener);
    void SetResourcePath(const std::string& path);
    std::string ResourcePath();

    // start: where the file's first sample goes (a video's sound track by its granule
    // positions).
    Vornak::Tavi::tAudioID StartFile(const std::string& path, const ClipParams& params,
                                     OggClipSource::Start start = OggClipSource::kAtOnce);
    Vornak::Tavi::tAudioID StartMemory(const Vornak::Tavi::tAudioHeader& header, const void* data,
                                       const ClipParams& params);
    void Stop(Vornak::Tavi::tAudioID id, bool suppressMessage);
    void StopAll();
    void Pause(Vornak::Tavi::tAudioID id);
    void Resume(Vornak::Tavi::tAudioID id);
    void PauseAll();
    void ResumeAll();
    bool IsPlaying(Vornak::Tavi::tAudioID id);
    bool IsAnyPlaying();
    std::uint32_t TimeMs(Vornak::Tavi::tAudioID id);
    void SetVolume(Vornak::Tavi::tAudioID id, std::uint8_t volume);
    std::uint8_t Volume(Vornak::Tavi::tAudioID id);
    void SetPan(Vornak::Tavi::tAudioID id, std::int8_t pan);
    std::int8_t Pan(Vornak::Tavi::tAudioID id);
    void SetPriority(Vornak::Tavi::tAudioID id, Vornak::Tavi::tAudioPriority priority);
    Vornak::Tavi::tAudioPriority Priority(Vornak::Tavi::tAudioID id);
    void SetMasterVolume(std::uint8_t volume);
    std::uint8_t MasterVolume();

    void Sync();
    const char* BackendName() const { return m_driver->name; }
    std::uint32_t OutputRate() const { return m_device.rate; }
    std::uint64_t MixedFrames();
    bool StartCapture(const std::string& path);
    bool StopCapture();
    std::vector<ClipEvent> ClipLog();
    void ClearClipLog();

    // For backends. The Locked calls expect the service lock held (inside Advance).
    void MixLocked(std::int16_t* out, std::size_t frames);
    // Counts frames that would mix to silence with nothing to capture.
    void SkipLocked(std::size_t frames) { m_mixedFrames += frames; }
    bool IsSilentLocked() const;
    // From a device thread: takes the lock and mixes.
    void MixFromDevice(std::int16_t* out, std::size_t frames);

private:
    struct Pending {
        std::uint64_t seq;
        Vornak::Tavi::IEventListener* listener;
        Vornak::Tavi::tAudioID id;
        Vornak::Tavi::tAudioPayload payload;
    };

    AudioService();
    ~AudioService();
    bool Open();
    void Close();
    void ThreadMain();
    void Deliver();
    bool OnServiceThread() const;
    // Queues the messages of clips that ended; m_ends is emptied.
    void QueueEnds();
    // Waits until every message queued up to now was handed over (not on the service thread).
    void WaitDelivered(std::unique_lock<std::mutex>& lock);
    void AdvanceLocked() { m_driver->Advance(&m_device); }
    void LogLocked(ClipEvent::Kind kind, Vornak::Tavi::tAudioID id, const std::string& path,
                   const void* data, std::uint32_t bytes);

    static AudioService* sm_pInstance;
    static unsigned s_users;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_delivered;
    // Held by the service thread while it calls a listener.
    std::mutex m_deliveryMutex;
    const AudioDriver* m_driver = nullptr; // chosen by Open
    AudioDevice m_device;
    AudioMixer m_mixer{44100};
    WavCapture m_capture;
    std::vector<ClipEnd> m_ends;
    std::vector<ClipEvent> m_clipLog;
    std::deque<Pending> m_pending;
    std::uint64_t m_lastSeq = 0;
    std::uint64_t m_inflightSeq = 0;
    std::uint64_t m_mixedFrames = 0;
    Vornak::Tavi::IEventListener* m_defaultListener = nullptr;
    std::string m_resourcePath;
    std::thread m_thread;
    std::thread::id m_threadId;
    bool m_quit = false;
};

} // namespace audio
} // namespace platform

#endif
