#ifndef PLATFORM_DISPLAY_H
#define PLATFORM_DISPLAY_H

#define EGL_NO_X11
#include <EGL/egl.h>

#include <cstdint>
#include <vector>

// The display service's portable front. One drawing surface per process, opened by the
// first TaviOpenGLConfig (or a test's headless context) and closed with the last; the
// backend is taken from platform::Profile().backend when it opens:
//   headless  EGL on Mesa's surfaceless platform, a pbuffer with an OpenGL ES 1.1 context
//   window    an SDL2 window with an OpenGL ES 1.1 context
// Everything here runs on the host's thread.
namespace platform {
namespace display {

// Opens the surface at width x height (or adds a user to the open one, whatever its
// size) and leaves its GL ES 1.1 context current. False when no context could be made.
bool Open(std::uint16_t width, std::uint16_t height);
// Drops one user; the last one closes the surface and the context.
void Close();
bool IsOpen();

// Caption of the window the window backend opens (the host sets its title folder's
// name); the headless backend has no window.
void SetWindowCaption(const char* caption);
const char* WindowCaption();

// Whole-number scale of the window the window backend opens: the window is scale times
// the surface's size and shows the picture enlarged with whole pixels, and mouse
// positions are divided back to surface pixels. 0, the default, lets the backend choose:
// 2 when the desktop has room for that window and its frame, else 1. The picture the
// title draws, reads back and captures stays at the surface's size; the headless
// backend ignores the scale.
void SetWindowScale(unsigned scale);
unsigned WindowScale();

// Name of the backend in use ("headless", "window"), or "" when closed.
const char* BackendName();
std::uint16_t Width();
std::uint16_t Height();

// The EGL objects behind the context. EGL_NO_DISPLAY / EGL_NO_SURFACE / EGL_NO_CONTEXT
// when closed, or when the window backend's context was not made through EGL.
EGLDisplay GetEGLDisplay();
EGLSurface GetEGLSurface();
EGLContext GetEGLContext();

// Presents the frame the right way for the backend (eglSwapBuffers on the headless
// surface, the SDL window's swap otherwise). The present hook draws first, then a
// requested capture is taken.
bool SwapBuffers();

// Headless only: with drawing off, frames go to a 1x1 stand-in surface in the same
// context, so a long run does not rasterise frames nothing reads; the full surface keeps
// the last frame drawn. False (and no change) for another backend or a closed display.
bool SetDrawing(bool on);
bool IsDrawing();

// What another service draws over every frame just before it is presented (the video
// service's picture), in the surface's context. surfaceClosing runs while the context
// is still current as the surface closes, to free GL objects. One hook at a time; null
// removes it. The hook is copied.
struct PresentHook {
    void (*draw)(void* user);
    void (*surfaceClosing)(void* user);
    void* user;
};
void SetPresentHook(const PresentHook* hook);

// Invalidate requests made of the display service (CDisplayKiv::Invalidate) since the
// process started. Every frame is drawn whole here, so they change nothing but this count.
void NoteInvalidate();
std::uint32_t InvalidateCount();

// Vertical blanks per swap.
bool SetSwapInterval(int interval);
// Swaps made since the surface opened.
std::uint32_t SwapCount();

// Reads the whole surface as RGBA bytes, rows from the top. False when closed.
bool ReadPixels(std::vector<std::uint8_t>& rgba, std::uint16_t& width, std::uint16_t& height);

// Frame capture for the host: asks the next SwapBuffers to read the surface before it
// presents (after a swap the window's back buffer holds nothing defined).
void RequestCapture();
// Hands over the capture taken since the request; false when there was none.
bool TakeCapture(std::vector<std::uint8_t>& rgba, std::uint16_t& width, std::uint16_t& height);

// What happened to the window since the last pump.
struct WindowEvents {
    bool closeRequested = false; // the window's close button, or the desktop asked to quit
    bool focusLost = false;
    bool focusGained = false;
    bool suspendKey = false;     // the host's suspend/resume key (F9)
};

// Drains the window's events once per frame: keys and the mouse go on to the input
// service, the rest is reported. Nothing happens in the headless backend.
WindowEvents PumpEvents();

} // namespace display
} // namespace platform

#endif
