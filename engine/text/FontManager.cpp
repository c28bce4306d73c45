/*
 * Shares fonts by counting their users. GetFont looks a record up by its hashed key and creates it
 * when absent; ReleaseFont and FindFontData start from the address, which m_byFont turns back into
 * the key for m_byKey. An entry is added to and erased from both maps together, and each GetFont
 * needs one matching ReleaseFont.
 */
#include "engine/text/FontManager.h"

#include <cstdio>

#include "engine/core/HashString.h"
#include "engine/text/Font.h"

namespace mw {

FontManager* FontManager::sm_pInstance = nullptr;

void FontManager::Create() {
    if (sm_pInstance) return;
    sm_pInstance = new FontManager();
    sm_pInstance->Initialize();
}

void FontManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

// Pointers handed out by GetFont are invalid after this, even if never released.
FontManager::~FontManager() {
    // Every font goes, whatever its count.
    for (std::map<std::uint32_t, FontData>::iterator it = m_byKey.begin(); it != m_byKey.end(); ++it) {
        it->second.font->UnLoad();
        delete it->second.font;
    }
    m_byKey.clear();
    m_byFont.clear();
}

std::uint32_t FontManager::GetNameKey(const char* name, std::uint32_t size) {
    char text[31];
    std::snprintf(text, sizeof text, "%s_%u", name ? name : "", size);
    return HashString(text);
}

Font* FontManager::GetFont(const char* name, std::uint32_t size) {
    if (!name) name = "";
    const std::uint32_t key = GetNameKey(name, size);
    std::map<std::uint32_t, FontData>::iterator it = m_byKey.find(key);
    if (it == m_byKey.end()) {
        FontData record;
        std::snprintf(record.name, sizeof record.name, "%s", name);
        record.size = size;
        // The result of loading is not checked: a font whose files failed is cached empty and not
        // tried again while it has users.
        record.font = new Font(name, size);
        // Starts at 0 because the increment below counts the first user as well.
        record.referenceCount = 0;
        record.key = key;
        it = m_byKey.emplace(key, record).first;
        m_byFont[record.font] = key;
    }
    ++it->second.referenceCount;
    return it->second.font;
}

void FontManager::ReleaseFont(Font* font) {
    std::map<const Font*, std::uint32_t>::iterator byFont = m_byFont.find(font);
    if (byFont == m_byFont.end()) return;
    std::map<std::uint32_t, FontData>::iterator it = m_byKey.find(byFont->second);
    if (it == m_byKey.end() || it->second.font != font) return;
    // With two users the count drops to 1 and the font stays; the next release reaches 0 and
    // deletes it.
    if (--it->second.referenceCount > 0) return;
    font->UnLoad();
    delete font;
    m_byFont.erase(byFont);
    m_byKey.erase(it);
}

const FontData* FontManager::FindFontData(const Font* font) const {
    std::map<const Font*, std::uint32_t>::const_iterator byFont = m_byFont.find(font);
    if (byFont == m_byFont.end()) return nullptr;
    std::map<std::uint32_t, FontData>::const_iterator it = m_byKey.find(byFont->second);
    return it == m_byKey.end() ? nullptr : &it->second;
}

} // namespace mw
