/*
 * Turns a glyph file and an alpha image into a font that can be measured and laid out. Load finds
 * both files, hands the first to SetGlyphData and the second to SetTexturePixels; that order is
 * needed because the image's dimensions come from the glyph file's header. MeasureText and
 * FormatText walk a text byte by byte through the same glyph map, skip codes without a glyph and
 * count two triangles per glyph other than the space, so the first can tell how much room the
 * second will need.
 */
#include "engine/text/Font.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/Loader.h"
#include "engine/files/PathRegistry.h"
#include "engine/gl/GLBuffer.h"

namespace mw {

namespace {

const std::uint16_t kSpace = 32;

// Pen and quad positions are 16-bit values that wrap.
std::int16_t Wrap16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(v)); }

} // namespace

Font::Font() : m_texture(TextureFormat::eAlpha) {}

Font::Font(const char* name, std::uint32_t size) : m_texture(TextureFormat::eAlpha) { Load(name, size); }

Font::~Font() { UnLoad(); }

// A code without a glyph answers null, which the layout methods treat as "draw nothing and leave
// the pen where it is".
const CharacterEntry* Font::FindGlyph(std::uint16_t code) const {
    std::map<std::uint16_t, const CharacterEntry*>::const_iterator it = m_glyphs.find(code);
    return it == m_glyphs.end() ? nullptr : it->second;
}

bool Font::SetGlyphData(const void* bytes, std::size_t size, const char* fileName) {
    // Emptied before Parse, which clears the records these pointers refer to.
    m_glyphs.clear();
    if (!m_data.Parse(bytes, size, fileName)) return false;
    // A later record with the same code replaces an earlier one.
    for (const CharacterEntry& e : m_data.GetEntries()) m_glyphs[e.code] = &e;
    return true;
}

void Font::Load(const char* name, std::uint32_t size) {
    UnLoad();
    if (!name) name = "";
    // A longer name is cut to 63 characters here, so both files are searched for under the cut
    // name.
    char base[64];
    std::snprintf(base, sizeof base, "%s_%u", name, size);

    // Both paths stay empty when there is no registry, which then counts as a file not found.
    std::string dataPath;
    std::string texPath;
    if (PathRegistry::sm_pInstance) {
        const PathRegistry& paths = *PathRegistry::sm_pInstance;
        paths.FindFile(paths.m_FontPaths, std::string(base) + ".fdata", dataPath);
        paths.FindFile(paths.m_FontPaths, std::string(base) + ".ftex", texPath);
    }
    if (dataPath.empty()) {
        AutomationPrintf("Font::Load: Cannot find [%s.fdata]", base);
        return;
    }
    std::uint32_t dataSize = 0;
    unsigned char* data = Loader::LoadFile(dataPath, &dataSize);
    if (!data) {
        RefuseAsset("Font::Load", dataPath.c_str(), "Cannot read");
        return;
    }
    const bool ok = SetGlyphData(data, dataSize, dataPath.c_str());
    // The records were decoded into m_data, so the file image is no longer needed, whether parsing
    // succeeded or not.
    Loader::UnloadFile(data);
    if (!ok) return;

    if (texPath.empty()) {
        AutomationPrintf("Font::Load: Cannot find [%s.ftex]", base);
        UnLoad();
        return;
    }
    std::uint32_t texSize = 0;
    unsigned char* pixels = Loader::LoadFile(texPath, &texSize);
    // SetTexturePixels reports a short image itself, so only a failed read gets its line below.
    const bool uploaded = pixels && SetTexturePixels(pixels, texSize, texPath.c_str());
    if (!pixels) RefuseAsset("Font::Load", texPath.c_str(), "Cannot read");
    Loader::UnloadFile(pixels);
    if (!uploaded) {
        UnLoad();
        return;
    }
    // Set last, so a font that failed to load has an empty name.
    m_name = name;
}

bool Font::SetTexturePixels(const void* pixels, std::size_t size, const char* fileName) {
    // A null image counts as 0 bytes, so it passes only when the header gives a texture of zero
    // area.
    if (m_data.IsEmpty() || !m_data.CheckTexture(pixels ? size : 0, fileName)) return false;
    const FontFile::Header& h = m_data.GetHeader();
    // GL reads rows padded to 4 bytes; the file's rows are packed.
    const std::size_t stride = (static_cast<std::size_t>(h.textureWidth) + 3u) & ~static_cast<std::size_t>(3u);
    // A width of 32 is its own stride and the file's rows go up unchanged; a width of 30 has
    // stride 32 and needs the copy below. A height of 0 leaves no rows to pad.
    if (stride == h.textureWidth || h.textureHeight == 0) {
        m_texture.Update(h.textureWidth, h.textureHeight, PixelFormat::eUnsignedByte, pixels);
        return true;
    }
    std::vector<unsigned char> padded(stride * h.textureHeight, 0);
    const unsigned char* src = static_cast<const unsigned char*>(pixels);
    // Each row keeps its zero filling at the end: 2 bytes for a width of 30.
    for (std::size_t row = 0; row < h.textureHeight; ++row)
        std::memcpy(&padded[row * stride], src + row * h.textureWidth, h.textureWidth);
    m_texture.Update(h.textureWidth, h.textureHeight, PixelFormat::eUnsignedByte, padded.data());
    return true;
}

void Font::UnLoad() {
    m_texture.Free();
    // The glyph map points into the decoded records, so both go together.
    m_glyphs.clear();
    // The header is reset too, so GetHeight answers 0 from here on.
    m_data.Clear();
    m_name.clear();
}

Vector2 Font::MeasureText(const char* text, std::uint32_t* triangles) const {
    std::uint32_t width = 0; // a 32-bit sum that wraps rather than overflows
    std::uint32_t count = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        // The cast keeps bytes above 127 as codes 128 to 255; a signed char of -23 would otherwise
        // look up 65513 instead of 233.
        const CharacterEntry* g = FindGlyph(static_cast<unsigned char>(*p));
        if (!g) continue;
        // A sum of 0 marks the start of the line, where spacing is left out. Two glyphs of advance
        // 10 and spacing 1 give 10, then 21.
        if (width == 0) {
            width = static_cast<std::uint32_t>(static_cast<std::int32_t>(g->advance));
        } else {
            width += static_cast<std::uint32_t>(static_cast<std::int32_t>(g->spacing) + g->advance);
        }
        if (g->code != kSpace) count += 2;
    }
    if (triangles) *triangles = count;
    // The shift is done unsigned and keeps the low 16 bits as whole pixels: 21 becomes raw
    // 1376256.
    return Vector2(FixedPoint::FromRaw(static_cast<std::int32_t>(width << 16)), FixedPoint(GetHeight()));
}

// The pen moves by advance alone. Two glyphs of width 8, advance 10 and spacing 1 cover 0 to 8 and
// 11 to 19, and the pen ends at 20, where MeasureText answers 21.
std::int16_t Font::FormatText(const char* text, std::int16_t* positions, FixedPoint* texCoords,
                              std::uint32_t& triangles, Vector2* extent) const {
    const std::int16_t h = Wrap16(GetHeight());
    std::int16_t pen = 0;
    triangles = 0;
    for (const char* p = text ? text : ""; *p; ++p) {
        const CharacterEntry* g = FindGlyph(static_cast<unsigned char>(*p));
        if (!g) continue;
        // Spacing offsets the quad from the pen; it does not accumulate.
        const std::int16_t x = pen == 0 ? 0 : Wrap16(pen + g->spacing);
        if (g->code != kSpace) {
            const std::int16_t r = Wrap16(x + g->width);
            // Two triangles share the diagonal from top left to bottom right; uv below must list
            // the corners in the same order.
            const std::int16_t quad[12] = {x, 0, x, h, r, h, x, 0, r, h, r, 0};
            const FixedPoint uv[12] = {g->left,  g->top,    g->left,  g->bottom, g->right, g->bottom,
                                       g->left,  g->top,    g->right, g->bottom, g->right, g->top};
            for (int i = 0; i < 12; ++i) {
                *positions++ = quad[i];
                *texCoords++ = uv[i];
            }
            triangles += 2;
        }
        pen = Wrap16(pen + g->advance);
    }
    if (extent) *extent = Vector2(FixedPoint(static_cast<int>(pen)), FixedPoint(static_cast<int>(GetHeight())));
    return pen;
}

std::int16_t Font::FormatText(const char* text, GLBuffer& positions, GLBuffer& texCoords, std::uint32_t& triangles,
                              Vector2* extent) const {
    // Sized for every character: a long text must not grow the stack.
    const std::size_t length = text ? std::strlen(text) : 0;
    // Quads are written without gaps, so spaces and unknown codes leave unused room at the end: "A
    // B" reserves 36 values, and with glyphs for both letters fills 24 and counts 4 triangles.
    std::vector<std::int16_t> pos(length * kValuesPerGlyph);
    std::vector<FixedPoint> uv(length * kValuesPerGlyph);
    const std::int16_t pen = FormatText(text, pos.data(), uv.data(), triangles, extent);
    positions.Update(static_cast<std::uint32_t>(pos.size() * sizeof(std::int16_t)), pos.data());
    texCoords.Update(static_cast<std::uint32_t>(uv.size() * sizeof(FixedPoint)), uv.data());
    return pen;
}

} // namespace mw
