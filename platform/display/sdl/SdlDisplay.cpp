// Window display: an SDL2 window with an OpenGL ES 1.1 context. Only the video
// subsystem is started and stopped here; SDL audio belongs to the audio service.
#include <SDL.h>

#include "platform/display/DisplayDriver.h"
#include "platform/display/sdl/SdlEventHook.h"

namespace platform {
namespace display {

namespace {

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

SdlInputHook s_inputHook = nullptr;

void Release(DisplayDevice* device) {
    SdlWindow* w = static_cast<SdlWindow*>(device->driverData);
    if (w) {
        if (w->context) {
            SDL_GL_MakeCurrent(w->window, nullptr);
            SDL_GL_DeleteContext(w->context);
        }
        if (w->window) SDL_DestroyWindow(w->window);
        delete w;
        device->driverData = nullptr;
    }
    device->eglDisplay = EGL_NO_DISPLAY;
    device->eglSurface = EGL_NO_SURFACE;
    device->eglContext = EGL_NO_CONTEXT;
}

// Video starts with the first window and stays up, with its GL library loaded, for the
// rest of the process: shutting it down unloads the GL driver, which then loses what it
// allocated, and a second window would pay for the start again.
bool StartVideo() {
    static bool s_started = false;
    if (s_started) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Report("display: SDL video did not start: %s", SDL_GetError());
        return false;
    }
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        Report("display: SDL could not load GL ES 1.1: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    s_started = true;
    return true;
}

bool SdlOpen(DisplayDevice* device) {
    if (!StartVideo()) return false;
    SdlWindow* w = new SdlWindow;
    device->driverData = w;
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    w->window = SDL_CreateWindow(WindowCaption(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, device->width,
                                 device->height, SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    if (!w->window) {
        Report("display: no SDL window: %s", SDL_GetError());
        Release(device);
        return false;
    }
    w->context = SDL_GL_CreateContext(w->window);
    if (!w->context || SDL_GL_MakeCurrent(w->window, w->context) != 0) {
        Report("display: no GL ES 1.1 context for the window: %s", SDL_GetError());
        Release(device);
        return false;
    }
    // SDL makes GL ES 1.x contexts through EGL on X11, Wayland and offscreen; when it
    // did, the current EGL objects are the window's.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        device->eglDisplay = eglGetCurrentDisplay();
        device->eglSurface = eglGetCurrentSurface(EGL_DRAW);
        device->eglContext = eglGetCurrentContext();
    }
    return true;
}

void SdlClose(DisplayDevice* device) { Release(device); }

bool SdlSwapBuffers(DisplayDevice* device) {
    SdlWindow* w = static_cast<SdlWindow*>(device->driverData);
    SDL_GL_SwapWindow(w->window);
    return true;
}

bool SdlSetSwapInterval(DisplayDevice*, int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void SdlPumpEvents(DisplayDevice* device, WindowEvents* events) {
    SdlWindow* w = static_cast<SdlWindow*>(device->driverData);
    const Uint32 windowId = SDL_GetWindowID(w->window);
    SDL_Event e;
    SDL_PumpEvents();
    bool keyWentDown = false;
    while (SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        // Buttons are read as a state once a frame: a key let go in the same pump it
        // went down in would never be seen down, so the rest waits for the next frame.
        if (e.type == SDL_KEYUP && keyWentDown) break;
        SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        if (e.type == SDL_KEYDOWN && !e.key.repeat) keyWentDown = true;
        switch (e.type) {
        case SDL_QUIT:
            events->closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != windowId) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) events->closeRequested = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events->focusLost = true;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) events->focusGained = true;
            break;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_F9) {
                if (!e.key.repeat) events->suspendKey = true;
                break;
            }
            if (s_inputHook) s_inputHook(e);
            break;
        default:
            if (s_inputHook) s_inputHook(e);
            break;
        }
    }
}

} // namespace

SdlInputHook SetSdlInputHook(SdlInputHook hook) {
    SdlInputHook previous = s_inputHook;
    s_inputHook = hook;
    return previous;
}

const DisplayDriver g_SdlDisplayDriver = {
    "window", SdlOpen, SdlClose, SdlSwapBuffers, SdlSetSwapInterval, SdlPumpEvents,
};

} // namespace display
} // namespace platform
