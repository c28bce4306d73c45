/*
 * Play only queues steps on the scene's sequencer, which runs them later in the order queued.
 */
#include "game/scenes/GameTitleCardNis.h"

#include "engine/core/HashString.h"
#include "game/sound/SoundCategory.h"

namespace game {

GameTitleCardNis::GameTitleCardNis() : GameNisScene("GameTitleCard") {}

GameTitleCardNis::~GameTitleCardNis() {}

void GameTitleCardNis::Play() {
    // Emptied first so a repeated Play leaves no old steps queued.
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
    SeqAnim(m_pAnim, mw::HashString("Idle"), false);
    SeqStreamingSound(kTitleVoice, false, SoundCategory::eEffect);
    SeqWait(1000);
    SeqComplete();
}

} // namespace game
