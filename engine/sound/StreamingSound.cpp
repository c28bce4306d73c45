/*
 * Plays a clip by name through the sound player: Load stores the name, Play passes it on with the
 * sound's settings and gives the id to Started.
 */
#include "engine/sound/StreamingSound.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/sound/SoundPlayer.h"

namespace mw {

StreamingSound::StreamingSound() : Sound(SoundClass::eStreaming, true) {}

StreamingSound::StreamingSound(const std::string& name, bool bind) : Sound(SoundClass::eStreaming, bind) {
    Load(name);
}

StreamingSound::StreamingSound(const StreamingSound& other) : Sound(other) {}

StreamingSound::~StreamingSound() {}

Sound* StreamingSound::Copy() {
    // The caller owns the copy.
    return new StreamingSound(*this);
}

bool StreamingSound::Play() {
    if (m_bPlaying) Stop();
    // Stays 0 without a player, the same as a refused start.
    std::uint32_t id = 0;
    if (SoundPlayer* player = SoundPlayer::m_pSoundPlayer)
        id = player->PlayStreaming(m_Name, m_bBind ? this : nullptr, m_Volume, m_Priority, m_Pan, m_bLoop);
    return Started(id);
}

void StreamingSound::Load(const std::string& name) {
    // Ends the clip of the old name before the name changes.
    Stop();
    m_Name = name;
    // Where the player will look at each start: the title's Audio folders, then the
    // device's shared sounds.
    if (SoundPlayer::FindStreamingFile(name).empty()) AutomationPrintf("Failed to find audio: %s\n", name.c_str());
}

} // namespace mw
