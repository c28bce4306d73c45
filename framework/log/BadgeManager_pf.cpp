/*
 * Sends awards to the device: a badge goes to the profile of whichever player is current at the
 * call, an achievement becomes a record in the log file.
 */
#include "framework/log/BadgeManager_pf.h"

#include "engine/core/AutomationPrintf.h"
#include "platform/log/CAchievementEarned.h"
#include "platform/log/CLogFile.h"
#include "platform/profile/CPlayerProfile.h"
#include "platform/title/CSystem.h"

namespace mwfw {

BadgeManager_pf::BadgeManager_pf() {}

BadgeManager_pf::~BadgeManager_pf() {}

void BadgeManager_pf::AwardBadge(std::uint32_t, std::uint32_t platformId) {
    const Wyx::tPlayerID player = Wyx::CSystem().GetCurrentPlayerID();
    Wyx::CPlayerProfile(player).AddBadge(platformId);
}

void BadgeManager_pf::AwardAchievement(std::uint32_t id) {
    mw::AutomationPrintf("Awarding Achievement: %d\n", static_cast<int>(id));
    // An id of 0x10005 is logged as 5, while the debug line above still shows the full 65541.
    CLogFile::Instance()->Append(LogData::Corvel::CAchievementEarned(static_cast<std::uint16_t>(id & 0xFFFFu)));
}

std::uint32_t BadgeManager_pf::GetBadgeAchievementId(std::uint32_t) {
    return 99;
}

} // namespace mwfw
