/*
 * Keeps the state of one clip at the player and passes its changes on to listeners. A derived Play
 * gets an id from the player and ends in Started; the clip then counts as playing until Stop or
 * the player's finished event returns the sound to idle with id 0. Each of these sets its fields
 * first and touches no member after sending its event, because a listener may delete the sound.
 * Pause and Resume count nesting, and Update moves the volume while ducking.
 */
#include "engine/sound/Sound.h"

#include <algorithm>

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Settings.h"
#include "engine/sound/SoundPlayer.h"

namespace mw {

Sound::Sound(SoundClass::eSoundClasses soundClass, bool bind) : m_bBind(bind), m_Class(soundClass) {}

// The settings and the name; the clip state starts idle.
Sound::Sound(const Sound& other)
    : EventListener<SoundPlayer>(), EventSource<Sound>(), m_bBind(other.m_bBind), m_bLoop(other.m_bLoop),
      m_bDucked(other.m_bDucked), m_Volume(other.m_Volume), m_Priority(other.m_Priority), m_Pan(other.m_Pan),
      m_Class(other.m_Class), m_Type(other.m_Type), m_Name(other.m_Name) {}

// Stop here is this class's own, whatever a derived class overrides. An unbound clip is not
// stopped; this sound is only removed as its listener.
Sound::~Sound() {
    if (m_bBind) {
        Stop();
    } else if (m_Id != 0 && SoundPlayer::m_pSoundPlayer) {
        SoundPlayer::m_pSoundPlayer->RemoveSoundListener(this, m_Id);
    }
    // A sound that sent no stopped event (idle, or unbound and still playing) would
    // otherwise stay behind in whatever holds it.
    std::vector<Holder*> holders;
    // Swapping empties the member first, so a holder that calls RemoveHolder while being told does
    // not disturb the loop.
    holders.swap(m_Holders);
    for (Holder* holder : holders) holder->OnSoundDestroyed(this);
}

void Sound::AddHolder(Holder* holder) {
    if (holder && std::find(m_Holders.begin(), m_Holders.end(), holder) == m_Holders.end())
        m_Holders.push_back(holder);
}

void Sound::RemoveHolder(Holder* holder) {
    m_Holders.erase(std::remove(m_Holders.begin(), m_Holders.end(), holder), m_Holders.end());
}

void Sound::SendEvent(std::uint32_t code) {
    FireEvent(this, EventData(code, 0));
}

bool Sound::Started(std::uint32_t id) {
    m_Id = id;
    m_bPlaying = id != 0;
    if (!m_bPlaying) {
        SendEvent(eFailed);
        return false;
    }
    // A listener may delete the sound: the name is taken first.
    const std::string name = m_Name;
    SendEvent(eStarted);
    AutomationPrintf("Playing audio file: %s\n", name.c_str());
    return true;
}

// The clip is already over, so the player is not asked to stop it, and listeners get eEnded
// instead of eStopped.
void Sound::OnEventOccurred(SoundPlayer*, const EventData* data) {
    if (!data || data->type != 0) return;
    m_bPlaying = false;
    m_bPaused = false;
    m_iPauseDepth = 0;
    m_Id = 0;
    SendEvent(eEnded);
}

std::string Sound::GetName() {
    return m_Name;
}

void Sound::Update(std::uint32_t) {
    if (!m_bPlaying) return;
    SoundPlayer* player = SoundPlayer::m_pSoundPlayer;
    if (!player) return;
    const Settings* settings = Settings::s_pSettings;
    const std::uint32_t amount = settings ? settings->GetU32Value("Sound Duck Amount") : 0;
    const std::uint32_t step = settings ? settings->GetU32Value("Sound Duck Step") : 0;
    const std::uint32_t level = settings ? settings->GetU32Value("Background Music Level") : 0;
    const std::uint32_t current = player->Volume(m_Id);
    if (m_bDucked) {
        // Steps down toward m_Volume minus amount, ending less than a step below it. With volume
        // 100, amount 40 and step 15 the frames give 85, 70 and 55; there 55 + 40 no longer
        // exceeds 100. Limiting drop to m_Volume ends the descent at 0.
        const std::uint32_t drop = amount < m_Volume ? amount : m_Volume;
        if (current + drop > m_Volume) {
            // The unsigned difference may wrap; read as signed, 5 - 15 is -10 and becomes 0.
            const std::int32_t lowered = static_cast<std::int32_t>(current - step);
            player->Volume(m_Id, static_cast<std::uint8_t>(lowered < 0 ? 0 : lowered));
        }
    } else if (current < m_Volume) {
        std::uint32_t raised = current + step;
        if (raised > level) raised = level;
        player->Volume(m_Id, static_cast<std::uint8_t>(raised));
    }
}

void Sound::Stop() {
    if (!m_bPlaying) return;
    // Cleared before the event goes out, so a listener that calls Stop again returns at once.
    m_bPlaying = false;
    m_bPaused = false;
    m_iPauseDepth = 0;
    if (SoundPlayer::m_pSoundPlayer) SoundPlayer::m_pSoundPlayer->Stop(m_Id);
    m_Id = 0;
    SendEvent(eStopped);
}

void Sound::Pause() {
    if (!m_bPlaying) return;
    ++m_iPauseDepth;
    if (m_bPaused) return;
    m_bPaused = true;
    if (SoundPlayer::m_pSoundPlayer) SoundPlayer::m_pSoundPlayer->Pause(m_Id);
}

bool Sound::Resume() {
    if (!m_bPaused || !m_bPlaying) return false;
    // After two Pause calls the first Resume leaves a depth of 1 and returns false; the second
    // reaches 0 and resumes the clip.
    if (--m_iPauseDepth > 0) return false;
    m_iPauseDepth = 0;
    m_bPaused = false;
    if (SoundPlayer::m_pSoundPlayer) SoundPlayer::m_pSoundPlayer->Resume(m_Id);
    return true;
}

void Sound::SetVolume(std::uint32_t volume) {
    m_Volume = volume & 0xFF;
    if (SoundPlayer::m_pSoundPlayer)
        SoundPlayer::m_pSoundPlayer->Volume(m_Id, static_cast<std::uint8_t>(m_Volume));
}

void Sound::SetPriority(std::uint32_t priority) {
    // The full value is kept while the player gets the low byte as signed: 200 is stored as 200
    // and sent as -56.
    m_Priority = priority;
    if (SoundPlayer::m_pSoundPlayer)
        SoundPlayer::m_pSoundPlayer->Priority(m_Id, static_cast<std::int8_t>(priority & 0xFF));
}

void Sound::SetPan(std::int32_t pan) {
    m_Pan = pan;
    if (SoundPlayer::m_pSoundPlayer)
        SoundPlayer::m_pSoundPlayer->Pan(m_Id, static_cast<std::int8_t>(static_cast<std::uint32_t>(pan) & 0xFF));
}

void Sound::SetIsDucked(bool ducked) { m_bDucked = ducked; }
// A clip already running is not told; MemorySound passes the flag on when it starts one.
void Sound::SetLoop(bool loop) { m_bLoop = loop; }
// Also decides whether the destructor stops a running clip, while the listener given to the player
// stays as Play set it.
void Sound::SetBind(bool bind) { m_bBind = bind; }
void Sound::SetClass(SoundClass::eSoundClasses soundClass) { m_Class = soundClass; }
void Sound::SetType(std::uint32_t type) { m_Type = type; }
std::uint32_t Sound::GetVolume() { return m_Volume; }
std::uint32_t Sound::GetPriority() { return m_Priority; }
std::int32_t Sound::GetPan() { return m_Pan; }
bool Sound::GetIsDucked() { return m_bDucked; }
std::uint32_t Sound::GetId() { return m_Id; }
bool Sound::GetLoop() { return m_bLoop; }
bool Sound::GetBind() { return m_bBind; }
SoundClass::eSoundClasses Sound::GetClass() { return m_Class; }
std::uint32_t Sound::GetType() { return m_Type; }
bool Sound::IsPlaying() { return m_bPlaying; }
bool Sound::IsPaused() { return m_bPaused; }

std::uint32_t Sound::GetElapsedTime() {
    return SoundPlayer::m_pSoundPlayer ? SoundPlayer::m_pSoundPlayer->GetTime(m_Id) : 0;
}

} // namespace mw
