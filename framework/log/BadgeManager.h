#ifndef MWFW_BADGEMANAGER_H
#define MWFW_BADGEMANAGER_H

#include <cstdint>

#include "framework/log/BadgeManager_pf.h"

namespace mwfw {

// The title's badge table: counts the badges the child holds and gives new ones to the
// current player's profile. The table belongs to the caller and must outlive the
// manager's use of it. With the debug setting "Award All Badges" on, every row counts as
// awarded and no flag changes. Host thread only.
class BadgeManager : public BadgeManager_pf {
public:
    // One row of the table.
    struct Badge {
        std::uint32_t m_BadgeNumber; // the title's own number; not read here
        std::uint32_t m_PlatformId;  // the id the device's player profile knows
        std::uint8_t m_bAwarded;
    };

    static BadgeManager* sm_pInstance;

    // Makes the singleton unless there is one.
    static void Create();
    // Deletes the singleton (if any) and clears sm_pInstance.
    static void Destroy();

    BadgeManager();
    ~BadgeManager() override;

    // Keeps the table and adds the rows that count as awarded to the awarded count (which
    // is not reset first: the title calls this once). A null table is refused.
    void SetBadges(Badge* badges, std::uint32_t count);

    // Gives the row's platform badge id to the current player (every time), then marks
    // and counts the row when it is new. An index outside the table, or no table, is
    // refused with a debug line (false).
    using BadgeManager_pf::AwardBadge;
    bool AwardBadge(std::uint32_t index);
    // As AwardBadge, but the row's platform id goes to the activity log as an achievement.
    // Refusals as AwardBadge.
    void AwardAchievement(std::uint32_t index) override;

    Badge* GetBadges() const { return m_pBadges; }
    std::uint32_t GetBadgeCount() const { return m_NumBadges; }
    std::uint32_t GetAwardedCount() const { return m_NumAwarded; }
    // Whether the row counts as awarded ("Award All Badges" makes every row count);
    // false outside the table.
    bool IsAwarded(std::uint32_t index) const;

private:
    static bool AwardAll();
    bool CheckIndex(const char* operation, std::uint32_t index) const;
    void MarkAwarded(std::uint32_t index);

    Badge* m_pBadges;
    std::uint32_t m_NumBadges;
    std::uint32_t m_NumAwarded;
};

} // namespace mwfw

#endif
