#ifndef TOOLS_TITLEGEN_LABEL_H
#define TOOLS_TITLEGEN_LABEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "tools/writers/TileAnimWriter.h"

namespace titlegen {

// The part of a panel that text may use: inside its border, and above its frame mark
// when it has one. Right and bottom are one past the last pixel.
struct LabelArea {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
LabelArea TextArea(int width, int height, bool frameMark);

// A face a label is drawn in: the placeholder face (5 x 7) at a whole scale, or the
// compact capitals (3 x 5) for boxes too small for it.
struct LabelFace {
    bool compact = false;
    int scale = 1;
    int GlyphWidth() const { return compact ? 3 : 5 * scale; }
    int GlyphHeight() const { return compact ? 5 : 7 * scale; }
    int Advance() const { return compact ? 4 : 6 * scale; }
    int LineGap() const { return compact ? 1 : 3 * scale; }
    // Pixels across a line of text, from its first glyph's left to its last's right.
    int Width(const std::string& text) const;
};

struct LabelLine {
    std::string text;
    int x = 0; // top-left of its first glyph
    int y = 0;
};

// Where a label goes on its panel. Every line lies wholly inside the panel's text area;
// no line is cut. Empty when not one glyph fits.
struct LabelLayout {
    LabelFace face;
    std::vector<LabelLine> lines;
};

// How a panel wants its label: the largest scale of the placeholder face, and whether
// the lines stand in the middle or at the top (a panel the game writes on keeps its
// label small or out of the way).
struct LabelStyle {
    int maxScale = 4;
    bool top = false;
};

// Lays out an asset's name and its state (sequence and frame) on a panel: both whole on
// a line each in the largest face that fits; else broken at word breaks ("_", a capital
// after a small letter, a capital after digits, blanks); else in the compact capitals;
// else with the name's leading "_" parts left off, then the state alone, likewise.
LabelLayout LayOutLabel(int width, int height, const std::string& name, const std::string& state, bool frameMark,
                        const LabelStyle& style = LabelStyle());

// A placeholder picture: a panel of one colour with a darker border, its label (above)
// on it, and a mark along the bottom edge that shows which frame of how many it is.
testsupport::TileAnimImage MakePanel(int width, int height, std::uint32_t rgba, const std::string& line1,
                                     const std::string& line2, int frame, int frames,
                                     const LabelStyle& style = LabelStyle());

// Draws text with its top-left at (x, y), each face pixel as a scale x scale block;
// whatever falls outside the picture is left out.
void DrawText(testsupport::TileAnimImage& image, int x, int y, const std::string& text, int scale,
              std::uint32_t rgba);

// A colour picked from the name, so that each asset keeps its own; never too dark.
std::uint32_t ColourFor(const std::string& name);
// The colour a panel's label and frame mark are drawn in: white on dark panels, black on
// light ones.
std::uint32_t InkFor(std::uint32_t rgba);

} // namespace titlegen

#endif
