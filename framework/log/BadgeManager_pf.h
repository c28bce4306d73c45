#ifndef MWFW_BADGEMANAGER_PF_H
#define MWFW_BADGEMANAGER_PF_H

#include <cstdint>

#include "engine/core/NoCopy.h"

namespace mwfw {

// Device half of the badge manager: gives badges to the current player's profile and
// writes achievements to the device's activity log.
class BadgeManager_pf : public mw::NoCopy {
public:
    // Records the platform badge id on the current player's profile (the index is not
    // used). With no player, or a profile that cannot take it, nothing is kept; the
    // device's answer is not passed on.
    virtual void AwardBadge(std::uint32_t index, std::uint32_t platformId);
    // The debug line "Awarding Achievement: <id>" and an achievement record (the id's low
    // 16 bits) in the activity log.
    virtual void AwardAchievement(std::uint32_t id);
    // 99 for every index.
    virtual std::uint32_t GetBadgeAchievementId(std::uint32_t index);
    virtual ~BadgeManager_pf();

protected:
    BadgeManager_pf();
};

} // namespace mwfw

#endif
