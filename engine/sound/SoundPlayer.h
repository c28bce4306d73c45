#ifndef MW_SOUNDPLAYER_H
#define MW_SOUNDPLAYER_H

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/EventSource.h"
#include "engine/core/NoCopy.h"
#include "engine/sound/SoundPlayer_pf.h"

namespace mw {

// The engine's only door to the device's audio: starts clips from memory or streamed
// from ".ogg" files and addresses them by audio id afterwards (0 is no clip). Finished
// clips reported on the audio thread reach the listener recorded for their id in the
// next Update, on the game thread. Volume, priority and pan reach the device as 8-bit
// values.
class SoundPlayer : public SoundPlayer_pf, public EventSource<SoundPlayer>, public NoCopy {
public:
    typedef EventListener<SoundPlayer> Listener;

    static SoundPlayer* m_pSoundPlayer;
    // Replaces any existing player; the arguments are not used.
    static void Create(int channels, bool option);
    static void Destroy();

    SoundPlayer();
    virtual ~SoundPlayer();

    void Initialize(const std::string& directory);
    // Stops every clip, delivers the finished events queued by then and lets go of the
    // device's events.
    void Shutdown();
    // Tells each listener whose clip finished (event code 0), outside the lock.
    void Update(std::uint32_t elapsedMs);

    std::uint32_t PlayMemory(const void* data, std::uint32_t byteCount, Listener* listener, std::uint32_t volume,
                             std::uint32_t priority, std::int32_t pan, bool loop);
    // name + ".ogg" (unless it holds ".ogg") from the Audio search list, else the
    // device's shared clip of that name.
    std::uint32_t PlayStreaming(const std::string& name, Listener* listener, std::uint32_t volume,
                                std::uint32_t priority, std::int32_t pan, bool loop);
    // The file PlayStreaming starts for the name, looked up the same way; empty when none.
    static std::string FindStreamingFile(const std::string& name);

    // Forgets the id's listener first, so a stopped clip's end reaches nobody.
    void Stop(std::uint32_t id);
    // Listeners stay recorded until their finished events arrive.
    void StopAll();
    void Pause(std::uint32_t id);
    void Resume(std::uint32_t id);
    void Pause();
    void Resume();
    bool IsPlaying(std::uint32_t id);
    bool IsPlaying();
    std::uint32_t GetTime(std::uint32_t id);

    std::uint8_t Volume(std::uint32_t id);
    // Returns the value read back after setting.
    std::uint8_t Volume(std::uint32_t id, std::uint8_t volume);
    std::uint8_t Volume();
    std::uint8_t Volume(std::uint8_t masterVolume);
    std::int8_t Pan(std::uint32_t id);
    std::int8_t Pan(std::uint32_t id, std::int8_t pan);
    std::int8_t Priority(std::uint32_t id);
    std::int8_t Priority(std::uint32_t id, std::int8_t priority);

    void RemoveSoundListener(std::uint32_t id);
    // The listener is not compared: the id's entry goes whoever holds it.
    void RemoveSoundListener(Listener* listener, std::uint32_t id);

    // For tests and diagnostics.
    Listener* GetSoundListener(std::uint32_t id) const;
    std::size_t GetListenerCount() const { return m_Listeners.size(); }
    const std::string& GetAudioDirectory() const { return m_AudioDirectory; }

private:
    void Record(std::uint32_t id, Listener* listener);

    std::map<std::uint32_t, Listener*> m_Listeners;
};

} // namespace mw

#endif
