#ifndef MW_GRAPHICSUTIL3D_H
#define MW_GRAPHICSUTIL3D_H

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

class Window;

// Heading of a vector in degrees, 0 to under 360: +z is 0, +x is 90.
FixedPoint GetVectorYaw(const Vector3& v);
// Elevation of a vector in degrees, -90 to 90. The larger of the horizontal components
// stands in for the horizontal length. The zero vector is not a valid argument.
FixedPoint GetVectorPitch(const Vector3& v);
// A view matrix (16 values, column-major) looking from eye at target with up roughly up:
// rows s, u, -f of the camera basis and the translation that takes eye to the origin.
void CreateLookAtMatrix(FixedPoint* out, const Vector3& eye, const Vector3& target, const Vector3& up);
// Replaces the GL projection with a perspective of vertical angle fovY over the window's
// aspect, turned first by the orientation of the window's screen; ends in model-view mode.
void ApplyPerspectiveProjection(const Window* window, FixedPoint fovY, FixedPoint nearDistance, FixedPoint farDistance);

} // namespace mw

#endif
