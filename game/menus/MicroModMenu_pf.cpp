/*
 * Compares the device's locale with the one string "en-gb".
 */
#include "game/menus/MicroModMenu_pf.h"

#include "platform/title/CSystem.h"

namespace game {

bool MicroModMenu_pf::IsBritishLocale() { return Wyx::CSystem().GetLocale() == "en-gb"; }

} // namespace game
