#ifndef PLATFORM_SDLEVENTHOOK_H
#define PLATFORM_SDLEVENTHOOK_H

union SDL_Event;

// What the window backend's display shares with its input: the event pump hands the
// keyboard and mouse to the handler the input service's window backend installs when it
// starts, and the window's scale turns mouse positions back into surface pixels.
namespace platform {
namespace display {

typedef void (*SdlInputHook)(const SDL_Event& event);

// Installs hook (null removes it); returns the one it replaces.
SdlInputHook SetSdlInputHook(SdlInputHook hook);

// The open window's scale (window pixels per surface pixel), 1 while none is open.
unsigned SdlWindowScale();
// The open window's id for the events pushed on its behalf, 0 while none is open.
unsigned SdlWindowId();

} // namespace display
} // namespace platform

#endif
