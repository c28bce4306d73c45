/*
 * Advances a point mass by position Verlet: the last displacement plus the scaled forces, both
 * damped, becomes the next one. Positions 10 and 8 with scaled force 1 and damping 0.5 move it
 * 1.5, to 11.5.
 */
#include "engine/physics/Particle.h"

#include "engine/physics/PhysicsDebugDraw.h"

namespace mw {

void Particle::update(FixedPoint stepSquared, FixedPoint damping) {
    if (m_bFixed) {
        // Dropped, so forces do not pile up and jolt the particle once it is released.
        m_ForceAccumulator = Vector3();
        return;
    }
    m_ForceAccumulator *= stepSquared;
    Vector3 displacement = m_CurrentPosition - m_PreviousPosition + m_ForceAccumulator;
    displacement *= damping;
    m_PreviousPosition = m_CurrentPosition;
    m_CurrentPosition += displacement;
    m_ForceAccumulator = Vector3();
    // A change in z alone leaves the 2D projections valid.
    if (m_CurrentPosition.x != m_PreviousPosition.x || m_CurrentPosition.y != m_PreviousPosition.y) {
        m_bMoved = true;
    }
}

void Particle::Draw(const Vector2& /*offset*/, std::uint32_t colour) {
    DrawDebugPoint(m_CurrentPosition, DebugColour(colour));
}

} // namespace mw
