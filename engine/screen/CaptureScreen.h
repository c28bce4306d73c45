#ifndef MW_CAPTURESCREEN_H
#define MW_CAPTURESCREEN_H

#include "engine/math/Rectangle.h"

namespace mw {

class Screen;

// Reads rect (virtual pixels, y down) from the framebuffer as RGBA bytes into pixels,
// which must hold width x height x 4 bytes. Rows come bottom row first, as GL reads them.
void CaptureScreen(const Screen& screen, Rectangle rect, unsigned char* pixels);

} // namespace mw

#endif
