#include "engine/math/SnapToPixel.h"

#include <cstdint>

namespace mw {

FixedPoint SnapToPixel(FixedPoint v) {
    const std::int32_t raw = v.Raw();
    // Clearing the fraction bits is the floor for either sign.
    const FixedPoint floorValue = FP_RAW(static_cast<std::int32_t>(static_cast<std::uint32_t>(raw) & 0xFFFF0000u));
    if (raw < 0 && (raw & 0x8000) != 0) return floorValue - FixedPoint(1);
    return floorValue;
}

} // namespace mw
