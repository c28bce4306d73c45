/*
 * Works out where a character should be next, one step per Update, and leaves the moving itself to
 * the caller. Update first closes in on the path's start, then samples the path at
 * GetCurveParameter, whose step depends on the angle and distance kept from the sample before.
 * Reset drops the path, so SetPath must follow it before Update does anything again.
 */
#include "framework/behaviour/PathMoveHelper.h"

#include "engine/core/Path.h"
#include "framework/level/PlatformerCharacter.h"

namespace mwfw {

namespace {

mw::FixedPoint Abs(mw::FixedPoint v) { return v < mw::FixedPoint() ? -v : v; }

} // namespace

PathMoveHelper::PathMoveHelper(PlatformerCharacter* character, mw::Path* path, mw::FixedPoint speed,
                               const mw::Vector3& offset)
    : m_pCharacter(character), m_pPath(nullptr), m_Speed(speed), m_Offset(offset), m_bApproaching(true),
      m_bReachedEnd(false) {
    Reset();
    // Set after Reset, which clears m_pPath; the other way round the helper would start without a
    // path.
    m_pPath = path;
}

PathMoveHelper::~PathMoveHelper() {}

void PathMoveHelper::Reset() {
    m_NextPosition = mw::Vector3();
    m_bApproaching = true;
    m_PathPoint = m_pCharacter ? m_pCharacter->GetPosition() : mw::Vector3();
    const int facing = m_pCharacter ? static_cast<int>(m_pCharacter->GetFacing()) : 1;
    m_Direction = mw::Vector2(mw::FixedPoint(facing), mw::FixedPoint());
    m_Angle = mw::FixedPoint();
    m_Distance = mw::FixedPoint();
    m_bReachedEnd = false;
    m_pPath = nullptr;
}

// The elapsed time is not used: the speed is a distance per call.
void PathMoveHelper::Update(std::uint32_t) {
    if (!m_pPath || !m_pCharacter) return;
    const mw::Vector3 position = m_pCharacter->GetPosition();
    if (m_bApproaching) {
        const mw::Vector2 start = m_pPath->Interpolate(mw::FixedPoint());
        const mw::Vector3 d = mw::Vector3(start.x, start.y, mw::FixedPoint()) - position - m_Offset;
        const mw::FixedPoint length = d.preciseMagnitude();
        // With 10 to go and a speed of 4, the step is 4/10 of d. At 4 or less the approach ends
        // and the same call goes on to the path.
        if (length > m_Speed) {
            m_NextPosition = position + d * (m_Speed / length);
            return;
        }
        m_bApproaching = false;
    }
    // Once the end is reached the parameter stays at 1.
    const mw::FixedPoint parameter = m_bReachedEnd ? mw::FixedPoint(1) : GetCurveParameter();
    mw::Vector2 point;
    m_pPath->Interpolate(parameter, point, m_Direction, m_Angle, m_Distance);
    m_PathPoint = mw::Vector3(point.x, point.y, mw::FixedPoint());
    m_NextPosition = m_PathPoint - m_Offset;
    m_NextPosition.z = mw::FixedPoint();
    if (parameter >= mw::FixedPoint(1)) m_bReachedEnd = true;
}

mw::FixedPoint PathMoveHelper::GetCurveParameter() {
    const mw::FixedPoint length = m_pPath ? m_pPath->GetArcLength() : mw::FixedPoint();
    // A path without length is over at once.
    if (length <= mw::FixedPoint()) return mw::FixedPoint(1);
    // Speed 4 at 45 degrees steps 1 + 3 * 45 / 90 = 2.5. With 10 covered of a length of 100, the
    // parameter is 12.5 / 100 = 0.125.
    const mw::FixedPoint quarter = m_Speed / mw::FixedPoint(4);
    const mw::FixedPoint slope = (m_Speed * mw::FixedPoint(3) / mw::FixedPoint(4)) * Abs(m_Angle) / mw::FixedPoint(90);
    return (m_Distance + quarter + slope) / length;
}

} // namespace mwfw
