#ifndef MW_BUTTONS_H
#define MW_BUTTONS_H

#include <cstdint>

namespace mw {

// The engine's button bits, as the controllers report them.
const std::uint32_t BUTTON_DPAD_UP = 0x1;
const std::uint32_t BUTTON_DPAD_DOWN = 0x2;
const std::uint32_t BUTTON_DPAD_RIGHT = 0x4;
const std::uint32_t BUTTON_DPAD_LEFT = 0x8;
const std::uint32_t BUTTON_A = 0x10;
const std::uint32_t BUTTON_B = 0x20;
const std::uint32_t BUTTON_LEFT_SHOULDER = 0x40;
const std::uint32_t BUTTON_RIGHT_SHOULDER = 0x80;
const std::uint32_t BUTTON_HOME = 0x100;
const std::uint32_t BUTTON_HINT = 0x200;
const std::uint32_t BUTTON_PAUSE = 0x400;
// Every bit, for a caller that reads all the buttons at once.
const std::uint32_t BUTTON_ALL = 0xFFFFFFFFu;

} // namespace mw

#endif
