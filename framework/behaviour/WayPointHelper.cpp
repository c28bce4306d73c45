/*
 * Follows a queue of points from the front: DerivedProcess picks the direction and GetMoveVelocity
 * scales it, with no surface detector involved.
 */
#include "framework/behaviour/WayPointHelper.h"

#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

WayPointHelper::WayPointHelper(PlatformerCharacter* character, const mw::Vector3& speed)
    : BasicGroundMover(character, nullptr), m_Speed(speed), m_bFinished(false), m_bHalted(false) {}

WayPointHelper::~WayPointHelper() {}

void WayPointHelper::Reset() {
    m_WayPoints.clear();
    m_bFinished = false;
    m_bHalted = false;
    m_Direction = mw::Vector3();
}

void WayPointHelper::ProcessData() {}

void WayPointHelper::DerivedProcess() {
    // While halted, the list and the last direction stay as they are. An empty list that was never
    // walked does not count as finished.
    if (m_bHalted || m_WayPoints.empty() || !m_pCharacter) return;
    const mw::Vector3 position = m_pCharacter->GetPosition();
    // At most one point is dropped per call, and the direction turns to the next at once.
    if (TolerablyEqual(position, m_WayPoints.front(), mw::FixedPoint(2))) {
        m_WayPoints.pop_front();
        if (m_WayPoints.empty()) {
            // Stays set until Reset.
            m_bFinished = true;
            m_Direction = mw::Vector3();
            return;
        }
    }
    m_Direction = ClampToDirValues(m_WayPoints.front() - position);
}

mw::Vector3 WayPointHelper::GetMoveVelocity() const {
    return mw::Vector3(m_Direction.x * m_Speed.x, m_Direction.y * m_Speed.y, m_Direction.z * m_Speed.z);
}

} // namespace mwfw
