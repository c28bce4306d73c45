#include "engine/text/FontFile.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/files/ByteReader.h"

namespace mw {

FontFile::FontFile() : m_header(), m_bLoaded(false) {}

void FontFile::Clear() {
    m_header = Header();
    m_entries.clear();
    m_bLoaded = false;
}

bool FontFile::Parse(const void* bytes, std::size_t size, const char* name) {
    Clear();
    if (!name) name = "";
    ByteReader r(bytes, size);
    Header h;
    h.glyphCount = r.U16();
    h.lineHeight = r.U16();
    h.textureWidth = r.U16();
    h.textureHeight = r.U16();
    if (!r.Ok()) {
        AutomationPrintf("FontFile::Parse: Header cut short, %zu bytes [%s]", size, name);
        return false;
    }
    const std::size_t glyphBytes = static_cast<std::size_t>(h.glyphCount) * CharacterEntry::kSize;
    if (!r.CanRead(glyphBytes)) {
        AutomationPrintf("FontFile::Parse: %u glyphs need %zu bytes, %zu present [%s]", h.glyphCount,
                         glyphBytes, r.Remaining(), name);
        return false;
    }
    m_entries.reserve(h.glyphCount);
    for (std::uint32_t i = 0; i < h.glyphCount; ++i) m_entries.push_back(CharacterEntry::Read(r));
    m_header = h;
    m_bLoaded = true;
    return true;
}

bool FontFile::CheckTexture(std::size_t size, const char* name) const {
    const std::size_t need = static_cast<std::size_t>(m_header.textureWidth) * m_header.textureHeight;
    if (size < need) {
        AutomationPrintf("FontFile::CheckTexture: %ux%u texture needs %zu bytes, %zu present [%s]",
                         m_header.textureWidth, m_header.textureHeight, need, size, name ? name : "");
        return false;
    }
    return true;
}

} // namespace mw
