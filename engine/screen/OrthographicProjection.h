#ifndef MW_ORTHOGRAPHICPROJECTION_H
#define MW_ORTHOGRAPHICPROJECTION_H

#include "engine/math/FixedPoint.h"

namespace mw {

class Screen;
class Window;

// The 2D projection every window draws under: the screen's orientation turn, then an
// orthographic box with the origin at the top-left and y down. Both end with the
// model-view matrix mode selected.

// Over the screen's turned virtual pixel mapping.
void ApplyOrthographicProjection(const Screen* screen, FixedPoint nearPlane, FixedPoint farPlane);
// Over the window's size (exchanged for orientations 1 and 2), or centred on the window
// when its centred-origin flag is set.
void ApplyOrthographicProjection(const Window* window, FixedPoint nearPlane, FixedPoint farPlane);

} // namespace mw

#endif
