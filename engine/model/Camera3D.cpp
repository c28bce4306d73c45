/*
 * Keeps a fixed-point perspective matrix and six world-space planes in step with an eye transform.
 * A change of lens or placement is stored first, then UpdateFrustum rebuilds the planes from both;
 * turns refresh yaw and pitch in between. For drawing, ApplyProjection replaces the GL matrix
 * while ApplyView multiplies into it, so model transforms must come after ApplyView. The current
 * camera is a non-owning pointer set and cleared by construction and destruction.
 */
#include "engine/model/Camera3D.h"

#include <GLES/gl.h>

#include "engine/math/Real.h"
#include "engine/model/GraphicsUtil3D.h"
#include "engine/screen/Screen.h"
#include "engine/screen/ScreenManager.h"

namespace mw {

Camera3D* Camera3D::sm_pCurrentCamera = nullptr;

Camera3D::Camera3D() : m_Transformable(), m_Yaw(), m_Pitch() {
    SetFrustum(FixedPoint(45), FixedPoint(45), FixedPoint(1), FixedPoint(1000));
    if (!sm_pCurrentCamera) sm_pCurrentCamera = this;
}

Camera3D::~Camera3D() {
    // Destroying another camera leaves the current one alone. No survivor is promoted here; the
    // next camera constructed takes the empty place.
    if (sm_pCurrentCamera == this) sm_pCurrentCamera = nullptr;
}

void Camera3D::SetFrustum(FixedPoint fovX, FixedPoint fovY, FixedPoint nearDistance, FixedPoint farDistance) {
    m_FovX = fovX;
    m_FovY = fovY;
    m_NearDistance = nearDistance;
    m_FarDistance = farDistance;

    const FixedPoint n = nearDistance;
    const FixedPoint f = farDistance;
    // Half angles, since the view axis splits each field: 45 degrees gives tan 22.5 = 0.414 and a
    // matrix scale of about 2.414.
    const FixedPoint tx = tan(fovX * FixedPoint(0.5));
    const FixedPoint ty = tan(fovY * FixedPoint(0.5));
    const FixedPoint two(2);
    m_Projection.SetZero();
    // cot of the half angles, through the near plane's width and height.
    m_Projection.m[0] = (two * n) / (two * (tx * n));
    m_Projection.m[5] = (two * n) / (two * (ty * n));
    m_Projection.m[10] = -(f + n) / (f - n);
    m_Projection.m[11] = FixedPoint(-1);
    // The product is formed in 16.16 before the division, so near times far must stay below 16384;
    // 1 and 1000 give -2000 / 999, about -2.002.
    m_Projection.m[14] = -(two * n * f) / (f - n);
    UpdateFrustum();
}

void Camera3D::SetPosition(const Vector3& position) {
    m_Transformable.SetPosition(position);
    UpdateFrustum();
}

void Camera3D::MoveLocal(const Vector3& d) {
    m_Transformable.MoveLocal(d);
    UpdateFrustum();
}

void Camera3D::MoveWorld(const Vector3& d) {
    m_Transformable.MoveWorld(d);
    UpdateFrustum();
}

void Camera3D::RotateLocal(const Quaternion& q) {
    m_Transformable.RotateLocal(q);
    ComputeEuler();
    UpdateFrustum();
}

void Camera3D::RotateWorld(const Quaternion& q) {
    m_Transformable.RotateWorld(q);
    ComputeEuler();
    UpdateFrustum();
}

void Camera3D::SetRotation(const Quaternion& q) {
    m_Transformable.SetRotation(q);
    ComputeEuler();
    UpdateFrustum();
}

void Camera3D::ClearRotation() {
    m_Transformable.ClearRotation();
    m_Yaw = FixedPoint();
    m_Pitch = FixedPoint();
    UpdateFrustum();
}

void Camera3D::ApplyProjection() {
    // The cast relies on FixedPoint holding just its 32-bit raw value, the layout of GLfixed.
    glLoadMatrixx(reinterpret_cast<const GLfixed*>(m_Projection.m));
    const GLfixed one = FixedPoint(1).Raw();
    const Screen* screen = ScreenManager::Get();
    switch (screen ? screen->GetOrientation() : 0) {
    case 1: glRotatex(FixedPoint(-90).Raw(), 0, 0, one); break;
    case 2: glRotatex(FixedPoint(90).Raw(), 0, 0, one); break;
    case 3: glRotatex(FixedPoint(180).Raw(), 0, 0, one); break;
    default: break;
    }
}

void Camera3D::ApplyView() {
    glMultMatrixx(reinterpret_cast<const GLfixed*>(m_Transformable.m_InverseMatrix.m));
}

void Camera3D::UpdateFrustum() {
    const Matrix4& w = m_Transformable.m_Matrix;
    const FixedPoint n = m_NearDistance;
    const FixedPoint f = m_FarDistance;
    const FixedPoint tx = tan(m_FovX * FixedPoint(0.5));
    const FixedPoint ty = tan(m_FovY * FixedPoint(0.5));
    const FixedPoint nx = tx * n, ny = ty * n;
    const FixedPoint fx = tx * f, fy = ty * f;
    const FixedPoint zero;

    // Corners run upper left, upper right, lower left, lower right. Three far corners are enough,
    // as each side plane needs only one.
    const Vector3 n0 = w.FastTransformPoint(Vector3(-nx, ny, -n));
    const Vector3 n1 = w.FastTransformPoint(Vector3(nx, ny, -n));
    const Vector3 n2 = w.FastTransformPoint(Vector3(-nx, -ny, -n));
    const Vector3 n3 = w.FastTransformPoint(Vector3(nx, -ny, -n));
    const Vector3 f0 = w.FastTransformPoint(Vector3(-fx, fy, -f));
    const Vector3 f1 = w.FastTransformPoint(Vector3(fx, fy, -f));
    const Vector3 f3 = w.FastTransformPoint(Vector3(fx, -fy, -f));
    // Subtracting the transformed origin cancels the translation and leaves the eye's +z direction
    // in world space.
    const Vector3 back =
        w.FastTransformPoint(Vector3(zero, zero, FixedPoint(1))) - w.FastTransformPoint(Vector3(zero, zero, zero));

    Frustum::Plane* planes = m_Frustum.m_Planes;
    planes[Frustum::eNear].normal = -back;
    planes[Frustum::eNear].point = w.FastTransformPoint(Vector3(zero, zero, -n));
    planes[Frustum::eFar].normal = back;
    planes[Frustum::eFar].point = w.FastTransformPoint(Vector3(zero, zero, -f));
    // The operand order makes the side normals point inwards, as the containment tests need. For
    // the left plane, down (0, -1, 0) cross an edge along (-1, 0, -1) gives (1, 0, -1), right and
    // forward.
    planes[Frustum::eLeft].normal = (n2 - n0).cross(f0 - n0).normalize();
    planes[Frustum::eLeft].point = n0;
    planes[Frustum::eBottom].normal = (f3 - n3).cross(n2 - n3).normalize();
    planes[Frustum::eBottom].point = n2;
    planes[Frustum::eRight].normal = (n1 - n3).cross(f3 - n3).normalize();
    planes[Frustum::eRight].point = n3;
    planes[Frustum::eTop].normal = (n0 - n1).cross(f1 - n1).normalize();
    planes[Frustum::eTop].point = n1;
}

void Camera3D::ComputeEuler() {
    m_Yaw = GetVectorYaw(m_Transformable.m_ZAxis);
    m_Pitch = GetVectorPitch(-m_Transformable.m_ZAxis);
}

void Camera3D::Draw() {
    const Vector3 eye = m_Transformable.m_Position;
    // This bypasses the camera's own SetPosition, so the frustum is not rebuilt and still matches
    // the eye once it is restored.
    m_Transformable.SetPosition(eye - m_Transformable.m_ZAxis * FixedPoint(5));
    m_Transformable.Draw();
    m_Transformable.SetPosition(eye);
}

void Camera3D::CreateLookAtMatrix() {}

} // namespace mw
