#ifndef MW_TEXTPROPERTIES_H
#define MW_TEXTPROPERTIES_H

#include <cstdint>

#include "engine/math/FixedPoint.h"
#include "engine/math/Vector3.h"

namespace mw {

// The style of one text block: colours as 16.16 components (1.0 = full), alignment in
// its rectangle and an optional drop shadow. Copied into the block.
struct TextProperties {
    enum eHorizontalAlign { eAlignLeft = 0, eAlignRight = 1, eAlignCentre = 2 };
    enum eVerticalAlign { eAlignTop = 0, eAlignBottom = 1, eAlignMiddle = 2 };

    Vector3 colour;
    FixedPoint alpha;
    Vector3 shadowColour;
    FixedPoint shadowAlpha;
    std::int32_t horizontalAlign; // any other value acts as left
    std::int32_t verticalAlign;   // any other value acts as top
    std::int8_t shadowOffsetX;    // whole pixels, signed
    std::int8_t shadowOffsetY;
    std::uint8_t reserved;        // copied with the block, not read
    std::uint8_t shadow;          // non-zero draws the shadow

    // Opaque white, top-left, no shadow (an opaque black one when switched on).
    TextProperties()
        : colour(FixedPoint(1), FixedPoint(1), FixedPoint(1)), alpha(1), shadowColour(), shadowAlpha(1),
          horizontalAlign(eAlignLeft), verticalAlign(eAlignTop), shadowOffsetX(0), shadowOffsetY(0), reserved(0),
          shadow(0) {}
};

} // namespace mw

#endif
