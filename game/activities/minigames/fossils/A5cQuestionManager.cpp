#include "game/activities/minigames/fossils/A5cQuestionManager.h"

#include "game/activities/GameActivityScene.h"
#include "game/sound/SoundCategory.h"

namespace game {

A5cQuestionManager::A5cQuestionManager() : StandardQuestionManager(kActivityId, false) {}

A5cQuestionManager::~A5cQuestionManager() {}

void A5cQuestionManager::PlayHint() { GameActivityScene::PlaySoundNow(kHintSound, SoundCategory::eEffect); }

void A5cQuestionManager::RoundComplete() { SeqState(eLeaving); }

} // namespace game
