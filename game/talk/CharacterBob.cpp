#include "game/talk/CharacterBob.h"

#include "engine/anim/TileAnimation.h"
#include "engine/math/Real.h"

namespace game {

namespace {

// Radians to degrees for the engine's sine: 57.2958 as 16.16.
const mw::FixedPoint kDegreesPerRadian = mw::FixedPoint::FromRaw(3754939);
// One turn, 2 pi, as 16.16.
const std::int32_t kTurnRaw = 411775;

// The phase within [0, one turn).
mw::FixedPoint WrapPhase(mw::FixedPoint phase) {
    std::int32_t raw = phase.Raw() % kTurnRaw;
    if (raw < 0) raw += kTurnRaw;
    return mw::FixedPoint::FromRaw(raw);
}

} // namespace

CharacterBob::CharacterBob(mw::TileAnimation* animation, mw::FixedPoint phase)
    : m_Phase(WrapPhase(phase)), m_Amplitude(5), m_Speed(2), m_pAnimation(animation), m_RestPosition(),
      m_bEnabled(1) {}

void CharacterBob::SetPosition(const mw::Vector3& position) { m_RestPosition = mw::Vector2(position.x, position.y); }

void CharacterBob::SetPosition(const mw::Vector2& position) { m_RestPosition = position; }

void CharacterBob::SetEnabled(bool enabled) { m_bEnabled = enabled ? 1 : 0; }

void CharacterBob::Update(std::uint32_t ms) {
    if (!m_bEnabled) return;
    // ms / 1000 as 16.16 seconds, through 64 bits so a long frame does not wrap.
    const mw::FixedPoint dt =
        mw::FixedPoint::FromRaw(static_cast<std::int32_t>((static_cast<std::int64_t>(ms) << 16) / 1000 & 0x7FFFFFFF));
    m_Phase = WrapPhase(m_Phase + WrapPhase(m_Speed * dt));
    const mw::FixedPoint offset = mw::sin(m_Phase * kDegreesPerRadian) * m_Amplitude;
    if (m_pAnimation) m_pAnimation->SetPosition(mw::Vector2(m_RestPosition.x, m_RestPosition.y + offset));
}

} // namespace game
