#ifndef GAME_GAMEBADGE_H
#define GAME_GAMEBADGE_H

#include <cstdint>

namespace game {

// The title's 25 badges and ten achievements. A badge number is the row of the title's
// badge table, whose platform badge id is the number + 1; the meaning of each badge is
// the badge book's. Achievements go to the activity log under their codes; 6 to 9 are
// earned once per save record, the others every time.
struct GameBadge {
    enum eGameBadge {
        eFirstBadge = 0,
        // Given by itself once the other 24 are held.
        eAllBadges = 24,
        eNumBadges = 25
    };

    enum eGameAchievement {
        eHintPlayed = 0,
        eParkPathStarted = 1,
        eCityPathStarted = 2,
        eDigPathStarted = 3,
        eExtrasVisited = 4,
        eTripTallied = 5,
        eSortingDone = 6,
        eMatching1 = 7,
        eMatching2 = 8,
        eThemeSelected = 9,
        eNumAchievements = 10
    };

    // The activity-log code of each achievement.
    static constexpr std::uint32_t kAchievementCode[eNumAchievements] = {27, 28, 29, 30, 31, 32, 33, 34, 35, 26};

    static constexpr bool IsOnceOnly(eGameAchievement achievement) {
        return achievement >= eSortingDone && achievement < eNumAchievements;
    }
};

} // namespace game

#endif
