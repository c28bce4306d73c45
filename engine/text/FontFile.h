#ifndef MW_FONTFILE_H
#define MW_FONTFILE_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/CharacterEntry.h"

namespace mw {

// The glyph file of a bitmap font (".fdata"), decoded: an 8-byte header and N glyph
// records of 24 bytes. The glyph count is checked against the bytes present; a file that
// does not hold what its header claims is refused whole.
class FontFile {
public:
    struct Header {
        std::uint16_t glyphCount;
        std::uint16_t lineHeight;    // height of every glyph quad and of the font
        std::uint16_t textureWidth;  // of the ".ftex" alpha image
        std::uint16_t textureHeight;
    };

    static const std::size_t kHeaderSize = 8;

    FontFile();

    // Decodes a whole ".fdata" image. On a fault prints a line naming the file and the
    // fault, leaves the object empty and answers false.
    bool Parse(const void* bytes, std::size_t size, const char* name);
    // True when an ".ftex" image of size bytes holds the whole texture the header names
    // (one alpha byte per pixel); otherwise prints a line naming the file, and the ".fdata"
    // whose header gave the size (either may be the damaged one).
    bool CheckTexture(std::size_t size, const char* name) const;
    void Clear();

    bool IsEmpty() const { return !m_bLoaded; }
    const Header& GetHeader() const { return m_header; }
    const std::vector<CharacterEntry>& GetEntries() const { return m_entries; }

private:
    // Prints "FontFile::<step>: <fault> [<name>]" as an asset line (mw::RefuseAsset) and
    // answers false; every refusal of the reader goes through it. Parse leaves the object empty until it succeeds.
    static bool Refuse(const char* step, const char* name, const char* format, ...)
        __attribute__((format(printf, 3, 4)));

    Header m_header;
    std::vector<CharacterEntry> m_entries;
    std::string m_name; // of the ".fdata" decoded
    bool m_bLoaded;
};

} // namespace mw

#endif
