#ifndef GAME_MENUKEYS_H
#define GAME_MENUKEYS_H

#include <cstdint>

#include "engine/input/Buttons.h"
#include "framework/ui/Menu.h"
#include "game/scenes/DeviceSounds.h"

namespace game {

// The keys that move a menu's selection: the d-pad and the shoulders.
constexpr std::uint32_t kMenuMoveKeys = mw::BUTTON_DPAD_UP | mw::BUTTON_DPAD_DOWN | mw::BUTTON_DPAD_LEFT |
                                        mw::BUTTON_DPAD_RIGHT | mw::BUTTON_LEFT_SHOULDER | mw::BUTTON_RIGHT_SHOULDER;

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
