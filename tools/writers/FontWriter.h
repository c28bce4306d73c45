#ifndef TOOLS_WRITERS_FONTWRITER_H
#define TOOLS_WRITERS_FONTWRITER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// Generates bitmap-font file pairs (".fdata" glyph table and ".ftex" alpha texture),
// named "<name>_<size>" as the font loader looks them up. Glyphs given with a picture
// are packed into the texture by the writer, which fills in their texture coordinates;
// records given with Record() are written exactly as they are.
//
//   FontSpec spec;                               // line height 8
//   spec.Box('A', 5, 6).Box('B', 4, 5, 1).Box(' ', 0, 3);
//   SaveFont(dir / "Title/Fonts", "Debug", 7, spec);      // Debug_7.fdata, Debug_7.ftex
//
//   SaveFont(dir / "Title/Fonts", "VKCurry", 12, MakePlaceholderFont(12));   // readable ASCII

// One glyph record as written; texture coordinates as raw 16.16 values.
struct FontGlyph {
    std::uint16_t code = 0;
    std::uint16_t width = 0;   // quad width in pixels
    std::int16_t advance = 0;
    std::int16_t spacing = 0;
    std::int32_t left = 0;     // u of the left edge
    std::int32_t right = 0;    // u of the right edge
    std::int32_t top = 0;      // v of the top edge
    std::int32_t bottom = 0;   // v of the bottom edge
};

struct FontSpec {
    struct Entry {
        FontGlyph record;
        // width x lineHeight alpha bytes, rows from the top; placed in the texture when
        // packed is set, and the record's texture coordinates then point at it.
        std::vector<std::uint8_t> alpha;
        bool packed = false;
    };

    std::uint16_t lineHeight = 8;
    // 0: the smallest power of two (at least 8) that holds the packed glyphs.
    std::uint16_t textureWidth = 0;
    std::uint16_t textureHeight = 0;
    std::vector<Entry> glyphs; // written in this order

    // A glyph with a picture of width x lineHeight alpha bytes.
    FontSpec& Glyph(std::uint16_t code, std::uint16_t width, std::int16_t advance, std::int16_t spacing,
                    const std::vector<std::uint8_t>& alpha);
    // A glyph drawn as a solid box of one alpha value over the whole line height.
    FontSpec& Box(std::uint16_t code, std::uint16_t width, std::int16_t advance, std::int16_t spacing = 0,
                  std::uint8_t alpha = 255);
    // A record written exactly as given, without a picture.
    FontSpec& Record(const FontGlyph& record);
};

struct FontFiles {
    std::vector<unsigned char> fdata;
    std::vector<unsigned char> ftex;
    std::uint16_t textureWidth = 0;
    std::uint16_t textureHeight = 0;
    // Top-left texel of each glyph's picture in the texture (-1, -1 for records).
    std::vector<std::pair<int, int>> placements;

    static const std::size_t kHeaderSize = 8;
    static const std::size_t kGlyphSize = 24;
    // Where glyph record i sits in fdata.
    static std::size_t GlyphOffset(std::size_t i) { return kHeaderSize + kGlyphSize * i; }
};

FontFiles WriteFont(const FontSpec& spec);
// "<name>_<size>", the base name the loader looks for.
std::string FontBaseName(const std::string& name, unsigned size);
// Writes <folder>/<name>_<size>.fdata and .ftex (creating the folder).
FontFiles SaveFont(const std::string& folder, const std::string& name, unsigned size, const FontSpec& spec);
void SaveFontFiles(const std::string& folder, const std::string& name, unsigned size, const FontFiles& files);

// A readable placeholder face: printable ASCII (32 to 126) from a 5 x 7 pixel design,
// scaled by a whole factor to suit the line height (at least 9 pixels for factor 1),
// advance 6 pixels per unit of scale, spacing 0.
FontSpec MakePlaceholderFont(std::uint16_t lineHeight);

// The placeholder face's five column bytes for a printable ASCII character (bit 0 at the
// top of its 7 rows); null for anything else.
const std::uint8_t* PlaceholderGlyphColumns(char c);

} // namespace testsupport

#endif
