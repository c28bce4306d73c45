#ifndef MW_PHYSICSDEBUGDRAW_H
#define MW_PHYSICSDEBUGDRAW_H

#include <cstdint>

#include "engine/math/Vector3.h"

namespace mw {

// Debug drawing of particles and hulls. Each call draws one item at once with plain
// OpenGL ES 1.1, in world coordinates under the current matrices (the caller's camera),
// untextured, one pixel wide and opaque.

// 0xRRGGBBAA to the colour vector (RR / 255, GG / 255, BB / 255); alpha is not used.
Vector3 DebugColour(std::uint32_t rgba);

void DrawDebugLine(const Vector3& from, const Vector3& to, const Vector3& colour);
void DrawDebugPoint(const Vector3& at, const Vector3& colour);

} // namespace mw

#endif
