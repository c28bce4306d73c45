#ifndef MWFW_PATHMOVEHELPER_H
#define MWFW_PATHMOVEHELPER_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {
class Path;
}

namespace mwfw {

class PlatformerCharacter;

// Moves a character along a path at a speed: first straight towards the path's start,
// then along the path, stepping further on steep parts, until its end. Each update gives
// the next position; the character is moved there by its owner.
class PathMoveHelper {
public:
    // The offset is kept between the character's position and the path.
    PathMoveHelper(PlatformerCharacter* character, mw::Path* path, mw::FixedPoint speed, const mw::Vector3& offset);
    virtual ~PathMoveHelper();
    PathMoveHelper(const PathMoveHelper&) = delete;
    PathMoveHelper& operator=(const PathMoveHelper&) = delete;

    // Approaching again from where the character is; the path is let go.
    virtual void Reset();
    virtual void Update(std::uint32_t ms);
    // The parameter of the next step: the distance so far plus a step that grows from a
    // quarter of the speed on the flat to the whole speed at 90 degrees, over the path's
    // length (1.0 for a path without length).
    virtual mw::FixedPoint GetCurveParameter();

    void SetPath(mw::Path* path) { m_pPath = path; }
    mw::Path* GetPath() const { return m_pPath; }
    const mw::Vector3& GetNextPosition() const { return m_NextPosition; }
    bool IsApproaching() const { return m_bApproaching; }
    bool HasReachedEnd() const { return m_bReachedEnd; }
    mw::FixedPoint GetDistance() const { return m_Distance; }
    mw::FixedPoint GetAngle() const { return m_Angle; }

private:
    PlatformerCharacter* m_pCharacter;
    mw::Path* m_pPath;
    mw::FixedPoint m_Speed;
    mw::Vector3 m_Offset;
    mw::Vector3 m_PathPoint;
    mw::Vector2 m_Direction;
    mw::FixedPoint m_Angle;
    mw::FixedPoint m_Distance;
    mw::Vector3 m_NextPosition;
    bool m_bApproaching;
    bool m_bReachedEnd;
};

} // namespace mwfw

#endif
