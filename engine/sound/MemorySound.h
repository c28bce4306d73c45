#ifndef MW_MEMORYSOUND_H
#define MW_MEMORYSOUND_H

#include <string>

#include "engine/sound/Sound.h"

namespace mw {

class SoundBuffer;

// A sound played from decoded ".wav" samples in memory. Sounds of the same name, and
// copies, share one SoundBuffer.
class MemorySound : public Sound {
public:
    explicit MemorySound(bool bind);
    MemorySound(const std::string& name, bool bind);
    MemorySound(const MemorySound& other);
    virtual ~MemorySound();

    virtual Sound* Copy() override;
    virtual bool Play() override;
    // Stops, drops the buffer, then shares a group sound's buffer of that name or loads
    // name + ".wav" from the Audio search list; not found leaves it without a buffer.
    virtual void Load(const std::string& name);

    SoundBuffer* GetBuffer() const { return m_pBuffer; }

private:
    void ReleaseBuffer();

    SoundBuffer* m_pBuffer;
};

} // namespace mw

#endif
