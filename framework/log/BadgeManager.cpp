/*
 * Tracks which rows of a badge table are awarded and forwards awards to the platform base class.
 * SetBadges has to come first, since CheckIndex refuses every award while there is no table. An
 * award goes to the platform before MarkAwarded updates the row's flag and the count together.
 */
#include "framework/log/BadgeManager.h"

#include "engine/core/AutomationPrintf.h"
#include "engine/core/Settings.h"

namespace mwfw {

BadgeManager* BadgeManager::sm_pInstance = nullptr;

void BadgeManager::Create() {
    if (sm_pInstance == nullptr) sm_pInstance = new BadgeManager();
}

void BadgeManager::Destroy() {
    delete sm_pInstance;
    sm_pInstance = nullptr;
}

BadgeManager::BadgeManager() : m_pBadges(nullptr), m_NumBadges(0), m_NumAwarded(0) {}

BadgeManager::~BadgeManager() {}

bool BadgeManager::AwardAll() {
    return mw::Settings::s_pSettings != nullptr && mw::Settings::s_pSettings->GetBoolValue("Award All Badges");
}

void BadgeManager::SetBadges(Badge* badges, std::uint32_t count) {
    if (badges == nullptr) {
        mw::AutomationPrintf("BadgeManager::SetBadges: No badge table, %u rows refused\n", count);
        return;
    }
    m_pBadges = badges;
    m_NumBadges = count;
    const bool all = AwardAll();
    for (std::uint32_t i = 0; i < count; ++i) {
        // Rows flagged 1, 0, 1 add 2 to the count, or 3 with the setting on.
        if (all || badges[i].m_bAwarded) ++m_NumAwarded;
    }
}

bool BadgeManager::CheckIndex(const char* operation, std::uint32_t index) const {
    if (m_pBadges == nullptr) {
        mw::AutomationPrintf("BadgeManager::%s: No badge table, badge %u refused\n", operation, index);
        return false;
    }
    if (index >= m_NumBadges) {
        mw::AutomationPrintf("BadgeManager::%s: Badge %u outside the table of %u, refused\n", operation, index,
                             m_NumBadges);
        return false;
    }
    return true;
}

void BadgeManager::MarkAwarded(std::uint32_t index) {
    // A flagged row is already in the count, and with the setting on SetBadges counts every row,
    // so counting here would count twice.
    if (AwardAll() || m_pBadges[index].m_bAwarded) return;
    m_pBadges[index].m_bAwarded = 1;
    ++m_NumAwarded;
}

bool BadgeManager::AwardBadge(std::uint32_t index) {
    if (!CheckIndex("AwardBadge", index)) return false;
    // The overload with two arguments is the base class's, so this does not call itself.
    AwardBadge(index, m_pBadges[index].m_PlatformId);
    MarkAwarded(index);
    return true;
}

void BadgeManager::AwardAchievement(std::uint32_t index) {
    if (!CheckIndex("AwardAchievement", index)) return;
    // The qualified name is needed: an unqualified call would come back here and take the platform
    // id for a row index.
    BadgeManager_pf::AwardAchievement(m_pBadges[index].m_PlatformId);
    MarkAwarded(index);
}

bool BadgeManager::IsAwarded(std::uint32_t index) const {
    if (m_pBadges == nullptr || index >= m_NumBadges) return false;
    return AwardAll() || m_pBadges[index].m_bAwarded != 0;
}

} // namespace mwfw
