#ifndef MW_CHARACTERENTRY_H
#define MW_CHARACTERENTRY_H

#include <cstddef>
#include <cstdint>

#include "engine/math/FixedPoint.h"

namespace mw {

class ByteReader;

// One glyph record of a ".fdata" font file (24 bytes on disk), decoded.
struct CharacterEntry {
    FixedPoint left;      // texture u of the glyph's left edge
    FixedPoint right;     // texture u of the right edge
    FixedPoint top;       // texture v of the edge drawn at y = 0
    FixedPoint bottom;    // texture v of the edge drawn at the line height
    std::uint16_t code;   // character code (each byte of a text is one code)
    std::uint16_t width;  // quad width in pixels
    std::int16_t advance; // pen advance in pixels
    std::int16_t spacing; // space before the glyph in pixels

    static const std::size_t kSize = 24;

    // Reads one record at the reader's cursor; the reader's failed flag tells a short read.
    static CharacterEntry Read(ByteReader& r);
};

} // namespace mw

#endif
