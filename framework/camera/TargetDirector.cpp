/*
 * Makes a camera trail an object with a softened heading. m_Yaw is the only state Update carries
 * between frames: it rebuilds the camera's pose from the target, m_Yaw, the tilt and the offset
 * each time, so a turn or move made elsewhere lasts only until the next update. Draw shows the
 * vectors GetCameraDir finds, and neither changes the director.
 */
#include "framework/camera/TargetDirector.h"

#include <GLES/gl.h>

#include <algorithm>

#include "engine/math/Quaternion.h"
#include "engine/model/Camera3D.h"
#include "engine/model/GraphicsUtil3D.h"
#include "engine/model/Transformable.h"

namespace mwfw {

namespace {

mw::FixedPoint Abs(mw::FixedPoint v) { return v < mw::FixedPoint() ? -v : v; }

// A frame longer than this would overflow the 16.16 seconds.
const std::uint32_t kLongestStepMs = 32767;

} // namespace

TargetDirector::TargetDirector()
    : m_pTarget(nullptr), m_CameraOffset(), m_FollowRate(4), m_Tilt(13), m_Yaw() {}

void TargetDirector::SetCamera(mw::Camera3D* camera) { m_pCamera = camera; }

void TargetDirector::HandleInput() {
    if (m_pCamera) HandleRotationInput();
}

void TargetDirector::Update(std::uint32_t ms) {
    if (!m_pTarget || !m_pCamera) return;
    const mw::FixedPoint full(360), half(180);
    mw::FixedPoint d = mw::GetVectorYaw(m_pTarget->m_ZAxis) - m_Yaw;
    // Takes the shorter way round: from 350 to a heading of 10 the gap is -340, which becomes 20.
    if (d > half) d -= full;
    else if (d < -half) d += full;
    const mw::FixedPoint seconds =
        mw::FixedPoint(static_cast<std::int32_t>(std::min(ms, kLongestStepMs))) / mw::FixedPoint(1000);
    const mw::FixedPoint step = (d * m_FollowRate) * seconds;
    // At rate 4 a gap of 90 closes by about 36 in 100 ms. From about 250 ms the step would reach
    // the gap, so the gap itself is taken and a slow frame cannot overshoot.
    m_Yaw += Abs(step) < Abs(d) ? step : d;
    if (m_Yaw > full) m_Yaw -= full;
    else if (m_Yaw < mw::FixedPoint()) m_Yaw += full;

    // Each turn acts in the axes the one before it left, so the order counts: tilting first would
    // swing the heading about a leaning axis and roll the view.
    m_pCamera->ClearRotation();
    m_pCamera->SetPosition(m_pTarget->m_Position);
    m_pCamera->RotateLocal(mw::Quaternion(mw::Vector3(mw::FixedPoint(), mw::FixedPoint(1), mw::FixedPoint()), -m_Yaw));
    m_pCamera->RotateLocal(mw::Quaternion(mw::Vector3(mw::FixedPoint(1), mw::FixedPoint(), mw::FixedPoint()), m_Tilt));
    m_pCamera->MoveLocal(m_CameraOffset);
}

void TargetDirector::GetCameraDir(mw::Vector3& direction, mw::Vector3& offsetWorld) const {
    const mw::Vector3 eye = m_pCamera ? m_pCamera->m_Transformable.m_Position : mw::Vector3();
    if (m_pTarget) {
        offsetWorld = m_pTarget->m_Matrix.FastTransformNormal(m_CameraOffset);
        direction = m_pTarget->m_Position + offsetWorld - eye;
    } else {
        offsetWorld = m_CameraOffset;
        direction = m_CameraOffset - eye;
    }
    // An eye exactly on the point has no direction to normalize, so a fixed one along negative z
    // stands in.
    if (direction == mw::Vector3()) direction = mw::Vector3(mw::FixedPoint(), mw::FixedPoint(), mw::FixedPoint(-1));
    direction.y = mw::FixedPoint();
    direction = direction.normalize();
}

void TargetDirector::Draw() const {
    if (!m_pTarget) return;
    mw::Vector3 direction, offsetWorld;
    GetCameraDir(direction, offsetWorld);
    const mw::Vector3& from = m_pTarget->m_Position;
    const mw::Vector3 ends[3] = {from + offsetWorld, from + direction, from + m_pTarget->m_ZAxis};
    const GLfixed colours[3][4] = {{0x10000, 0, 0, 0x10000}, {0, 0x10000, 0, 0x10000}, {0, 0, 0x10000, 0x10000}};
    glEnableClientState(GL_VERTEX_ARRAY);
    for (int i = 0; i < 3; ++i) {
        // GL_FIXED reads raw 16.16 values, so the coordinates go in unconverted. The last colour
        // set, blue, stays current after the loop.
        const GLfixed line[6] = {from.x.Raw(), from.y.Raw(), from.z.Raw(), ends[i].x.Raw(), ends[i].y.Raw(), ends[i].z.Raw()};
        glColor4x(colours[i][0], colours[i][1], colours[i][2], colours[i][3]);
        glVertexPointer(3, GL_FIXED, 0, line);
        glDrawArrays(GL_LINES, 0, 2);
    }
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace mwfw
