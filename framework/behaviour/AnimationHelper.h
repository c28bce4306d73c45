#ifndef MWFW_ANIMATIONHELPER_H
#define MWFW_ANIMATIONHELPER_H

#include <cstdint>
#include <map>

#include "engine/math/FixedPoint.h"

namespace mw {
class Character;
}

namespace mwfw {

// Ties a character's animation speed to how fast it moves, and keeps a frame speed per
// sequence.
class AnimationHelper {
public:
    explicit AnimationHelper(mw::Character* character);
    virtual ~AnimationHelper();
    AnimationHelper(const AnimationHelper&) = delete;
    AnimationHelper& operator=(const AnimationHelper&) = delete;

    // |x velocity| / a (worked out as b * ((|vx| / b) / a)); b when that is not positive
    // or when a or b is 0. c is not used.
    virtual mw::FixedPoint CalculateAnimSpeed(mw::FixedPoint a, mw::FixedPoint b, mw::FixedPoint c);
    // Playback speed 1.0.
    virtual void RestoreDefaultAnimSpeed();

    void AddAnimationFrameSpeed(std::uint32_t sequence, mw::FixedPoint speed);
    // 1.0 for a sequence never given one.
    mw::FixedPoint GetAnimationFrameSpeed(std::uint32_t sequence) const;

private:
    mw::Character* m_pCharacter;
    std::map<std::uint32_t, mw::FixedPoint> m_FrameSpeeds;
};

} // namespace mwfw

#endif
