/*
 * Turns a y-down rectangle into GL's bottom-up window coordinates and reads it back. With a
 * mapping 320 high, a rect from top 20 to bottom 120 is read from y = 200.
 */
#include "engine/screen/CaptureScreen.h"

#include <GLES/gl.h>

#include "engine/screen/Screen.h"

namespace mw {

void CaptureScreen(const Screen& screen, Rectangle rect, unsigned char* pixels) {
    const Rectangle& mapping = screen.m_VirtualPixelMapping;
    // Negative when the mapping's bottom is less than its top; the sign is dropped below.
    const FixedPoint mappingHeight = mapping.bottom - mapping.top;
    const GLint x = rect.left.ToInt();
    const GLsizei w = (rect.right - rect.left).ToInt();
    const GLsizei h = (rect.bottom - rect.top).ToInt();
    // GL counts rows from the bottom.
    const GLint y = (mappingHeight < FixedPoint() ? -mappingHeight : mappingHeight).ToInt() - rect.bottom.ToInt();
    glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

} // namespace mw
