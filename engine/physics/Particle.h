#ifndef MW_PARTICLE_H
#define MW_PARTICLE_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

// A Verlet point mass: every hull, character and rig moves with one. Its velocity is
// implicit (current minus previous position, per step). Owners write the fields
// directly; a velocity v is set by previous = current - v.
struct Particle {
    // Current position at the end of the last step iteration without a collision.
    Vector3 m_LastFreePosition;
    Vector3 m_PreviousPosition;
    // Summed forces for the next integration; cleared by it.
    Vector3 m_ForceAccumulator;
    FixedPoint m_Mass = FixedPoint(1);
    // Scales the engine's global force for this particle.
    FixedPoint m_ForceFactor = FixedPoint(1);
    // Not moved by integration; immovable in collision response.
    bool m_bFixed = false;
    // Set whenever the position changes, so the pools re-project the particle's hulls.
    bool m_bMoved = true;
    // This particle takes no share of a collision's correction along x.
    bool m_bXPushLock = false;
    Vector3 m_CurrentPosition;

    // One position Verlet step; damping scales both the motion and the force term.
    void update(FixedPoint stepSquared, FixedPoint damping);

    // Debug point at the current position; the offset is not used.
    void Draw(const Vector2& offset, std::uint32_t colour);

    Vector3 GetVelocity() const { return m_CurrentPosition - m_PreviousPosition; }
};

} // namespace mw

#endif
