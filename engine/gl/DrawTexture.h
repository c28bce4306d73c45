#ifndef MW_DRAWTEXTURE_H
#define MW_DRAWTEXTURE_H

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace mw {

class GLTexture;

// Draws the texture on the rectangle with corners a and b (x and y; z is not used) with
// texture coordinates from ta to tb, in white, under the current projection. Leaves
// blending on and depth testing off.
void DrawTexture(GLTexture& texture, const Vector3& a, const Vector3& b, const Vector2& ta, const Vector2& tb);

} // namespace mw

#endif
