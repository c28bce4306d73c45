#ifndef MWFW_WANDERFLIGHTHELPER_H
#define MWFW_WANDERFLIGHTHELPER_H

#include <cstdint>

#include "engine/core/Timer.h"
#include "engine/math/Rectangle.h"
#include "framework/behaviour/BasicGroundMover.h"

namespace mw {
class CollisionPool;
}

namespace mwfw {

// Flies about inside bounds: keeps off the "Platform" pool below it, turns away from
// what its sight rays or its body hull meet, changes height now and then on a timer, and
// turns back at the bounds.
class WanderFlightHelper : public BasicGroundMover {
public:
    WanderFlightHelper(PlatformerCharacter* character, SurfaceDetector* detector, SightHelper* sight);
    ~WanderFlightHelper() override;

    void Update(std::uint32_t ms) override;
    void DerivedProcess() override;
    void ProcessData() override;
    void ClearQueryData() override;
    virtual void OnTimerFire(std::uint32_t id);

    // The velocity for the direction: the up or down speeds while changing height, else
    // the level speed with the vertical part against gravity.
    mw::Vector3 GetMoveVelocity() const;
    void SetBounds(const mw::Rectangle& bounds) { m_Bounds = bounds; }
    void SetSpeeds(const mw::Vector3& level, const mw::Vector3& up, const mw::Vector3& down);
    void SetSkipChecks(bool skip) { m_bSkipChecks = skip; }
    const mw::Timer& GetTimer() const { return m_Timer; }

private:
    void RandomVerticalChange();
    void SightCheck(const mw::Vector3& at, mw::CollisionPool* pool);
    void CollisionCheck();
    void RestartTimer(mw::FixedPoint period);

    mw::Rectangle m_Bounds;
    mw::Vector3 m_LevelSpeed;
    mw::Vector3 m_UpSpeed;
    mw::Vector3 m_DownSpeed;
    mw::Timer m_Timer;
    bool m_bTimerFired;
    bool m_bTurnX;
    bool m_bTurnY;
    bool m_bSkipChecks;
    mw::FixedPoint m_PreviousVerticalMove;
};

} // namespace mwfw

#endif
