/*
 * Hands the clip and sound track to the framework's video scene, which does the playing; only
 * skipping is extended.
 */
#include "game/scenes/GameVideoNis.h"

#include "engine/anim/TileAnimation.h"

namespace game {

GameVideoNis::GameVideoNis() : mwfw::VideoNisScene(kVideo, kSoundTrack) { SetSkippable(true); }

GameVideoNis::~GameVideoNis() {}

void GameVideoNis::Play() {}

void GameVideoNis::Skip() {
    if (m_pPlaceholder) m_pPlaceholder->SetVisible(false);
    mwfw::VideoNisScene::Skip();
}

} // namespace game
