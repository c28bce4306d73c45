/*
 * Keeps one shared map from style id to a borrowed style. Create must run before the instance is
 * used, and Destroy resets the pointer to null so that Create can run again.
 */
#include "framework/level/StyleManager.h"

#include "engine/agent/AgentStyle.h"

namespace mwfw {

StyleManager* StyleManager::sm_pInstance = nullptr;

StyleManager::StyleManager() {}

StyleManager::~StyleManager() {}

void StyleManager::Create() {
    // A repeated call keeps the existing instance and its loaded styles.
    if (!sm_pInstance) sm_pInstance = new StyleManager();
}

void StyleManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

void StyleManager::Load(const mw::AgentStyle* styles, std::uint32_t count) {
    if (!styles) return;
    // Stores addresses of array elements, so the array must stay in place.
    for (std::uint32_t i = 0; i < count; ++i) m_Styles[styles[i].styleId] = &styles[i];
}

const mw::AgentStyle* StyleManager::GetStyle(std::uint32_t styleId) const {
    if (styleId == 0) return nullptr;
    auto it = m_Styles.find(styleId);
    return it == m_Styles.end() ? nullptr : it->second;
}

} // namespace mwfw
