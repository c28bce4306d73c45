#ifndef GAME_GAMESCENEDATA_H
#define GAME_GAMESCENEDATA_H

#include <cstdint>

#include "framework/scene/SceneData.h"
#include "game/save/GameFlowStep.h"
#include "game/save/Theme.h"
#include "game/scenes/SceneData.h"

namespace game {

// The game's static scene tables. The scene table of story mode is the one entered at
// start; activity mode points the rows of the activities, mini games and the opening
// story scene at ActivityMode instead, whose completed exits lead back to the activity
// picker (30) or the play-again menu (32).
struct GameSceneData {
    static constexpr std::uint32_t kGameDataCount = 23;
    static constexpr std::uint32_t kStoryModeCount = 27;
    static constexpr std::uint32_t kActivityModeCount = 12;
    static constexpr std::uint32_t kThemes = Theme::kCount;

    // Music and activity-log code per scene id; 9, 10, 11 and 32 have none.
    static const SceneData GameData[kGameDataCount];
    static const mwfw::SceneData StoryMode[kStoryModeCount];
    static const mwfw::SceneData ActivityMode[kActivityModeCount];

    // What plays one story step (GameFlowStep): a scene id (0 for the steps that belong
    // to no scene) and, for the world, the section it shows (1 to 5).
    struct StoryStep {
        std::uint32_t scene;
        std::uint32_t worldSection;
    };
    static const StoryStep StorySteps[GameFlowStep::kCount];

    // The scene that plays a step; 0 for a step of no scene or beyond the story.
    static std::uint32_t StepScene(std::uint32_t step);
    // The world's section at a step; 0 when the step is not a world step.
    static std::uint32_t WorldSection(std::uint32_t step);
};

// The index of the first of count rows whose id is id; -1 when none (also for no rows).
int FindSceneDataIndex(const mwfw::SceneData* rows, std::uint32_t count, std::uint32_t id);

} // namespace game

#endif
