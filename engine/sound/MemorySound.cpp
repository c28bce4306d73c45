/*
 * Plays a sound from a SoundBuffer that several sounds can share by reference count. Load finds or
 * creates the buffer, Play hands its bytes to the player and records the clip id with the buffer,
 * and the sound that drops the last reference deletes it.
 */
#include "engine/sound/MemorySound.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/files/PathRegistry.h"
#include "engine/sound/SoundBuffer.h"
#include "engine/sound/SoundGroup.h"
#include "engine/sound/SoundPlayer.h"

namespace mw {

MemorySound::MemorySound(bool bind) : Sound(SoundClass::eMemory, bind), m_pBuffer(nullptr) {}

MemorySound::MemorySound(const std::string& name, bool bind) : Sound(SoundClass::eMemory, bind), m_pBuffer(nullptr) {
    Load(name);
}

MemorySound::MemorySound(const MemorySound& other) : Sound(other), m_pBuffer(other.m_pBuffer) {
    if (m_pBuffer) m_pBuffer->AddRef();
}

MemorySound::~MemorySound() {
    ReleaseBuffer();
}

void MemorySound::ReleaseBuffer() {
    SoundBuffer* buffer = m_pBuffer;
    m_pBuffer = nullptr;
    if (!buffer) return;
    buffer->Release();
    if (buffer->GetRefCount() == 0) delete buffer;
}

Sound* MemorySound::Copy() {
    return new MemorySound(*this);
}

bool MemorySound::Play() {
    if (m_bPlaying) Stop();
    std::uint32_t id = 0;
    SoundPlayer* player = SoundPlayer::m_pSoundPlayer;
    // Without a buffer or a player the id stays 0, which Started reports as a failed start.
    if (m_pBuffer && player) {
        id = player->PlayMemory(m_pBuffer->GetData(), m_pBuffer->GetByteCount(), m_bBind ? this : nullptr, m_Volume,
                                m_Priority, m_Pan, m_bLoop);
        // The buffer is told before Started runs, because a listener called from there may delete
        // this sound.
        if (id != 0) m_pBuffer->AddClip(id);
    }
    return Started(id);
}

void MemorySound::Load(const std::string& name) {
    Stop();
    m_Name = name;
    ReleaseBuffer();
    // A sound found here ends the search even if it has no buffer itself; the file is then not
    // looked up.
    if (MemorySound* shared = SoundGroup::FindSound(name)) {
        m_pBuffer = shared->m_pBuffer;
        if (m_pBuffer) m_pBuffer->AddRef();
        return;
    }
    PathRegistry* registry = PathRegistry::sm_pInstance;
    if (!registry) return;
    std::string file = name;
    // The extension counts wherever it stands in the name, so "step" gains it and "step.wav" stays
    // as it is.
    if (file.find(registry->m_MemoryAudioExtension) == std::string::npos) file += registry->m_MemoryAudioExtension;
    std::string path;
    // A sound outside the groups is loaded as it is asked for: one not found would only
    // play as silence, so it is named (an empty name asks for none).
    if (registry->FindFile(registry->m_AudioPaths, file, path)) m_pBuffer = new SoundBuffer(path);
    else if (!name.empty()) RefuseAsset("MemorySound::Load", file.c_str(), "not found");
}

} // namespace mw
