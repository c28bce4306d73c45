/*
 * Turns directions into angles in degrees and builds camera and projection matrices in fixed
 * point. The angle and look-at functions only compute values, whereas the projection is written
 * straight into GL. That call leaves the model-view stack selected, which is where a look-at
 * matrix belongs.
 */
#include "engine/model/GraphicsUtil3D.h"

#include <GLES/gl.h>

#include "engine/math/Real.h"
#include "engine/screen/Screen.h"
#include "engine/screen/Window.h"

namespace mw {

namespace {

// 180 / pi as 16.16.
const FixedPoint kDegreesPerRadian = FP_RAW(3754939);

FixedPoint Abs(FixedPoint v) { return v < FixedPoint() ? -v : v; }

FixedPoint ToDegrees(FixedPoint radians) { return radians * kDegreesPerRadian; }

} // namespace

FixedPoint GetVectorYaw(const Vector3& v) {
    FixedPoint yaw = ToDegrees(atan2(v.x, v.z));
    // atan2 gives negative angles for negative x: (-1, 0, 0) comes out as -90 and is shifted to
    // 270.
    if (yaw < FixedPoint()) yaw += FixedPoint(360);
    return yaw;
}

FixedPoint GetVectorPitch(const Vector3& v) {
    // The smaller horizontal component is dropped: (3, 3, 4) becomes (0, 0.6, 0.8), which gives
    // about 36.9 degrees.
    if (Abs(v.z) < Abs(v.x)) {
        const Vector3 w = Vector3(v.x, v.y, FixedPoint()).normalize();
        return ToDegrees(atan2(w.y, Abs(w.x)));
    }
    const Vector3 w = Vector3(FixedPoint(), v.y, v.z).normalize();
    return ToDegrees(atan2(w.y, Abs(w.z)));
}

void CreateLookAtMatrix(FixedPoint* out, const Vector3& eye, const Vector3& target, const Vector3& up) {
    const Vector3 f = (target - eye).normalize();
    // up must not be parallel to f, or the cross product is zero and has no direction.
    const Vector3 s = f.cross(up).normalize();
    const Vector3 u = s.cross(f);
    out[0] = s.x;
    out[4] = s.y;
    out[8] = s.z;
    out[1] = u.x;
    out[5] = u.y;
    out[9] = u.z;
    out[2] = -f.x;
    out[6] = -f.y;
    out[10] = -f.z;
    out[3] = out[7] = out[11] = FixedPoint();
    // The eye goes to the origin of view space.
    out[12] = -s.dot(eye);
    out[13] = -u.dot(eye);
    out[14] = f.dot(eye);
    out[15] = FixedPoint(1);
}

void ApplyPerspectiveProjection(const Window* window, FixedPoint fovY, FixedPoint nearDistance,
                                FixedPoint farDistance) {
    const GLfixed one = FixedPoint(1).Raw();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const Screen* screen = window ? window->GetScreen() : nullptr;
    // The turn is multiplied in before the frustum, so it acts on the projected picture and not on
    // the scene.
    switch (screen ? screen->GetOrientation() : 0) {
    case 1: glRotatex(FixedPoint(-90).Raw(), 0, 0, one); break;
    case 2: glRotatex(FixedPoint(90).Raw(), 0, 0, one); break;
    case 3: glRotatex(FixedPoint(180).Raw(), 0, 0, one); break;
    default: break;
    }
    const Vector2 size = window ? window->GetSize() : Vector2(FixedPoint(1), FixedPoint(1));
    const FixedPoint aspect = size.x / size.y;
    // Half the angle lies either side of the axis: near 1 with a 90-degree angle gives top 1, and
    // a 2:1 window then gives right 2.
    const FixedPoint top = nearDistance * tan(fovY * FixedPoint(0.5));
    const FixedPoint right = top * aspect;
    glFrustumx((-right).Raw(), right.Raw(), (-top).Raw(), top.Raw(), nearDistance.Raw(), farDistance.Raw());
    glMatrixMode(GL_MODELVIEW);
}

} // namespace mw
