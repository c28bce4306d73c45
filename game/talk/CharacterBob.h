#ifndef GAME_CHARACTERBOB_H
#define GAME_CHARACTERBOB_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {
class TileAnimation;
}

namespace game {

// Lets a character bob up and down around a rest position: y = rest y + 5 sin(phase),
// the phase turning at 2 radians a second (a period of about 3.14 s). A value member of
// the scenes that use it; they call Update every frame and switch it off and on
// (SetEnabled, also as a sequencer step) around moves of their own. The animation is
// not owned. The phase stays within one turn, so the bob runs for as long as the scene.
class CharacterBob {
public:
    CharacterBob(mw::TileAnimation* animation, mw::FixedPoint phase);

    // The rest position (x and y; the animation's depth is kept).
    void SetPosition(const mw::Vector3& position);
    void SetPosition(const mw::Vector2& position);
    void SetEnabled(bool enabled);
    // When enabled: the phase moves on by ms and the animation is placed; when disabled
    // the animation stays where it was last put.
    void Update(std::uint32_t ms);

    mw::FixedPoint GetPhase() const { return m_Phase; }
    const mw::Vector2& GetRestPosition() const { return m_RestPosition; }
    bool IsEnabled() const { return m_bEnabled != 0; }

private:
    mw::FixedPoint m_Phase;
    mw::FixedPoint m_Amplitude;
    mw::FixedPoint m_Speed;
    mw::TileAnimation* m_pAnimation;
    mw::Vector2 m_RestPosition;
    std::uint8_t m_bEnabled;
};

} // namespace game

#endif
