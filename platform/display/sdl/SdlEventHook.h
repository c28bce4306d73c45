#ifndef PLATFORM_SDLEVENTHOOK_H
#define PLATFORM_SDLEVENTHOOK_H

union SDL_Event;

// Where the window backend's event pump hands the keyboard and mouse: the input
// service's window backend installs its handler here when it starts.
namespace platform {
namespace display {

typedef void (*SdlInputHook)(const SDL_Event& event);

// Installs hook (null removes it); returns the one it replaces.
SdlInputHook SetSdlInputHook(SdlInputHook hook);

} // namespace display
} // namespace platform

#endif
