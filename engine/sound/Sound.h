#ifndef MW_SOUND_H
#define MW_SOUND_H

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/EventSource.h"
#include "engine/sound/SoundClass.h"

namespace mw {

class SoundPlayer;

// A named clip with its own volume, priority, pan, loop flag, class and type, which
// remembers the audio id of its current clip. It tells its listeners when the clip
// starts (code 0), is stopped (2), fails to start (3) or ends (4); a listener may remove
// itself or delete the sound while being told. A bound sound is its clip's listener at
// the player, so it learns of the end, and stops its clip when destroyed.
class Sound : public EventListener<SoundPlayer>, public EventSource<Sound> {
public:
    enum EventCode { eStarted = 0, eStopped = 2, eFailed = 3, eEnded = 4 };

    // Keeps a pointer to a sound it did not create (a category's list, the music slot)
    // and must let go of it when the sound is destroyed, whether or not it was playing.
    class Holder {
    public:
        virtual void OnSoundDestroyed(Sound* sound) = 0;

    protected:
        ~Holder() {}
    };

    Sound(SoundClass::eSoundClasses soundClass, bool bind);
    // Copies the settings and the name; the copy has no clip and no listeners.
    Sound(const Sound& other);

    // The player's finished event (code 0).
    virtual void OnEventOccurred(SoundPlayer* player, const EventData* data) override;
    virtual ~Sound();
    // A new sound of the same class, owned by the caller.
    virtual Sound* Copy() = 0;
    virtual bool Play() = 0;
    virtual std::string GetName();
    // The ducking step, once per frame while playing; the time is not used.
    virtual void Update(std::uint32_t ms);
    virtual void Stop();
    // Pauses nest: as many Resume calls as Pause calls.
    virtual void Pause();
    // True when this call resumed the clip.
    virtual bool Resume();
    // Stores the low 8 bits and sets the clip's volume (also without a clip).
    virtual void SetVolume(std::uint32_t volume);
    virtual void SetPriority(std::uint32_t priority);
    virtual void SetPan(std::int32_t pan);
    virtual void SetIsDucked(bool ducked);
    virtual void SetLoop(bool loop);
    virtual void SetBind(bool bind);
    virtual void SetClass(SoundClass::eSoundClasses soundClass);
    virtual void SetType(std::uint32_t type);
    virtual std::uint32_t GetVolume();
    virtual std::uint32_t GetPriority();
    virtual std::int32_t GetPan();
    virtual bool GetIsDucked();
    virtual std::uint32_t GetId();
    virtual bool GetLoop();
    virtual bool GetBind();
    virtual SoundClass::eSoundClasses GetClass();
    virtual std::uint32_t GetType();
    virtual bool IsPlaying();
    virtual bool IsPaused();
    virtual std::uint32_t GetElapsedTime();

    // A holder is told once, from the destructor; adding one twice keeps one entry.
    void AddHolder(Holder* holder);
    void RemoveHolder(Holder* holder);

protected:
    // Tells the listeners; the sound may be gone afterwards, so callers touch nothing of
    // it after this.
    void SendEvent(std::uint32_t code);
    // After a start: records the id and tells the listeners; the result of Play.
    bool Started(std::uint32_t id);

    bool m_bBind;
    bool m_bPlaying = false;
    bool m_bPaused = false;
    bool m_bLoop = false;
    bool m_bDucked = false;
    std::uint32_t m_Volume = 100;
    std::uint32_t m_Id = 0;
    std::uint32_t m_Priority = 100;
    std::int32_t m_iPauseDepth = 0;
    std::int32_t m_Pan = 0;
    SoundClass::eSoundClasses m_Class;
    std::uint32_t m_Type = 0;
    std::string m_Name = "<unnamed>";

private:
    // Not copied: a copy is held by nobody yet.
    std::vector<Holder*> m_Holders;

    Sound& operator=(const Sound&) = delete;
};

} // namespace mw

#endif
