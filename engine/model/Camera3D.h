#ifndef MW_CAMERA3D_H
#define MW_CAMERA3D_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Matrix4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/model/Frustum.h"
#include "engine/model/Transformable.h"

namespace mw {

// The 3D point of view: an eye placed by its transformable, looking along -z of it (x to
// the right, y up), a perspective projection from two fields of view and a near and far
// distance, and the world-space frustum, rebuilt after every move, turn or lens change
// made through the camera. Moving m_Transformable directly leaves the frustum stale until
// the next camera operation. Yaw and pitch follow every turn, not moves.
class Camera3D {
public:
    // The first camera built while none is current; cleared when it is destroyed.
    static Camera3D* sm_pCurrentCamera;

    // At the origin looking down -z: 45 by 45 degrees, near 1.0, far 1000.0.
    Camera3D();
    virtual ~Camera3D();

    // Fields of view in degrees, strictly between 0 and 180; 0 < near < far.
    void SetFrustum(FixedPoint fovX, FixedPoint fovY, FixedPoint nearDistance, FixedPoint farDistance);
    void SetPosition(const Vector3& position);
    void MoveLocal(const Vector3& d);
    void MoveWorld(const Vector3& d);
    void RotateLocal(const Quaternion& q);
    void RotateWorld(const Quaternion& q);
    void SetRotation(const Quaternion& q);
    void ClearRotation();

    // Loads the projection into the current GL matrix (select projection mode first), then
    // turns eye space about z by the orientation of the screen (1: -90, 2: +90, 3: 180).
    void ApplyProjection();
    // Multiplies the current GL matrix (model-view) by the view matrix.
    void ApplyView();

    void UpdateFrustum();
    // Yaw of the z axis and pitch of the viewing direction, in degrees.
    void ComputeEuler();
    // The axes gizmo five units ahead of the eye.
    void Draw();
    // Does nothing: the view is the transformable's inverse matrix.
    void CreateLookAtMatrix();

    FixedPoint GetFovX() const { return m_FovX; }
    FixedPoint GetFovY() const { return m_FovY; }
    FixedPoint GetNearDistance() const { return m_NearDistance; }
    FixedPoint GetFarDistance() const { return m_FarDistance; }
    const Matrix4& GetProjection() const { return m_Projection; }

    Transformable m_Transformable;

private:
    FixedPoint m_FovX;
    FixedPoint m_FovY;
    FixedPoint m_NearDistance;
    FixedPoint m_FarDistance;
    Matrix4 m_Projection;

public:
    Frustum m_Frustum;
    FixedPoint m_Yaw;
    FixedPoint m_Pitch;

    Camera3D(const Camera3D&) = delete;
    Camera3D& operator=(const Camera3D&) = delete;
};

} // namespace mw

#endif
