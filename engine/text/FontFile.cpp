/*
 * Decodes a glyph file in memory and checks the texture image that goes with it. Parse reads the
 * header, compares the glyph count with the bytes left and only then reads the records;
 * CheckTexture relies on the header Parse stored. Both return the false that Refuse answers after
 * printing the fault.
 */
#include "engine/text/FontFile.h"

#include <cstdarg>
#include <string>
#include <cstdio>

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"

namespace mw {

FontFile::FontFile() : m_header(), m_bLoaded(false) {}

void FontFile::Clear() {
    m_header = Header();
    m_entries.clear();
    m_name.clear();
    m_bLoaded = false;
}

bool FontFile::Refuse(const char* step, const char* name, const char* format, ...) {
    va_list args;
    va_start(args, format);
    RefuseAssetV((std::string("FontFile::") + step).c_str(), name, format, args);
    va_end(args);
    return false;
}

bool FontFile::Parse(const void* bytes, std::size_t size, const char* name) {
    Clear();
    ByteReader r(bytes, size);
    Header h;
    h.glyphCount = r.U16();
    h.lineHeight = r.U16();
    h.textureWidth = r.U16();
    h.textureHeight = r.U16();
    // One check covers all four reads, since the reader remembers a short one.
    if (!r.Ok()) return Refuse("Parse", name, "Header cut short, %zu bytes", size);
    const std::size_t glyphBytes = static_cast<std::size_t>(h.glyphCount) * CharacterEntry::kSize;
    // Checked before memory is reserved: 95 glyphs need 2280 bytes after the header. Further bytes
    // behind the records are accepted.
    if (!r.CanRead(glyphBytes))
        return Refuse("Parse", name, "%u glyphs need %zu bytes, %zu present", h.glyphCount, glyphBytes, r.Remaining());
    m_entries.reserve(h.glyphCount);
    for (std::uint32_t i = 0; i < h.glyphCount; ++i) m_entries.push_back(CharacterEntry::Read(r));
    m_header = h;
    m_name = name ? name : "";
    m_bLoaded = true;
    return true;
}

bool FontFile::CheckTexture(std::size_t size, const char* name) const {
    // Widened before multiplying, as two 16-bit sizes can exceed a signed int.
    const std::size_t need = static_cast<std::size_t>(m_header.textureWidth) * m_header.textureHeight;
    if (size < need)
        return Refuse("CheckTexture", name, "%ux%u texture (as %s gives it) needs %zu bytes, %zu present",
                      m_header.textureWidth, m_header.textureHeight, m_name.c_str(), need, size);
    return true;
}

} // namespace mw
