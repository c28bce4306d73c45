#ifndef PLATFORM_SDLSCRIPTEDINPUT_H
#define PLATFORM_SDLSCRIPTEDINPUT_H

#include <cstdint>

// The window backend's side of PushWindowButtons and PushWindowTouch (InputService.h):
// scripted input pushed into SDL's event queue as the key and mouse events a person
// would make, read back at the next pump of the window's events.
namespace platform {
namespace input {

void SdlPushButtons(std::uint32_t bits);
void SdlPushTouch(std::uint16_t state, std::int16_t x, std::int16_t y);

} // namespace input
} // namespace platform

#endif
