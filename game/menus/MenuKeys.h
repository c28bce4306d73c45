#ifndef GAME_MENUKEYS_H
#define GAME_MENUKEYS_H

#include <cstdint>

#include "engine/input/Buttons.h"
#include "framework/ui/Menu.h"
#include "game/scenes/DeviceSounds.h"

namespace game {

// Home and B leave a menu the way its back button does, each with its own device sound
// in the category given. True when either was pressed (back has then been called).
template <class Back>
bool HomeOrBGoesBack(std::uint32_t pressed, std::uint32_t category, Back back) {
    const char* sound = (pressed & mw::BUTTON_HOME) ? sounds::kHome : (pressed & mw::BUTTON_B) ? sounds::kBack : nullptr;
    if (!sound) return false;
    mwfw::Menu::PlayNow(sound, category);
    back();
    return true;
}

} // namespace game

#endif
