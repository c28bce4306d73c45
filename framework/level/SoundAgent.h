#ifndef MWFW_SOUNDAGENT_H
#define MWFW_SOUNDAGENT_H

#include <cstdint>
#include <string>

#include "engine/agent/Agent.h"

namespace mw {
class Sound;
}

namespace mwfw {

// Controls one group sound through attributes and actions: the sound is named by a line
// of the side-scroller's string table; "pan", "pri", "vol" and "loop" set it up; "play",
// "stop", "pause" and "resume" act on it while the agent is enabled. Without a sound the
// keys are taken and do nothing. Disabling the agent stops its sound.
class SoundAgent : public mw::Agent {
public:
    static constexpr std::uint32_t kKeySoundName = 0x0F72C04Cu;
    static constexpr std::uint32_t kKeyPan = 0x0B889C44u;
    static constexpr std::uint32_t kKeyPriority = 0x0B889E70u;
    static constexpr std::uint32_t kKeyVolume = 0x0B88B796u;
    static constexpr std::uint32_t kKeyLoop = 0x7C9A2F5Fu;
    static constexpr std::uint32_t kKeyPlay = 0x7C9C525Bu;
    static constexpr std::uint32_t kKeyStop = 0x7C9E1B4Bu;
    static constexpr std::uint32_t kKeyPause = 0x1020EA43u;
    static constexpr std::uint32_t kKeyResume = 0x192FD716u;
    // The sound category its sound plays in; a title keeps this one for the level sounds.
    static constexpr std::uint32_t kCategory = 4;

    explicit SoundAgent(mw::ContextPool& pool);
    ~SoundAgent() override;

    void Update(std::uint32_t ms) override;
    bool HandleAction(std::uint32_t key, std::uint32_t value) override;
    void EnableImpl() override;
    void DisableImpl() override;

    const std::string& GetSoundName() const { return m_SoundName; }
    mw::Sound* GetSound() const { return m_pSound; }

private:
    void FindSound(std::uint32_t line);

    std::string m_SoundName;
    mw::Sound* m_pSound;
};

} // namespace mwfw

#endif
