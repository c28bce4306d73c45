#ifndef MWFW_FRAMEWORKSOUNDTYPE_H
#define MWFW_FRAMEWORKSOUNDTYPE_H

#include <cstdint>

namespace mwfw {

// The sound types a sound carries (Sound::SetType) and the sound rules filter on.
struct FrameworkSoundType {
    static constexpr std::uint32_t Default = 0;
    static constexpr std::uint32_t BackgroundMusic = 1;
    static constexpr std::uint32_t Death = 2;
    static constexpr std::uint32_t VoiceOver = 3;
    static constexpr std::uint32_t Action = 4;
    static constexpr std::uint32_t Interaction = 5;
    static constexpr std::uint32_t Jump = 6;
    static constexpr std::uint32_t Damage = 7;
    static constexpr std::uint32_t HUD = 8;
    static constexpr std::uint32_t Menu = 9;
    static constexpr std::uint32_t Ambient = 10;
    // The last type itself, not one past it.
    static constexpr std::uint32_t Last = 10;
};

} // namespace mwfw

#endif
