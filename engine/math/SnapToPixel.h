#ifndef MW_SNAPTOPIXEL_H
#define MW_SNAPTOPIXEL_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// Whole-pixel snap of a 16.16 screen coordinate. A value of 0 or more drops its fraction;
// a negative value goes to its floor and one more whole unit down when bit 0x8000 of its
// raw value is set (-0.25 gives -2.0, -0.75 gives -1.0, -1.5 gives -3.0). Drawing,
// text, the 2D camera and the screen conversions all rely on this exact rule. Inline: the
// batched sprite path snaps every corner.
inline FixedPoint SnapToPixel(FixedPoint v) {
    const std::int32_t raw = v.Raw();
    // Clearing the fraction bits is the floor for either sign.
    const FixedPoint floorValue = FP_RAW(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) & 0xFFFF0000u));
    if (raw < 0 && (raw & 0x8000) != 0) return floorValue - FixedPoint(1);
    return floorValue;
}

} // namespace mw

#endif
