#include "game/activities/minigames/shells/A5aQuestionManager.h"

#include "game/activities/GameActivityScene.h"

namespace game {

A5aQuestionManager::A5aQuestionManager() : StandardQuestionManager(kActivityId, false) {}

A5aQuestionManager::~A5aQuestionManager() {}

void A5aQuestionManager::PlayHint() { GameActivityScene::PlaySoundNow(kHintSound, kHintCategory); }

} // namespace game
