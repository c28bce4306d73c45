/*
 * Sets up the shared question manager for this game's scene, reduces a hint to its click sound and
 * turns the end of a round into the leaving state.
 */
#include "game/activities/minigames/fossils/A5cQuestionManager.h"

#include "game/activities/GameActivityScene.h"
#include "game/scenes/SceneIds.h"
#include "game/sound/SoundCategory.h"

namespace game {

A5cQuestionManager::A5cQuestionManager() : StandardQuestionManager(SceneId::eFossilPairs, false) {}

A5cQuestionManager::~A5cQuestionManager() {}

void A5cQuestionManager::PlayHint() { GameActivityScene::PlaySoundNow(kHintSound, SoundCategory::eEffect); }

void A5cQuestionManager::RoundComplete() { SeqState(eLeaving); }

} // namespace game
