#ifndef MW_CAMERA_H
#define MW_CAMERA_H

#include <cstdint>

#include "engine/view/CameraNotifier.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"
#include "engine/math/Vector3.h"

namespace mw {

// The view of a 2D scene: the world point shown at the centre of the screen. It pans to
// a point or tracks a moving one with eased, per-update steps, snaps, adds an eased
// shift and a horizontal shake, stays inside optional world bounds, converts between
// world and screen, and moves the GL model-view matrix before the world is drawn (Apply,
// in Camera_pf.cpp). All motion is per update; the time argument is not used.
class Camera {
public:
    // The camera constructed last (null once that one is destroyed).
    static Camera* s_pCurrentCamera;

    Camera();
    virtual ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void SetCallback(CameraNotifier* notifier) { m_pNotifier = notifier; }

    void PanToPosition(const Vector3& point);
    // Follows the vector as its owner moves it, until another operation replaces it. A null
    // vector ends any pan or track where the camera is, as SnapToPosition there would.
    void TrackToPosition(const Vector3* point);
    void SnapToPosition(const Vector3& point);
    void Stop();
    bool IsDonePanning() const;
    bool IsDoneShifting() const;

    void Zoom(FixedPoint target, FixedPoint step);
    void ResetOffsets();

    Vector3 ClampPosition(const Vector3& point) const;
    Vector3 GetAbsolutePosition() const;
    Vector3 WorldToScreen(const Vector3& point) const;
    Vector3 ScreenToWorld(const Vector3& point) const;
    Rectangle GetScreenBoundaries() const;

    void Update(std::uint32_t ms);
    // Eases the zoom and translates the model-view matrix by the snapped screen offset.
    void Apply();

    // What callers set directly: clamp bounds, shake, shift.
    void SetClampBounds(const Rectangle& bounds, bool clamping) {
        m_ClampBounds = bounds;
        m_bClamping = clamping;
    }
    void SetClamping(bool clamping) { m_bClamping = clamping; }
    void SetShakeCount(std::int32_t count) { m_ShakeCount = count; }
    void ShiftTo(const Vector3& target) {
        m_ShiftTarget = target;
        m_bShifting = true;
    }
    void SetPanDivisors(std::int32_t x, std::int32_t y) {
        m_PanDivisor[0] = x;
        m_PanDivisor[1] = y;
    }
    void SetShiftDivisors(std::int32_t x, std::int32_t y) {
        m_ShiftDivisor[0] = x;
        m_ShiftDivisor[1] = y;
    }

    const Vector3& GetPosition() const { return m_Position; }
    const Vector3& GetScreenOffset() const { return m_ScreenOffset; }
    const Vector3& GetPanTarget() const { return m_PanTarget; }
    const Vector3* GetTarget() const { return m_pTarget; }
    const Vector3& GetPanVelocity() const { return m_PanVelocity; }
    const Vector3& GetShiftStep() const { return m_ShiftStep; }
    const Vector3& GetShiftCurrent() const { return m_ShiftCurrent; }
    const Vector3& GetShiftTarget() const { return m_ShiftTarget; }
    const Vector3& GetShakeOffset() const { return m_ShakeOffset; }
    std::int32_t GetShakeCount() const { return m_ShakeCount; }
    const Rectangle& GetViewRect() const { return m_ViewRect; }
    const Rectangle& GetClampBounds() const { return m_ClampBounds; }
    FixedPoint GetScreenWidth() const { return m_ScreenWidth; }
    FixedPoint GetScreenHeight() const { return m_ScreenHeight; }
    FixedPoint GetZoom() const { return m_ZoomCurrent; }
    FixedPoint GetZoomTarget() const { return m_ZoomTarget; }
    std::uint32_t GetEvent() const { return m_Event; }
    bool IsPanning() const { return m_bPanning; }
    bool IsShifting() const { return m_bShifting; }
    bool IsClamping() const { return m_bClamping; }

private:
    FixedPoint HalfWidth() const { return FixedPoint::FromRaw(m_ScreenWidth.Raw() >> 1); }
    FixedPoint HalfHeight() const { return FixedPoint::FromRaw(m_ScreenHeight.Raw() >> 1); }
    void Notify(std::uint32_t event);

    std::int32_t m_PanDivisor[2] = {24, 24};
    std::int32_t m_ShiftDivisor[2] = {128, 128};
    CameraNotifier* m_pNotifier = nullptr;
    std::uint32_t m_Event = 0;
    Vector3 m_Position;
    Vector3 m_ScreenOffset;
    FixedPoint m_ScreenWidth;
    FixedPoint m_ScreenHeight;
    Vector3 m_PanTarget;
    const Vector3* m_pTarget = &m_PanTarget; // never null
    Vector3 m_ShakeOffset;
    std::int32_t m_ShakeCount = 0;
    Vector3 m_PanVelocity;
    Vector3 m_ShiftStep;
    Rectangle m_ClampBounds;
    Rectangle m_ViewRect;
    Vector3 m_ShiftCurrent;
    Vector3 m_ShiftTarget;
    FixedPoint m_ZoomCurrent{1};
    FixedPoint m_ZoomTarget{1};
    FixedPoint m_ZoomStep{0.125};
    FixedPoint m_MaxSpeed{32};
    FixedPoint m_MinSpeed{16};
    FixedPoint m_SnapDistance{16};
    bool m_bClamping = false;
    bool m_bPanning = false;
    bool m_bShifting = false;
};

} // namespace mw

#endif
