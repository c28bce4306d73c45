/*
 * Ties the shared question manager to the shell game's scene id and answers a hint with a sound
 * played directly, not queued.
 */
#include "game/activities/minigames/shells/A5aQuestionManager.h"

#include "game/activities/GameActivityScene.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

A5aQuestionManager::A5aQuestionManager() : StandardQuestionManager(SceneId::eShellGame, false) {}

A5aQuestionManager::~A5aQuestionManager() {}

void A5aQuestionManager::PlayHint() { GameActivityScene::PlaySoundNow(kHintSound, SoundCategory::eEffect); }

} // namespace game
