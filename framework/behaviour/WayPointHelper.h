#ifndef MWFW_WAYPOINTHELPER_H
#define MWFW_WAYPOINTHELPER_H

#include <deque>

#include "framework/behaviour/BasicGroundMover.h"

namespace mwfw {

// Heads for a list of way points in order, dropping each once the character is within
// 2.0 of it, and finishes after the last.
class WayPointHelper : public BasicGroundMover {
public:
    WayPointHelper(PlatformerCharacter* character, const mw::Vector3& speed);
    ~WayPointHelper() override;

    void DerivedProcess() override;
    void ProcessData() override;
    void Reset();
    void AddWayPoint(const mw::Vector3& point) { m_WayPoints.push_back(point); }
    // The direction times the speed, per component.
    mw::Vector3 GetMoveVelocity() const;

    void SetHalted(bool halted) { m_bHalted = halted; }
    bool IsFinished() const { return m_bFinished; }
    std::size_t GetWayPointCount() const { return m_WayPoints.size(); }

private:
    std::deque<mw::Vector3> m_WayPoints;
    mw::Vector3 m_Speed;
    bool m_bFinished;
    bool m_bHalted;
};

} // namespace mwfw

#endif
