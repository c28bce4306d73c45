#ifndef MWFW_BASICGROUNDMOVER_H
#define MWFW_BASICGROUNDMOVER_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mwfw {

class PlatformerCharacter;
class SightHelper;
class SurfaceDetector;

// Base of the movement helpers a character owns: once per update (while enabled) it
// clears its findings, gathers new ones and decides a direction, each component -1.0,
// 0 or 1.0. The character turns the direction into motion.
class BasicGroundMover {
public:
    BasicGroundMover(PlatformerCharacter* character, SurfaceDetector* detector);
    virtual ~BasicGroundMover();
    BasicGroundMover(const BasicGroundMover&) = delete;
    BasicGroundMover& operator=(const BasicGroundMover&) = delete;

    virtual void SetEnabled(bool enabled);
    virtual void Update(std::uint32_t ms);
    virtual void DerivedProcess() = 0;
    virtual void ProcessData();
    virtual void ClearQueryData();

    // Each component 1.0 when positive, -1.0 when negative, else 0.
    static mw::Vector3 ClampToDirValues(const mw::Vector3& v);
    // Whether the points are at most tolerance apart.
    static bool TolerablyEqual(const mw::Vector3& a, const mw::Vector3& b, mw::FixedPoint tolerance);
    void SetupSightDetecting(SightHelper* sight, mw::FixedPoint range);

    bool IsEnabled() const { return m_bEnabled; }
    const mw::Vector3& GetDirection() const { return m_Direction; }
    void SetDirection(const mw::Vector3& direction) { m_Direction = direction; }
    const mw::Vector3& GetQuery() const { return m_Query; }
    PlatformerCharacter* GetCharacter() const { return m_pCharacter; }

protected:
    bool m_bEnabled;
    mw::Vector3 m_Direction;
    mw::Vector3 m_Query;
    mw::FixedPoint m_SightRange;
    PlatformerCharacter* m_pCharacter;
    SurfaceDetector* m_pSurfaceDetector;
    SightHelper* m_pSight;
};

} // namespace mwfw

#endif
