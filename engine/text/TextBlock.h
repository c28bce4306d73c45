#ifndef MW_TEXTBLOCK_H
#define MW_TEXTBLOCK_H

#include <cstdint>

#include "engine/text/TextProperties.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Rectangle.h"

namespace mw {

class Font;

// One run of text in a text surface, laid out once into the surface's arrays.
struct TextBlock {
    Font* font;                  // not owned
    Rectangle rectangle;         // as the caller gave it
    FixedPoint originX;          // aligned top-left of the text, whole pixels
    FixedPoint originY;
    FixedPoint extentWidth;      // pen width and line height from the layout
    FixedPoint extentHeight;
    std::uint32_t firstVertex;   // first of the block's vertices in the arrays
    std::uint32_t triangleCount;
    TextProperties style;

    TextBlock()
        : font(nullptr), rectangle(), originX(), originY(), extentWidth(), extentHeight(), firstVertex(0),
          triangleCount(0), style() {}
};

} // namespace mw

#endif
