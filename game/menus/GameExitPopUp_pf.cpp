/*
 * Forwards the title's exit to the platform's application manager through its single instance.
 */
#include "game/menus/GameExitPopUp_pf.h"

#include "platform/app/CAppManager.h"

namespace game {

void GameExitPopUp_pf::PopApp() { CAppManager::Instance()->PopApp(); }

} // namespace game
