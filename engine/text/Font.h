#ifndef MW_FONT_H
#define MW_FONT_H

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "engine/text/CharacterEntry.h"
#include "engine/text/FontFile.h"
#include "engine/gl/GLTexture.h"
#include "engine/math/FixedPoint.h"
#include "engine/math/Vector2.h"

namespace mw {

class GLBuffer;

// A bitmap font of one name at one point size: the glyph table of "<name>_<size>.fdata"
// and the alpha texture of "<name>_<size>.ftex", both from the Fonts search list. It
// measures one line of text and lays its glyphs out as textured triangles; text surfaces
// draw them. Fonts are shared through mw::FontManager.
class Font {
public:
    // An empty font: no glyphs, height 0.
    Font();
    Font(const char* name, std::uint32_t size);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    // Loads both files. A missing or damaged file (either of them) leaves the font empty,
    // with a line naming it: a font without its texture would draw solid boxes.
    void Load(const char* name, std::uint32_t size);
    void UnLoad();

    // Takes a ".fdata" image (copied into decoded records). False, and an empty font,
    // when it is malformed.
    bool SetGlyphData(const void* bytes, std::size_t size, const char* fileName);
    // Uploads an ".ftex" image: the texture size the glyph data names, one alpha byte per
    // pixel, rows from the top. False when the image is too short for it.
    bool SetTexturePixels(const void* pixels, std::size_t size, const char* fileName);

    GLTexture& GetTexture() { return m_texture; }
    const GLTexture& GetTexture() const { return m_texture; }

    bool IsLoaded() const { return !m_data.IsEmpty(); }
    const char* GetName() const { return m_name.c_str(); }
    std::uint16_t GetHeight() const { return m_data.GetHeader().lineHeight; }
    // The glyph of a character code, or null.
    const CharacterEntry* FindGlyph(std::uint16_t code) const;

    // (width, line height) in 16.16; triangles (when not null) receives the count the
    // text needs. Width: the first glyph's advance, then spacing + advance per glyph.
    Vector2 MeasureText(const char* text, std::uint32_t* triangles) const;

    // Writes six vertices per visible glyph: positions as s16 (x, y) pairs, texture
    // coordinates as 16.16 (u, v) pairs. The arrays must hold 12 values per triangle pair
    // that MeasureText counts. Answers the pen width; extent (when not null) receives
    // (pen width, line height) in 16.16.
    std::int16_t FormatText(const char* text, std::int16_t* positions, FixedPoint* texCoords,
                            std::uint32_t& triangles, Vector2* extent) const;

    // The same layout into GL buffers: laid out for every character of the text (spaces
    // included) in heap arrays, then uploaded whole, positions first.
    std::int16_t FormatText(const char* text, GLBuffer& positions, GLBuffer& texCoords, std::uint32_t& triangles,
                            Vector2* extent) const;

    // Values written per glyph quad by FormatText.
    static const std::size_t kValuesPerGlyph = 12;

private:
    GLTexture m_texture;
    FontFile m_data;
    std::map<std::uint16_t, const CharacterEntry*> m_glyphs;
    std::string m_name;
};

} // namespace mw

#endif
