/*
 * Turns requests to pan, track, shift or shake into one screen offset and view rectangle per
 * Update. The request methods store targets and flags; Update works out the steps, settles
 * arrivals, moves, and clamps the sum of position, shift and shake. m_pTarget decides the mode: it
 * points at the camera's own m_PanTarget for a pan, or at the caller's vector for a track, which
 * must stay alive while followed because Update and Stop read through it. WorldToScreen and
 * ScreenToWorld use the offset left by the last Update.
 */
#include "engine/view/Camera.h"

#include <algorithm>

#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

Camera* Camera::s_pCurrentCamera = nullptr;

namespace {

// |b - a| cut to whole pixels, through 64 bits so no edge pair overflows.
FixedPoint WholeSpan(FixedPoint a, FixedPoint b) {
    std::int64_t d = static_cast<std::int64_t>(b.Raw()) - a.Raw();
    if (d < 0) d = -d;
    return FixedPoint::FromRaw(WrapTo32(d & ~static_cast<std::int64_t>(0xFFFF)));
}

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

// Each component divided by m (the number type's division) and scaled by speed.
Vector3 Direction(const Vector3& delta, FixedPoint m, FixedPoint speed) {
    // m must not be zero, which Update tests first. A delta of (30, 40) has m 50, and speed 16
    // gives about (9.6, 12.8).
    return Vector3(delta.x / m * speed, delta.y / m * speed, delta.z / m * speed);
}

} // namespace

Camera::Camera() {
    if (const Screen* screen = ScreenManager::Get()) {
        const Rectangle& map = screen->m_VirtualPixelMapping;
        m_ScreenWidth = WholeSpan(map.left, map.right);
        m_ScreenHeight = WholeSpan(map.top, map.bottom);
    }
    m_ScreenOffset = Vector3(-HalfWidth(), -HalfHeight(), FixedPoint());
    s_pCurrentCamera = this;
}

Camera::~Camera() {
    if (s_pCurrentCamera == this) s_pCurrentCamera = nullptr;
}

void Camera::Notify(std::uint32_t event) {
    if (!m_pNotifier) return;
    // The callback gets m_Event by reference, so a value it writes there is what GetEvent returns
    // afterwards.
    m_Event = event;
    if (m_pNotifier->object && m_pNotifier->function) m_pNotifier->function(m_pNotifier->object, m_Event);
}

void Camera::PanToPosition(const Vector3& point) {
    m_bPanning = true;
    m_pTarget = &m_PanTarget;
    m_PanTarget = point;
}

void Camera::TrackToPosition(const Vector3* point) {
    // Nothing to follow (its owner may have gone): stop where the camera is.
    if (!point) {
        SnapToPosition(m_Position);
        return;
    }
    m_bPanning = true;
    Notify(1);
    m_pTarget = point;
}

void Camera::SnapToPosition(const Vector3& point) {
    // The point may be the pan target itself.
    const Vector3 p = point;
    if (m_bPanning) {
        // Cleared before the callback runs, so a snap made from inside it does not raise the event
        // again. The position is still the old one then.
        m_bPanning = false;
        Notify(1);
    }
    m_pTarget = &m_PanTarget;
    m_Position = p;
    m_PanTarget = p;
}

// Jumps to the target instead of halting on the way; TrackToPosition with null is the call that
// halts in place.
void Camera::Stop() { SnapToPosition(*m_pTarget); }

bool Camera::IsDonePanning() const {
    // A track is never done, because its target is not m_PanTarget; z is not compared.
    return m_pTarget == &m_PanTarget && Abs(m_PanTarget.x - m_Position.x) <= FixedPoint(1) &&
           Abs(m_PanTarget.y - m_Position.y) <= FixedPoint(1);
}

bool Camera::IsDoneShifting() const {
    return Abs(m_ShiftTarget.x - m_ShiftCurrent.x) <= FixedPoint(1) &&
           Abs(m_ShiftTarget.y - m_ShiftCurrent.y) <= FixedPoint(1);
}

void Camera::Zoom(FixedPoint target, FixedPoint step) {
    m_ZoomTarget = target;
    m_ZoomStep = step;
}

// Resets the zoom alone; shift and shake keep their values.
void Camera::ResetOffsets() {
    m_ZoomCurrent = FixedPoint(1);
    m_ZoomTarget = FixedPoint(1);
}

Vector3 Camera::ClampPosition(const Vector3& p) const {
    if (!m_bClamping) return p;
    const FixedPoint hw = HalfWidth();
    const FixedPoint hh = HalfHeight();
    Vector3 out = p;
    // With bounds 0 to 1023 and a screen 320 wide, x is held between 160 and 864. The 1 added on
    // the right counts edge 1023 as a pixel inside, so the view ends at 1024.
    out.x = p.x - hw < m_ClampBounds.left ? m_ClampBounds.left + hw : p.x;
    // Tested second, so it wins when the bounds are narrower than the screen.
    if (p.x + hw > m_ClampBounds.right) out.x = m_ClampBounds.right + FixedPoint(1) - hw;
    out.y = p.y - hh < m_ClampBounds.top ? m_ClampBounds.top + hh : p.y;
    if (p.y + hh > m_ClampBounds.bottom) out.y = m_ClampBounds.bottom + FixedPoint(1) - hh;
    return out;
}

Vector3 Camera::GetAbsolutePosition() const { return ClampPosition(m_ShiftCurrent + m_Position + m_ShakeOffset); }

Vector3 Camera::WorldToScreen(const Vector3& point) const { return point + m_ScreenOffset; }

Vector3 Camera::ScreenToWorld(const Vector3& point) const { return point - m_ScreenOffset; }

Rectangle Camera::GetScreenBoundaries() const {
    const FixedPoint cx = m_Position.x + HalfWidth();
    const FixedPoint cy = m_Position.y + HalfHeight();
    return Rectangle(cx - m_ScreenWidth, cy - m_ScreenHeight, cx + m_ScreenWidth, cy + m_ScreenHeight);
}

void Camera::Update(std::uint32_t) {
    // 1. Pan velocity.
    m_PanVelocity = Vector3();
    if (m_bPanning && !IsDonePanning()) {
        const Vector3 delta = *m_pTarget - m_Position;
        const FixedPoint m = delta.magnitude();
        // With the default divisors of 24, a target 480 pixels away gives speed 20; beyond 768 the
        // cap of 32 holds, and below 384 the floor of 16. A distance of 16 or less is taken whole,
        // so the floor cannot overshoot.
        FixedPoint speed = m / FixedPoint(std::max(m_PanDivisor[0], m_PanDivisor[1]));
        if (speed > m_MaxSpeed) {
            speed = m_MaxSpeed;
        } else if (speed < m_MinSpeed) {
            speed = m_MinSpeed;
        }
        if (m == FixedPoint()) {
            m_PanVelocity = Vector3();
        } else if (m <= m_SnapDistance) {
            m_PanVelocity = delta;
        } else {
            m_PanVelocity = Direction(delta, m, speed);
        }
    }

    // 2. Shift step.
    m_ShiftStep = Vector3();
    if (m_bShifting && !IsDoneShifting()) {
        const Vector3 delta = m_ShiftTarget - m_ShiftCurrent;
        const FixedPoint m = delta.magnitude();
        const FixedPoint speed = m / FixedPoint(std::max(m_ShiftDivisor[0], m_ShiftDivisor[1]));
        if (m == FixedPoint()) {
            m_ShiftStep = Vector3();
        } else if (m < FixedPoint(2)) {
            m_ShiftStep = delta;
        } else {
            // The least speed of 3 can pass a target 2 pixels away by 1, which IsDoneShifting
            // still accepts, so the next Update settles exactly on it.
            m_ShiftStep = Direction(delta, m, std::max(speed, FixedPoint(3)));
        }
    }

    // 3. and 4. Arrivals.
    if (m_bPanning && IsDonePanning()) {
        // Cleared first so that SnapToPosition does not report event 1 for a pan that arrived. The
        // velocity is zero here, so step 5 leaves the snapped position alone.
        m_bPanning = false;
        SnapToPosition(*m_pTarget);
        Notify(0);
    }
    if (m_bShifting && IsDoneShifting()) {
        m_bShifting = false;
        m_ShiftCurrent = m_ShiftTarget;
    }

    // 5. Steps.
    m_Position += m_PanVelocity;
    m_ShiftCurrent += m_ShiftStep;

    // 6. Shake: counts 1 to 3 give 0 pixels, 24 and above 6; even counts go right.
    if (m_ShakeCount > 0) {
        const std::int32_t amplitude = std::min(m_ShakeCount, static_cast<std::int32_t>(24)) / 4;
        const std::int32_t offset = (m_ShakeCount % 2 == 0) ? amplitude : -amplitude;
        m_ShakeOffset = Vector3(FixedPoint(offset), FixedPoint(), m_ShakeOffset.z);
        --m_ShakeCount;
    } else {
        m_ShakeOffset = Vector3();
    }

    // 7. The view.
    const Vector3 p = ClampPosition(m_ShiftCurrent + m_Position + m_ShakeOffset);
    const FixedPoint hw = HalfWidth();
    const FixedPoint hh = HalfHeight();
    // Puts p at the screen centre: a width of 320 with p.x 500 gives -340, so world x 500 lands on
    // 160.
    m_ScreenOffset = Vector3(hw - p.x, hh - p.y, p.z);
    m_ViewRect.left = p.x - hw;
    m_ViewRect.top = p.y - hh;
    m_ViewRect.right = m_ViewRect.left + m_ScreenWidth;
    m_ViewRect.bottom = m_ViewRect.top + m_ScreenHeight;
}

} // namespace mw
