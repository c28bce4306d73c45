#ifndef GAME_SCENEIDS_H
#define GAME_SCENEIDS_H

#include <cstdint>

namespace game {

// The game's scenes by id: the keys of the scene tables and of the scene factory. The
// framework's own scenes (1 main, 2 panic, 3 settings) are mwfw::SceneManager's; 4 to 8
// are kept for test scenes and never made.
struct SceneId {
    enum eSceneId : std::uint32_t {
        // Start-up: the logo, the legal notice, the title card and the intro video.
        eTamoLogo = 9,
        eLegal = 10,
        eTitleCard = 11,
        eIntroVideo = 12,
        // The learning activities; 13 is also the first slot of the save's activity
        // results.
        eParkSearch = 13,
        eCityMapSearch = 14,
        eDigSearch = 15,
        eFillInTheBlank = 16,
        eYesOrNo = 17,
        ePutInOrder = 18,
        eSortIntoBins = 19,
        eMatchOneOfThree = 20,
        // The mini games, also played from the activity picker.
        eShellGame = 21,
        eFireworks = 22,
        eFossilPairs = 23,
        // Has rows but no scene: nothing leads to it.
        eGrowNMatch = 24,
        // The trip: its opening story scene, the side-scrolling world, its closing story
        // scene and the tally.
        eTripStart = 25,
        eWorld = 26,
        eTripEnd = 27,
        eTally = 28,
        // The menus, each hosted in a simple scene.
        eMainMenu = 29,
        eActivityPicker = 30,
        eBadgeBook = 31,
        ePlayAgain = 32,
        eExtras = 33,
        eLevelSelect = 34,
        eThemeSelect = 35
    };

    static constexpr std::uint32_t kFirstGameScene = eTamoLogo;
    // Ids 0 to 35: the size of per-scene tables (and of the save's scene arrays).
    static constexpr std::uint32_t kCount = 36;

    static constexpr bool IsStartUp(std::uint32_t id) { return id >= eTamoLogo && id <= eIntroVideo; }
    static constexpr bool IsMiniGame(std::uint32_t id) { return id >= eShellGame && id <= eFossilPairs; }
};

} // namespace game

#endif
