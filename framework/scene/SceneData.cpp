/*
 * Holds the framework's scene rows; the third next entry is eCompleted, which leads Main and Panic
 * to Main, while a 0 leaves the choice to SceneManager::GetNextScene.
 */
#include "framework/scene/SceneData.h"

#include "framework/scene/SceneManager.h"

namespace mwfw {

const SceneData FrameworkSceneData::Table[FrameworkSceneData::kCount] = {
    {SceneManager::kMainSceneId, "Main", {0, 0, SceneManager::kMainSceneId, 0, 0, 0, 0}, 0},
    {SceneManager::kSettingsSceneId, "Settings", {0, 0, 0, 0, 0, 0, 0}, 0},
    {SceneManager::kPanicSceneId, "Panic", {0, 0, SceneManager::kMainSceneId, 0, 0, 0, 0}, 0},
};

} // namespace mwfw
