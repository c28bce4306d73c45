// Window display: an SDL2 window with an OpenGL ES 1.1 context. Only the video
// subsystem is started and stopped here; SDL audio belongs to the audio service.
//
// A scaled window (SetWindowScale) is a whole number of times the surface's size. The
// title still draws at the surface's size, into the bottom-left corner of the window's
// back buffer, where captures read it; the swap then enlarges that corner over the
// window with whole pixels. The enlarging runs in a second GL context on the same
// window, so none of the title's GL state (bound textures, matrices, arrays) is touched.
#include <GLES/gl.h>
#include <SDL.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dlfcn.h>
#include <strings.h>

#include "platform/display/DisplayDriver.h"
#include "platform/display/sdl/SdlEventHook.h"

namespace platform {
namespace display {

namespace {

// Room left around a scaled window for its frame and the desktop's panels.
const int kFrameRoom = 64;
const unsigned kMaxScale = 8;

struct SdlWindow {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    unsigned scale = 1;
    SDL_GLContext scaler = nullptr; // the enlarging context, scaled windows only
    GLuint texture = 0;             // the scaler's copy of the surface's picture
    GLfixed texRight = 0;           // the picture's right and top edges in the texture
    GLfixed texTop = 0;
};

SdlInputHook s_inputHook = nullptr;
SdlWindow* s_open = nullptr;

void Release(DisplayDevice* device) {
    SdlWindow* w = static_cast<SdlWindow*>(device->driverData);
    if (w) {
        if (w->scaler) {
            // The scaler's texture goes with its context.
            SDL_GL_MakeCurrent(w->window, nullptr);
            SDL_GL_DeleteContext(w->scaler);
        }
        if (w->context) {
            SDL_GL_MakeCurrent(w->window, nullptr);
            SDL_GL_DeleteContext(w->context);
        }
        if (w->window) SDL_DestroyWindow(w->window);
        if (s_open == w) s_open = nullptr;
        delete w;
        device->driverData = nullptr;
    }
    device->eglDisplay = EGL_NO_DISPLAY;
    device->eglSurface = EGL_NO_SURFACE;
    device->eglContext = EGL_NO_CONTEXT;
}

// Whether the SDL_VIDEODRIVER setting names driver (it may list several, comma-separated).
bool DriverAsked(const char* driver) {
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked) return false;
    const std::size_t length = std::strlen(driver);
    for (const char* item = asked; *item;) {
        const char* end = std::strchr(item, ',');
        const std::size_t n = end ? static_cast<std::size_t>(end - item) : std::strlen(item);
        if (n == length && strncasecmp(item, driver, n) == 0) return true;
        if (!end) break;
        item = end + 1;
    }
    return false;
}

// Why SDL reached no desktop, as far as the environment tells.
std::string WhyNoDesktop() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return std::string(name) + " \"" + value + "\" cannot be reached";
    }
    return "neither DISPLAY nor WAYLAND_DISPLAY is set";
}

// The Wayland client library writes its own line to standard error when SDL looks for a
// Wayland desktop that is not there ("error: XDG_RUNTIME_DIR is invalid or not set"), before
// SDL tries the next driver; that search's failure is said once, in SDL's and the host's
// words. Its lines go to the debug log while SDL starts, and are reported as ours after.
bool s_startingVideo = false;

void WaylandLine(const char* format, va_list args) {
    char line[512];
    std::vsnprintf(line, sizeof line, format, args);
    std::size_t length = std::strlen(line);
    while (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
    if (s_startingVideo) {
        Note("wayland: %s", line);
    } else {
        Report("wayland: %s", line);
    }
}

// The Wayland library SDL has loaded, if any, takes its lines to WaylandLine.
void TakeWaylandLines() {
    void* library = dlopen("libwayland-client.so.0", RTLD_NOW | RTLD_NOLOAD);
    if (!library) return;
    typedef void (*LogFunction)(const char* format, va_list args);
    typedef void (*SetHandler)(LogFunction handler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(library, "wl_log_set_handler_client"))) set(&WaylandLine);
    // Kept loaded: the handler stays set in it for the rest of the process.
}

// Video starts with the first window and stays up, with its GL library loaded, for the
// rest of the process: shutting it down unloads the GL driver, which then loses what it
// allocated, and a second window would pay for the start again.
bool StartVideo() {
    static bool s_started = false;
    if (s_started) return true;
    // The program owns its stop signals (the host ends the title, then itself, by them):
    // SDL's own would turn a Ctrl-C into a window closed, ended with success.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    TakeWaylandLines();
    s_startingVideo = true;
    const int started = SDL_InitSubSystem(SDL_INIT_VIDEO);
    s_startingVideo = false;
    if (started != 0) {
        Report("display: SDL video did not start: %s", SDL_GetError());
        return false;
    }
    // With no desktop to reach SDL falls back on drivers that show nothing: a window
    // there would play unseen. Only a setting that asks for one gets it.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !DriverAsked(driver)) {
        Report("display: no desktop to show a window on (%s); SDL found only its %s driver, which shows nothing",
               WhyNoDesktop().c_str(), driver);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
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

// The scale asked for, or 2 when the first display's usable area holds the doubled
// window with room for its frame, else 1.
unsigned ChooseScale(const DisplayDevice* device) {
    const unsigned asked = WindowScale();
    if (asked != 0) return asked < kMaxScale ? asked : kMaxScale;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const bool roomForTwo = 2 * device->width + kFrameRoom <= usable.w && 2 * device->height + kFrameRoom <= usable.h;
    return roomForTwo ? 2 : 1;
}

unsigned PowerOfTwoAtLeast(unsigned value) {
    unsigned size = 1;
    while (size < value) size <<= 1;
    return size;
}

// Makes the enlarging context and its texture, and leaves the title's context current.
// False (nothing kept) when either cannot be made; the window then shows 1:1.
bool MakeScaler(SdlWindow* w, const DisplayDevice* device) {
    w->scaler = SDL_GL_CreateContext(w->window);
    if (!w->scaler) {
        Report("display: no GL context to scale the window: %s", SDL_GetError());
        SDL_GL_MakeCurrent(w->window, w->context);
        return false;
    }
    // GL ES 1.1 textures are powers of two; the picture fills the bottom-left corner.
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    const unsigned texWidth = PowerOfTwoAtLeast(device->width);
    const unsigned texHeight = PowerOfTwoAtLeast(device->height);
    if (texWidth > static_cast<unsigned>(maxSize) || texHeight > static_cast<unsigned>(maxSize)) {
        Report("display: a %ux%u picture is larger than GL textures (%d); the window is not scaled", device->width,
               device->height, maxSize);
        SDL_GL_MakeCurrent(w->window, w->context);
        SDL_GL_DeleteContext(w->scaler);
        w->scaler = nullptr;
        return false;
    }
    glGenTextures(1, &w->texture);
    glBindTexture(GL_TEXTURE_2D, w->texture);
    // Nearest texels: every surface pixel becomes a block of whole window pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, static_cast<GLsizei>(texWidth), static_cast<GLsizei>(texHeight), 0,
                 GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glEnable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glClearColorx(0, 0, 0, 0x10000);
    w->texRight = static_cast<GLfixed>((static_cast<std::int64_t>(device->width) << 16) / texWidth);
    w->texTop = static_cast<GLfixed>((static_cast<std::int64_t>(device->height) << 16) / texHeight);
    SDL_GL_MakeCurrent(w->window, w->context);
    return true;
}

// Enlarges the surface's picture (the bottom-left corner of the back buffer) over the
// window's top-left, scale times, then presents it; the title's context is current again
// afterwards.
void SwapScaled(SdlWindow* w, const DisplayDevice* device) {
    SDL_GL_MakeCurrent(w->window, w->scaler);
    glBindTexture(GL_TEXTURE_2D, w->texture);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, device->width, device->height);
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GL_GetDrawableSize(w->window, &drawableWidth, &drawableHeight);
    const int width = static_cast<int>(device->width * w->scale);
    const int height = static_cast<int>(device->height * w->scale);
    glViewport(0, 0, drawableWidth, drawableHeight);
    glClear(GL_COLOR_BUFFER_BIT);
    glViewport(0, drawableHeight - height, width, height);
    const GLfixed one = 0x10000;
    const GLfixed vertices[8] = {-one, -one, one, -one, -one, one, one, one};
    const GLfixed texCoords[8] = {0, 0, w->texRight, 0, 0, w->texTop, w->texRight, w->texTop};
    glVertexPointer(2, GL_FIXED, 0, vertices);
    glTexCoordPointer(2, GL_FIXED, 0, texCoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(w->window);
    SDL_GL_MakeCurrent(w->window, w->context);
}

bool SdlOpen(DisplayDevice* device) {
    if (!StartVideo()) return false;
    SdlWindow* w = new SdlWindow;
    device->driverData = w;
    w->scale = ChooseScale(device);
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
    w->window = SDL_CreateWindow(WindowCaption(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                 static_cast<int>(device->width * w->scale),
                                 static_cast<int>(device->height * w->scale), SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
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
    if (w->scale > 1 && !MakeScaler(w, device)) {
        w->scale = 1;
        SDL_SetWindowSize(w->window, device->width, device->height);
    }
    s_open = w;
    return true;
}

void SdlClose(DisplayDevice* device) { Release(device); }

bool SdlSwapBuffers(DisplayDevice* device) {
    SdlWindow* w = static_cast<SdlWindow*>(device->driverData);
    if (w->scaler) {
        SwapScaled(w, device);
    } else {
        SDL_GL_SwapWindow(w->window);
    }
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

unsigned SdlWindowScale() { return s_open ? s_open->scale : 1; }

unsigned SdlWindowId() { return s_open ? SDL_GetWindowID(s_open->window) : 0; }

const DisplayDriver g_SdlDisplayDriver = {
    "window", SdlOpen, SdlClose, SdlSwapBuffers, SdlSetSwapInterval, SdlPumpEvents,
};

} // namespace display
} // namespace platform
