#include "game/scenes/GameSceneData.h"

namespace game {

namespace {

const char* const kNoMusic = "NONE";
const char* const kCurriculum = "MUS_Pokol_Curriculum";
const char* const kBonus = "MUS_Pokol_Bonus";
const char* const kMenu = "MUS_Pokol_Menu";

} // namespace

const SceneData GameSceneData::GameData[kGameDataCount] = {
    {12, kNoMusic, 0, "", 0},    {13, kCurriculum, 0, "AA", 0},  {14, kCurriculum, 0, "AA", 0},
    {15, kCurriculum, 0, "AA", 0}, {16, kCurriculum, 0, "FIB", 0}, {17, kCurriculum, 0, "YNQ", 0},
    {18, kCurriculum, 0, "SEQ", 0}, {19, kCurriculum, 0, "SORT", 0}, {20, kCurriculum, 0, "MTCH", 0},
    {21, kBonus, 0, "GG", 0},    {22, kBonus, 0, "HH", 0},       {23, kBonus, 0, "II", 0},
    {24, kBonus, 0, "II", 0},    {25, kNoMusic, 0, "II", 0},     {26, kNoMusic, 0, "", 0},
    {27, kNoMusic, 0, "", 0},    {28, kNoMusic, 0, "", 0},       {29, kMenu, 0, "", 0},
    {30, kMenu, 0, "", 0},       {31, kMenu, 0, "", 0},          {33, kMenu, 0, "", 0},
    {34, kMenu, 0, "", 0},       {35, kMenu, 0, "", 0},
};

// Next scene for exit reasons 0 to 6; 0 is no entry (back to the scene that led here).
const mwfw::SceneData GameSceneData::StoryMode[kStoryModeCount] = {
    {9, "Tamo Jr.", {11, 11, 11, 0, 0, 11, 0}, 0},
    {10, "Legal", {11, 11, 11, 0, 0, 11, 0}, 0},
    {11, "Title", {12, 12, 12, 0, 0, 12, 0}, 0},
    {12, "GameIntro", {29, 29, 29, 0, 0, 29, 0}, 0},
    {13, "SearchAndFind", {29, 29, 16, 0, 0, 29, 0}, 0},
    {14, "SearchAndFind", {29, 29, 16, 0, 0, 29, 0}, 0},
    {15, "SearchAndFind", {29, 29, 16, 0, 0, 29, 0}, 0},
    {16, "FillInTheBlanks", {29, 29, 26, 0, 0, 29, 0}, 0},
    {17, "YesAndNo", {29, 29, 26, 0, 0, 29, 0}, 0},
    {18, "Sequencing", {29, 29, 26, 0, 0, 29, 0}, 0},
    {19, "Sorting", {29, 29, 26, 0, 0, 29, 0}, 0},
    {20, "Matching", {29, 29, 26, 0, 0, 29, 0}, 0},
    {21, "WheresTheBall", {29, 29, 32, 0, 0, 29, 0}, 0},
    {22, "FastBlastFireworks", {29, 29, 32, 0, 0, 29, 0}, 0},
    {23, "FossilFind", {29, 29, 32, 0, 0, 29, 0}, 0},
    {24, "GrowNMatch", {29, 29, 26, 0, 0, 29, 0}, 0},
    {25, "OutsideSchool", {29, 29, 26, 0, 0, 29, 0}, 0},
    {26, "SideScroller", {29, 29, 29, 0, 0, 29, 29}, 0},
    {27, "Outro", {29, 29, 28, 0, 0, 29, 0}, 0},
    {28, "Tally", {29, 29, 35, 0, 0, 29, 0}, 0},
    {29, "MainMenu", {1, 29, 29, 0, 0, 0, 0}, 0},
    {30, "MiniGames", {29, 29, 29, 0, 0, 29, 0}, 0},
    {31, "BadgeMenu", {29, 29, 29, 0, 0, 29, 0}, 0},
    {33, "MicromodMenu", {29, 29, 29, 0, 0, 29, 0}, 0},
    {32, "PlayAgain", {30, 30, 30, 0, 0, 30, 0}, 0},
    {34, "LevelSelect", {29, 29, 29, 0, 0, 29, 0}, 0},
    {35, "ThemeSelect", {29, 35, 29, 0, 0, 29, 0}, 0},
};

const mwfw::SceneData GameSceneData::ActivityMode[kActivityModeCount] = {
    {13, "SearchAndFind", {29, 29, 30, 0, 0, 29, 0}, 0},
    {14, "SearchAndFind", {29, 29, 30, 0, 0, 29, 0}, 0},
    {15, "SearchAndFind", {29, 29, 30, 0, 0, 29, 0}, 0},
    {16, "FillInTheBlanks", {29, 29, 30, 0, 0, 29, 0}, 0},
    {17, "YesAndNo", {29, 29, 30, 0, 0, 29, 0}, 0},
    {18, "Sequencing", {29, 29, 30, 0, 0, 29, 0}, 0},
    {19, "Sorting", {29, 29, 30, 0, 0, 29, 0}, 0},
    {20, "Matching", {29, 29, 30, 0, 0, 29, 0}, 0},
    {21, "WheresTheBall", {30, 30, 32, 0, 0, 30, 0}, 0},
    {22, "FastBlastFireworks", {30, 30, 32, 0, 0, 30, 0}, 0},
    {23, "FossilFind", {30, 30, 32, 0, 0, 30, 0}, 0},
    {25, "OutsideSchool", {29, 29, 26, 0, 0, 29, 0}, 0},
};

// The park (2 to 18), the city (20 to 35) and the dinosaur dig (37 to 53). Steps 15 and
// 16, and 50 and 51, are the bonus mini game and the world after it; they are only
// entered through the world's bonus exit.
const GameSceneData::StoryStep GameSceneData::StorySteps[kStorySteps] = {
    {0, 0},  {0, 0},  {13, 0}, {25, 0}, {17, 0}, {25, 0}, {26, 1}, {17, 0}, {26, 2}, {19, 0}, // 0-9
    {26, 3}, {16, 0}, {26, 4}, {20, 0}, {26, 5}, {21, 0}, {26, 5}, {27, 0}, {28, 0}, {0, 0},  // 10-19
    {14, 0}, {25, 0}, {17, 0}, {25, 0}, {26, 1}, {16, 0}, {26, 2}, {20, 0}, {26, 3}, {16, 0}, // 20-29
    {26, 4}, {18, 0}, {26, 5}, {22, 0}, {27, 0}, {28, 0}, {0, 0},  {15, 0}, {25, 0}, {17, 0}, // 30-39
    {25, 0}, {26, 1}, {17, 0}, {26, 2}, {19, 0}, {26, 3}, {17, 0}, {26, 4}, {20, 0}, {26, 5}, // 40-49
    {23, 0}, {26, 5}, {27, 0}, {28, 0},                                                       // 50-53
};

std::uint32_t GameSceneData::StepScene(std::uint32_t step) {
    return step < kStorySteps ? StorySteps[step].scene : 0;
}

std::uint32_t GameSceneData::WorldSection(std::uint32_t step) {
    return step < kStorySteps ? StorySteps[step].worldSection : 0;
}

int FindSceneDataIndex(const mwfw::SceneData* rows, std::uint32_t count, std::uint32_t id) {
    if (!rows) return -1;
    for (std::uint32_t i = 0; i < count; ++i)
        if (rows[i].id == id) return static_cast<int>(i);
    return -1;
}

} // namespace game
