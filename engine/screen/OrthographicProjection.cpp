/*
 * Loads the GL projection matrix for a screen or a window: identity, then the orientation turn,
 * then the orthographic box. GL multiplies each new matrix on the right, so vertices pass through
 * the box first and the turn acts on its result. A null screen or window leaves the plain
 * identity.
 */
#include "engine/screen/OrthographicProjection.h"

#include <GLES/gl.h>

#include "engine/screen/Screen.h"
#include "engine/screen/Window.h"

namespace mw {

namespace {

// Angles are 16.16 degrees about z, so orientation 1 turns the picture clockwise and 2
// counter-clockwise; values outside 1 to 3 add no turn.
void ApplyOrientationTurn(std::uint32_t orientation) {
    const GLfixed one = FixedPoint(1).Raw();
    switch (orientation) {
    case 1: glRotatex(FixedPoint(-90).Raw(), 0, 0, one); break;
    case 2: glRotatex(FixedPoint(90).Raw(), 0, 0, one); break;
    case 3: glRotatex(FixedPoint(180).Raw(), 0, 0, one); break;
    default: break;
    }
}

} // namespace

void ApplyOrthographicProjection(const Screen* screen, FixedPoint nearPlane, FixedPoint farPlane) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    if (screen) {
        ApplyOrientationTurn(screen->GetOrientation());
        Rectangle r;
        screen->GetVirtualPixelMapping(r);
        glOrthox(r.left.Raw(), r.right.Raw(), r.bottom.Raw(), r.top.Raw(), nearPlane.Raw(), farPlane.Raw());
    }
    glMatrixMode(GL_MODELVIEW);
}

void ApplyOrthographicProjection(const Window* window, FixedPoint nearPlane, FixedPoint farPlane) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    const Screen* screen = window ? window->GetScreen() : nullptr;
    const std::uint32_t orientation = screen ? screen->GetOrientation() : 0;
    ApplyOrientationTurn(orientation);
    if (window) {
        const Vector2 size = window->GetSize();
        if (window->GetCentredOrigin()) {
            const FixedPoint halfW = size.x / FixedPoint(2);
            const FixedPoint halfH = size.y / FixedPoint(2);
            glOrthox((-halfW).Raw(), halfW.Raw(), halfH.Raw(), (-halfH).Raw(), nearPlane.Raw(), farPlane.Raw());
        } else {
            // A quarter turn lays the box's width along the display's height, so a 480 x 272
            // window in orientation 1 gets a box 272 wide and 480 high.
            const bool quarterTurn = orientation == 1 || orientation == 2;
            const FixedPoint w = quarterTurn ? size.y : size.x;
            const FixedPoint h = quarterTurn ? size.x : size.y;
            glOrthox(0, w.Raw(), h.Raw(), 0, nearPlane.Raw(), farPlane.Raw());
        }
    }
    glMatrixMode(GL_MODELVIEW);
}

} // namespace mw
