/*
 * Holds the constant tables that say what follows what: music and log code per scene, the exits of
 * both game modes, and the scene behind each story step. GameSceneManager loads StoryMode and
 * GameData when it is built, and swaps rows with ActivityMode when the mode changes. A story step
 * is an index into StorySteps, so the order of those rows is part of the meaning of a saved step.
 * The two lookups below answer 0 for a step outside the table, and the index search lets the
 * manager find the same scene in the other mode's table.
 */
#include "game/scenes/GameSceneData.h"

#include "framework/scene/SceneManager.h"
#include "game/scenes/SceneIds.h"

namespace game {

namespace {

typedef SceneId Id;

// GameSceneManager compares this text with its own "NONE" in PlayScene, so the two strings must
// stay equal. Otherwise the word would be passed on as the name of a piece of music.
const char* const kNoMusic = "NONE";
// Names given to PlayBackgroundMusic. Scenes that share one keep the same piece running as the
// child moves between them, for example from the main menu to the badge book.
const char* const kCurriculum = "MUS_Pokol_Curriculum";
const char* const kBonus = "MUS_Pokol_Bonus";
const char* const kMenu = "MUS_Pokol_Menu";

} // namespace

// Both number columns are 0 in each row, so restart is off throughout. A kNoMusic row therefore
// leaves the music alone: after an activity the curriculum music plays on into eWorld. A scene
// with no row here behaves differently, as PlayScene stops the music for it. The array has a fixed
// size: a row taken out without lowering kGameDataCount would leave an empty one with null
// strings, which the manager would file under id 0.
const SceneData GameSceneData::GameData[kGameDataCount] = {
    {Id::eIntroVideo, kNoMusic, 0, "", 0},
    {Id::eParkSearch, kCurriculum, 0, "AA", 0},
    {Id::eCityMapSearch, kCurriculum, 0, "AA", 0},
    {Id::eDigSearch, kCurriculum, 0, "AA", 0},
    {Id::eFillInTheBlank, kCurriculum, 0, "FIB", 0},
    {Id::eYesOrNo, kCurriculum, 0, "YNQ", 0},
    {Id::ePutInOrder, kCurriculum, 0, "SEQ", 0},
    {Id::eSortIntoBins, kCurriculum, 0, "SORT", 0},
    {Id::eMatchOneOfThree, kCurriculum, 0, "MTCH", 0},
    {Id::eShellGame, kBonus, 0, "GG", 0},
    {Id::eFireworks, kBonus, 0, "HH", 0},
    {Id::eFossilPairs, kBonus, 0, "II", 0},
    {Id::eGrowNMatch, kBonus, 0, "II", 0},
    {Id::eTripStart, kNoMusic, 0, "II", 0},
    {Id::eWorld, kNoMusic, 0, "", 0},
    {Id::eTripEnd, kNoMusic, 0, "", 0},
    {Id::eTally, kNoMusic, 0, "", 0},
    {Id::eMainMenu, kMenu, 0, "", 0},
    {Id::eActivityPicker, kMenu, 0, "", 0},
    {Id::eBadgeBook, kMenu, 0, "", 0},
    {Id::eExtras, kMenu, 0, "", 0},
    {Id::eLevelSelect, kMenu, 0, "", 0},
    {Id::eThemeSelect, kMenu, 0, "", 0},
};

// Next scene for exit reasons 0 to 6 (exit confirmed, settings, completed, no correct
// answer, unused, back, bonus); 0 is no entry (back to the scene that led here).
const mwfw::SceneData GameSceneData::StoryMode[kStoryModeCount] = {
    {Id::eTamoLogo, "Tamo Jr.", {Id::eTitleCard, Id::eTitleCard, Id::eTitleCard, 0, 0, Id::eTitleCard, 0}, 0},
    {Id::eLegal, "Legal", {Id::eTitleCard, Id::eTitleCard, Id::eTitleCard, 0, 0, Id::eTitleCard, 0}, 0},
    {Id::eTitleCard, "Title", {Id::eIntroVideo, Id::eIntroVideo, Id::eIntroVideo, 0, 0, Id::eIntroVideo, 0}, 0},
    {Id::eIntroVideo, "GameIntro", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eParkSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eFillInTheBlank, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eCityMapSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eFillInTheBlank, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eDigSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eFillInTheBlank, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eFillInTheBlank, "FillInTheBlanks", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eYesOrNo, "YesAndNo", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::ePutInOrder, "Sequencing", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eSortIntoBins, "Sorting", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eMatchOneOfThree, "Matching", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eShellGame, "WheresTheBall", {Id::eMainMenu, Id::eMainMenu, Id::ePlayAgain, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eFireworks, "FastBlastFireworks", {Id::eMainMenu, Id::eMainMenu, Id::ePlayAgain, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eFossilPairs, "FossilFind", {Id::eMainMenu, Id::eMainMenu, Id::ePlayAgain, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eGrowNMatch, "GrowNMatch", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eTripStart, "OutsideSchool", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eWorld, "SideScroller", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, Id::eMainMenu}, 0},
    {Id::eTripEnd, "Outro", {Id::eMainMenu, Id::eMainMenu, Id::eTally, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eTally, "Tally", {Id::eMainMenu, Id::eMainMenu, Id::eThemeSelect, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eMainMenu, "MainMenu", {mwfw::SceneManager::kMainSceneId, Id::eMainMenu, Id::eMainMenu, 0, 0, 0, 0}, 0},
    {Id::eActivityPicker, "MiniGames", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eBadgeBook, "BadgeMenu", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eExtras, "MicromodMenu", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::ePlayAgain, "PlayAgain",
     {Id::eActivityPicker, Id::eActivityPicker, Id::eActivityPicker, 0, 0, Id::eActivityPicker, 0}, 0},
    {Id::eLevelSelect, "LevelSelect", {Id::eMainMenu, Id::eMainMenu, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eThemeSelect, "ThemeSelect", {Id::eMainMenu, Id::eThemeSelect, Id::eMainMenu, 0, 0, Id::eMainMenu, 0}, 0},
};

// Replaces the StoryMode rows of the same ids while activity mode is on. The third exit,
// completed, is the main difference: eParkSearch leads to eFillInTheBlank in the story but to
// eActivityPicker here. The three mini games also send their other filled exits to the picker
// instead of the main menu. eTripStart has the same exits in both tables. An id listed here needs
// a StoryMode row too, because SetGameMode walks that table to find what to swap; eGrowNMatch has
// no row here and so keeps its story exits.
const mwfw::SceneData GameSceneData::ActivityMode[kActivityModeCount] = {
    {Id::eParkSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eCityMapSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eDigSearch, "SearchAndFind", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eFillInTheBlank, "FillInTheBlanks",
     {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eYesOrNo, "YesAndNo", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::ePutInOrder, "Sequencing", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eSortIntoBins, "Sorting", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eMatchOneOfThree, "Matching", {Id::eMainMenu, Id::eMainMenu, Id::eActivityPicker, 0, 0, Id::eMainMenu, 0}, 0},
    {Id::eShellGame, "WheresTheBall",
     {Id::eActivityPicker, Id::eActivityPicker, Id::ePlayAgain, 0, 0, Id::eActivityPicker, 0}, 0},
    {Id::eFireworks, "FastBlastFireworks",
     {Id::eActivityPicker, Id::eActivityPicker, Id::ePlayAgain, 0, 0, Id::eActivityPicker, 0}, 0},
    {Id::eFossilPairs, "FossilFind",
     {Id::eActivityPicker, Id::eActivityPicker, Id::ePlayAgain, 0, 0, Id::eActivityPicker, 0}, 0},
    {Id::eTripStart, "OutsideSchool", {Id::eMainMenu, Id::eMainMenu, Id::eWorld, 0, 0, Id::eMainMenu, 0}, 0},
};

// The park (2 to 18), the city (20 to 35) and the dinosaur dig (37 to 53), one row per
// step. The bonus mini games and the world after them are only entered through the
// world's bonus exit.
const GameSceneData::StoryStep GameSceneData::StorySteps[GameFlowStep::kCount] = {
    {0, 0},                     // eNoStep
    {0, 0},                     // eSpareBeforePark
    {Id::eParkSearch, 0},       // eParkSearch
    {Id::eTripStart, 0},        // eParkTripStart1
    {Id::eYesOrNo, 0},          // eParkYesOrNo1
    {Id::eTripStart, 0},        // eParkTripStart2
    {Id::eWorld, 1},            // eParkWorld1
    {Id::eYesOrNo, 0},          // eParkYesOrNo2
    {Id::eWorld, 2},            // eParkWorld2
    {Id::eSortIntoBins, 0},     // eParkSort
    {Id::eWorld, 3},            // eParkWorld3
    {Id::eFillInTheBlank, 0},   // eParkFillIn
    {Id::eWorld, 4},            // eParkWorld4
    {Id::eMatchOneOfThree, 0},  // eParkMatch
    {Id::eWorld, 5},            // eParkWorld5
    {Id::eShellGame, 0},        // eParkShellGame
    {Id::eWorld, 5},            // eParkWorld5AfterBonus
    {Id::eTripEnd, 0},          // eParkTripEnd
    {Id::eTally, 0},            // eParkTally
    {0, 0},                     // eSpareAfterPark
    {Id::eCityMapSearch, 0},    // eCityMapSearch
    {Id::eTripStart, 0},        // eCityTripStart1
    {Id::eYesOrNo, 0},          // eCityYesOrNo
    {Id::eTripStart, 0},        // eCityTripStart2
    {Id::eWorld, 1},            // eCityWorld1
    {Id::eFillInTheBlank, 0},   // eCityFillIn1
    {Id::eWorld, 2},            // eCityWorld2
    {Id::eMatchOneOfThree, 0},  // eCityMatch
    {Id::eWorld, 3},            // eCityWorld3
    {Id::eFillInTheBlank, 0},   // eCityFillIn2
    {Id::eWorld, 4},            // eCityWorld4
    {Id::ePutInOrder, 0},       // eCityPutInOrder
    {Id::eWorld, 5},            // eCityWorld5
    {Id::eFireworks, 0},        // eCityFireworks
    {Id::eTripEnd, 0},          // eCityTripEnd
    {Id::eTally, 0},            // eCityTally
    {0, 0},                     // eSpareAfterCity
    {Id::eDigSearch, 0},        // eDigSearch
    {Id::eTripStart, 0},        // eDigTripStart1
    {Id::eYesOrNo, 0},          // eDigYesOrNo1
    {Id::eTripStart, 0},        // eDigTripStart2
    {Id::eWorld, 1},            // eDigWorld1
    {Id::eYesOrNo, 0},          // eDigYesOrNo2
    {Id::eWorld, 2},            // eDigWorld2
    {Id::eSortIntoBins, 0},     // eDigSort
    {Id::eWorld, 3},            // eDigWorld3
    {Id::eYesOrNo, 0},          // eDigYesOrNo3
    {Id::eWorld, 4},            // eDigWorld4
    {Id::eMatchOneOfThree, 0},  // eDigMatch
    {Id::eWorld, 5},            // eDigWorld5
    {Id::eFossilPairs, 0},      // eDigFossilPairs
    {Id::eWorld, 5},            // eDigWorld5AfterBonus
    {Id::eTripEnd, 0},          // eDigTripEnd
    {Id::eTally, 0},            // eDigTally
};

// Reads the scene column of StorySteps. Step 6 (eParkWorld1) gives eWorld and step 15
// (eParkShellGame) gives eShellGame, while the spare step 19 gives 0. Callers must test for 0
// before looking up a scene row; PlayCorrectScene and NextStoryStep turn it into the main menu.
std::uint32_t GameSceneData::StepScene(std::uint32_t step) {
    // The bound matters because a step can come from the "Skip to Game Flow" setting or the save
    // record, not just from the table's own range. Being unsigned, the step needs no lower check.
    return step < GameFlowStep::kCount ? StorySteps[step].scene : 0;
}

// Reads the second column, which is filled in for eWorld rows alone. Steps 14 and 16 both give 5:
// the park's last section is shown again after the shell game, so a section number does not
// identify a step.
std::uint32_t GameSceneData::WorldSection(std::uint32_t step) {
    return step < GameFlowStep::kCount ? StorySteps[step].worldSection : 0;
}

// A plain search from the front, short enough for tables of 12 and 27 rows. SetGameMode uses it in
// both directions: eParkSearch is at index 4 in StoryMode and at index 0 in ActivityMode.
int FindSceneDataIndex(const mwfw::SceneData* rows, std::uint32_t count, std::uint32_t id) {
    // Without this, a null table with a count above 0 would be read in the loop.
    if (!rows) return -1;
    for (std::uint32_t i = 0; i < count; ++i)
        if (rows[i].id == id) return static_cast<int>(i);
    // The result is signed so that -1 can mean "not found"; 0 is a valid index, so callers must
    // test for >= 0.
    return -1;
}

} // namespace game
