#ifndef MWFW_TARGETDIRECTOR_H
#define MWFW_TARGETDIRECTOR_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"
#include "framework/camera/Director.h"

namespace mw {
class Transformable;
}

namespace mwfw {

// Keeps the camera on a followed object: each update the camera's heading closes a share
// of the way to the target's heading (the follow rate per second, the shorter way round,
// never past it), then the camera stands at the target, turned by that heading and tilted
// about its own x axis, and steps by the offset in its own axes.
class TargetDirector : public Director {
public:
    TargetDirector();

    void SetCamera(mw::Camera3D* camera) override;
    void HandleInput() override;
    void Update(std::uint32_t ms) override;
    // Does nothing: the camera follows the target alone.
    virtual void HandleRotationInput() {}

    // The horizontal unit direction from the camera to the target's offset point, and the
    // offset turned by the target. A camera exactly above or below that point gives zero.
    void GetCameraDir(mw::Vector3& direction, mw::Vector3& offsetWorld) const;
    // Debug lines from the target: to the offset point (red), along the camera direction
    // (green) and along the target's z axis (blue).
    void Draw() const;

    mw::Transformable* m_pTarget;
    mw::Vector3 m_CameraOffset;
    mw::FixedPoint m_FollowRate;
    mw::FixedPoint m_Tilt; // degrees
    mw::FixedPoint m_Yaw;  // degrees, kept within 0 to 360
};

} // namespace mwfw

#endif
