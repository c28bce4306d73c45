#ifndef MW_SNAPTOPIXEL_H
#define MW_SNAPTOPIXEL_H

#include "engine/math/FixedPoint.h"

namespace mw {

// Whole-pixel snap of a 16.16 screen coordinate. A value of 0 or more drops its fraction;
// a negative value goes to its floor and one more whole unit down when bit 0x8000 of its
// raw value is set (-0.25 gives -2.0, -0.75 gives -1.0, -1.5 gives -3.0). Drawing,
// text, the 2D camera and the screen conversions all rely on this exact rule.
FixedPoint SnapToPixel(FixedPoint v);

} // namespace mw

#endif
