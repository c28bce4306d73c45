/*
 * Queues the logo's steps on the scene's sequencer, emptying it first so a repeated Play starts
 * afresh.
 */
#include "game/scenes/LegalNis.h"

#include "engine/core/HashString.h"

namespace game {

LegalNis::LegalNis() : GameNisScene("MorwentLogo") {}

LegalNis::~LegalNis() {}

void LegalNis::Play() {
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
    SeqAnim(m_pAnim, mw::HashString("Idle"), false);
    SeqWait(1000);
    SeqComplete();
}

} // namespace game
