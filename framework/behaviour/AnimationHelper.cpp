/*
 * Derives a playback speed from the character's horizontal velocity and stores frame speeds by
 * sequence number. The calculation only returns its result; the one method here that changes the
 * animation is the reset to normal speed.
 */
#include "framework/behaviour/AnimationHelper.h"

#include "engine/agent/Character.h"
#include "engine/anim/TileAnimation.h"

namespace mwfw {

AnimationHelper::AnimationHelper(mw::Character* character) : m_pCharacter(character) {}

AnimationHelper::~AnimationHelper() {}

mw::FixedPoint AnimationHelper::CalculateAnimSpeed(mw::FixedPoint a, mw::FixedPoint b, mw::FixedPoint) {
    // Either divisor 0 would divide by zero: the fallback speed instead.
    if (!m_pCharacter || a == mw::FixedPoint() || b == mw::FixedPoint()) return b;
    mw::FixedPoint vx = m_pCharacter->GetVelocity().x;
    if (vx < mw::FixedPoint()) vx = -vx;
    // With a = 2, b = 1 and a velocity of -3, this gives 1 * ((3 / 1) / 2) = 1.5. A character
    // standing still gives 0, so b is returned and the animation keeps playing.
    const mw::FixedPoint s = b * ((vx / b) / a);
    return s > mw::FixedPoint() ? s : b;
}

void AnimationHelper::RestoreDefaultAnimSpeed() {
    if (m_pCharacter && m_pCharacter->GetTileAnimation()) {
        m_pCharacter->GetTileAnimation()->SetPlaybackSpeed(mw::FixedPoint(1));
    }
}

void AnimationHelper::AddAnimationFrameSpeed(std::uint32_t sequence, mw::FixedPoint speed) {
    m_FrameSpeeds[sequence] = speed;
}

mw::FixedPoint AnimationHelper::GetAnimationFrameSpeed(std::uint32_t sequence) const {
    auto it = m_FrameSpeeds.find(sequence);
    return it == m_FrameSpeeds.end() ? mw::FixedPoint(1) : it->second;
}

} // namespace mwfw
