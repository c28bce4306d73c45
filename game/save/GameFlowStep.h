#ifndef GAME_GAMEFLOWSTEP_H
#define GAME_GAMEFLOWSTEP_H

#include <cstdint>

#include "game/save/Theme.h"

namespace game {

// The story's steps 0 to 53: the game scene manager's m_GameFlowStep, which the scene
// manager's flow moves on and activities and the world read, and the step each theme
// and level resumes at (the save's ThemeLevelStep). Kept beside the save record, the
// lowest of the game's folders, so that the record's own check and the flow above it
// read the same names. Each step is played by one scene (GameSceneData::StorySteps);
// "world" steps show one section of the side-scrolling world.
struct GameFlowStep {
    enum eGameFlowStep : std::uint32_t {
        // No path under way; as a saved step: the path starts from its beginning.
        eNoStep = 0,
        // Steps of no scene.
        eSpareBeforePark = 1,
        // The park.
        eParkSearch = 2,
        eParkTripStart1 = 3,
        eParkYesOrNo1 = 4,
        eParkTripStart2 = 5,
        eParkWorld1 = 6,
        eParkYesOrNo2 = 7,
        eParkWorld2 = 8,
        eParkSort = 9,
        eParkWorld3 = 10,
        eParkFillIn = 11,
        eParkWorld4 = 12,
        eParkMatch = 13,
        eParkWorld5 = 14,
        // The bonus: entered only through the world's bonus exit at 14 or 16.
        eParkShellGame = 15,
        eParkWorld5AfterBonus = 16,
        eParkTripEnd = 17,
        eParkTally = 18,
        eSpareAfterPark = 19,
        // The city.
        eCityMapSearch = 20,
        eCityTripStart1 = 21,
        eCityYesOrNo = 22,
        eCityTripStart2 = 23,
        eCityWorld1 = 24,
        eCityFillIn1 = 25,
        eCityWorld2 = 26,
        eCityMatch = 27,
        eCityWorld3 = 28,
        eCityFillIn2 = 29,
        eCityWorld4 = 30,
        eCityPutInOrder = 31,
        eCityWorld5 = 32,
        eCityFireworks = 33,
        eCityTripEnd = 34,
        eCityTally = 35,
        eSpareAfterCity = 36,
        // The dinosaur dig.
        eDigSearch = 37,
        eDigTripStart1 = 38,
        eDigYesOrNo1 = 39,
        eDigTripStart2 = 40,
        eDigWorld1 = 41,
        eDigYesOrNo2 = 42,
        eDigWorld2 = 43,
        eDigSort = 44,
        eDigWorld3 = 45,
        eDigYesOrNo3 = 46,
        eDigWorld4 = 47,
        eDigMatch = 48,
        eDigWorld5 = 49,
        // The bonus: entered only through the world's bonus exit at 49 or 51.
        eDigFossilPairs = 50,
        eDigWorld5AfterBonus = 51,
        eDigTripEnd = 52,
        eDigTally = 53
    };

    static constexpr std::uint32_t kCount = 54;
    static constexpr std::uint32_t kThemes = Theme::kCount;
    // Where each theme's path starts and the tally that ends it, by theme.
    static constexpr std::uint32_t kThemeFirstStep[kThemes] = {eParkSearch, eCityMapSearch, eDigSearch};
    static constexpr std::uint32_t kThemeLastStep[kThemes] = {eParkTally, eCityTally, eDigTally};
};

} // namespace game

#endif
