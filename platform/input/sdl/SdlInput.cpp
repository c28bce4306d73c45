// Window input: the keyboard as the device's buttons and the left mouse button as the
// stylus, handed over by the display's event pump. Mouse positions are window pixels:
// divided by the window's scale they are the surface pixels the title drew.
#include <SDL.h>

#include "platform/display/Display.h"
#include "platform/display/sdl/SdlEventHook.h"
#include "platform/input/InputDriver.h"
#include "platform/input/InputService.h"
#include "platform/input/sdl/SdlScriptedInput.h"

namespace platform {
namespace input {

namespace {

struct KeyBinding {
    SDL_Scancode key;
    std::uint32_t bit;
};

// Physical keys, so the map holds on every keyboard layout.
const KeyBinding kKeyMap[] = {
    {SDL_SCANCODE_UP, 0x1},         {SDL_SCANCODE_DOWN, 0x2},      {SDL_SCANCODE_RIGHT, 0x4},
    {SDL_SCANCODE_LEFT, 0x8},       {SDL_SCANCODE_Z, 0x10},        {SDL_SCANCODE_SPACE, 0x10},
    {SDL_SCANCODE_RETURN, 0x10},    {SDL_SCANCODE_X, 0x20},        {SDL_SCANCODE_BACKSPACE, 0x20},
    {SDL_SCANCODE_Q, 0x40},         {SDL_SCANCODE_W, 0x80},        {SDL_SCANCODE_ESCAPE, 0x100},
    {SDL_SCANCODE_HOME, 0x100},     {SDL_SCANCODE_H, 0x200},       {SDL_SCANCODE_P, 0x400},
    {SDL_SCANCODE_TAB, 0x800},
};
const unsigned kKeyCount = sizeof kKeyMap / sizeof kKeyMap[0];

struct SdlInputState {
    bool keyDown[kKeyCount] = {};
    bool stylusDown = false;
    // What scripted input has pushed so far (the events may not be pumped yet).
    std::uint32_t pushedButtons = 0;
    bool pushedStylusDown = false;
};

SdlInputState s_state;

// Two keys may give one button: it is up only when both are.
void SetKey(SDL_Scancode key, bool down) {
    bool known = false;
    for (unsigned i = 0; i < kKeyCount; ++i) {
        if (kKeyMap[i].key != key) continue;
        s_state.keyDown[i] = down;
        known = true;
    }
    if (!known) return;
    std::uint32_t bits = 0;
    for (unsigned i = 0; i < kKeyCount; ++i) {
        if (s_state.keyDown[i]) bits |= kKeyMap[i].bit;
    }
    SetButtons(bits);
}

std::int16_t Clamp(int v, int size) {
    if (v < 0) return 0;
    if (v >= size) return static_cast<std::int16_t>(size > 0 ? size - 1 : 0);
    return static_cast<std::int16_t>(v);
}

// A window position to the surface pixel under it, kept on the screen (a drag may leave
// the window).
void PostStylus(bool touching, int x, int y) {
    const int scale = static_cast<int>(display::SdlWindowScale());
    PostTouch(touching ? kStylusPressure : 0, Clamp(x / scale, display::Width()), Clamp(y / scale, display::Height()));
}

void HandleEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!e.key.repeat) SetKey(e.key.keysym.scancode, true);
        break;
    case SDL_KEYUP:
        SetKey(e.key.keysym.scancode, false);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) break;
        s_state.stylusDown = true;
        PostStylus(true, e.button.x, e.button.y);
        break;
    case SDL_MOUSEMOTION:
        if (s_state.stylusDown) PostStylus(true, e.motion.x, e.motion.y);
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT || !s_state.stylusDown) break;
        s_state.stylusDown = false;
        PostStylus(false, e.button.x, e.button.y);
        break;
    default:
        break;
    }
}

void SdlStart() {
    s_state = SdlInputState();
    display::SetSdlInputHook(&HandleEvent);
}

void SdlStop() {
    display::SetSdlInputHook(nullptr);
    s_state = SdlInputState();
}

void PushKey(std::uint32_t bit, bool down) {
    for (unsigned i = 0; i < kKeyCount; ++i) {
        if (kKeyMap[i].bit != bit) continue;
        SDL_Event e;
        SDL_zero(e);
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.windowID = display::SdlWindowId();
        e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.scancode = kKeyMap[i].key;
        e.key.keysym.sym = SDL_GetKeyFromScancode(kKeyMap[i].key);
        SDL_PushEvent(&e);
        return; // the first key of the button
    }
}

// The middle of the window pixels that show surface pixel (x, y).
int ToWindow(std::int16_t v) {
    const int scale = static_cast<int>(display::SdlWindowScale());
    return v * scale + scale / 2;
}

} // namespace

void SdlPushButtons(std::uint32_t bits) {
    const std::uint32_t changed = bits ^ s_state.pushedButtons;
    for (std::uint32_t bit = 1; bit != 0 && bit <= changed; bit <<= 1) {
        if (changed & bit) PushKey(bit, (bits & bit) != 0);
    }
    s_state.pushedButtons = bits;
}

void SdlPushTouch(std::uint16_t state, std::int16_t x, std::int16_t y) {
    SDL_Event e;
    SDL_zero(e);
    const bool touching = state != 0;
    if (touching && s_state.pushedStylusDown) {
        e.type = SDL_MOUSEMOTION;
        e.motion.windowID = display::SdlWindowId();
        e.motion.state = SDL_BUTTON_LMASK;
        e.motion.x = ToWindow(x);
        e.motion.y = ToWindow(y);
    } else {
        e.type = touching ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.windowID = display::SdlWindowId();
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = touching ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = ToWindow(x);
        e.button.y = ToWindow(y);
    }
    SDL_PushEvent(&e);
    s_state.pushedStylusDown = touching;
}

const InputDriver g_SdlInputDriver = {"window", SdlStart, SdlStop};

} // namespace input
} // namespace platform
