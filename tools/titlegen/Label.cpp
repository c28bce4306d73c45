/*
 * Paints placeholder panels: a bordered rectangle in one colour, a label in black or white, and a
 * bar that marks the current frame of several. MakePanel drives it: it settles whether the bar has
 * room, has LayOutLabel find a layout, then draws each placed line. LayOutLabel goes from the
 * fullest text to the shortest, and takes the first combination of text, face and breaking that
 * Place accepts. Measuring and drawing share LabelFace's advance, so a change to a face's spacing
 * moves both together. Colours are packed with red in the top byte and alpha in the lowest.
 */
#include "tools/titlegen/Label.h"

#include <algorithm>
#include <cctype>

#include "tools/writers/FontWriter.h"

namespace titlegen {

namespace {

// DrawText reads row r from bit r of a column's byte, so bit 0 is the top row.
const int kGlyphRows = 7;

// The compact capitals: five rows of three columns each, bit 2 the left column. Small
// letters are drawn as capitals; anything else as a blank.
struct CompactGlyph {
    char c;
    std::uint8_t rows[5];
};
const CompactGlyph kCompactFace[] = {
    {'A', {0b010, 0b101, 0b111, 0b101, 0b101}}, {'B', {0b110, 0b101, 0b110, 0b101, 0b110}},
    {'C', {0b011, 0b100, 0b100, 0b100, 0b011}}, {'D', {0b110, 0b101, 0b101, 0b101, 0b110}},
    {'E', {0b111, 0b100, 0b110, 0b100, 0b111}}, {'F', {0b111, 0b100, 0b110, 0b100, 0b100}},
    {'G', {0b011, 0b100, 0b101, 0b101, 0b011}}, {'H', {0b101, 0b101, 0b111, 0b101, 0b101}},
    {'I', {0b111, 0b010, 0b010, 0b010, 0b111}}, {'J', {0b001, 0b001, 0b001, 0b101, 0b010}},
    {'K', {0b101, 0b101, 0b110, 0b101, 0b101}}, {'L', {0b100, 0b100, 0b100, 0b100, 0b111}},
    {'M', {0b101, 0b111, 0b111, 0b101, 0b101}}, {'N', {0b110, 0b101, 0b101, 0b101, 0b101}},
    {'O', {0b010, 0b101, 0b101, 0b101, 0b010}}, {'P', {0b110, 0b101, 0b110, 0b100, 0b100}},
    {'Q', {0b010, 0b101, 0b101, 0b110, 0b011}}, {'R', {0b110, 0b101, 0b110, 0b101, 0b101}},
    {'S', {0b011, 0b100, 0b010, 0b001, 0b110}}, {'T', {0b111, 0b010, 0b010, 0b010, 0b010}},
    {'U', {0b101, 0b101, 0b101, 0b101, 0b111}}, {'V', {0b101, 0b101, 0b101, 0b101, 0b010}},
    {'W', {0b101, 0b101, 0b111, 0b111, 0b101}}, {'X', {0b101, 0b101, 0b010, 0b101, 0b101}},
    {'Y', {0b101, 0b101, 0b010, 0b010, 0b010}}, {'Z', {0b111, 0b001, 0b010, 0b100, 0b111}},
    {'0', {0b111, 0b101, 0b101, 0b101, 0b111}}, {'1', {0b010, 0b110, 0b010, 0b010, 0b111}},
    {'2', {0b110, 0b001, 0b010, 0b100, 0b111}}, {'3', {0b110, 0b001, 0b010, 0b001, 0b110}},
    {'4', {0b101, 0b101, 0b111, 0b001, 0b001}}, {'5', {0b111, 0b100, 0b110, 0b001, 0b110}},
    {'6', {0b011, 0b100, 0b111, 0b101, 0b111}}, {'7', {0b111, 0b001, 0b010, 0b010, 0b010}},
    {'8', {0b111, 0b101, 0b111, 0b101, 0b111}}, {'9', {0b111, 0b101, 0b111, 0b001, 0b110}},
    {'_', {0b000, 0b000, 0b000, 0b000, 0b111}}, {'-', {0b000, 0b000, 0b111, 0b000, 0b000}},
    {'.', {0b000, 0b000, 0b000, 0b000, 0b010}},
};

// The cast to unsigned char comes first because toupper is undefined for a negative char. DrawLine
// skips a character that gets null but keeps its cell, since it places glyphs by index.
const std::uint8_t* CompactRows(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const CompactGlyph& g : kCompactFace)
        if (g.c == upper) return g.rows;
    return nullptr;
}

// Halves each channel and forces full alpha: 0x804020FF gives 0x402010FF.
std::uint32_t Darker(std::uint32_t rgba) {
    const std::uint32_t r = (rgba >> 24) & 0xFF, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    return ((r / 2) << 24) | ((g / 2) << 16) | ((b / 2) << 8) | 0xFF;
}

// One pixel for every 32 of the shorter side, at least one: a 64 x 128 panel gets 2.
int BorderWidth(int width, int height) { return std::max(1, std::min(width, height) / 32); }

// The bar and the border below it take the bottom three edge widths. MakePanel hands this answer
// to the layout too, which must keep the same rows free of text.
bool HasFrameMark(int height, int frames, int edge) { return frames > 1 && height > 4 * edge; }

void DrawLine(testsupport::TileAnimImage& image, const LabelFace& face, const LabelLine& line, std::uint32_t ink) {
    if (!face.compact) {
        DrawText(image, line.x, line.y, line.text, face.scale, ink);
        return;
    }
    for (std::size_t i = 0; i < line.text.size(); ++i) {
        const std::uint8_t* rows = CompactRows(line.text[i]);
        if (!rows) continue;
        const int left = line.x + static_cast<int>(i) * face.Advance();
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                const int px = left + col, py = line.y + row;
                // 4 >> col turns column 0 into bit 2, the left one. Bounds are checked for each
                // pixel, so a glyph partly off the picture is drawn in part.
                if ((rows[row] & (4 >> col)) && px >= 0 && py >= 0 && px < image.width && py < image.height)
                    image.At(px, py) = ink;
            }
    }
}

// A text's words: a word starts after a blank or "_", at a capital after a small letter
// ("GestureLib"), at a capital that starts a small-letter run after capitals
// ("NISCharacter"), and at a capital after digits ("12ArmsOut"). Digits stay with the
// letters before them ("Hide1", "A5b").
struct Word {
    std::string text;
    bool blankBefore = false;
};

// A "_" stays at the end of the word before it: "menu_Hide1" gives "menu_" and "Hide1". Blanks are
// dropped from the text and remembered as blankBefore, from which Wrap puts a single one back when
// it joins two words.
std::vector<Word> SplitWords(const std::string& text) {
    std::vector<Word> words;
    bool blank = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ') {
            blank = true;
            continue;
        }
        bool starts = words.empty() || blank;
        if (!starts) {
            // Here a word exists and the previous character is no blank, so i is at least 1 and
            // text[i - 1] belongs to that word.
            const unsigned char p = static_cast<unsigned char>(text[i - 1]);
            // At the text's end 0 stands for the next character, so a last capital after capitals
            // stays in their word.
            const unsigned char n = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            starts = p == '_' || (std::isupper(c) && (std::islower(p) || std::isdigit(p))) ||
                     (std::isupper(c) && std::isupper(p) && std::islower(n));
        }
        if (starts) words.push_back({std::string(1, static_cast<char>(c)), blank && !words.empty()});
        else words.back().text += static_cast<char>(c);
        blank = false;
    }
    return words;
}

// Fills lines of at most perLine characters word by word. A word longer than a line is
// cut into line-long pieces when chop is set; otherwise the text does not wrap (false).
bool Wrap(const std::string& text, std::size_t perLine, bool chop, std::vector<std::string>& lines) {
    // With a length of 0 the chopping loop below would remove nothing each round and never end.
    if (perLine == 0) return false;
    bool first = true;
    for (const Word& word : SplitWords(text)) {
        // lines may already hold an earlier text; first keeps this one's opening word from joining
        // that text's last line.
        if (!first) {
            const std::string joined = lines.back() + (word.blankBefore ? " " : "") + word.text;
            if (joined.size() <= perLine) {
                lines.back() = joined;
                continue;
            }
        }
        first = false;
        std::string piece = word.text;
        if (piece.size() > perLine && !chop) return false;
        // With perLine 3, "ABCDEFGH" gives "ABC" and "DEF", then "GH" after the loop. That rest is
        // never empty, and the next word may still join it.
        while (piece.size() > perLine) {
            lines.push_back(piece.substr(0, perLine));
            piece.erase(0, perLine);
        }
        lines.push_back(piece);
    }
    return true;
}

// How far a text may be broken up: not at all, between words, or inside a long word too.
enum class Fill { eWhole, eWords, eChopped };

// The texts' lines in a face, placed: at the area's top when asked; else centred on the
// panel when that keeps them in the area (where labels have always been), else centred
// in the area. False when they do not fit.
bool Place(int width, int height, const LabelArea& area, const LabelFace& face, const std::vector<std::string>& texts,
           Fill fill, bool atTop, LabelLayout& out) {
    const int areaWidth = area.right - area.left, areaHeight = area.bottom - area.top;
    // n glyphs take n - 1 advances and one glyph width, solved here for n: 58 pixels at scale 1
    // give (58 - 5) / 6 + 1 = 9. The narrow case is asked first because division rounds toward
    // zero: 2 pixels would otherwise count as room for one glyph.
    const std::size_t perLine =
        areaWidth < face.GlyphWidth() ? 0 : static_cast<std::size_t>((areaWidth - face.GlyphWidth()) / face.Advance() + 1);
    std::vector<std::string> lines;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        if (fill == Fill::eWhole) {
            if (text.size() > perLine) return false;
            lines.push_back(text);
        } else if (!Wrap(text, perLine, fill == Fill::eChopped, lines)) {
            return false;
        }
    }
    if (lines.empty()) return false;
    const int step = face.GlyphHeight() + face.LineGap();
    // The last line has no gap under it: two lines at scale 1 take 2 * 10 - 3 = 17 pixels.
    const int block = static_cast<int>(lines.size()) * step - face.LineGap();
    if (block > areaHeight) return false;
    int top = atTop ? area.top : (height - block) / 2;
    // On a panel 23 high with a frame mark the area runs from 2 to 19. A block of 17 centred on
    // the panel would span 3 to 20, so it moves up to 2.
    if (top < area.top || top + block > area.bottom) top = area.top + (areaHeight - block) / 2;
    // out is written once everything fits, so a refused try leaves it as it was.
    out.face = face;
    out.lines.clear();
    for (const std::string& line : lines) {
        int x = (width - face.Width(line)) / 2;
        if (x < area.left || x + face.Width(line) > area.right) x = area.left + (areaWidth - face.Width(line)) / 2;
        out.lines.push_back({line, x, top});
        top += step;
    }
    return true;
}

// A text, then the text after each of its "_" in turn.
std::vector<std::string> Tails(const std::string& text) {
    // "a_b_c" gives "a_b_c", "b_c" and "c"; a "_" at the very end adds no empty tail.
    std::vector<std::string> tails = {text};
    for (std::size_t cut = text.find('_'); cut != std::string::npos && cut + 1 < text.size(); cut = text.find('_', cut + 1))
        tails.push_back(text.substr(cut + 1));
    return tails;
}

} // namespace

// The space after the last glyph is taken off: "AB" at scale 1 is 2 * 6 - 1 = 11 pixels.
int LabelFace::Width(const std::string& text) const {
    return text.empty() ? 0 : static_cast<int>(text.size()) * Advance() - (Advance() - GlyphWidth());
}

// One clear pixel separates text from the border and the mark. A 64 x 64 panel with a mark has an
// edge of 2, so its area is 3 to 61 across and 3 to 57 down. The max calls make the area of a tiny
// panel empty, not negative.
LabelArea TextArea(int width, int height, bool frameMark) {
    const int edge = BorderWidth(width, height);
    LabelArea area;
    area.left = edge + 1;
    area.top = edge + 1;
    area.right = std::max(area.left, width - edge - 1);
    area.bottom = std::max(area.top, height - (frameMark ? 3 : 1) * edge - 1);
    return area;
}

LabelLayout LayOutLabel(int width, int height, const std::string& name, const std::string& state, bool frameMark,
                        const LabelStyle& style) {
    const LabelArea area = TextArea(width, height, frameMark);
    // What to show, most first: the whole name, the name without its leading "_" parts
    // (the theme or menu prefix), then the state alone, likewise.
    std::vector<std::vector<std::string>> texts;
    // Place skips an empty string, so a missing name or state takes no line.
    for (const std::string& tail : Tails(name)) texts.push_back({tail, state});
    // With either one empty, the loop above has already listed the other alone.
    if (!name.empty() && !state.empty())
        for (const std::string& tail : Tails(state)) texts.push_back({tail});

    LabelLayout layout;
    for (const std::vector<std::string>& text : texts) {
        // Size gives way before wholeness: a text unbroken at scale 1 wins over the same text
        // broken between words at scale 4. A maxScale below 1 leaves just the compact face.
        for (Fill fill : {Fill::eWhole, Fill::eWords})
            for (int scale = std::min(4, style.maxScale); scale >= 1; --scale)
                if (Place(width, height, area, LabelFace{false, scale}, text, fill, style.top, layout)) return layout;
        // Cutting inside words is allowed in this face alone, and is tried before any shorter
        // text.
        for (Fill fill : {Fill::eWhole, Fill::eWords, Fill::eChopped})
            if (Place(width, height, area, LabelFace{true, 1}, text, fill, style.top, layout)) return layout;
    }
    // Reached when nothing fits or both strings are empty; MakePanel then draws no label.
    return LabelLayout();
}

void DrawText(testsupport::TileAnimImage& image, int x, int y, const std::string& text, int scale,
              std::uint32_t rgba) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t* columns = testsupport::PlaceholderGlyphColumns(text[i]);
        if (!columns) continue;
        // Placing by index leaves a blank cell for a character without a glyph, which keeps the
        // text as wide as Width measured it.
        const int left = x + static_cast<int>(i) * LabelFace{false, scale}.Advance();
        for (int col = 0; col < 5; ++col)
            for (int row = 0; row < kGlyphRows; ++row) {
                if (!(columns[col] & (1 << row))) continue;
                for (int sy = 0; sy < scale; ++sy)
                    for (int sx = 0; sx < scale; ++sx) {
                        const int px = left + col * scale + sx, py = y + row * scale + sy;
                        if (px >= 0 && py >= 0 && px < image.width && py < image.height) image.At(px, py) = rgba;
                    }
            }
    }
}

testsupport::TileAnimImage MakePanel(int width, int height, std::uint32_t rgba, const std::string& line1,
                                     const std::string& line2, int frame, int frames, const LabelStyle& style) {
    testsupport::TileAnimImage image(width, height, rgba);
    const std::uint32_t border = Darker(rgba);
    const int edge = BorderWidth(width, height);
    image.Fill(0, 0, width, edge, border);
    image.Fill(0, height - edge, width, edge, border);
    image.Fill(0, 0, edge, height, border);
    image.Fill(width - edge, 0, edge, height, border);

    const bool mark = HasFrameMark(height, frames, edge);
    const std::uint32_t ink = InkFor(rgba);
    const LabelLayout label = LayOutLabel(width, height, line1, line2, mark, style);
    for (const LabelLine& line : label.lines) DrawLine(image, label.face, line, ink);

    // The frame mark: one slot per frame along the bottom, this frame's filled.
    if (mark) {
        // With width 64, edge 2 and 10 frames a slot is 60 / 10 = 6 pixels, so frame 3 starts at 2
        // + 18 = 20. The fill is one pixel narrower than its slot, to set neighbours apart, but at
        // least one wide.
        const int slot = std::max(1, (width - 2 * edge) / frames);
        image.Fill(edge + frame * slot, height - 3 * edge, std::max(1, slot - 1), 2 * edge, ink);
    }
    return image;
}

std::uint32_t InkFor(std::uint32_t rgba) {
    const std::uint32_t r = (rgba >> 24) & 0xFF, g = (rgba >> 16) & 0xFF, b = (rgba >> 8) & 0xFF;
    // Weighted brightness from 0 to 255, green counting most: pure red comes to 76 and gets white
    // ink, pure green to 149 and gets black.
    return (r * 299 + g * 587 + b * 114) / 1000 > 140 ? 0x000000FFu : 0xFFFFFFFFu;
}

std::uint32_t ColourFor(const std::string& name) {
    std::uint32_t h = 5381;
    // Unsigned overflow wraps, and bytes are read as unsigned char, so a name hashes alike whether
    // char is signed or not.
    for (unsigned char c : name) h = h * 33 + c;
    // A hue from the hash at full saturation, mixed with grey so text stays readable.
    const int hue = static_cast<int>(h % 360), sector = hue / 60, f = (hue % 60) * 255 / 60;
    int r = 0, g = 0, b = 0;
    // Each sector holds one channel at 255 and one at 0 while the third rises or falls with f; hue
    // 90 gives 128, 255, 0.
    switch (sector) {
        case 0: r = 255; g = f; break;
        case 1: r = 255 - f; g = 255; break;
        case 2: g = 255; b = f; break;
        case 3: g = 255 - f; b = 255; break;
        case 4: r = f; b = 255; break;
        default: r = 255; b = 255 - f; break;
    }
    // Three parts colour to one part 96 brings 0 up to 24 and 255 down to 215, so hue 90 ends as
    // 120, 215, 24.
    r = (r * 3 + 96) / 4; g = (g * 3 + 96) / 4; b = (b * 3 + 96) / 4;
    return (static_cast<std::uint32_t>(r) << 24) | (static_cast<std::uint32_t>(g) << 16) |
           (static_cast<std::uint32_t>(b) << 8) | 0xFFu;
}

} // namespace titlegen
