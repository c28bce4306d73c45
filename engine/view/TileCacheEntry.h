#ifndef MW_TILECACHEENTRY_H
#define MW_TILECACHEENTRY_H

#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

// One tile slot of a tiled background's master texture.
struct TileCacheEntry {
    std::uint16_t slotX;        // pixel position of the slot in the master texture
    std::uint16_t slotY;
    std::int32_t referenceCount; // screen tiles showing this slot
    FixedPoint u;                // top-left texture coordinate, a quarter texel inside
    FixedPoint v;

    TileCacheEntry() : slotX(0), slotY(0), referenceCount(0), u(), v() {}
};

} // namespace mw

#endif
