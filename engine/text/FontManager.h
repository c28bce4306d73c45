#ifndef MW_FONTMANAGER_H
#define MW_FONTMANAGER_H

#include <cstdint>
#include <map>

#include "engine/text/FontData.h"

namespace mw {

class Font;

// The engine's font cache: each name-and-size pair is loaded once and shared; the font is
// deleted when its last user releases it. Records are found by name key (GetFont) and by
// the font's address (ReleaseFont); the two indexes are separate maps, since an address
// does not fit the 32-bit key.
class FontManager {
public:
    static FontManager* sm_pInstance;
    static void Create();
    static void Destroy();

    virtual ~FontManager();

    void Initialize() {}

    // The cached font of that name and size, loaded on first use; one more reference.
    Font* GetFont(const char* name, std::uint32_t size);
    // One reference less; the last one unloads and deletes the font. A font the manager
    // does not hold (or null) is ignored.
    void ReleaseFont(Font* font);

    // The record of a cached font, or null.
    const FontData* FindFontData(const Font* font) const;
    std::uint32_t GetFontCount() const { return static_cast<std::uint32_t>(m_byKey.size()); }

    // Hash of "<name>_<size>" formatted into 31 bytes (so at most 30 characters count).
    static std::uint32_t GetNameKey(const char* name, std::uint32_t size);

private:
    FontManager() {}
    FontManager(const FontManager&) = delete;
    FontManager& operator=(const FontManager&) = delete;

    std::map<std::uint32_t, FontData> m_byKey;
    std::map<const Font*, std::uint32_t> m_byFont;
};

} // namespace mw

#endif
