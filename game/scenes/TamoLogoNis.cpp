/*
 * Builds the logo's script in Play: the steps are queued there and SeqComplete goes last, after
 * the wait.
 */
#include "game/scenes/TamoLogoNis.h"

#include "engine/core/HashString.h"

namespace game {

TamoLogoNis::TamoLogoNis() : GameNisScene("TamoTitleLogo") {}

TamoLogoNis::~TamoLogoNis() {}

void TamoLogoNis::Play() {
    if (!m_Sequencer.IsEmpty()) m_Sequencer.Empty();
    SeqAnim(m_pAnim, mw::HashString("Idle"), false);
    SeqWait(1000);
    SeqComplete();
}

} // namespace game
