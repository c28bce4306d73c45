#ifndef TOOLS_TITLEGEN_LABEL_H
#define TOOLS_TITLEGEN_LABEL_H

#include <cstdint>
#include <string>

#include "tools/writers/TileAnimWriter.h"

namespace titlegen {

// A placeholder picture: a panel of one colour with a darker border, the given lines of
// text centred on it (in the placeholder face, as large as fits), and a mark along the
// bottom edge that shows which frame of how many it is.
testsupport::TileAnimImage MakePanel(int width, int height, std::uint32_t rgba, const std::string& line1,
                                     const std::string& line2, int frame, int frames);

// Draws text with its top-left at (x, y), each face pixel as a scale x scale block;
// whatever falls outside the picture is left out.
void DrawText(testsupport::TileAnimImage& image, int x, int y, const std::string& text, int scale,
              std::uint32_t rgba);

// A colour picked from the name, so that each asset keeps its own; never too dark.
std::uint32_t ColourFor(const std::string& name);

} // namespace titlegen

#endif
