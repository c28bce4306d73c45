/*
 * Keeps a rule's settings and decides whether it runs for a given point and sound type.
 */
#include "engine/sound/SoundRule.h"

#include "engine/sound/SoundCategoryData.h"
#include "engine/sound/SoundManager.h"

namespace mw {

SoundRule::SoundRule(std::uint32_t typeFilter, std::uint32_t category, std::uint32_t otherCategory,
                     std::uint32_t kind)
    : m_TypeFilter(typeFilter), m_Category(category), m_OtherCategory(otherCategory), m_Kind(kind) {}

SoundRule::~SoundRule() {}

// Both must fit: kind 2 with type filter 1 matches only type 1 at kind 2.
bool SoundRule::Matches(std::uint32_t kind, std::uint32_t soundType) const {
    return m_Kind == kind && (m_TypeFilter == kAll || m_TypeFilter == soundType);
}

SoundManager* SoundRule::ManagerOf(SoundCategoryData* category) {
    // A null category gets the installed manager too.
    if (category && category->GetManager()) return category->GetManager();
    return SoundManager::sm_pInstance;
}

} // namespace mw
