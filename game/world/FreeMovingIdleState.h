#ifndef GAME_FREEMOVINGIDLESTATE_H
#define GAME_FREEMOVINGIDLESTATE_H

#include <cstdint>

#include "engine/core/StopWatch.h"
#include "engine/math/Vector3.h"
#include "framework/level/Facing.h"
#include "game/world/PlatformerPlayerState.h"

namespace game {

class FreeMoving;

// The player's only state, with two sub-states: standing (stopped) and swimming towards
// the last touch. A new touch to one side of the player, or a held touch behind it, sets
// it swimming that way; it stops within the walk speed of the touch. It bobs inside a band
// of 5.0 around where it first stood, and times how long it has stood (the halt watch,
// advanced by the frame's ms only while it stands).
class FreeMovingIdleState : public PlatformerPlayerState {
    MW_DECLARE_RTTI
public:
    static const mw::FixedPoint kBand;        // 5.0 above and below the first position
    static const mw::FixedPoint kSwimRise;    // vertical speed while swimming (0.5)
    static const mw::FixedPoint kStandRise;   // vertical speed while standing (0.25)
    static const mw::FixedPoint kTurnSlowing; // horizontal drift during an about-face: speed / 16

    FreeMovingIdleState(FreeMoving& owner, std::uint32_t stateId);
    ~FreeMovingIdleState() override;

    void OnEnter() override;
    void OnExit() override;
    void OnUpdate(std::uint32_t ms) override;
    void OnAnimEnd() override;
    void OnSoundCallback(std::uint32_t value) override;
    using PlatformerPlayerState::HandleInput;
    // The stylus steers unless the world holds the player (hold stops it).
    virtual void HandleInput(mw::Controller& controller, bool hold);

    void StartMoving(mwfw::Facing::eFacing facing);
    void Stop();
    void CheckAndStop();
    void ClearStop() { m_bStopped = false; }
    // The next sequence from the current one and the horizontal velocity's sign.
    void PickAnimation();
    int GetIntDirectionIS() const;
    FreeMoving* GetContext() const;

    bool IsStopped() const { return m_bStopped; }
    const mw::Vector3& GetTarget() const { return m_Target; }
    const mw::Vector3& GetSwimOrigin() const { return m_SwimOrigin; }
    bool IsSwimOriginSet() const { return m_bSwimOriginSet; }

    mw::StopWatch m_HaltWatch;

private:
    // The owner's walk speed, and the two distances that are the walk speed too: a touch
    // closer to the player than the dead zone starts no walk, and a walk ends within the
    // arrival tolerance of its target.
    mw::FixedPoint WalkSpeed() const;
    mw::FixedPoint StylusDeadZone() const { return WalkSpeed(); }
    mw::FixedPoint ArrivalTolerance() const { return WalkSpeed(); }

    FreeMoving& m_Player;
    mw::Vector3 m_SwimOrigin;
    bool m_bSwimOriginSet;
    mw::Vector3 m_Target;
    bool m_bStopped;
};

} // namespace game

#endif
